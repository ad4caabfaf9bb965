#pragma once
// Writes Windows bitmap files (.bmp) byte for byte: the 14-byte file header,
// the 40-byte info header and the pixel rows bottom-up, each padded to a
// multiple of four bytes. Team logos are stored in the pool as these bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace BmpFile {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An image held top row first, as it is drawn.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // width * height, row by row from the top

    Image() = default;
    Image(int w, int h, Rgb fill);
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A 24-bit uncompressed bottom-up bitmap file. Error 5 for an empty image or
// one whose pixel count does not match its size.
std::vector<uint8_t> Encode24(const Image& image);

}  // namespace BmpFile

#include "tools/BmpFile.h"

#include "platform/vb/Error.h"

namespace BmpFile {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kBitsPerPixel = 24;
constexpr uint32_t kBytesPerPixel = 3;
constexpr uint32_t kRowAlignment = 4;
constexpr uint32_t kCompressionNone = 0;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dots per inch
constexpr int kMaxSide = 4096;

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

uint32_t rowStride(int width) {
    uint32_t raw = static_cast<uint32_t>(width) * kBytesPerPixel;
    return (raw + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

void checkImage(const Image& image) {
    bool sized = image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide;
    if (!sized || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        throw vb::Error(vb::err::InvalidCall, "BmpFile.Encode24", "The image has no valid size.");
}

void writeHeaders(std::vector<uint8_t>& out, const Image& image, uint32_t imageBytes) {
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);  // whole file
    put16(out, 0);
    put16(out, 0);
    put32(out, offset);  // pixel data
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<uint32_t>(image.width));
    put32(out, static_cast<uint32_t>(image.height));  // positive: bottom-up rows
    put16(out, 1);                                    // planes
    put16(out, kBitsPerPixel);
    put32(out, kCompressionNone);
    put32(out, imageBytes);
    put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    put32(out, static_cast<uint32_t>(kPixelsPerMetre));
    put32(out, 0);  // colours used: none, no palette
    put32(out, 0);  // important colours
}

void writeRows(std::vector<uint8_t>& out, const Image& image, uint32_t stride) {
    const uint32_t padding = stride - static_cast<uint32_t>(image.width) * kBytesPerPixel;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        out.insert(out.end(), padding, 0);
    }
}

}  // namespace

Image::Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

std::vector<uint8_t> Encode24(const Image& image) {
    checkImage(image);
    const uint32_t stride = rowStride(image.width);
    const uint32_t imageBytes = stride * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + imageBytes);
    writeHeaders(out, image, imageBytes);
    writeRows(out, image, stride);
    return out;
}

}  // namespace BmpFile

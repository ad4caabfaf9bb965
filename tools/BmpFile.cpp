#include "tools/BmpFile.h"

#include "core/clsImages.h"
#include "platform/vb/Error.h"

namespace BmpFile {

Image::Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// The image library writes the one bitmap-file layout the program uses;
// logos are written by the same code.
std::vector<uint8_t> Encode24(const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        throw vb::Error(vb::err::InvalidCall, "BmpFile.Encode24", "The image has no valid size.");
    ImagePack::Picture picture;
    picture.Width = image.width;
    picture.Height = image.height;
    picture.Pixels.reserve(image.pixels.size());
    for (const Rgb& p : image.pixels)
        picture.Pixels.push_back(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    return ImagePack::EncodeBitmap(picture);
}

}  // namespace BmpFile

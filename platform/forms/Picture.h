#pragma once
// The picture object and the picture loader: bitmap files only (any bit
// depth the reader knows, uncompressed or RLE), saved as 24-bit bitmaps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Types.h"

namespace forms {

class Picture {
public:
    // Takes ownership of a bitmap of the drawing layer (deleted with the picture).
    explicit Picture(gdi::HBITMAP bitmap);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The bitmap handle; select it into a memory DC to draw it.
    gdi::HBITMAP Handle() const { return bitmap_; }
    // Size in HIMETRIC units (2540 per inch), as the platform's picture reports it.
    int32_t Width() const;
    int32_t Height() const;
    // Size in pixels.
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;

private:
    gdi::HBITMAP bitmap_;
};

using PicturePtr = std::shared_ptr<Picture>;

// An empty path gives no picture (nullptr). A missing file raises error 53
// "File not found"; a file that is not a readable bitmap (an empty file, a
// truncated or implausible header) raises 481 "Invalid picture".
PicturePtr LoadPicture(const std::string& path);
// The same reader over bytes in memory (a bitmap file's bytes kept in a
// database): no bytes give no picture; anything but a readable bitmap
// raises 481. Nothing touches the disk.
PicturePtr LoadPictureFromBytes(const std::vector<uint8_t>& bytes);
// Writes the picture as an uncompressed 24-bit bottom-up bitmap file. No
// picture raises 91; a file that cannot be written raises 75.
void SavePicture(const PicturePtr& picture, const std::string& path);

}  // namespace forms

// The image pack file: its bitmap picture, its reader and writer, and
// clsImages::OpenFile, which loads a pack into the library.
//
// The picture is decoded here from memory rather than through a temporary
// file: the pack never leaves a copy behind, and every size in it is checked
// against the bytes that are really there before anything is read.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace ImagePack {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint16_t kTrueColourBits = 24;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dots per inch
// Together with kMaxPixels (2^24 = 16,777,216), this bounds what a decoded picture can allocate;
// for example, 32768 × 512 is exactly at the pixel limit.
constexpr int64_t kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 24;
constexpr int32_t kMaxImageSide = 256;
// 2048 × 16 = 32768, which equals kMaxSide.
constexpr int32_t kMaxCount = 2048;  // a strip of 16-pixel images as wide as a bitmap may be
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// ---- little-endian fields ----------------------------------------------------------

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    // Low byte first, the file's little-endian order.
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Reinterprets the bits, so 0xFFFFFFFF reads as -1; a negative bitmap height then means top-down
// rows, and negative pack numbers are refused.
int32_t GetSigned32(const uint8_t* p) { return static_cast<int32_t>(Get32(p)); }

// Every refusal in encoding, including EncodeBitmap's, raises InvalidCall under the name
// "ImagePack.Encode".
[[noreturn]] void Refuse(const std::string& what) { throw vb::Error(vb::err::InvalidCall, "ImagePack.Encode", what); }

// ---- bitmap file -------------------------------------------------------------------------

int64_t RowStride(int64_t width, int64_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// The height is kept positive; topDown records whether the stored height was negative.
struct BitmapInfo {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t pixelOffset = 0;
    std::vector<uint32_t> palette;
};

bool ValidDepth(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

std::optional<BitmapInfo> ReadBitmapHeaders(const uint8_t* data, size_t size) {
    // Both headers (14 + 40 bytes) must be present and the file must start with "BM".
    if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = Get32(info);
    BitmapInfo b;
    b.pixelOffset = Get32(data + 10);
    b.width = GetSigned32(info + 4);
    const int64_t height = GetSigned32(info + 8);
    b.topDown = height < 0;
    b.height = height < 0 ? -height : height;
    b.bitsPerPixel = Get16(info + 14);
    // Only one plane and no compression are accepted.
    const bool plain = Get16(info + 12) == 1 && Get32(info + 16) == kCompressionNone;
    // Info headers longer than 40 bytes pass; the palette is then read after the full infoSize
    // bytes.
    if (infoSize < kInfoHeaderSize || !plain || !ValidDepth(b.bitsPerPixel)) return std::nullopt;
    if (b.width < 1 || b.height < 1 || b.width > kMaxSide || b.height > kMaxSide || b.width * b.height > kMaxPixels)
        return std::nullopt;
    if (b.bitsPerPixel <= 8) {
        const uint32_t full = 1u << b.bitsPerPixel;
        const uint32_t used = Get32(info + 32);
        // A used-colour count of 0, or one above what the depth allows, means the full table: 4
        // bits with 0 gives 16 entries.
        const uint32_t entries = used == 0 || used > full ? full : used;
        const uint64_t at = uint64_t{kFileHeaderSize} + infoSize;
        // The whole palette must lie inside the data; uint64 arithmetic keeps a huge infoSize from
        // wrapping around.
        if (at + uint64_t{entries} * 4 > size) return std::nullopt;
        // Entries are blue, green, red, reserved; masking off the top byte leaves 0x00RRGGBB.
        for (uint32_t i = 0; i < entries; ++i) b.palette.push_back(Get32(data + at + i * 4) & 0xFFFFFF);
    }
    // Every row, padding included, must be in the data before any pixel is read; 16 × 32 pixels at
    // 24 bits need 48 × 32 = 1536 bytes.
    if (uint64_t{b.pixelOffset} + uint64_t(RowStride(b.width, b.bitsPerPixel) * b.height) > size) return std::nullopt;
    return b;
}

uint32_t ReadPixel(const BitmapInfo& b, const uint8_t* row, int64_t x) {
    switch (b.bitsPerPixel) {
        case 24:
        case 32: {
            // 24- and 32-bit pixels store blue, green, red first; the fourth byte of a 32-bit
            // pixel is skipped.
            const uint8_t* p = row + x * (b.bitsPerPixel / 8);
            return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        }
        default: {
            const int64_t bit = x * b.bitsPerPixel;
            // Pixels fill each byte from its top bits. At 4 bits, x = 2 starts at bit 8, so the
            // shift is 8 − 4 − 0 = 4 (high nibble of byte 1); x = 3 starts at bit 12, so the shift
            // is 0 (low nibble).
            const uint32_t shift = 8 - b.bitsPerPixel - static_cast<uint32_t>(bit % 8);
            const uint32_t index = (row[bit / 8] >> shift) & ((1u << b.bitsPerPixel) - 1);
            // An index past a short palette reads as black.
            return index < b.palette.size() ? b.palette[index] : kBlack;
        }
    }
}

}  // namespace

std::optional<Picture> DecodeBitmap(const uint8_t* data, size_t size) {
    const auto info = ReadBitmapHeaders(data, size);
    if (!info) return std::nullopt;
    Picture picture;
    picture.Width = static_cast<int32_t>(info->width);
    picture.Height = static_cast<int32_t>(info->height);
    picture.Pixels.resize(static_cast<size_t>(info->width * info->height));
    const int64_t stride = RowStride(info->width, info->bitsPerPixel);
    for (int64_t y = 0; y < info->height; ++y) {
        // For bottom-up files, output row 0 comes from the last stored row, so the Picture is
        // always top row first.
        const int64_t stored = info->topDown ? y : info->height - 1 - y;
        const uint8_t* row = data + info->pixelOffset + stored * stride;
        for (int64_t x = 0; x < info->width; ++x)
            picture.Pixels[static_cast<size_t>(y * info->width + x)] = ReadPixel(*info, row, x);
    }
    return picture;
}

std::vector<uint8_t> EncodeBitmap(const Picture& picture) {
    const bool sized =
        picture.Width > 0 && picture.Height > 0 && picture.Width <= kMaxSide && picture.Height <= kMaxSide;
    // Refuses sizes that could not be read back and pixel vectors that do not match Width ×
    // Height.
    if (!sized || picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height)
        Refuse("The picture has no valid size.");
    const auto stride = static_cast<uint32_t>(RowStride(picture.Width, kTrueColourBits));
    // This fits 32 bits: the widest row (32768 × 3 = 98,304 bytes) times 32768 rows is about 3.2
    // billion.
    const uint32_t imageBytes = stride * static_cast<uint32_t>(picture.Height);
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // The total file size: both headers plus the pixel bytes.
    Put32(out, offset + imageBytes);
    Put32(out, 0);  // two reserved words
    Put32(out, offset);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(picture.Width));
    Put32(out, static_cast<uint32_t>(picture.Height));  // positive: bottom-up rows
    Put16(out, 1);                                      // planes
    Put16(out, kTrueColourBits);
    Put32(out, kCompressionNone);
    Put32(out, imageBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // colours important
    // The bottom row is written first, to match the positive height.
    for (int32_t y = picture.Height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int32_t x = 0; x < picture.Width; ++x) {
            const uint32_t p = picture.At(x, y);
            out.push_back(static_cast<uint8_t>(p & 0xFF));
            out.push_back(static_cast<uint8_t>((p >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>((p >> 16) & 0xFF));
        }
        // Zero padding brings each row to the stride.
        out.resize(rowStart + stride, 0);
    }
    return out;
}

// ---- the pack -------------------------------------------------------------------------------

namespace {

// An empty key or one holding the separator could not be split back out of the key list.
std::string AnsiKey(const std::string& key) {
    if (key.empty() || key.find(kKeySeparator) != std::string::npos)
        Refuse("The image key \"" + key + "\" cannot be stored.");
    std::string ansi = vb::ToAnsi(key);
    // The key must survive the round trip to ANSI and back unchanged; otherwise the reader would
    // get a different key.
    if (vb::FromAnsi(ansi) != key) Refuse("The image key \"" + key + "\" is not ANSI text.");
    return ansi;
}

// Three 16-pixel images give a 48 × 32 strip. Image n = 1 takes columns 16–31: its pixels in rows
// 0–15 and its mask in rows 16–31.
Picture Strip(const std::vector<Image>& images, int32_t size) {
    const auto area = static_cast<size_t>(size) * size;
    Picture strip;
    strip.Width = static_cast<int32_t>(images.size()) * size;
    strip.Height = 2 * size;
    strip.Pixels.assign(static_cast<size_t>(strip.Width) * strip.Height, kWhite);
    for (size_t n = 0; n < images.size(); ++n) {
        const Image& image = images[n];
        // Each image is checked before its pixels are copied, so a wrong count refuses the whole
        // pack.
        if (image.Pixels.size() != area || image.Mask.size() != area)
            Refuse("The image \"" + image.Key + "\" has the wrong number of pixels.");
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                const size_t at = static_cast<size_t>(y) * size + x;
                const size_t column = n * size + x;
                // The top byte is cleared, so only the 0x00RRGGBB colour is kept.
                strip.Pixels[static_cast<size_t>(y) * strip.Width + column] = image.Pixels[at] & 0xFFFFFF;
                strip.Pixels[static_cast<size_t>(y + size) * strip.Width + column] = image.Mask[at] & 0xFFFFFF;
            }
        }
    }
    return strip;
}

}  // namespace

std::vector<uint8_t> Encode(const std::vector<Image>& images, int32_t Size) {
    // The count, size and key checks all run before any picture bytes are built.
    if (images.empty() || static_cast<int64_t>(images.size()) > kMaxCount)
        Refuse("A pack holds 1 to " + std::to_string(kMaxCount) + " images.");
    if (Size < 1 || Size > kMaxImageSide) Refuse("The image size is out of range.");
    std::string names;
    std::set<std::string> folded;
    for (const Image& image : images) {
        // The library finds keys in any letter case and would drop the second.
        if (!folded.insert(vb::UCase(image.Key)).second) Refuse("The image key \"" + image.Key + "\" is given twice.");
        // The separator goes only between keys, so the keys "a" and "b" give a key list of three
        // bytes.
        if (!names.empty()) names += kKeySeparator;
        names += AnsiKey(image.Key);
    }
    const std::vector<uint8_t> picture = EncodeBitmap(Strip(images, Size));
    std::vector<uint8_t> out;
    // The header's five numbers, in the order Decode reads them; width and height are both Size.
    Put32(out, static_cast<uint32_t>(images.size()));
    Put32(out, static_cast<uint32_t>(Size));
    Put32(out, static_cast<uint32_t>(Size));
    Put32(out, static_cast<uint32_t>(picture.size()));
    Put32(out, static_cast<uint32_t>(names.size()));
    out.insert(out.end(), names.begin(), names.end());
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

void Write(const std::string& Path, const std::vector<Image>& images, int32_t Size) {
    const std::vector<uint8_t> bytes = Encode(images, Size);
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked only after close, so a failure to open, write or flush raises the same
    // error.
    if (!out) throw vb::Error(vb::err::PathFileAccess, "ImagePack.Write", "Cannot write " + Path + ".");
}

std::optional<Contents> Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < static_cast<size_t>(kHeaderSize)) return std::nullopt;
    const uint8_t* p = bytes.data();
    Contents c;
    c.Count = GetSigned32(p);
    c.ImageWidth = GetSigned32(p + 4);
    c.ImageHeight = GetSigned32(p + 8);
    const int64_t pictureLength = GetSigned32(p + 12);
    const int64_t namesLength = GetSigned32(p + 16);
    // Count may be 0: such a pack decodes, and OpenFile then empties the library and adds nothing.
    const bool plausible = c.Count >= 0 && c.Count <= kMaxCount && c.ImageWidth >= 1 && c.ImageWidth <= kMaxImageSide &&
                           c.ImageHeight >= 1 && c.ImageHeight <= kMaxImageSide && pictureLength > 0 &&
                           namesLength >= 0;
    // Each length is a non-negative 32-bit value, so their sum in int64 cannot overflow before it
    // is compared with the byte count.
    if (!plausible || kHeaderSize + namesLength + pictureLength > static_cast<int64_t>(bytes.size()))
        return std::nullopt;
    if (namesLength > 0) {
        const std::string_view names(reinterpret_cast<const char*>(p + kHeaderSize), static_cast<size_t>(namesLength));
        // The number of keys can differ from Count; OpenFile decides what a short list means.
        for (const std::string& key : vb::Split(names, std::string_view(&kKeySeparator, 1)))
            c.Keys.push_back(vb::FromAnsi(key));
    }
    auto strip = DecodeBitmap(p + kHeaderSize + namesLength, static_cast<size_t>(pictureLength));
    // The strip must hold Count images side by side and an image row above a mask row; Count 3 at
    // 16 pixels needs at least 48 × 32. Larger strips are accepted.
    if (!strip || int64_t{strip->Width} < int64_t{c.Count} * c.ImageWidth || strip->Height < 2 * c.ImageHeight)
        return std::nullopt;
    c.Strip = std::move(*strip);
    return c;
}

}  // namespace ImagePack

// ---- clsImages::OpenFile ---------------------------------------------------------------------

namespace {

constexpr int32_t kSize = clsImages::kImageSize;
// Files over 64 MiB are not read at all.
constexpr std::streamoff kMaxPackBytes = std::streamoff{64} << 20;

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    // Opening at the end makes tellg report the file length.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff length = in.tellg();
    if (length < 0 || length > kMaxPackBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read counts as a failure to read.
    if (!in) return std::nullopt;
    return bytes;
}

// A memory DC with its own bitmap, released with it.
class MemorySurface {
public:
    // The surface owns the bitmap from here on and deletes it even when no DC could be made.
    explicit MemorySurface(gdi::HBITMAP bitmap) : bitmap_(bitmap) {
        dc_ = bitmap_ ? gdi::CreateCompatibleDC(0) : 0;
        original_ = dc_ ? gdi::SelectObject(dc_, bitmap_) : 0;
    }
    ~MemorySurface() {
        if (dc_) {
            if (original_) gdi::SelectObject(dc_, original_);
            gdi::DeleteDC(dc_);
        }
        if (bitmap_) gdi::DeleteObject(bitmap_);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    // True only when the bitmap was actually selected into a DC.
    bool Ok() const { return original_ != 0; }
    gdi::HDC dc() const { return dc_; }

private:
    gdi::HBITMAP bitmap_ = 0;
    gdi::HDC dc_ = 0;
    gdi::HGDIOBJ original_ = 0;
};

gdi::HBITMAP BitmapOf(const ImagePack::Picture& picture) {
    // One plane of 32 bits, filled from the pixels top row first; each 0x00RRGGBB value lies in
    // memory as blue, green, red, zero bytes.
    return gdi::CreateBitmap(picture.Width, picture.Height, 1, 32, picture.Pixels.data());
}

gdi::HBITMAP Filled(uint32_t colour) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, colour);
    return gdi::CreateBitmap(kSize, kSize, 1, 32, pixels.data());
}

}  // namespace

bool clsImages::OpenFile(const std::string& FileName) {
    // Every check that can fail before the loop runs ahead of Clear, so those failures leave the
    // library as it was.
    if (!modBase::FileExists(FileName)) return false;
    const auto bytes = ReadWholeFile(FileName);
    const auto pack = bytes ? ImagePack::Decode(*bytes) : std::nullopt;
    if (!pack) return false;
    MemorySurface strip(BitmapOf(pack->Strip));
    if (!strip.Ok()) return false;
    Clear();
    // Blocks smaller than 16×16 leave the rest transparent: white image, black mask.
    const int32_t width = std::min(pack->ImageWidth, kSize);
    const int32_t height = std::min(pack->ImageHeight, kSize);
    for (int32_t n = 0; n < pack->Count; ++n) {
        if (static_cast<size_t>(n) >= pack->Keys.size()) return false;
        // Fresh surfaces for each image; AddImage copies from them, so they can be freed at the
        // end of the iteration.
        MemorySurface image(Filled(0xFFFFFF));
        MemorySurface mask(Filled(0x000000));
        if (!image.Ok() || !mask.Ok()) return false;
        // With 24-pixel images, image n = 2 starts at x = 48 and its mask at y = 24; only the
        // top-left 16×16 of each block is copied.
        const int32_t x = n * pack->ImageWidth;
        gdi::BitBlt(image.dc(), 0, 0, width, height, strip.dc(), x, 0, gdi::SRCCOPY);
        gdi::BitBlt(mask.dc(), 0, 0, width, height, strip.dc(), x, pack->ImageHeight, gdi::SRCCOPY);
        // An empty key, or one KeyExist already finds, makes AddImage add nothing for this block,
        // and the loop goes on to the next image.
        AddImage(pack->Keys[static_cast<size_t>(n)], image.dc(), mask.dc());
    }
    return true;
}

#pragma once
// The image library: every small picture of the user interface is a 16×16
// image with a mask, kept by key. The stock images come from the image pack
// file pkwTools.img beside the program; the main window adds the teams'
// helmet logos under "dbT" and the team ID at run time.
//
// Mask convention, as the draw methods combine them: the mask is white where
// the image is opaque and black where it is transparent; the image is white
// where it is transparent.
//
// Sections:
//   1. clsImages: the keyed library and its four draw methods (each image a
//      clsBitmap, core/clsBitmap.h)
//   2. ImagePack: the pack file's format, read by clsImages::OpenFile and
//      written by the build's pack builder
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clsBitmap.h"
#include "platform/gdi/Types.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"

// ---- 1. clsImages ---------------------------------------------------------------

class clsImages {
public:
    // The side of every image the library keeps.
    static constexpr int32_t kImageSize = 16;

    // DrawImage's methods.
    static constexpr int32_t kDrawOnBackground = 0;  // over BackColor
    static constexpr int32_t kDrawOverTarget = 1;    // the target shows through the transparent parts
    static constexpr int32_t kDrawDisabled = 2;      // embossed, over BackColor
    static constexpr int32_t kDrawMaskOnly = 3;      // the mask itself

    clsImages();
    ~clsImages();
    clsImages(const clsImages&) = delete;
    clsImages& operator=(const clsImages&) = delete;

    // True when an item's key equals Key exactly (letter case and spaces count).
    bool KeyExist(std::string_view Key) const;
    // The 1-based index of the first item whose key, trimmed and upper-cased,
    // equals Key trimmed and upper-cased; 0 when there is none.
    int32_t ReturnIndex(std::string_view Key) const;
    // Appends a copy of the image and mask under Key. False when the key
    // exists, is empty, or the copy or the collection fails (a key differing
    // from a stored one only in letter case is refused).
    bool AddImage(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC);
    // Replaces the item's pixels (and the letter case of its key); false when
    // ReturnIndex finds none.
    bool UpdateImage(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC);
    // Removes the item ReturnIndex finds; raises ImageDeleted either way.
    bool DeleteImage(std::string_view Key);
    int32_t ImageCount() const;
    // The key of item Index; "" outside 1..ImageCount.
    std::string ImageKey(int32_t Index) const;
    // Removes every item, then raises ImagesCleared.
    void Clear();
    // Draws one image at (X, Y) of hDC. IndexKey is an index when it is a
    // number or a text that reads as one, otherwise a key (ReturnIndex). An
    // image that is not found, or an unknown method, draws nothing.
    void DrawImage(const vb::Variant& IndexKey, gdi::HDC hDC, int32_t X, int32_t Y, int32_t BackColor,
                   int32_t DrawMethod) const;
    // Replaces the library's contents by the images of an image pack file.
    // False, with the library unchanged, when the file cannot be read or is
    // not a pack; false after adding the images that had keys when the key
    // list is shorter than the image count.
    bool OpenFile(const std::string& FileName);

    // The item at a 1-based index (error 9 outside 1..ImageCount).
    const clsBitmap& Item(int32_t Index) const;

    vb::Event<> ImageDeleted;
    vb::Event<> ImagesCleared;

private:
    int32_t IndexOf(const vb::Variant& IndexKey) const;
    void Compose(const clsBitmap& item, gdi::HDC hDC, int32_t X, int32_t Y, int32_t BackColor,
                 int32_t DrawMethod) const;
    void FillSurface(int32_t BackColor) const;
    void ComposeDisabled(const clsBitmap& item, int32_t BackColor) const;

    vb::Collection<std::shared_ptr<clsBitmap>> items_;
    // The one 16×16 composition surface every draw passes through, and the
    // scratch surface whose bitmap the disabled style is drawn from.
    gdi::HDC surface_ = 0;
    gdi::HBITMAP surfaceBitmap_ = 0;
    gdi::HGDIOBJ surfaceOriginal_ = 0;
    gdi::HDC scratch_ = 0;
    gdi::HBITMAP scratchBitmap_ = 0;
    gdi::HGDIOBJ scratchOriginal_ = 0;
};

// ---- 2. ImagePack -----------------------------------------------------------------
//
// pkwTools.img, little-endian:
//   0  Count          signed 32-bit number of images
//   4  ImageWidth     width of one image (the library keeps 16)
//   8  ImageHeight    height of one image (the library keeps 16)
//   12 PictureLength  bytes of the picture
//   16 NamesLength    bytes of the key list
//   20 key list       ANSI keys in image order, separated by character 19
//   20 + NamesLength  the picture: a bitmap file Count × ImageWidth wide and
//                     2 × ImageHeight high, images in the top row, their
//                     masks below them in the same order
// Anything after the picture is ignored.
namespace ImagePack {

inline constexpr int32_t kHeaderSize = 20;
inline constexpr char kKeySeparator = '\x13';

// Pixels are 0x00RRGGBB, row by row from the top.
struct Picture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// One image of a pack being written: Size × Size pixels of image and mask.
struct Image {
    std::string Key;
    std::vector<uint32_t> Pixels;
    std::vector<uint32_t> Mask;
};

// A pack as read: the header's numbers, the keys (UTF-8) and the decoded
// picture strip.
struct Contents {
    int32_t Count = 0;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    std::vector<std::string> Keys;
    Picture Strip;
};

// A 24-bit uncompressed bottom-up bitmap file of the picture.
std::vector<uint8_t> EncodeBitmap(const Picture& picture);
// An uncompressed bitmap file of 1, 4, 8, 24 or 32 bits per pixel, bottom-up
// or top-down; nothing for anything else or a file too short for its sizes.
std::optional<Picture> DecodeBitmap(const uint8_t* data, size_t size);

// The pack's bytes for Size × Size images. Error 5 for no images, a key that
// is empty, holds character 19, is not ANSI text or repeats another in any
// letter case, or pixels of the wrong count.
std::vector<uint8_t> Encode(const std::vector<Image>& images, int32_t Size = clsImages::kImageSize);
// Writes Encode's bytes to Path (error 75 when the file cannot be written).
void Write(const std::string& Path, const std::vector<Image>& images, int32_t Size = clsImages::kImageSize);
// Nothing when the bytes are not a pack: short header, negative or
// implausible numbers, a key list or picture past the end, a picture that
// does not decode or is smaller than the images need.
std::optional<Contents> Decode(const std::vector<uint8_t>& bytes);

}  // namespace ImagePack

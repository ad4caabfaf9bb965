// Pictures: bitmap files read through Qt's reader (which refuses malformed
// files) and written as plain 24-bit bitmaps.
#include "platform/forms/Picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/detail/Internal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Host.h"
#include "platform/vb/Error.h"

namespace forms {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kBitsPerPixel = 24;
// Bitmaps larger than this on a side are refused as implausible.
constexpr int kMaxSide = 16384;

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

std::vector<uint8_t> EncodeBmp(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    const int rowBytes = ((w * 3) + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + kInfoHeaderSize + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, kFileHeaderSize + kInfoHeaderSize + dataSize);
    PutU32(out, 0);
    PutU32(out, kFileHeaderSize + kInfoHeaderSize);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<uint32_t>(w));
    PutU32(out, static_cast<uint32_t>(h));  // positive: bottom-up rows
    PutU16(out, 1);
    PutU16(out, kBitsPerPixel);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, dataSize);
    constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dpi
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<uint8_t>(qRed(line[x])));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

int32_t Himetric(int pixels) {
    return static_cast<int32_t>(std::lround(double(pixels) * kHimetricPerInch / kPixelsPerInch));
}

}  // namespace

Picture::Picture(gdi::HBITMAP bitmap) : bitmap_(bitmap) {}

Picture::~Picture() {
    if (bitmap_) gdi::DeleteObject(bitmap_);
}

int32_t Picture::PixelWidth() const {
    const QImage* img = gdi::BitmapImage(bitmap_);
    return img ? img->width() : 0;
}

int32_t Picture::PixelHeight() const {
    const QImage* img = gdi::BitmapImage(bitmap_);
    return img ? img->height() : 0;
}

int32_t Picture::Width() const { return Himetric(PixelWidth()); }
int32_t Picture::Height() const { return Himetric(PixelHeight()); }

namespace detail {
PicturePtr PictureFromImage(const QImage& image) {
    const gdi::HBITMAP bmp = gdi::CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    QImage* target = gdi::BitmapImage(bmp);
    if (!target) vb::Raise(vb::err::OutOfMemory, "LoadPicture", "Out of memory");
    *target = image.convertToFormat(QImage::Format_RGB32);
    return std::make_shared<Picture>(bmp);
}
}  // namespace detail

namespace {

// Reads a bitmap and nothing else: the format is forced, so no other decoder
// ever sees the bytes, and implausible sizes are refused before decoding.
PicturePtr ReadBitmap(QImageReader& reader) {
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        vb::Raise(kErrInvalidPicture, "LoadPicture", "Invalid picture");
    const QImage image = reader.read();
    if (image.isNull()) vb::Raise(kErrInvalidPicture, "LoadPicture", "Invalid picture");
    return detail::PictureFromImage(image);
}

}  // namespace

PicturePtr LoadPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) vb::Raise(vb::err::FileNotFound, "LoadPicture", "File not found");
    QImageReader reader(QString::fromStdString(path), "bmp");
    return ReadBitmap(reader);
}

PicturePtr LoadPictureFromBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    return ReadBitmap(reader);
}

void SavePicture(const PicturePtr& picture, const std::string& path) {
    if (!picture)
        vb::Raise(vb::err::ObjectVariableNotSet, "SavePicture", "Object variable or With block variable not set");
    const QImage* img = gdi::BitmapImage(picture->Handle());
    if (!img) vb::Raise(kErrInvalidPicture, "SavePicture", "Invalid picture");
    const std::vector<uint8_t> bytes = EncodeBmp(*img);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) vb::Raise(vb::err::PathFileAccess, "SavePicture", "Path/File access error");
}

}  // namespace forms

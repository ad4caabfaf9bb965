// Pictures: bitmap files read through Qt's reader and written as plain
// 24-bit bitmaps. Before Qt sees a file, its headers are checked against the
// bytes that are really there: the reader would otherwise allocate whatever
// size a header declares and fill the rows a short file lacks with black.
#include "platform/forms/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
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
// A picture file is read whole; anything larger is no picture this program uses.
constexpr std::streamoff kMaxFileBytes = std::streamoff{64} << 20;
constexpr uint32_t kCoreHeaderSize = 12;  // the oldest header: 16-bit sizes, no compression
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
// A run-length code gives at most 255 pixels for two bytes; with rows ended
// early a little more. A compressed bitmap declaring more pixels per byte of
// its data than this is refused before anything is allocated for it.
constexpr int64_t kMaxPixelsPerCodedByte = 512;

uint32_t GetByte(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }
uint32_t GetU16(const std::string& b, size_t at) { return GetByte(b, at) | GetByte(b, at + 1) << 8; }
uint32_t GetU32(const std::string& b, size_t at) { return GetU16(b, at) | GetU16(b, at + 2) << 16; }

struct BitmapHeader {
    int64_t width = 0;
    int64_t height = 0;  // rows, whatever their order
    uint32_t bits = 0;
    uint32_t compression = kCompressionRgb;
    uint64_t pixelOffset = 0;
    uint64_t declaredDataSize = 0;  // 0: not given (allowed for uncompressed data)
};

std::optional<BitmapHeader> ReadHeader(const std::string& file) {
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    BitmapHeader h;
    h.pixelOffset = GetU32(file, 10);
    const uint32_t infoSize = GetU32(file, kFileHeaderSize);
    const size_t info = kFileHeaderSize;
    if (infoSize == kCoreHeaderSize) {
        h.width = GetU16(file, info + 4);
        h.height = GetU16(file, info + 6);
        h.bits = GetU16(file, info + 10);
    } else if (infoSize >= kInfoHeaderSize && file.size() >= kFileHeaderSize + kInfoHeaderSize) {
        h.width = static_cast<int32_t>(GetU32(file, info + 4));
        const int64_t height = static_cast<int32_t>(GetU32(file, info + 8));
        h.height = height < 0 ? -height : height;
        h.bits = GetU16(file, info + 14);
        h.compression = GetU32(file, info + 16);
        h.declaredDataSize = GetU32(file, info + 20);
    } else {
        return std::nullopt;
    }
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return std::nullopt;
    return h;
}

// Whether a run-length coded stream reaches its end-of-bitmap code before its
// bytes run out (a cut file never does).
bool RunLengthStreamComplete(const uint8_t* p, size_t n, bool fourBits) {
    constexpr uint8_t kEscape = 0, kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2;
    size_t i = 0;
    while (i + 2 <= n) {
        const uint8_t count = p[i];
        const uint8_t code = p[i + 1];
        i += 2;
        if (count != kEscape || code == kEndOfLine) continue;
        if (code == kEndOfBitmap) return true;
        size_t skip = 2;  // a delta's two offsets
        if (code != kDelta) {
            skip = fourBits ? (code + 1u) / 2 : code;  // literal pixels, padded to a 16-bit boundary
            skip += skip & 1;
        }
        if (i + skip > n) return false;
        i += skip;
    }
    return false;
}

// The pixel data a header declares is really in the file, and its size is
// bounded by the file's length.
bool DataPresent(const std::string& file, const BitmapHeader& h) {
    if (h.pixelOffset > file.size()) return false;
    const uint64_t available = file.size() - h.pixelOffset;
    switch (h.compression) {
        case kCompressionRgb:
        case kCompressionBitfields: {
            const bool depth =
                h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
            const int64_t stride = (h.width * h.bits + 31) / 32 * 4;
            return depth && static_cast<uint64_t>(stride * h.height) <= available;
        }
        case kCompressionRle8:
        case kCompressionRle4: {
            if (h.bits != (h.compression == kCompressionRle8 ? 8u : 4u) || h.declaredDataSize > available) return false;
            const uint64_t coded = h.declaredDataSize != 0 ? h.declaredDataSize : available;
            if (h.width * h.height > static_cast<int64_t>(coded) * kMaxPixelsPerCodedByte) return false;
            const auto* data = reinterpret_cast<const uint8_t*>(file.data()) + h.pixelOffset;
            return RunLengthStreamComplete(data, coded, h.compression == kCompressionRle4);
        }
        default: return false;
    }
}

std::optional<std::string> ReadPictureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff length = in.tellg();
    if (length < 0 || length > kMaxFileBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

[[noreturn]] void InvalidPicture() { vb::Raise(kErrInvalidPicture, "LoadPicture", "Invalid picture"); }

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

// Decodes a bitmap and nothing else: its headers are checked against the bytes
// before any allocation, the format is forced so no other decoder ever sees
// them, and the picture must come out as large as the header said.
PicturePtr DecodeBitmap(const std::string& bytes) {
    const auto header = ReadHeader(bytes);
    if (!header || !DataPresent(bytes, *header)) InvalidPicture();
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // Nor does any image plugin get asked: asking loads every one installed
    // (and their libraries), which was a good part of the program's start.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull() || image.width() != header->width || image.height() != header->height) InvalidPicture();
    return detail::PictureFromImage(image);
}

}  // namespace

PicturePtr LoadPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) vb::Raise(vb::err::FileNotFound, "LoadPicture", "File not found");
    // Read once: the bytes checked are the bytes decoded.
    const auto file = ReadPictureFile(path);
    if (!file) InvalidPicture();
    return DecodeBitmap(*file);
}

PicturePtr LoadPictureFromBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    return DecodeBitmap(std::string(bytes.begin(), bytes.end()));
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

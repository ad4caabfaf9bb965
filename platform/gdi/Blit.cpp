// Brushes as pixel sources, and the raster operations of BitBlt, StretchBlt
// and PatBlt, computed per pixel from the operation's truth table so that
// every ternary operation (pattern, source, destination) gives the
// platform's pixels.
#include <algorithm>

#include "platform/gdi/GdiTable.h"
#include "platform/win/SysColor.h"

namespace gdi {
namespace detail {
namespace {

constexpr uint32_t kRgbBits = 0x00FFFFFFu;
// The system colour brushes: FillRect takes COLOR_x + 1 in place of a brush.
constexpr HBRUSH kLastSysColorBrush = win::kLastSysColor + 1;

// The ternary raster code: bit i of the middle byte is the result for
// pattern bit (i & 4), source bit (i & 2) and destination bit (i & 1).
uint32_t Ternary(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        const uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        result |= term;
    }
    return result & kRgbBits;
}

uint8_t CodeOf(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// What a source pixel is worth on the destination: monochrome to colour
// takes the destination's text colour for black and background for white;
// colour to monochrome gives white where the pixel is the source's
// background colour.
uint32_t SourceValue(QRgb px, bool srcMono, const DcRecord& src, bool dstMono, const DcRecord& dst) {
    const uint32_t rgb = px & kRgbBits;
    if (srcMono && !dstMono) return (rgb ? ToQRgb(dst.bkColor) : ToQRgb(dst.textColor)) & kRgbBits;
    if (!srcMono && dstMono) return rgb == (ToQRgb(src.bkColor) & kRgbBits) ? kRgbBits : 0;
    return rgb;
}

QRect Clip(const QImage& img, const QRect& r) { return r.intersected(img.rect()); }

}  // namespace

bool BrushPixel(const DcRecord& dc, const BrushObj& brush, int x, int y, QRgb* out) {
    switch (brush.kind) {
        case BrushKind::Null: return false;
        case BrushKind::Solid: *out = ToQRgb(brush.color); return true;
        case BrushKind::Pattern: {
            const QImage& pat = brush.pattern;
            const QRgb px = pat.pixel(x % pat.width(), y % pat.height());
            if (brush.monoPattern) {
                // 0 bits take the text colour, 1 bits the background colour.
                *out = ToQRgb((px & kRgbBits) ? dc.bkColor : dc.textColor);
            } else {
                *out = px;
            }
            return true;
        }
    }
    return false;
}

void FillWithBrush(DcRecord& dc, QImage& img, const QRect& rc, const BrushObj& brush) {
    const QRect r = Clip(img, rc);
    if (r.isEmpty()) return;
    if (brush.kind == BrushKind::Solid) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            std::fill(line + r.left(), line + r.right() + 1, ToQRgb(brush.color));
        }
        return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            QRgb px;
            if (BrushPixel(dc, brush, x, y, &px)) line[x] = px;
        }
    }
}

// The brush FillRect and friends use: a handle, or a system colour + 1.
const BrushObj* ResolveBrush(HBRUSH brush, BrushObj* scratch) {
    if (brush > 0 && brush <= kLastSysColorBrush) {
        *scratch = BrushObj{BrushKind::Solid, win::GetSysColor(brush - 1), {}, false};
        return scratch;
    }
    return FindAs<BrushObj>(brush);
}

}  // namespace detail

using namespace detail;

namespace {

// One raster operation over a destination rectangle; `sourceAt` gives the
// source pixel for a destination pixel (or false to leave it alone).
template <class SourceAt>
BOOL RasterOp(DcRecord& dst, const QRect& target, uint32_t rop, SourceAt sourceAt) {
    QImage* img = Surface(dst);
    if (!img) return FALSE;
    const uint8_t code = CodeOf(rop);
    const bool dstMono = IsMono(dst);
    const BrushObj* brush = UsesPattern(code) ? FindAs<BrushObj>(dst.brush) : nullptr;
    const QRect r = Clip(*img, target.normalized());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            uint32_t s = 0;
            if (UsesSource(code) && !sourceAt(x, y, &s)) continue;
            QRgb p = 0;
            if (brush && !BrushPixel(dst, *brush, x, y, &p)) p = line[x];  // a null brush leaves the pixel
            uint32_t v = Ternary(code, p & kRgbBits, s, line[x] & kRgbBits);
            if (dstMono) v = v ? kRgbBits : 0;
            line[x] = 0xFF000000u | v;
        }
    }
    Shown(dst);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
            uint32_t rop) {
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
                int32_t widthSrc, int32_t heightSrc, uint32_t rop) {
    auto* dst = FindDc(dest);
    if (!dst) return FALSE;
    if (width < 0 || height < 0 || widthSrc < 0 || heightSrc < 0) throw win::Unsupported("StretchBlt: mirrored blits");
    const uint8_t code = CodeOf(rop);
    if (!UsesSource(code))
        return RasterOp(*dst, QRect(x, y, width, height), rop, [](int, int, uint32_t*) { return true; });
    auto* s = FindDc(src);
    if (!s) return FALSE;
    const QImage* srcImg = Surface(*s);
    if (!srcImg || widthSrc == 0 || heightSrc == 0) return FALSE;
    // A copy, so that blitting a surface onto itself reads the old pixels.
    const QImage source = srcImg->copy();
    const bool srcMono = IsMono(*s);
    const bool dstMono = IsMono(*dst);
    auto sourceAt = [&](int dx, int dy, uint32_t* out) {
        const int sx = xSrc + static_cast<int>(static_cast<int64_t>(dx - x) * widthSrc / width);
        const int sy = ySrc + static_cast<int>(static_cast<int64_t>(dy - y) * heightSrc / height);
        if (!source.rect().contains(sx, sy)) return false;
        *out = SourceValue(source.pixel(sx, sy), srcMono, *s, dstMono, *dst);
        return true;
    };
    return RasterOp(*dst, QRect(x, y, width, height), rop, sourceAt);
}

BOOL PatBlt(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
    auto* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (UsesSource(CodeOf(rop))) return FALSE;  // no source in a pattern blit
    return RasterOp(*dc, QRect(x, y, width, height), rop, [](int, int, uint32_t*) { return true; });
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    auto* dc = FindDc(hdc);
    if (!dc || !rc) return 0;
    BrushObj scratch;
    const BrushObj* b = ResolveBrush(brush, &scratch);
    QImage* img = Surface(*dc);
    if (!b || !img) return 0;
    FillWithBrush(*dc, *img, QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1)), *b);
    Shown(*dc);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    auto* dc = FindDc(hdc);
    if (!dc || !rc) return 0;
    BrushObj scratch;
    const BrushObj* b = ResolveBrush(brush, &scratch);
    QImage* img = Surface(*dc);
    if (!b || !img) return 0;
    if (rc->right <= rc->left || rc->bottom <= rc->top) return 1;
    const int w = rc->right - rc->left;
    const int h = rc->bottom - rc->top;
    FillWithBrush(*dc, *img, QRect(rc->left, rc->top, w, 1), *b);
    FillWithBrush(*dc, *img, QRect(rc->left, rc->bottom - 1, w, 1), *b);
    FillWithBrush(*dc, *img, QRect(rc->left, rc->top, 1, h), *b);
    FillWithBrush(*dc, *img, QRect(rc->right - 1, rc->top, 1, h), *b);
    Shown(*dc);
    return 1;
}

}  // namespace gdi

// Brushes as pixel sources, and the raster operations of BitBlt, StretchBlt
// and PatBlt, computed per pixel from the operation's truth table so that
// every ternary operation (pattern, source, destination) gives the
// platform's pixels.
#include <algorithm>
#include <vector>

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
class SourceConversion {
public:
    SourceConversion(bool srcMono, const DcRecord& src, bool dstMono, const DcRecord& dst)
        : kind_(srcMono && !dstMono   ? Kind::MonoToColour
                : !srcMono && dstMono ? Kind::ColourToMono
                                      : Kind::Same),
          black_(ToQRgb(dst.textColor) & kRgbBits),
          white_(ToQRgb(dst.bkColor) & kRgbBits),
          srcBackground_(ToQRgb(src.bkColor) & kRgbBits) {}
    bool Same() const { return kind_ == Kind::Same; }
    uint32_t operator()(QRgb px) const {
        const uint32_t rgb = px & kRgbBits;
        switch (kind_) {
            case Kind::MonoToColour: return rgb ? white_ : black_;
            case Kind::ColourToMono: return rgb == srcBackground_ ? kRgbBits : 0;
            case Kind::Same: break;
        }
        return rgb;
    }

private:
    enum class Kind { Same, MonoToColour, ColourToMono };
    Kind kind_;
    uint32_t black_;
    uint32_t white_;
    uint32_t srcBackground_;
};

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

// Where a blit reads: the destination rectangle maps onto the source
// rectangle, stretched or shrunk by whole pixels.
struct SourceMap {
    const QImage* image = nullptr;  // nullptr: the operation reads no source
    QRect target;
    QRect from;
    int Column(int dx) const {
        return from.left() + static_cast<int>(static_cast<int64_t>(dx - target.left()) * from.width() / target.width());
    }
    int Row(int dy) const {
        return from.top() + static_cast<int>(static_cast<int64_t>(dy - target.top()) * from.height() / target.height());
    }
    bool OneToOne() const { return target.size() == from.size(); }
};

// The pattern value at a pixel: the brush's colour, the destination for a
// null brush, 0 without a brush.
class PatternSource {
public:
    PatternSource(const DcRecord& dc, const BrushObj* brush)
        : dc_(dc),
          brush_(brush),
          solid_(brush && brush->kind == BrushKind::Solid),
          colour_(solid_ ? ToQRgb(brush->color) & kRgbBits : 0) {}
    uint32_t At(int x, int y, QRgb destination) const {
        if (!brush_) return 0;
        if (solid_) return colour_;
        QRgb px;
        if (!BrushPixel(dc_, *brush_, x, y, &px)) px = destination;  // a null brush leaves the pixel
        return px & kRgbBits;
    }

private:
    const DcRecord& dc_;
    const BrushObj* brush_;
    bool solid_;
    uint32_t colour_;
};

// For each column of the clipped destination, the source column it reads;
// -1 where that lies outside the source (the destination pixel stays).
std::vector<int> SourceColumns(const SourceMap& src, const QRect& r) {
    std::vector<int> columns(static_cast<size_t>(r.width()));
    for (int i = 0; i < r.width(); ++i) {
        const int sx = src.Column(r.left() + i);
        columns[static_cast<size_t>(i)] = sx >= 0 && sx < src.image->width() ? sx : -1;
    }
    return columns;
}

// A plain copy between surfaces of one kind: whole runs of pixels.
void CopyRows(QImage& img, const QRect& r, const SourceMap& src) {
    const QRect from = QRect(src.Column(r.left()), src.Row(r.top()), r.width(), r.height());
    const QRect inside = from.intersected(src.image->rect());
    const int dx = r.left() - from.left();
    const int dy = r.top() - from.top();
    // The source is never the target here (a blit onto itself reads a copy),
    // so the rows can be copied as independent runs the compiler vectorises.
    const int width = inside.width();
    for (int sy = inside.top(); sy <= inside.bottom(); ++sy) {
        const QRgb* __restrict in = reinterpret_cast<const QRgb*>(src.image->constScanLine(sy)) + inside.left();
        QRgb* __restrict out = reinterpret_cast<QRgb*>(img.scanLine(sy + dy)) + inside.left() + dx;
        for (int i = 0; i < width; ++i) out[i] = 0xFF000000u | in[i];
    }
}

// The operation `op` (pattern, source, destination) over the clipped
// rectangle r, pixel by pixel.
template <class Op>
void Combine(QImage& img, const QRect& r, const SourceMap& src, const SourceConversion* conversion,
             const PatternSource& pattern, bool dstMono, Op op) {
    const std::vector<int> columns = src.image ? SourceColumns(src, r) : std::vector<int>();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* in = nullptr;
        if (src.image) {
            const int sy = src.Row(y);
            if (sy < 0 || sy >= src.image->height()) continue;
            in = reinterpret_cast<const QRgb*>(src.image->constScanLine(sy));
        }
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int i = 0; i < r.width(); ++i) {
            const int x = r.left() + i;
            uint32_t s = 0;
            if (in) {
                const int sx = columns[static_cast<size_t>(i)];
                if (sx < 0) continue;
                s = (*conversion)(in[sx]);
            }
            uint32_t v = op(pattern.At(x, y, line[x]), s, line[x] & kRgbBits) & kRgbBits;
            if (dstMono) v = v ? kRgbBits : 0;
            line[x] = 0xFF000000u | v;
        }
    }
}

// The codes the system's drawing uses are spelled out, so that each runs
// its own loop; any other goes through the truth table.
template <class... Args>
void CombineByCode(uint8_t code, Args&&... args) {
    using V = uint32_t;
    switch (code) {
        case 0xEE: return Combine(args..., [](V, V s, V d) { return s | d; });                // SRCPAINT
        case 0x88: return Combine(args..., [](V, V s, V d) { return s & d; });                // SRCAND
        case 0x66: return Combine(args..., [](V, V s, V d) { return s ^ d; });                // SRCINVERT
        case 0xCC: return Combine(args..., [](V, V s, V) { return s; });                      // SRCCOPY
        case 0x44: return Combine(args..., [](V, V s, V d) { return s & ~d; });               // SRCERASE
        case 0x33: return Combine(args..., [](V, V s, V) { return ~s; });                     // NOTSRCCOPY
        case 0xF0: return Combine(args..., [](V p, V, V) { return p; });                      // PATCOPY
        case 0x5A: return Combine(args..., [](V p, V, V d) { return p ^ d; });                // PATINVERT
        case 0x55: return Combine(args..., [](V, V, V d) { return ~d; });                     // DSTINVERT
        case 0xB8: return Combine(args..., [](V p, V s, V d) { return ((p ^ d) & s) ^ p; });  // pattern where s is 0
        default: return Combine(args..., [code](V p, V s, V d) { return Ternary(code, p, s, d); });
    }
}

// One raster operation over a destination rectangle, reading the source
// through `conversion` when the operation uses one.
BOOL RasterOp(DcRecord& dst, uint32_t rop, const SourceMap& src, const SourceConversion* conversion) {
    QImage* img = Surface(dst);
    if (!img) return FALSE;
    const uint8_t code = CodeOf(rop);
    const QRect r = Clip(*img, src.target.normalized());
    if (!r.isEmpty()) {
        if (src.image && code == CodeOf(SRCCOPY) && conversion->Same() && src.OneToOne()) {
            CopyRows(*img, r, src);
        } else {
            const PatternSource pattern(dst, UsesPattern(code) ? FindAs<BrushObj>(dst.brush) : nullptr);
            CombineByCode(code, *img, r, src, conversion, pattern, IsMono(dst));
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
    SourceMap map;
    map.target = QRect(x, y, width, height);
    if (!UsesSource(CodeOf(rop))) return RasterOp(*dst, rop, map, nullptr);
    auto* s = FindDc(src);
    if (!s) return FALSE;
    const QImage* srcImg = Surface(*s);
    if (!srcImg || widthSrc == 0 || heightSrc == 0) return FALSE;
    // Blitting a surface onto itself reads the old pixels, from a copy.
    QImage own;
    if (srcImg == Surface(*dst)) {
        own = srcImg->copy();
        srcImg = &own;
    }
    map.image = srcImg;
    map.from = QRect(xSrc, ySrc, widthSrc, heightSrc);
    const SourceConversion conversion(IsMono(*s), *s, IsMono(*dst), *dst);
    return RasterOp(*dst, rop, map, &conversion);
}

BOOL PatBlt(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) {
    auto* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (UsesSource(CodeOf(rop))) return FALSE;  // no source in a pattern blit
    SourceMap map;
    map.target = QRect(x, y, width, height);
    return RasterOp(*dc, rop, map, nullptr);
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

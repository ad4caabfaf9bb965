// Frame controls, edges, focus rectangles and the disabled look, drawn in
// the system's 3-D colours pixel by pixel.
//
// Sections: helpers, DrawEdge, DrawFrameControl (buttons, scroll glyphs,
// size grip), DrawFocusRect, DrawStateA.
#include <algorithm>

#include "platform/gdi/GdiTable.h"
#include "platform/win/SysColor.h"

namespace gdi {
using namespace detail;
namespace {

// ---- helpers ----------------------------------------------------------------------------

QRgb Sys(int index) { return ToQRgb(win::GetSysColor(index)); }

// Put clips each pixel, so every shape below may run off the surface.
void Put(QImage& img, int x, int y, QRgb c) {
    if (img.rect().contains(x, y)) img.setPixel(x, y, c);
}

// Covers x0 up to but not including x1, matching RECT's exclusive right edge.
void HLine(QImage& img, int x0, int x1, int y, QRgb c) {
    for (int x = x0; x < x1; ++x) Put(img, x, y, c);
}

void VLine(QImage& img, int x, int y0, int y1, QRgb c) {
    for (int y = y0; y < y1; ++y) Put(img, x, y, c);
}

// Takes an inclusive QRect and clips it to the image first.
void Fill(QImage& img, const QRect& r, QRgb c) {
    const QRect clipped = r.intersected(img.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) img.setPixel(x, y, c);
}

// RECT's right and bottom are exclusive, so {0,0,10,5} becomes a 10x5 QRect from (0,0) to (9,4).
QRect ToQRect(const RECT& rc) { return QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)); }

struct EdgeColours {
    QRgb topLeft;
    QRgb bottomRight;
};

// One ring of an edge, one pixel wide; top and left first, so the corners
// shared with bottom and right take the bottom-right colour.
void Ring(QImage& img, RECT& rc, EdgeColours c, UINT sides) {
    if (sides & BF_TOP) HLine(img, rc.left, rc.right, rc.top, c.topLeft);
    if (sides & BF_LEFT) VLine(img, rc.left, rc.top, rc.bottom, c.topLeft);
    if (sides & BF_BOTTOM) HLine(img, rc.left, rc.right, rc.bottom - 1, c.bottomRight);
    if (sides & BF_RIGHT) VLine(img, rc.right - 1, rc.top, rc.bottom, c.bottomRight);
    // Only the drawn sides shrink, so the next ring and the middle fill sit just inside this one;
    // DrawEdge's BF_ADJUST hands back the shrunk rectangle.
    if (sides & BF_TOP) ++rc.top;
    if (sides & BF_LEFT) ++rc.left;
    if (sides & BF_BOTTOM) --rc.bottom;
    if (sides & BF_RIGHT) --rc.right;
}

EdgeColours OuterColours(UINT edge, UINT flags) {
    // BF_MONO wins over BF_FLAT, which wins over raised or sunken; the first two use one colour on
    // all sides.
    if (flags & BF_MONO) return {Sys(win::COLOR_WINDOWFRAME), Sys(win::COLOR_WINDOWFRAME)};
    if (flags & BF_FLAT) return {Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_BTNSHADOW)};
    // A raised outer ring is light at top-left and dark at bottom-right; otherwise it is the
    // sunken form, shadow then highlight.
    if (edge & BDR_RAISEDOUTER) return {Sys(win::COLOR_3DLIGHT), Sys(win::COLOR_3DDKSHADOW)};
    return {Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_BTNHIGHLIGHT)};
}

EdgeColours InnerColours(UINT edge, UINT flags) {
    if (flags & BF_MONO) return {Sys(win::COLOR_WINDOW), Sys(win::COLOR_WINDOW)};
    if (flags & BF_FLAT) return {Sys(win::COLOR_BTNFACE), Sys(win::COLOR_BTNFACE)};
    if (edge & BDR_RAISEDINNER) return {Sys(win::COLOR_BTNHIGHLIGHT), Sys(win::COLOR_BTNSHADOW)};
    return {Sys(win::COLOR_3DDKSHADOW), Sys(win::COLOR_3DLIGHT)};
}

void Edge(QImage& img, RECT& rc, UINT edge, UINT flags) {
    // Only the side bits of the flags pick which rings are drawn.
    const UINT sides = flags & BF_RECT;
    if (edge & BDR_OUTER) Ring(img, rc, OuterColours(edge, flags), sides);
    if (edge & BDR_INNER) Ring(img, rc, InnerColours(edge, flags), sides);
    // The middle is filled last, so it covers only what the rings left.
    if (flags & BF_MIDDLE) Fill(img, ToQRect(rc), Sys(flags & BF_MONO ? win::COLOR_WINDOW : win::COLOR_BTNFACE));
}

// ---- frame controls ----------------------------------------------------------------------

constexpr int kCheckSide = 13;

// The check mark of a 13x13 box: column x, rows y..y+2 from the box corner.
constexpr int kCheckColumns[][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};

void CheckMark(QImage& img, int left, int top, QRgb c) {
    for (const auto& col : kCheckColumns) VLine(img, left + col[0], top + col[1], top + col[1] + 3, c);
}

void CheckBox(QImage& img, RECT rc, UINT state) {
    // Centres the 13-pixel box: a 20-wide rect gives left = rc.left + (20 - 13) / 2 = rc.left + 3.
    const int left = rc.left + (rc.right - rc.left - kCheckSide) / 2;
    const int top = rc.top + (rc.bottom - rc.top - kCheckSide) / 2;
    RECT box{left, top, left + kCheckSide, top + kCheckSide};
    const UINT flags = BF_RECT | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
    // The sunken edge draws two rings and shrinks box to the inner 9x9, which the next Fill
    // covers.
    Edge(img, box, EDGE_SUNKEN, flags);
    const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
    Fill(img, ToQRect(box), Sys(grey ? win::COLOR_BTNFACE : win::COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        // Uses left and top, the box corner from before shrinking, because kCheckColumns is
        // measured from there; the first column is x 3, rows 5 to 7.
        CheckMark(img, left, top, Sys(state & DFCS_INACTIVE ? win::COLOR_BTNSHADOW : win::COLOR_WINDOWTEXT));
    }
}

void RadioButton(QImage& img, RECT rc, UINT state) {
    const int left = rc.left + (rc.right - rc.left - kCheckSide) / 2;
    const int top = rc.top + (rc.bottom - rc.top - kCheckSide) / 2;
    const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
    // Rings by distance from the centre: outer edge, inner edge, face, dot.
    constexpr double kCentre = 6.0, kOuter = 6.5, kEdge = 5.5, kInner = 4.5, kDot = 2.0;
    // Each of the 13x13 pixels is classed by its squared distance from the centre (6,6). Pixel
    // (0,6) has d2 = 36, between 30.25 and 42.25, so it is outer edge; dx + dy = -6, so it takes
    // the shadow colour.
    for (int y = 0; y < kCheckSide; ++y) {
        for (int x = 0; x < kCheckSide; ++x) {
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            const double d2 = dx * dx + dy * dy;
            // Pixels beyond 6.5 are left alone, so the background shows at the corners.
            if (d2 > kOuter * kOuter) continue;
            QRgb c;
            if (d2 > kEdge * kEdge)
                c = (dx + dy < 0) ? Sys(win::COLOR_BTNSHADOW) : Sys(win::COLOR_BTNHIGHLIGHT);
            else if (d2 > kInner * kInner)
                c = (dx + dy < 0) ? Sys(win::COLOR_3DDKSHADOW) : Sys(win::COLOR_3DLIGHT);
            else
                c = Sys(grey ? win::COLOR_BTNFACE : win::COLOR_WINDOW);
            // Inside distance 2 the dot replaces the face colour.
            if ((state & DFCS_CHECKED) && d2 <= kDot * kDot)
                c = Sys(state & DFCS_INACTIVE ? win::COLOR_BTNSHADOW : win::COLOR_WINDOWTEXT);
            Put(img, left + x, top + y, c);
        }
    }
}

// A push-button face; returns the inside for a glyph.
RECT PushFace(QImage& img, RECT rc, UINT state) {
    const bool flat = state & DFCS_FLAT;
    // A pressed button gets a shadow ring and then, unless flat, a face ring, not a raised edge.
    if (state & DFCS_PUSHED) {
        // Pushed: a shadow frame, as the platform draws a pressed button.
        Ring(img, rc, {Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_BTNSHADOW)}, BF_RECT);
        if (!flat) Ring(img, rc, {Sys(win::COLOR_BTNFACE), Sys(win::COLOR_BTNFACE)}, BF_RECT);
    } else {
        Edge(img, rc, EDGE_RAISED, BF_RECT | (flat ? BF_FLAT : 0));
    }
    // Fills the rect the rings shrank, which PushFace then returns for the glyph.
    Fill(img, ToQRect(rc), Sys(win::COLOR_BTNFACE));
    return rc;
}

// A filled arrow triangle pointing in `dir` (0 up, 1 down, 2 left, 3 right).
void Arrow(QImage& img, const RECT& inside, int dir, QRgb c, int shift) {
    const int w = inside.right - inside.left;
    const int h = inside.bottom - inside.top;
    // The triangle has rows equal to a third of the smaller side, at least 1; a 12x9 inside gives
    // 3 rows.
    const int size = std::max(1, std::min(w, h) / 3);  // rows of the triangle
    // shift moves the arrow one pixel right and down when the button is pressed.
    const int cx = inside.left + w / 2 + shift;
    const int cy = inside.top + h / 2 + shift;
    for (int i = 0; i < size; ++i) {
        const int half = size - 1 - i;  // the tip row is one pixel
        switch (dir) {
            // Row i is 2i+1 wide, so with size 3 the rows run 1, 3, 5 pixels with the tip at the
            // top; down uses half to reverse this.
            case 0: HLine(img, cx - i, cx + i + 1, cy - size / 2 + i, c); break;
            case 1: HLine(img, cx - half, cx + half + 1, cy - size / 2 + i, c); break;
            case 2: VLine(img, cx - size / 2 + i, cy - i, cy + i + 1, c); break;
            default: VLine(img, cx - size / 2 + i, cy - half, cy + half + 1, c); break;
        }
    }
}

void ScrollGlyph(QImage& img, RECT rc, UINT state) {
    // The low byte of the state selects the scroll part; the higher bits are state flags.
    const UINT kind = state & 0xFF;
    if (kind == DFCS_SCROLLSIZEGRIP) {
        Fill(img, ToQRect(rc), Sys(win::COLOR_BTNFACE));
        // Diagonal ridges in the bottom-right corner.
        const int n = std::min(rc.right - rc.left, rc.bottom - rc.top);
        // Ridges start every 4 pixels (k = 1, 5, 9, …). Each is a diagonal k pixels long from the
        // bottom edge: one highlight pixel with two shadow pixels to its right.
        for (int k = 1; k < n; k += 4) {
            for (int i = 0; i < k; ++i) {
                Put(img, rc.right - k + i, rc.bottom - 1 - i, Sys(win::COLOR_BTNHIGHLIGHT));
                Put(img, rc.right - k + i + 1, rc.bottom - 1 - i, Sys(win::COLOR_BTNSHADOW));
                Put(img, rc.right - k + i + 2, rc.bottom - 1 - i, Sys(win::COLOR_BTNSHADOW));
            }
        }
        return;
    }
    int dir = 0;
    switch (kind) {
        case DFCS_SCROLLUP: dir = 0; break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: dir = 1; break;
        case DFCS_SCROLLLEFT: dir = 2; break;
        case DFCS_SCROLLRIGHT: dir = 3; break;
        default: throw win::Unsupported("DrawFrameControl: scroll part " + std::to_string(kind));
    }
    const RECT inside = PushFace(img, rc, state);
    const int shift = (state & DFCS_PUSHED) ? 1 : 0;
    // An inactive arrow is drawn in highlight one pixel down-right, then in shadow in place, so it
    // looks etched.
    if (state & DFCS_INACTIVE) {
        Arrow(img, inside, dir, Sys(win::COLOR_BTNHIGHLIGHT), shift + 1);
        Arrow(img, inside, dir, Sys(win::COLOR_BTNSHADOW), shift);
    } else {
        Arrow(img, inside, dir, Sys(win::COLOR_BTNTEXT), shift);
    }
}

void ButtonControl(QImage& img, RECT rc, UINT state) {
    // The low 5 bits of the state choose the button kind.
    const UINT kind = state & 0x1F;
    if (kind == DFCS_BUTTONPUSH) {
        // A push button draws only its face; the returned inside is not used.
        PushFace(img, rc, state);
    } else if (kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE) {
        CheckBox(img, rc, state);
    } else if (kind == DFCS_BUTTONRADIO) {
        RadioButton(img, rc, state);
    } else {
        throw win::Unsupported("DrawFrameControl: button kind " + std::to_string(kind));
    }
}

}  // namespace

// ---- the calls ----------------------------------------------------------------------------

BOOL DrawEdge(HDC hdc, RECT* rc, UINT edge, UINT flags) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img || !rc) return FALSE;
    // Edge works on a copy, and the caller's rect changes only with BF_ADJUST.
    RECT inner = *rc;
    Edge(*img, inner, edge, flags);
    if (flags & BF_ADJUST) *rc = inner;
    Shown(*dc);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rc, UINT type, UINT state) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img || !rc) return FALSE;
    switch (type) {
        case DFC_BUTTON: ButtonControl(*img, *rc, state); break;
        case DFC_SCROLL: ScrollGlyph(*img, *rc, state); break;
        // An unknown control type throws rather than returning FALSE.
        default: throw win::Unsupported("DrawFrameControl: type " + std::to_string(type));
    }
    Shown(*dc);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img || !rc) return FALSE;
    // The frame is drawn by XOR, so a second call with the same rect restores the pixels.
    XorFocus(*img, ToQRect(*rc));
    Shown(*dc);
    return TRUE;
}

namespace detail {

void XorFocus(QImage& img, const QRect& r) {
    if (r.isEmpty()) return;
    auto flip = [&](int x, int y) {
        // Pixels whose x + y is odd are skipped, giving a dotted frame. Each kept pixel has its
        // RGB inverted and is set opaque.
        if (!img.rect().contains(x, y) || ((x + y) & 1)) return;  // every other pixel
        img.setPixel(x, y, 0xFF000000u | (~img.pixel(x, y) & 0x00FFFFFFu));
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        flip(x, r.top());
        // A one-row rect is flipped once, not twice, because a second inversion would undo the
        // first.
        if (r.bottom() != r.top()) flip(x, r.bottom());
    }
    // The side runs skip the top and bottom rows, so the corners are flipped only once.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        flip(r.left(), y);
        if (r.right() != r.left()) flip(r.right(), y);
    }
}

}  // namespace detail

BOOL DrawStateA(HDC hdc, HBRUSH brush, void* callback, int32_t lParam, int32_t wParam, int32_t x, int32_t y,
                int32_t width, int32_t height, UINT flags) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img) return FALSE;
    // Only DST_BITMAP without a callback is handled; anything else throws.
    if ((flags & 0x000F) != DST_BITMAP || callback) throw win::Unsupported("DrawStateA: only bitmaps");
    auto* bmp = FindAs<BitmapObj>(lParam);
    if (!bmp) return FALSE;
    const QImage& src = bmp->image;
    // A width or height of 0 means the bitmap's own size; larger values are cut to the bitmap by
    // the loop bounds.
    const int w = width ? width : src.width();
    const int h = height ? height : src.height();
    // The high bits carry the drawing state, and only normal and disabled are handled.
    const UINT style = flags & 0xFFF0;
    if (style == DSS_NORMAL) {
        for (int sy = 0; sy < std::min(h, src.height()); ++sy)
            for (int sx = 0; sx < std::min(w, src.width()); ++sx) Put(*img, x + sx, y + sy, src.pixel(sx, sy));
    } else if (style == DSS_DISABLED) {
        // Embossed, as the platform draws a disabled picture: the picture
        // goes to monochrome against the background colour of a fresh
        // surface (white), so every other pixel, light or dark, belongs to
        // the shape. The shape is drawn as a highlight one pixel down and
        // right, then as shadow in place.
        constexpr QRgb kBackground = 0xFFFFFF;
        // A pixel belongs to the shape unless its RGB is exactly white; alpha is ignored.
        auto inShape = [&](int sx, int sy) { return (src.pixel(sx, sy) & 0xFFFFFF) != kBackground; };
        // Highlight is drawn first, so the shadow pass covers it where the two overlap.
        for (int pass = 0; pass < 2; ++pass) {
            const int off = pass == 0 ? 1 : 0;
            const QRgb c = Sys(pass == 0 ? win::COLOR_BTNHIGHLIGHT : win::COLOR_BTNSHADOW);
            for (int sy = 0; sy < std::min(h, src.height()); ++sy)
                for (int sx = 0; sx < std::min(w, src.width()); ++sx)
                    if (inShape(sx, sy)) Put(*img, x + sx + off, y + sy + off, c);
        }
    } else {
        throw win::Unsupported("DrawStateA: state " + std::to_string(style));
    }
    Shown(*dc);
    return TRUE;
}

}  // namespace gdi

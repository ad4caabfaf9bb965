// Lines, shapes, pixels and flood fill.
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "platform/gdi/GdiTable.h"

namespace gdi {
using namespace detail;
namespace {

// Arc multiplies its degree angles by this before calling drawArc. For example, a start angle of
// 90 degrees is passed as 1440.
constexpr int kQtAngleUnits = 16;  // QPainter angles are 1/16 degree

// The texture a pattern brush paints with on this DC (monochrome patterns
// take the DC's colours).
QBrush QtBrush(const DcRecord& dc, const BrushObj& b) {
    // Null gives no fill and Solid gives one flat colour. Pattern works on a copy of the brush
    // image, so recolouring a monochrome pattern for this DC never changes the stored brush.
    switch (b.kind) {
        case BrushKind::Null: return Qt::NoBrush;
        case BrushKind::Solid: return QBrush(ToQColor(b.color));
        case BrushKind::Pattern: {
            QImage tex = b.pattern.copy();
            if (b.monoPattern) {
                // Each texel takes the colour that BrushPixel gives for that texel position on
                // this DC.
                for (int y = 0; y < tex.height(); ++y)
                    for (int x = 0; x < tex.width(); ++x) {
                        QRgb px;
                        BrushPixel(dc, b, x, y, &px);
                        tex.setPixel(x, y, px);
                    }
            }
            return QBrush(tex);
        }
    }
    // Reached only by a kind value that the switch does not name; such a brush paints nothing.
    return Qt::NoBrush;
}

QPen QtPen(const PenObj& p) {
    if (p.style == PS_NULL) return Qt::NoPen;
    QPen pen(ToQColor(p.color));
    pen.setWidth(p.width <= 1 ? 0 : p.width);  // 0 = one pixel, whatever the scale
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Any style other than PS_DASH, PS_DOT and PS_NULL keeps Qt's default solid line.
    if (p.style == PS_DASH) pen.setStyle(Qt::DashLine);
    if (p.style == PS_DOT) pen.setStyle(Qt::DotLine);
    return pen;
}

// A painter set up with the DC's pen, brush and mix mode.
class DcPainter {
public:
    // Builds the pen and brush from the DC, then applies the mix mode. R2_BLACK and R2_WHITE
    // recolour the pen, and the brush only when there is one, so a null brush stays hollow.
    // R2_XORPEN and R2_NOT switch to Qt raster composition. Any other mode throws before anything
    // is painted. Antialiasing is off, so edges cover whole pixels rather than blended ones.
    DcPainter(DcRecord& dc, QImage& img) : dc_(dc), painter_(&img) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        QPen pen = QtPen(PenOf(dc));
        const BrushObj* brush = FindAs<BrushObj>(dc.brush);
        QBrush qbrush = brush ? QtBrush(dc, *brush) : QBrush(Qt::NoBrush);
        switch (dc.rop2) {
            case R2_COPYPEN: break;
            case R2_BLACK:
                pen.setColor(Qt::black);
                if (qbrush.style() != Qt::NoBrush) qbrush = QBrush(Qt::black);
                break;
            case R2_WHITE:
                pen.setColor(Qt::white);
                if (qbrush.style() != Qt::NoBrush) qbrush = QBrush(Qt::white);
                break;
            case R2_XORPEN: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
            case R2_NOT: painter_.setCompositionMode(QPainter::RasterOp_NotDestination); break;
            default: throw win::Unsupported("SetROP2 mode " + std::to_string(dc.rop2));
        }
        painter_.setPen(pen);
        painter_.setBrush(qbrush);
    }
    // Ending the painter first flushes its drawing into the image, so Shown sees the finished
    // shape. Shown is called once per painter scope.
    ~DcPainter() {
        painter_.end();
        Shown(dc_);
    }
    // Lets callers write p->drawLine(...) straight on the configured painter.
    QPainter* operator->() { return &painter_; }

private:
    // Held by reference, so a DcPainter must not outlive the DC record it was made for.
    DcRecord& dc_;
    QPainter painter_;
};

// The rectangle a shape's outline runs along (right and bottom exclusive).
QRect OutlineRect(int32_t l, int32_t t, int32_t r, int32_t b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// One pixel of a thin line under the DC's mix mode.
void PlotLinePixel(const DcRecord& dc, QImage& img, int x, int y, QRgb color) {
    // Points off the surface are dropped one by one, so a line may run partly off the image.
    if (!img.rect().contains(x, y)) return;
    // Writes straight into the scan line as 32-bit QRgb words, so the surface must use a 32-bit
    // pixel format.
    auto* px = reinterpret_cast<QRgb*>(img.scanLine(y)) + x;
    switch (dc.rop2) {
        case R2_COPYPEN: *px = color; break;
        case R2_BLACK: *px = qRgb(0, 0, 0); break;
        case R2_WHITE: *px = qRgb(255, 255, 255); break;
        // XOR touches only the colour channels and forces alpha opaque. For example, white XOR
        // 0xFF0000 gives 0x00FFFF.
        case R2_XORPEN: *px = 0xFF000000u | ((*px ^ color) & 0x00FFFFFFu); break;
        case R2_NOT: *px = 0xFF000000u | (~*px & 0x00FFFFFFu); break;
        default: throw win::Unsupported("SetROP2 mode " + std::to_string(dc.rop2));
    }
}

// A one-pixel line from (x0, y0) to (x1, y1), the end point left out.
void ThinLine(const DcRecord& dc, QImage& img, int x0, int y0, int x1, int y1, QRgb color) {
    // Integer Bresenham with dy kept negative. Trace (0,0) to (3,1): dx=3, dy=-1, err=2. It plots
    // (0,0), steps x; plots (1,0), steps x and y; plots (2,1), steps x and reaches (3,1), where it
    // stops.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The loop ends on reaching the end point, so that point is never plotted and a zero-length
    // line plots nothing.
    while (x0 != x1 || y0 != y1) {
        PlotLinePixel(dc, img, x0, y0, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Returns degrees counter-clockwise from the +x axis about the box centre. The y offset is negated
// because image rows grow downward, so a point straight above the centre gives 90.
double RadialAngle(const QRectF& box, int32_t x, int32_t y) {
    const QPointF c = box.center();
    return std::atan2(-(y - c.y()), x - c.x()) * 180.0 / std::numbers::pi;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* previous) {
    auto* dc = FindDc(hdc);
    if (!dc) return FALSE;
    // The old position is written before it is overwritten. A null pointer simply skips it.
    if (previous) *previous = dc->current;
    dc->current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int32_t x, int32_t y) {
    auto* dc = FindDc(hdc);
    if (!dc) return FALSE;
    QImage* img = Surface(*dc);
    if (!img) return FALSE;
    const PenObj& pen = PenOf(*dc);
    const POINT from = dc->current;
    // The position moves before the null-pen return, so the next LineTo continues from here even
    // when nothing was drawn.
    dc->current = POINT{x, y};
    if (pen.style == PS_NULL) return TRUE;
    // A thin solid pen goes through ThinLine, which leaves out the end point and applies the mix
    // mode per pixel. Wider or dashed pens go through QPainter.
    if (pen.width <= 1 && pen.style == PS_SOLID) {
        ThinLine(*dc, *img, from.x, from.y, x, y, ToQRgb(pen.color));
        // No DcPainter exists on this path, so Shown must be called here; on the path below, the
        // painter's destructor calls it.
        Shown(*dc);
        return TRUE;
    }
    DcPainter p(*dc, *img);
    p->drawLine(from.x, from.y, x, y);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img) return FALSE;
    // An empty or inverted rectangle succeeds without drawing.
    if (r <= l || b <= t) return TRUE;
    DcPainter p(*dc, *img);
    if (PenOf(*dc).style == PS_NULL) {
        // Without an outline the platform fills one pixel less each way.
        p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
        return TRUE;
    }
    // Qt strokes a QRect one pixel wider and taller than its size. For l=0, r=10: OutlineRect
    // gives right 9, the adjustment gives 8, and the stroke covers x 0..9, the ten pixels the
    // caller asked for.
    p->drawRect(OutlineRect(l, t, r, b).adjusted(0, 0, -1, -1));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img) return FALSE;
    DcPainter p(*dc, *img);
    // Uses the same box shrinkage as Rectangle. An empty or inverted box is not rejected first.
    p->drawEllipse(OutlineRect(l, t, r, b).adjusted(0, 0, -1, -1));
    return TRUE;
}

BOOL RoundRect(HDC hdc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t width, int32_t height) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img) return FALSE;
    DcPainter p(*dc, *img);
    // The caller gives corner ellipse sizes, while Qt takes radii. For example, width 20 becomes
    // radius 10.
    p->drawRoundedRect(OutlineRect(l, t, r, b).adjusted(0, 0, -1, -1), width / 2.0, height / 2.0);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    // Fewer than two points fail without drawing.
    if (!img || !points || count < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    DcPainter p(*dc, *img);
    // Only WINDING selects winding fill; ALTERNATE and any other value give odd-even.
    p->drawPolygon(poly, dc->polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

BOOL Arc(HDC hdc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xStart, int32_t yStart, int32_t xEnd,
         int32_t yEnd) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img) return FALSE;
    const QRect box = OutlineRect(l, t, r, b).adjusted(0, 0, -1, -1);
    const double a1 = RadialAngle(QRectF(box), xStart, yStart);
    // The sweep is turned positive by whole turns. Start 90 with end 0 gives -90, which becomes
    // 270. Equal angles give 0, which becomes 360.
    double span = RadialAngle(QRectF(box), xEnd, yEnd) - a1;
    while (span <= 0) span += 360.0;  // counter-clockwise; equal radials draw the whole ellipse
    DcPainter p(*dc, *img);
    // The DC brush is cleared, so an arc is never filled.
    p->setBrush(Qt::NoBrush);
    p->drawArc(box, static_cast<int>(std::lround(a1 * kQtAngleUnits)),
               static_cast<int>(std::lround(span * kQtAngleUnits)));
    return TRUE;
}

// ---- pixels and flood fill -----------------------------------------------------------------

COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    // A missing DC or surface, or a point off the surface, yields CLR_INVALID.
    if (!img || !img->rect().contains(x, y)) return CLR_INVALID;
    QRgb v = ToQRgb(color);
    // On a monochrome DC only pure white stays white; every other colour, for example 0xC0C0C0,
    // becomes black.
    if (IsMono(*dc)) v = (v & 0x00FFFFFFu) == 0x00FFFFFFu ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    img->setPixel(x, y, v);
    Shown(*dc);
    // Returns the colour actually stored, which can differ from the one requested.
    return ToColorRef(v);
}

BOOL SetPixelV(HDC hdc, int32_t x, int32_t y, COLORREF color) {
    return SetPixel(hdc, x, y, color) == CLR_INVALID ? FALSE : TRUE;
}

COLORREF GetPixel(HDC hdc, int32_t x, int32_t y) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img || !img->rect().contains(x, y)) return CLR_INVALID;
    return ToColorRef(img->pixel(x, y));
}

BOOL ExtFloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color, UINT type) {
    auto* dc = FindDc(hdc);
    QImage* img = dc ? Surface(*dc) : nullptr;
    if (!img || !img->rect().contains(x, y)) return FALSE;
    const BrushObj* brush = FindAs<BrushObj>(dc->brush);
    if (!brush || brush->kind == BrushKind::Null) return FALSE;
    // Colours are compared on RGB only, so alpha in the image never splits a region.
    const QRgb key = ToQRgb(color) & 0x00FFFFFFu;
    auto inside = [&](int px, int py) {
        const QRgb v = img->pixel(px, py) & 0x00FFFFFFu;
        // The surface mode fills the pixels equal to the colour. The border mode fills everything
        // up to, but not including, pixels of the border colour.
        return type == FLOODFILLSURFACE ? v == key : v != key;
    };
    // A seed that is not part of the region fails without painting.
    if (!inside(x, y)) return FALSE;
    // Collect the area first, then paint it: the brush may contain the key colour.
    std::vector<uint8_t> seen(static_cast<size_t>(img->width()) * img->height(), 0);
    std::vector<QPoint> area;
    std::deque<QPoint> todo{QPoint(x, y)};
    // The seed is marked before the loop so it is never queued twice. Marking at push time keeps
    // each pixel in the queue at most once.
    seen[static_cast<size_t>(y) * img->width() + x] = 1;
    while (!todo.empty()) {
        const QPoint pt = todo.front();
        todo.pop_front();
        area.push_back(pt);
        // Only the four side neighbours connect, so a region does not leak through diagonal gaps.
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = pt + d;
            if (!img->rect().contains(n)) continue;
            auto& s = seen[static_cast<size_t>(n.y()) * img->width() + n.x()];
            if (s || !inside(n.x(), n.y())) continue;
            s = 1;
            todo.push_back(n);
        }
    }
    for (const QPoint& pt : area) {
        QRgb px;
        // Where BrushPixel returns false the pixel keeps its old colour.
        if (BrushPixel(*dc, *brush, pt.x(), pt.y(), &px)) img->setPixel(pt, px);
    }
    Shown(*dc);
    return TRUE;
}

BOOL FloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color) {
    // The same as ExtFloodFill in border mode: fill until the given colour.
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

}  // namespace gdi

#pragma once
// Internal: the tables of device contexts and drawing objects. Only the
// drawing layer's own sources include this.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <memory>
#include <variant>

#include "platform/gdi/Host.h"

namespace gdi::detail {

struct BitmapObj {
    QImage image;  // Format_RGB32; a monochrome bitmap holds only black and white
    bool mono = false;
};

enum class BrushKind { Solid, Null, Pattern };
struct BrushObj {
    BrushKind kind = BrushKind::Solid;
    COLORREF color = 0;
    QImage pattern;  // for Pattern
    bool monoPattern = false;
};

struct PenObj {
    int style = PS_SOLID;
    int32_t width = 1;
    COLORREF color = 0;
};

// A font as Qt resolves it, with its metrics and the widths of the texts
// measured in it. Fonts made from equal records share one face, so resolving
// a face and measuring a text are paid once, however often a caller creates
// and deletes the same font.
class FontFace {
public:
    explicit FontFace(const QFont& font) : font_(font), metrics_(font_) {}
    const QFont& Font() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    int Width(const QString& text) const;

private:
    static constexpr qsizetype kMaxRemembered = 4096;
    QFont font_;
    QFontMetrics metrics_;
    mutable QHash<QString, int> widths_;
};

struct FontObj {
    LOGFONTA lf;
    std::shared_ptr<const FontFace> face;
    const QFont& font() const { return face->Font(); }
};

using Object = std::variant<BitmapObj, BrushObj, PenObj, FontObj>;

struct ObjectRecord {
    Object object;
    bool stock = false;
    int selections = 0;  // DCs holding it
};

enum class DcKind { Memory, Window, Image };

struct DcRecord {
    DcKind kind = DcKind::Memory;
    HWND hWnd = 0;
    HWND origin = 0;  // a memory DC: the window of the DC it was made compatible with
    QImage* external = nullptr;
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT current;
};

DcRecord* FindDc(HDC hdc);
ObjectRecord* FindObject(HGDIOBJ obj);
template <class T>
T* FindAs(HGDIOBJ obj) {
    auto* rec = FindObject(obj);
    return rec ? std::get_if<T>(&rec->object) : nullptr;
}

// The image the DC draws into, sized and ready; nullptr when it has none.
QImage* Surface(DcRecord& dc);
// Whether the DC's surface is a monochrome bitmap.
bool IsMono(const DcRecord& dc);
// Shows a window DC's drawing on screen (nothing for other DCs).
void Shown(const DcRecord& dc);

// Colour conversions: COLORREF 0x00BBGGRR <-> QRgb 0xAARRGGBB.
inline QRgb ToQRgb(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline COLORREF ToColorRef(QRgb c) { return static_cast<COLORREF>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16)); }
inline QColor ToQColor(COLORREF c) { return QColor::fromRgb(ToQRgb(c)); }

// The pattern colour at a pixel for the DC's brush (24-bit, 0x00RRGGBB as in QRgb).
// Returns false for the null brush.
bool BrushPixel(const DcRecord& dc, const BrushObj& brush, int x, int y, QRgb* out);
const BrushObj* BrushOf(const DcRecord& dc, HBRUSH brush);
const FontObj& FontOf(const DcRecord& dc);
const PenObj& PenOf(const DcRecord& dc);

// The brush FillRect and friends use: a handle, or a system colour index + 1
// (then built in *scratch).
const BrushObj* ResolveBrush(HBRUSH brush, BrushObj* scratch);

// Fills rc (already clipped) with the brush, pixel by pixel.
void FillWithBrush(DcRecord& dc, QImage& img, const QRect& rc, const BrushObj& brush);

// A dotted XOR rectangle and the other control drawings.
void XorFocus(QImage& img, const QRect& rc);

}  // namespace gdi::detail

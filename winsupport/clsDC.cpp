/*
 * Sets up the off-screen surface, keeps its brush, pen and font caches, and copies or measures out
 * of it. SetupDC creates the memory context and its bitmap once; every other member first checks
 * Ready, that is a non-zero memDC_, and does nothing before set-up. Select puts cache entry n into
 * the context and, at its first selection, remembers the object it displaced so Release can put
 * that back before deleting the cached objects. The destructor releases all three caches and
 * reselects the original bitmap before deleting the bitmap and the context, since a GDI object
 * selected into a context should not be deleted.
 */
#include "winsupport/clsDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/Gdi.h"

namespace Pewterkit {

namespace {

constexpr const char* kDefaultFont = "MS Sans Serif";
constexpr float kDefaultFontSize = 8;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kEscapementPerDegree = 10;

// std::nearbyint in the default rounding mode sends ties to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

// ---- set-up and release ------------------------------------------------------------

com::HRESULT clsDC::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsDC>::Attach(new clsDC());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsDC::QueryInterface(const com::IID& iid, void** out) {
    return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {IID__clsDC, this}});
}

VBBool clsDC::SetupDC(int32_t hDC, int32_t Width, int32_t Height) {
    // Fails on a zero handle, a zero width or height, or a second call, so a surface is set up at
    // most once; negative sizes pass.
    if (hDC == 0 || Width == 0 || Height == 0 || memDC_ != 0) return kFalse;
    target_ = hDC;
    width_ = Width;
    height_ = Height;
    memDC_ = gdi::CreateCompatibleDC(hDC);
    bitmap_ = gdi::CreateCompatibleBitmap(hDC, Width, Height);
    // The bitmap the new context held is kept so the destructor can put it back.
    initialBitmap_ = gdi::SelectObject(memDC_, bitmap_);
    gdi::SetBkMode(memDC_, gdi::TRANSPARENT);  // text never fills its cell
    // Goes through the cache, so the default font becomes font entry 1.
    ChangeFont(kDefaultFont, kDefaultFontSize);
    return kTrue;
}

// n is 1-based; 0 in cache.selected means nothing has been selected yet.
template <class E>
void clsDC::Select(Cache<E>& cache, size_t n) {
    // Reselecting the entry already selected skips the GDI call.
    if (!Ready() || n < 1 || n > cache.entries.size() || n == cache.selected) return;
    const int32_t previous = gdi::SelectObject(memDC_, cache.entries[n - 1].handle);
    // Only the first selection records what it displaced; later ones displace cached entries,
    // which Release deletes anyway.
    if (cache.selected == 0) cache.initial = previous;
    cache.selected = n;
}

template <class E>
void clsDC::Release(Cache<E>& cache) {
    // Assigning {} afterwards also resets selected to 0 and initial to 0.
    if (cache.selected != 0) gdi::SelectObject(memDC_, cache.initial);
    for (const E& e : cache.entries) gdi::DeleteObject(e.handle);
    cache = {};
}

// Nothing was created before SetupDC succeeded, so there is nothing to free.
clsDC::~clsDC() {
    if (!Ready()) return;
    Release(fonts_);
    Release(brushes_);
    Release(pens_);
    gdi::SelectObject(memDC_, initialBitmap_);
    gdi::DeleteObject(bitmap_);
    gdi::DeleteDC(memDC_);
}

// ---- caches and fonts --------------------------------------------------------------

void clsDC::SelectBrush(int32_t color) {
    // Brushes are keyed by the colour value as given, so a system colour code and the RGB it
    // resolves to get separate brushes.
    auto& list = brushes_.entries;
    auto it = std::find_if(list.begin(), list.end(), [&](const BrushEntry& e) { return e.color == color; });
    if (it == list.end()) {
        const auto rgb = static_cast<uint32_t>(gdi::TranslateColorOrMinusOne(color));
        list.push_back({gdi::CreateSolidBrush(rgb), color});
        it = list.end() - 1;
    }
    Select(brushes_, static_cast<size_t>(it - list.begin()) + 1);
}

void clsDC::SelectPen(int32_t color, int32_t thickness) {
    // Thickness 0 or less becomes 1, so for example -3 and 1 share one pen.
    const int32_t width = std::max(thickness, 1);
    auto& list = pens_.entries;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const PenEntry& e) { return e.color == color && e.width == width; });
    if (it == list.end()) {
        const auto rgb = static_cast<uint32_t>(gdi::TranslateColorOrMinusOne(color));
        list.push_back({gdi::CreatePen(gdi::PS_SOLID, width, rgb), color, width});
        it = list.end() - 1;
    }
    Select(pens_, static_cast<size_t>(it - list.begin()) + 1);
}

int32_t clsDC::CreateFont(const FontEntry& f) const {
    gdi::LOGFONTA lf{};
    const int32_t points = RoundHalfEven(f.size);
    // The size is rounded to whole points and scaled to pixels, e.g. 8 points at 96 pixels per
    // inch gives MulDiv(8, 96, 72) = 11; the negative height asks for that character height.
    lf.lfHeight = -gdi::MulDiv(points, gdi::GetDeviceCaps(memDC_, gdi::LOGPIXELSY), kPointsPerInch);
    lf.lfWidth = 0;
    // Escapement is in tenths of a degree, so 45 degrees becomes 450.
    lf.lfEscapement = f.angle * kEscapementPerDegree;
    lf.lfOrientation = 0;
    lf.lfWeight = f.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    // The low byte of the 16-bit truth value: true gives 0xFF.
    lf.lfItalic = f.italic ? 0xFF : 0;
    lf.lfUnderline = f.underline ? 0xFF : 0;
    lf.lfStrikeOut = f.strike ? 0xFF : 0;
    lf.lfCharSet = gdi::ANSI_CHARSET;
    // A name of the field's full size or more fills it with no terminator.
    std::memcpy(lf.lfFaceName, f.name.data(), std::min(f.name.size(), sizeof lf.lfFaceName));
    return gdi::CreateFontIndirectA(&lf);
}

void clsDC::ChangeFont(const std::string& FontName, float FontSize, VBBool FontBold, VBBool FontItalic,
                       VBBool FontUnderline, VBBool FontStrike, int32_t FontAngle) {
    FontEntry want{0,        FontName, FontSize, FontBold != 0, FontItalic != 0, FontUnderline != 0, FontStrike != 0,
                   FontAngle};
    auto& list = fonts_.entries;
    auto it = std::find_if(list.begin(), list.end(), [&](const FontEntry& e) {
        // Sizes are compared exactly, so 8 and 8.4 are separate entries although both round to 8
        // points.
        return e.name == want.name && e.size == want.size && e.bold == want.bold && e.italic == want.italic &&
               e.underline == want.underline && e.strike == want.strike && e.angle == want.angle;
    });
    if (it == list.end()) {
        // A font not yet cached needs the context, so before set-up the call does nothing.
        if (!Ready()) return;
        want.handle = CreateFont(want);
        list.push_back(want);
        it = list.end() - 1;
    }
    Select(fonts_, static_cast<size_t>(it - list.begin()) + 1);
}

// ---- colours, copying out and measuring -------------------------------------------------

int32_t clsDC::Backcolor() { return Ready() ? static_cast<int32_t>(gdi::GetBkColor(memDC_)) : 0; }

// Sets the context's background colour, then paints the whole surface with that colour.
void clsDC::Backcolor(int32_t value) {
    if (!Ready()) return;
    gdi::SetBkColor(memDC_, static_cast<uint32_t>(gdi::TranslateColorOrMinusOne(value)));
    // DrawFill records the whole surface in filled_, which the next line clears.
    DrawFill(0, 0, width_, height_, value);
    // The ground is no cell: a text on it keeps to its own box, also where
    // that runs past the surface (a table wider than its window scrolls).
    filled_ = {};
}

int32_t clsDC::TextColor() { return Ready() ? static_cast<int32_t>(gdi::GetTextColor(memDC_)) : 0; }

void clsDC::TextColor(int32_t value) {
    if (!Ready()) return;
    gdi::SetTextColor(memDC_, static_cast<uint32_t>(gdi::TranslateColorOrMinusOne(value)));
}

// Copies the whole surface, width_ by height_, to Left, Top of the target given to SetupDC.
void clsDC::Blast(int32_t Left, int32_t Top) {
    if (!Ready()) return;
    gdi::BitBlt(target_, Left, Top, width_, height_, memDC_, 0, 0, gdi::SRCCOPY);
}

// Unlike Blast this may copy to any context and only the given part.
void clsDC::CopyPart(int32_t SourceLeft, int32_t SourceTop, int32_t SourceWidth, int32_t SourceHeight, int32_t DestDC,
                     int32_t DestLeft, int32_t DestTop) {
    if (!Ready()) return;
    gdi::BitBlt(DestDC, DestLeft, DestTop, SourceWidth, SourceHeight, memDC_, SourceLeft, SourceTop, gdi::SRCCOPY);
}

// Gives 0 before set-up or when the extent cannot be measured; the height comes from the currently
// selected font.
int32_t clsDC::TextHeight(const std::string& Text) {
    win::SIZE size;
    if (!Ready() || !gdi::GetTextExtentPoint32A(memDC_, Text, -1, &size)) return 0;
    return size.cy;
}

int32_t clsDC::TextWidth(const std::string& Text) {
    win::SIZE size;
    if (!Ready() || !gdi::GetTextExtentPoint32A(memDC_, Text, -1, &size)) return 0;
    return size.cx;
}

void clsDC::SetRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    // The rectangle holds right and bottom edges, e.g. 10, 20, 30, 40 gives {10, 20, 40, 60}.
    const int32_t right = CheckedAdd(Left, Width);
    const int32_t bottom = CheckedAdd(Top, Height);
    rect_ = {Left, Top, right, bottom};
}

}  // namespace Pewterkit

// The icon-card view's painting: each card is the template copied onto the
// work surface with its texts, images and selection marks on top, then copied
// to the control in one block (gap included).
#include <algorithm>

#include "controls/ListScrollRule.h"
#include "controls/wdIcons.h"
#include "core/clsImages.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

constexpr int32_t kTextIndent = 2;
constexpr int32_t kImageRoom = 18;
constexpr int32_t kDesignTextAt = 2;

}  // namespace

void wdIcons::UserControl_Paint() {
    if (Ambient().UserMode()) return PaintNow();
    const gdi::HDC dc = hDC();
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, Font().Handle());
    gdi::TextOutA(dc, kDesignTextAt, kDesignTextAt, kDesignText, -1);
    if (old) gdi::SelectObject(dc, old);
}

void wdIcons::FillBackground(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(background_));
    const gdi::RECT rc{left, top, left + width, top + height};
    gdi::FillRect(hDC(), &rc, brush);
    gdi::DeleteObject(brush);
}

void wdIcons::GiveWorkSurfaceFont() {
    if (!workSurface_) return;
    workSurface_->ChangeFont(Font().Name(), static_cast<float>(font_.size), ToVB(font_.bold), ToVB(font_.italic),
                             ToVB(font_.underline), ToVB(font_.strike));
}

// The record stands for the work surface's font; it changes only when a
// cell asks for another size or style.
void wdIcons::MatchFont(const CardCell& cell) {
    if (cell.textSize == font_.size && cell.bold == font_.bold && cell.italic == font_.italic &&
        cell.underline == font_.underline && cell.strike == font_.strike)
        return;
    font_ = {cell.textSize, cell.bold, cell.italic, cell.underline, cell.strike};
    GiveWorkSurfaceFont();
}

int32_t wdIcons::TextColourOf(bool current, const TemplateCell& cell) const {
    if (!current || !cell.highlight) return cell.foreColor;
    if (focused_) return highlightTextColor_;
    return hideSelection_ ? cell.foreColor : inactiveTextColor_;
}

void wdIcons::PaintAll() {
    if (Ambient().UserMode()) win::InvalidateRect(hWnd(), nullptr, win::FALSE);
}

void wdIcons::PaintNow() {
    if (!Ambient().UserMode()) return;
    LayoutIfStale();
    const int32_t visW = VisibleWidth(), visH = VisibleHeight();
    if (!frameSet_ || cards_.empty() || direction_ < 0 || direction_ > 3) {
        FillBackground(0, 0, visW, visH);
        return;
    }
    int32_t i = 1;
    for (; i <= IconCount(); ++i) {
        const int32_t left = CardLeft(i), top = CardTop(i);
        if (VerticalFlow() ? top > visH : left > visW) break;
        if (left + width_ > 0 && top + height_ > 0) PaintCard(i, left, top);
    }
    // Background right of and below the content, and from the next free
    // slot (one pixel left and above it) to the corner.
    const int32_t hpos = listscroll::Position(IconScroll.Get(), sbHorz);
    const int32_t vpos = listscroll::Position(IconScroll.Get(), sbVert);
    const int32_t right = (width_ + gap_) * columns_ + gap_ - hpos;
    const int32_t bottom = (height_ + gap_) * rows_ + gap_ - vpos;
    FillBackground(right, 0, visW - right, visH);
    FillBackground(0, bottom, visW, visH - bottom);
    if (i > IconCount()) {
        const int32_t freeLeft = gap_ + (ColumnOf(i) - 1) * (width_ + gap_) - hpos - 1;
        const int32_t freeTop = gap_ + (RowOf(i) - 1) * (height_ + gap_) - vpos - 1;
        if (freeLeft < visW && freeTop < visH) FillBackground(freeLeft, freeTop, visW - freeLeft, visH - freeTop);
    }
    font_.bold = font_.italic = font_.underline = font_.strike = false;
    GiveWorkSurfaceFont();
}

void wdIcons::PaintCard(int32_t index, int32_t left, int32_t top) {
    if (!workSurface_ || !templateSurface_) return;
    auto& work = *workSurface_;
    const int32_t w = width_ + 2 * gap_, h = height_ + 2 * gap_;
    templateSurface_->CopyPart(0, 0, w, h, work.hDC(), 0, 0);
    const bool current = index == current_;
    const int32_t shift = gap_ > 0 ? gap_ : 0;
    for (size_t c = 0; c < template_.size(); ++c) {
        const TemplateCell& t = template_[c];
        const CardCell& cell = CellOf(index, static_cast<int32_t>(c + 1));
        const int32_t l = t.left + shift, tp = t.top + shift, cw = t.right - t.left, ch = t.bottom - t.top;
        const bool marked = current && t.highlight;
        if (marked && focused_)
            work.DrawFill(l, tp, cw, ch, highlightColor_);
        else if (marked && !hideSelection_)
            work.DrawFill(l, tp, cw, ch, inactiveColor_);

        if (!cell.text.empty() && t.alignment >= 0 && t.alignment <= 2) {
            MatchFont(cell);
            const int32_t colour = TextColourOf(current, t);
            if (colour != lastTextColour_) {
                work.TextColor(colour);
                lastTextColour_ = colour;
            }
            int32_t x = l;
            if (t.alignment == 0) x += kTextIndent + (cell.imagePosition > 0 ? kImageRoom : 0);
            if (t.alignment == 1) x -= kTextIndent;
            work.DrawText(x, tp, cw, ch, cell.text, t.alignment, kTrue);
        }
        if (cell.imagePosition > 0 && images_) {
            int32_t back = t.backColor;
            if (marked && focused_)
                back = forms::vbHighlight;
            else if (marked && !hideSelection_)
                back = forms::vbButtonFace;
            images_->DrawImage(cell.imagePosition, static_cast<gdi::HDC>(work.hDC()), l, tp, back,
                               clsImages::kDrawOnBackground);
        }
    }
    // With no current card (the view filled while it had the focus) the card
    // that keys would pick shows where the focus is, so that a focused view
    // never looks like an unfocused one.
    const bool focusCard = current || (current_ == 0 && index == FocusCard());
    if (focused_ && focusCard) work.DrawFocus(gap_, gap_, width_, height_);
    work.Blast(left - gap_, top - gap_);
}

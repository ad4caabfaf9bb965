// The pick grid's painting: the header strip of etched column captions and
// the rows, one row-high surface reused for every row in view.
#include <algorithm>

#include "controls/ListScrollRule.h"
#include "controls/wdSelect.h"
#include "core/clsImages.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Conversion.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

constexpr int32_t kAlignCentre = 2;
constexpr int32_t kGlyphSize = 13;
constexpr int32_t kGlyphTop = 3;
// A glyph takes this much room before the image and text; an image 18 more.
constexpr int32_t kGlyphRoom = 16;
constexpr int32_t kImageRoom = 18;
constexpr int32_t kImageTop = 1;
constexpr int32_t kTextTop = 2;
constexpr int32_t kCellIndent = 2;
// The centred option glyph sits this far left of the column's middle.
constexpr double kCentredGlyphOffset = 6;
// Header edges overlap the strip's top and bottom by a pixel.
constexpr int32_t kHeaderEdgeHeight = 20;
constexpr int32_t kHeaderEdgeSlack = 3;
constexpr int32_t kCaptionTop = 1;

}  // namespace

void wdSelect::RepaintIfAuto() {
    if (autoRefresh_) PaintAll();
}

void wdSelect::PaintAll() {
    PaintHeader();
    PaintGrid();
}

// A strip that is not on screen is drawn when it is shown (its Paint event):
// a sheet sized and filled while its form is built draws its grid once.
void wdSelect::PaintHeader() {
    if (!showColumns_ || !win::IsWindowVisible(picColumns.hWnd())) return;
    const int32_t stripWidth = static_cast<int32_t>(vb::RoundHalfEven(picColumns.ScaleWidth()));
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(picColumns.hDC(), stripWidth, kRowHeight)) return;
    dc->ChangeFont(Font().Name(), Font().Size());
    dc->Backcolor(forms::vbButtonFace);
    dc->TextColor(forms::vbButtonText);
    int32_t x = -HorizontalPosition();
    for (const auto& c : columns_) {
        if (x + c.width > 0) {
            dc->DrawBorder(x - 1, -1, c.width + 1, kHeaderEdgeHeight, EDGE_ETCHED, BF_RECT);
            dc->DrawText(x, kCaptionTop, c.width, kRowHeight, c.caption, kAlignCentre);
        }
        x += c.width;
    }
    if (stripWidth > x)
        dc->DrawBorder(x - 1, -1, stripWidth - x + kHeaderEdgeSlack, kHeaderEdgeHeight, EDGE_ETCHED, BF_RECT);
    dc->Blast(0, 0);
}

// With the horizontal bar in use only the columns in view are drawn: from
// the first whose right edge is inside to the first starting past the edge.
void wdSelect::VisibleColumns(int32_t& first, int32_t& last) const {
    first = 1;
    last = ColumnCount();
    if (!ScrollBars || !ScrollBars->Visible(sbHorz)) return;
    const int32_t width = GridWidth();
    int32_t x = -HorizontalPosition();
    first = 0;
    for (int32_t j = 1; j <= ColumnCount(); ++j) {
        const int32_t w = columns_[static_cast<size_t>(j - 1)].width;
        if (first == 0 && x + w > 0) first = j;
        if (first > 0 && x > width) {
            last = j;
            return;
        }
        x += w;
    }
    if (first == 0) first = ColumnCount() + 1;
}

void wdSelect::PaintGrid() {
    if (!win::IsWindowVisible(picGrid.hWnd())) return;
    const int32_t width = GridWidth();
    const int32_t height = GridHeight();
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(picGrid.hDC(), width, kRowHeight)) return;
    int32_t first = 1, last = 0;
    VisibleColumns(first, last);
    int32_t top = -VerticalPosition();
    for (int32_t i = 1; i <= RowCount() && top < height; ++i, top += kRowHeight) {
        if (top + kRowHeight <= 0) continue;
        PaintRow(*dc, i, first, last);
        dc->Blast(0, top);
    }
    for (; top < height; top += kRowHeight) {
        dc->Backcolor(forms::vbWindowBackground);
        dc->Blast(0, top);
    }
}

void wdSelect::PaintRow(_clsDC& dc, int32_t row, int32_t firstColumn, int32_t lastColumn) {
    dc.Backcolor(forms::vbWindowBackground);
    const bool current = row == current_ && enabled_;
    const auto& cells = rows_[static_cast<size_t>(row - 1)].cells;
    for (int32_t j = firstColumn; j <= lastColumn && j <= ColumnCount(); ++j) {
        if (static_cast<size_t>(j) > cells.size()) break;
        PaintCell(dc, cells[static_cast<size_t>(j - 1)], columns_[static_cast<size_t>(j - 1)], ColumnLeft(j), current);
    }
    // With no current row the first one in view shows where the focus is; a
    // grid turned off marks it too, or Tab would stop on it showing nothing.
    const bool focusRow = row == FocusRow();
    if (focusRow && hasFocus_) {
        dc.TextColor(forms::vbButtonText);
        dc.DrawFocus(ColumnLeft(1), 0, totalWidth_, kRowHeight);
    }
}

void wdSelect::PaintCell(_clsDC& dc, const Cell& cell, const Column& column, int32_t x, bool current) {
    int32_t fill = cell.backColor;
    int32_t text = cell.foreColor;
    if (current && hasFocus_) {
        fill = forms::vbHighlight;
        text = forms::vbHighlightText;
    } else if (current && !hideSelection_) {
        fill = forms::vbButtonFace;
        text = forms::vbButtonText;
    }
    dc.DrawFill(x, 0, column.width, kRowHeight, fill);

    int32_t reserved = 0;
    if (cell.option || cell.check) {
        int32_t flags = cell.option ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        if (cell.value) flags |= DFCS_CHECKED;
        if (!enabled_) flags |= DFCS_INACTIVE;
        const int32_t gx = cell.option && column.alignment == kAlignCentre
                               ? x + static_cast<int32_t>(vb::RoundHalfEven(column.width / 2.0 - kCentredGlyphOffset))
                               : x + 1;
        dc.DrawControl(gx, kGlyphTop, kGlyphSize, kGlyphSize, DFC_BUTTON, flags);
        reserved = kGlyphRoom;
    }
    if (images_ && cell.imageIndex > 0) {
        images_->DrawImage(cell.imageIndex, static_cast<gdi::HDC>(dc.hDC()), x + reserved + kCellIndent, kImageTop,
                           fill, clsImages::kDrawOnBackground);
        reserved += kImageRoom;
    }
    dc.TextColor(text);
    dc.ChangeFont(Font().Name(), Font().Size(), ToVB(cell.bold), ToVB(cell.italic), ToVB(cell.underline),
                  ToVB(cell.strike));
    // The surface keeps the text on this cell's fill: a long team name with
    // its line shows whole, narrowed to fit, not cut by the next cell.
    dc.DrawText(x + reserved + kCellIndent, kTextTop, column.width - 1, kRowHeight, cell.text, column.alignment);
}

// The tree's glyph strip, painting, mouse and keyboard.
// Sections: the glyph strip; painting; the mouse; the keyboard.
#include <algorithm>

#include "controls/ListScrollRule.h"
#include "controls/wdTree.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// ---- the glyph strip's tiles: x of each in the strip ----
enum Tile : int32_t {
    // Tiles start 19 pixels apart along the strip, the same step as kSlotWidth. The Leaf, Closed
    // and Open groups each run middle, last, first, alone, which BuildGlyphStrip pairs with the
    // line kinds full, upper half, lower half and none.
    kPassBy = 0,
    kLeafMiddle = 19,
    kLeafLast = 38,
    kLeafFirst = 57,
    kLeafAlone = 76,
    kClosedMiddle = 95,
    kClosedLast = 114,
    kClosedFirst = 133,
    kClosedAlone = 152,
    kOpenMiddle = 171,
    kOpenLast = 190,
    kOpenFirst = 209,
    kOpenAlone = 228,
};

// Where the dots, the arm and the box sit inside a tile.
constexpr int32_t kLineX = 8;
// The vertical line at x 8, the arm and the minus bar meet at (8, 9), which is also the centre of
// the box from (4, 5) to (12, 13).
constexpr int32_t kArmY = 9;
constexpr int32_t kArmFrom = 10, kArmTo = 16;
constexpr int32_t kBoxLeft = 4, kBoxTop = 5, kBoxRight = 12, kBoxBottom = 13;
constexpr int32_t kBarFrom = 6, kBarTo = 10;    // the minus bar along y 9
constexpr int32_t kPlusFrom = 7, kPlusTo = 11;  // the plus bar along x 8
// The GDI values for a solid pen and for a plain copy in BitBlt.
constexpr int PS_SOLID = 0;
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Row layout.
constexpr int32_t kGlyphZone = 16;
// A row's layout from its glyph x (gx): the tile slot, the check or option box at gx + 22 for 13
// pixels, then an image slot and the text. The mouse treats the first 16 pixels as the glyph zone
// and the span past gx + 19 up to gx + 38 as the box zone.
constexpr int32_t kBoxLeftOffset = 22;
constexpr int32_t kBoxTopOffset = 3;
constexpr int32_t kBoxSize = 13;
constexpr int32_t kBoxZoneEnd = 38;
constexpr int32_t kTextZoneSlack = 23;
constexpr int32_t kSlotWidth = 19;
constexpr int32_t kTextPadding = 8;
constexpr int32_t kTextInset = 4;
constexpr int32_t kTextTop = 2;
constexpr int32_t kHighlightHeight = 17;
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int32_t kDesignTextAt = 2;

// Which part of a tile's dotted vertical line is drawn: all of it, the top down to the arm (a last
// sibling), the middle down to the bottom (the first row), or none.
enum Lines { kNone, kFull, kUpperHalf, kLowerHalf };

// Sets every other pixel from from to to, inclusive, in column x + 8, which makes the line dotted.
// For example, from 1 to 5 sets y 1, 3 and 5.
void Dots(gdi::HDC dc, int32_t x, int32_t from, int32_t to, gdi::COLORREF colour) {
    for (int32_t y = from; y <= to; y += 2) gdi::SetPixel(dc, x + kLineX, y, colour);
}

// The order matters. Lines and arm come first, then the box is filled with back so the dots under
// it disappear. Next it is outlined with whatever pen is selected in dc and given the minus bar,
// and plus adds the vertical bar across it.
void DrawTile(gdi::HDC dc, int32_t x, Lines lines, bool arm, bool box, bool plus, gdi::COLORREF shadow,
              gdi::COLORREF dark, gdi::HBRUSH back) {
    constexpr int32_t h = wdTree::kRowHeight;
    if (lines == kFull) Dots(dc, x, 1, h - 1, shadow);
    if (lines == kUpperHalf) Dots(dc, x, 1, (h - 1) / 2 + 1, shadow);
    if (lines == kLowerHalf) Dots(dc, x, h / 2, h, shadow);
    if (arm)
        for (int32_t ax = kArmFrom; ax <= kArmTo; ax += 2) gdi::SetPixel(dc, x + ax, kArmY, shadow);
    if (!box) return;
    // The four LineTo calls end where MoveToEx started, so every corner is drawn even though
    // LineTo leaves out its own end point.
    const gdi::RECT inside{x + kBoxLeft, kBoxTop, x + kBoxRight, kBoxBottom};
    gdi::FillRect(dc, &inside, back);
    gdi::MoveToEx(dc, x + kBoxLeft, kBoxTop, nullptr);
    gdi::LineTo(dc, x + kBoxRight, kBoxTop);
    gdi::LineTo(dc, x + kBoxRight, kBoxBottom);
    gdi::LineTo(dc, x + kBoxLeft, kBoxBottom);
    gdi::LineTo(dc, x + kBoxLeft, kBoxTop);
    for (int32_t bx = kBarFrom; bx <= kBarTo; ++bx) gdi::SetPixel(dc, x + bx, kArmY, dark);
    if (plus)
        for (int32_t by = kPlusFrom; by <= kPlusTo; ++by) gdi::SetPixel(dc, x + kLineX, by, dark);
}

}  // namespace

// ---- the glyph strip ----------------------------------------------------------------------------------

// Drawn once; later changes of the system colours do not reach it.
void wdTree::BuildGlyphStrip() {
    // A second call does nothing until ReleaseGlyphStrip has cleared strip_.
    if (strip_.dc) return;
    const gdi::HDC own = hDC();
    strip_.dc = gdi::CreateCompatibleDC(own);
    strip_.bitmap = gdi::CreateCompatibleBitmap(own, kStripWidth, kRowHeight);
    // The bitmap the new DC came with is kept so ReleaseGlyphStrip can put it back before deleting
    // the strip's own.
    strip_.original = gdi::SelectObject(strip_.dc, strip_.bitmap);
    const auto shadow = static_cast<gdi::COLORREF>(modBase::TranslateColor(forms::vbButtonShadow));
    const auto dark = static_cast<gdi::COLORREF>(modBase::TranslateColor(forms::vb3DDKShadow));
    const auto window = static_cast<gdi::COLORREF>(modBase::TranslateColor(forms::vbWindowBackground));
    // The pen goes into the strip's DC so the box outlines that DrawTile draws with MoveToEx and
    // LineTo come out in the shadow colour.
    const gdi::HPEN pen = gdi::CreatePen(PS_SOLID, 0, shadow);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(strip_.dc, pen);
    const gdi::HBRUSH back = gdi::CreateSolidBrush(window);
    const gdi::RECT all{0, 0, kStripWidth, kRowHeight};
    // The whole strip starts in the window colour, so each tile is background wherever it has no
    // mark.
    gdi::FillRect(strip_.dc, &all, back);

    // What a tile draws beside its vertical lines: nothing, the arm to a
    // leaf, or the arm and the box of a branch, open (minus) or closed (plus).
    enum class Mark { Nothing, Arm, OpenBox, ClosedBox };
    struct Spec {
        Tile x;
        Lines lines;
        Mark mark;
    };
    // For example, kClosedLast gets the upper half line, the arm and a plus box: a collapsed
    // branch that is its parent's last child.
    constexpr Spec kTiles[] = {
        {kPassBy, kFull, Mark::Nothing},
        {kLeafMiddle, kFull, Mark::Arm},
        {kLeafLast, kUpperHalf, Mark::Arm},
        {kLeafFirst, kLowerHalf, Mark::Arm},
        {kLeafAlone, kNone, Mark::Arm},
        {kClosedMiddle, kFull, Mark::ClosedBox},
        {kClosedLast, kUpperHalf, Mark::ClosedBox},
        {kClosedFirst, kLowerHalf, Mark::ClosedBox},
        {kClosedAlone, kNone, Mark::ClosedBox},
        {kOpenMiddle, kFull, Mark::OpenBox},
        {kOpenLast, kUpperHalf, Mark::OpenBox},
        {kOpenFirst, kLowerHalf, Mark::OpenBox},
        {kOpenAlone, kNone, Mark::OpenBox},
    };
    for (const auto& t : kTiles) {
        const bool box = t.mark == Mark::OpenBox || t.mark == Mark::ClosedBox;
        // Branches get the arm too. With the arm at x 10, 12, 14 and 16, the fill covers x 10 and
        // the outline covers x 12, so only 14 and 16 show to the right of the box.
        DrawTile(strip_.dc, t.x, t.lines, t.mark != Mark::Nothing, box, t.mark == Mark::ClosedBox, shadow, dark, back);
    }

    // The pen is taken out of the DC before it is deleted, because GDI does not delete an object
    // while it is selected.
    gdi::DeleteObject(back);
    gdi::SelectObject(strip_.dc, oldPen);
    gdi::DeleteObject(pen);
}

void wdTree::ReleaseGlyphStrip() {
    if (!strip_.dc) return;
    // The original bitmap goes back in so the strip's bitmap is free to delete. Resetting strip_
    // lets BuildGlyphStrip build it again.
    gdi::SelectObject(strip_.dc, strip_.original);
    gdi::DeleteDC(strip_.dc);
    gdi::DeleteObject(strip_.bitmap);
    strip_ = {};
}

// ---- painting -----------------------------------------------------------------------------------------

void wdTree::UserControl_Paint() {
    // In design mode only the control's display name is drawn, in its font.
    if (!Ambient().UserMode()) return DrawDesignView();
    PaintRows();
}

void wdTree::DrawDesignView() {
    const gdi::HDC dc = hDC();
    // The old font is selected back afterwards so the control's DC is left as it was.
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, Font().Handle());
    gdi::TextOutA(dc, kDesignTextAt, kDesignTextAt, Ambient().DisplayName(), -1);
    if (old) gdi::SelectObject(dc, old);
}

// Row 1 is the top of the whole list and has no line above it, so it gets a First or Alone tile;
// other rows get Last or Middle by IsLast. For example, an expanded branch at row 4 with a later
// sibling gets kOpenMiddle (x 171), and the same branch at row 1 with no later sibling gets
// kOpenAlone (x 228).
int32_t wdTree::TileFor(const Node& row, int32_t rowNumber) const {
    const bool first = rowNumber == 1;
    const bool later = !row.IsLast;
    if (row.Children == 0) {
        if (first) return later ? kLeafFirst : kLeafAlone;
        return row.IsLast ? kLeafLast : kLeafMiddle;
    }
    if (row.Expanded) {
        if (first) return later ? kOpenFirst : kOpenAlone;
        return row.IsLast ? kOpenLast : kOpenMiddle;
    }
    if (first) return later ? kClosedFirst : kClosedAlone;
    return row.IsLast ? kClosedLast : kClosedMiddle;
}

// Searches rows_ in order for NodeKey and gives that row's tile x, using its 1-based row number,
// or -1 when the key is not among the rows.
int32_t wdTree::TileOf(const std::string& NodeKey) const {
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].Key == NodeKey) return TileFor(rows_[r], static_cast<int32_t>(r + 1));
    return -1;
}

void wdTree::PaintRows() {
    if (!Ambient().UserMode()) return;
    const int32_t width = InnerWidth();
    const int32_t height = InnerHeight();
    auto dc = New<_clsDC>();
    // When the one-row buffer cannot be set up, nothing is painted.
    if (!dc->SetupDC(hDC(), width, kRowHeight)) return;
    dc->ChangeFont(Font().Name(), Font().Size());
    // h and top start at minus the scroll positions, so row i lands at y (i − 1) × kRowHeight −
    // VerticalPosition.
    const int32_t h = -HorizontalPosition();
    int32_t top = -VerticalPosition();
    for (int32_t i = 1; top < height && i <= static_cast<int32_t>(rows_.size()); ++i, top += kRowHeight) {
        // A row whose bottom lies above y 1 is skipped. The loop stops at the first row that
        // starts at or below the window's height.
        if (top + kRowHeight < 1) continue;
        dc->DrawFill(0, 0, width, kRowHeight, forms::vbWindowBackground);
        DrawRow(*dc, rows_[static_cast<size_t>(i - 1)], i, h);
        dc->Blast(0, top);
    }
    // After the last row, a cleared buffer is copied down the rest of the window so no trace of
    // removed rows stays on screen.
    dc->DrawFill(0, 0, width, kRowHeight, forms::vbWindowBackground);
    for (; top < height; top += kRowHeight) dc->Blast(0, top);
}

void wdTree::DrawRow(_clsDC& dc, const Node& row, int32_t rowNumber, int32_t h) {
    const int32_t gx = h + row.Level * kIndent;
    const auto target = static_cast<gdi::HDC>(dc.hDC());
    // The lines of ancestors that have later siblings pass by this row.
    for (int32_t p = row.ParentIndex, steps = 0; p > 0 && p <= NodeCount() && steps < row.Level;
         p = At(p).ParentIndex, ++steps) {
        const Node& a = At(p);
        // An ancestor's column keeps its line through this row only when that ancestor has a later
        // sibling still to come below.
        if (!a.IsLast)
            gdi::BitBlt(target, h + a.Level * kIndent, 0, kTileWidth, kRowHeight, strip_.dc, kPassBy, 0, SRCCOPY);
    }
    gdi::BitBlt(target, gx, 0, kTileWidth, kRowHeight, strip_.dc, TileFor(row, rowNumber), 0, SRCCOPY);

    if (row.NodeType != PlainNode) {
        int32_t flags = row.NodeType == CheckNode ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        if (row.Value) flags |= DFCS_CHECKED;
        if (!row.Enabled) flags |= DFCS_INACTIVE;
        dc.DrawControl(gx + kBoxLeftOffset, kBoxTopOffset, kBoxSize, kBoxSize, DFC_BUTTON, flags);
    }
    // For example, a level-0 check node with an image and h 0 has its box at 22, its image at 38
    // and its text at 57.
    int32_t textX = gx + kSlotWidth;
    if (row.NodeType != PlainNode) textX += kSlotWidth;
    if (row.ImageIndex > 0) {
        textX += kSlotWidth;
        // The image slot is kept even with no image list, so the text stays aligned.
        if (images_)
            images_->DrawImage(row.ImageIndex, target, textX - kSlotWidth, 0, forms::vbWindowBackground,
                               clsImages::kDrawOnBackground);
    }
    // The font is chosen again for each row because each row has its own styles; the width below
    // is measured in that style.
    dc.ChangeFont(Font().Name(), Font().Size(), ToVB(row.Bold), ToVB(row.Italic), ToVB(row.Underline),
                  ToVB(row.Strike));
    // The highlight and the focus rectangle span w; the text itself starts 4 pixels in.
    const int32_t w = dc.TextWidth(row.Text) + kTextPadding;
    const bool selected = row.Index == selectedIndex_;
    if (selected) {
        dc.DrawFill(textX, 0, w, kHighlightHeight, hasFocus_ ? forms::vbHighlight : forms::vbButtonFace);
        dc.TextColor(hasFocus_ ? forms::vbHighlightText : forms::vbButtonText);
    } else {
        dc.TextColor(row.ForeColor);
    }
    dc.DrawText(textX + kTextInset, kTextTop, w, kRowHeight, row.Text, 0, kTrue);
    // With no row selected the one keys start from shows where the focus is.
    if ((selected || (selectedIndex_ == 0 && rowNumber == FocusRowNumber())) && hasFocus_) {
        dc.TextColor(forms::vbButtonText);
        dc.DrawFocus(textX, 0, w, kHighlightHeight);
    }
}

// ---- the mouse ----------------------------------------------------------------------------------------

void wdTree::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // The button and point are kept so UserControl_DblClick can replay the press.
    hasFocus_ = true;
    lastButton_ = Button;
    lastX_ = X;
    lastY_ = Y;
    HitTest(Button, X, Y, false);
}

// The second press of a double click arrives only as the double click.
void wdTree::UserControl_DblClick() { HitTest(lastButton_, lastX_, lastY_, true); }

// An unknown key does nothing.
void wdTree::ToggleExpansion(const std::string& key) {
    const Node* n = Find(key);
    if (!n) return;
    if (n->Expanded)
        CollapseTree(key);
    else
        ExpandTree(key);
}

// index is a node index for At, not a row number.
void wdTree::ToggleValue(int32_t index) {
    Node& n = At(index);
    if (n.NodeType == CheckNode) {
        n.Value = !n.Value;
        UpdateRow(n);
        PaintRows();
        // The key is copied first so the event's argument does not refer into a node that its
        // handlers may change.
        const std::string key = n.Key;
        NodeValueChanged(key);
    } else if (n.NodeType == OptionNode) {
        // When SelectOption returns false, nothing is rebuilt or repainted. Otherwise the rows are
        // rebuilt and painted.
        if (!SelectOption(n.ParentIndex, index)) return;
        RebuildRows(true);
        PaintRows();
    }
}

// Zones are decided from a copy of the row taken before any event: the
// host's handlers may rebuild the tree meanwhile.
void wdTree::HitTest(int16_t Button, float X, float Y, bool DoubleClick) {
    // With no rows, a click does nothing.
    if (rows_.empty()) return;
    const int32_t h = -HorizontalPosition();
    const int32_t height = InnerHeight();
    int32_t top = -VerticalPosition();
    for (int32_t i = 1; top < height && i <= static_cast<int32_t>(rows_.size()); ++i, top += kRowHeight) {
        // Only the row whose band contains Y is handled; a Y exactly at top + kRowHeight belongs
        // to the next row.
        if (top + kRowHeight <= 0 || Y < static_cast<float>(top) || Y >= static_cast<float>(top + kRowHeight)) continue;
        const Node row = rows_[static_cast<size_t>(i - 1)];
        const float gx = static_cast<float>(h + row.Level * kIndent);
        // A click in a leaf's glyph zone returns without selecting the row.
        if (X >= gx && X < gx + kGlyphZone) {
            if (row.Children > 0) {
                EnsureVisible(row.Index, false);
                ToggleExpansion(row.Key);
            }
            return;
        }
        // For any button other than the left one, inBox is false, so the press falls through to
        // the text zone test, which starts at the same gx + 19 and can select the row.
        const bool inBox =
            Button == kLeftButton && row.NodeType != PlainNode && X > gx + kSlotWidth && X <= gx + kBoxZoneEnd;
        if (inBox) {
            // The copy's Index is checked against NodeCount before At is reached through
            // ToggleValue.
            if (row.Enabled && row.Index <= NodeCount()) ToggleValue(row.Index);
            return;
        }
        // For example, a plain level-0 row with no image, h 0 and text 40 pixels wide gives
        // textEnd 63, so a press with X over 19 and under 63 hits it.
        const float textEnd = gx + kTextZoneSlack + static_cast<float>(MeasureText(row)) +
                              (row.NodeType != PlainNode ? kSlotWidth : 0) + (row.ImageIndex > 0 ? kSlotWidth : 0);
        if ((Button != kLeftButton && Button != kRightButton) || X <= gx + kSlotWidth || X >= textEnd) return;
        // Pressing the row that is already selected raises no NodeSelected, but NodeMouseDown
        // still follows.
        if (row.Index != selectedIndex_) {
            Select(row.Index, i);
            EnsureVisible(row.Index, false);
            PaintRows();
            NodeSelected.Raise(row.Key);
        }
        NodeMouseDown(row.Key, Button);
        if (DoubleClick && Button == kLeftButton) {
            // The node is looked up again because the handlers just raised may have changed the
            // tree; it toggles only if it is still a branch.
            const Node* n = Find(row.Key);
            if (n && n->Children > 0) ToggleExpansion(row.Key);
            NodeDblClicked(row.Key);
        }
        return;
    }
}

// ---- the keyboard --------------------------------------------------------------------------------------

int32_t wdTree::FocusRowNumber() const {
    if (rows_.empty()) return 0;
    if (selectedRow_ > 0) return selectedRow_;
    const auto count = static_cast<int32_t>(rows_.size());
    const int32_t first = FirstRowOnScreen();
    // No row starts inside the window (it is lower than a row, or scrolled
    // into the middle of the last one): the row at the top.
    return first > 0 ? first : std::clamp(VerticalPosition() / kRowHeight + 1, 1, count);
}

void wdTree::MoveBy(int32_t rows) {
    if (rows_.empty()) return;
    const auto count = static_cast<int32_t>(rows_.size());
    const int32_t start = FocusRowNumber();
    int32_t target = start + rows;
    if (rows < 0) target = std::max(target, 1);
    if (rows > 0) target = std::min(target, count);
    // For example, with 10 rows, a start of 8 and a page of 5, the target 13 becomes 10.
    target = std::clamp(target, 1, count);
    const Node& row = rows_[static_cast<size_t>(target - 1)];
    // Reaching the row that is already selected repaints nothing and raises no event.
    if (row.Index == selectedIndex_) return;
    const std::string key = row.Key;
    Select(row.Index, target);
    EnsureVisible(row.Index, false);
    PaintRows();
    NodeSelected.Raise(key);
}

void wdTree::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {
    // Taken before Space or Enter may select a row, so Up and Down can tell whether a selection
    // existed.
    const bool wasSelected = selectedIndex_ > 0 && selectedIndex_ <= NodeCount();
    // The number of whole rows that fit in the window, used as the Page Up and Page Down step.
    const int32_t page = InnerHeight() / kRowHeight;
    // Space and Enter act on the row the focus rectangle marks: with none
    // selected they first select it, as an arrow key would.
    const bool acts = KeyCode == win::VK_SPACE || KeyCode == win::VK_RETURN;
    if (acts && !wasSelected) MoveBy(0);
    // Read again because MoveBy(0) above may have just selected a row.
    const bool selected = selectedIndex_ > 0 && selectedIndex_ <= NodeCount();
    switch (KeyCode) {
        case win::VK_SPACE:
            if (selected && At(selectedIndex_).Enabled) ToggleValue(selectedIndex_);
            break;
        case win::VK_PRIOR: MoveBy(-page); break;
        case win::VK_NEXT: MoveBy(page); break;
        // Without a selection, Up and Down only select the focus row and do not move past it.
        case win::VK_UP: MoveBy(wasSelected ? -1 : 0); break;
        case win::VK_DOWN: MoveBy(wasSelected ? 1 : 0); break;
        case win::VK_LEFT:
        case win::VK_RIGHT: {
            if (!selected) break;
            const Node& n = At(selectedIndex_);
            const bool left = KeyCode == win::VK_LEFT;
            if (n.Children > 0) {
                const std::string key = n.Key;
                if (left && n.Expanded) CollapseTree(key);
                if (!left && !n.Expanded) ExpandTree(key);
            } else if (TreeScroll && TreeScroll->Visible(sbHorz)) {
                const int32_t v = TreeScroll->Value(sbHorz);
                if (left && v > TreeScroll->Min(sbHorz)) TreeScroll->Value(sbHorz, TreeScroll->Min(sbHorz));
                if (!left && v < TreeScroll->Max(sbHorz)) TreeScroll->Value(sbHorz, TreeScroll->Max(sbHorz));
            }
            break;
        }
        default: break;
    }
    // Raised after the control's own handling for every key, with a local copy of Shift.
    int16_t shift = Shift;
    KeyDown(KeyCode, shift);
}

void wdTree::UserControl_KeyPress(int16_t& KeyAscii) { KeyPress(KeyAscii); }

// The pick grid's data, properties, layout, scrolling, input and editor.
// Sections: life and saved properties; properties; rows, columns and cells;
// layout and scrolling; keyboard; mouse on the grid; header drags; editor;
// image library.
#include "controls/wdSelect.h"
#include "controls/modChrome.h"

#include <algorithm>

#include "controls/ListScrollRule.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// Mouse button value of the left button; only this button starts a double-click action.
constexpr int16_t kLeftButton = 1;
// Alignment value for centred, used for the editor and to test the alignment of option cells'
// columns.
constexpr int16_t kAlignCentre = 2;
// Option and check cells answer a press this far right of their left edge
// (both ends included); a centred option this far either side of the middle.
constexpr float kGlyphZone = 16;
constexpr float kCentredZone = 8;
// A header border catches the pointer this close.
constexpr float kBorderReach = 2;
// The picker position sits this many pixels in from the editor's right edge and above its top.
constexpr int32_t kEditButtonInset = 2;
// Default border, shared by reading and writing, so a single border is never stored.
constexpr int16_t kDefaultBorder = forms::vbBorderSingle;

}  // namespace

// ---- life and saved properties -------------------------------------------------------------------

wdSelect::wdSelect(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      picColumns(*this, "picColumns"),
      picGrid(*this, "picGrid"),
      txtEdit(picGrid, "txtEdit") {
    // Pixel scale everywhere, so mouse coordinates, row heights and column widths share one unit.
    ScaleMode(forms::vbPixels);
    BorderStyle(kDefaultBorder);
    for (forms::PictureBox* p : {&picColumns, &picGrid}) {
        p->ScaleMode(forms::vbPixels);
        p->BorderStyle(forms::vbBorderNone);
    }
    picGrid.BackColor(forms::vbWindowBackground);
    txtEdit.Visible(false);

    // A press on the header closes the editor; moves and releases drive column resizing.
    picColumns.Paint.Connect([this] { PaintHeader(); });
    picColumns.MouseDown.Connect([this](int16_t, int16_t, float, float) { HideTextBox(); });
    picColumns.MouseMove.Connect([this](int16_t b, int16_t, float x, float y) { Header_MouseMove(b, x, y); });
    picColumns.MouseUp.Connect([this](int16_t, int16_t, float, float) { Header_MouseUp(); });

    // The editor is brought to the front after each grid paint, so the painted cells never cover
    // it.
    picGrid.Paint.Connect([this] {
        PaintGrid();
        if (editing_) txtEdit.ZOrder();
    });
    picGrid.KeyDown.Connect([this](int16_t& code, int16_t shift) { Grid_KeyDown(code, shift); });
    // Key presses and releases reach the host only while enabled; key downs check this inside
    // Grid_KeyDown.
    picGrid.KeyPress.Connect([this](int16_t& ascii) {
        if (enabled_) KeyPress(ascii);
    });
    picGrid.KeyUp.Connect([this](int16_t& code, int16_t shift) {
        if (enabled_) KeyUp(code, shift);
    });
    picGrid.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { Grid_MouseDown(b, s, x, y); });
    picGrid.MouseMove.Connect([this](int16_t b, int16_t s, float x, float y) { Grid_MouseMove(b, s, x, y); });
    picGrid.MouseUp.Connect([this](int16_t b, int16_t s, float x, float y) { Grid_MouseUp(b, s, x, y); });
    picGrid.DblClick.Connect([this] { Grid_DblClick(); });

    // Each text change is copied into the cell at once, so closing the editor needs no separate
    // save step.
    txtEdit.TextChanged.Connect([this] { Edit_TextChanged(); });
    txtEdit.ButtonClicked.Connect([this] { Edit_ButtonClicked(); });
    txtEdit.KeyDown.Connect([this](int16_t& code, int16_t& shift) { EditKeyDown(code, shift); });
    txtEdit.KeyPress.Connect([this](int16_t& ascii) { EditKeyPress(ascii); });
    txtEdit.KeyUp.Connect([this](int16_t& code, int16_t& shift) { EditKeyUp(code, shift); });
}

// Releases the image library link, the scroll events and the scroll bars when the object goes away
// as well.
wdSelect::~wdSelect() { UserControl_Terminate(); }

void wdSelect::UserControl_Initialize() {
    // The editor sits on the grid surface, not on this control, so siting
    // does not reach it by itself.
    txtEdit.Site();
    txtEdit.Alignment(kAlignCentre);
    txtEdit.ShowButton(true);
    enabled_ = true;
    // The scroll bars live on the grid window; their Change event, through the sink, runs Scrolled
    // for either bar.
    ScrollBars = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { Scrolled(); });
    scrollEvents_ = com::EventConnection::Connect(ScrollBars.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    ScrollBars->Create(picGrid.hWnd());
    ScrollBars->Orientation(sbBoth);
    // One small vertical step is exactly one row.
    ScrollBars->SmallChange(sbVert, kRowHeight);
    ScrollBars->SmallChange(sbHorz, kHorizontalStep);
    // Both bars start hidden and disabled; FitScrollBars decides later from the content and grid
    // size.
    for (auto bar : {sbHorz, sbVert}) {
        ScrollBars->Visible(bar, kFalse);
        ScrollBars->Enabled(bar, kFalse);
    }
}

// A new instance takes the container's font, then sizes its parts.
void wdSelect::UserControl_InitProperties() {
    forms::UserControl::Font(Ambient().Font());
    Layout();
}

// Defaults here match those in WriteProperties, so values equal to a default read back unchanged;
// Layout comes last so header visibility and border are settled before sizing.
void wdSelect::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    autoRefresh_ = PropBag.ReadProperty("AutoRefresh", true).ToBool();
    enabled_ = PropBag.ReadProperty("Enabled", true).ToBool();
    hideSelection_ = PropBag.ReadProperty("HideSelection", false).ToBool();
    BorderStyle(PropBag.ReadProperty("Border", kDefaultBorder).ToInteger());
    allowColumnResizing_ = PropBag.ReadProperty("AllowColumnResizing", true).ToBool();
    showColumns_ = PropBag.ReadProperty("ShowColumns", true).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    picColumns.Visible(showColumns_);
    Layout();
}

void wdSelect::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("Enabled", enabled_, true);
    PropBag.WriteProperty("HideSelection", hideSelection_, false);
    // Border is stored as the border style number, while the Border property takes a bool.
    PropBag.WriteProperty("Border", BorderStyle(), kDefaultBorder);
    PropBag.WriteProperty("AllowColumnResizing", allowColumnResizing_, true);
    PropBag.WriteProperty("ShowColumns", showColumns_, true);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void wdSelect::UserControl_EnterFocus() {
    // The grid is repainted before the focus moves, so the focus mark shows at once.
    hasFocus_ = true;
    PaintGrid();
    // An open editor keeps the keys: the focus comes back to it when the
    // grid is given the focus again (after a message over the sheet).
    listscroll::PassOver([&] {
        if (editing_)
            txtEdit.SetFocus();
        else
            picGrid.SetFocus();
    });
}

void wdSelect::UserControl_ExitFocus() {
    // Losing the focus closes the editor; its text is already in the cell.
    hasFocus_ = false;
    HideTextBox();
    PaintGrid();
}

void wdSelect::UserControl_Terminate() {
    // The library link goes first; the scroll event connection is cut before its sink, and the
    // bars are released last.
    DisconnectImages();
    images_.reset();
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    ScrollBars.Reset();
}

// ---- properties -------------------------------------------------------------------------------------

void wdSelect::ImageClass(std::shared_ptr<clsImages> ActiveImageClass) {
    // The old library is cut off before the new one is taken; a null argument leaves none
    // connected, and the stored ids let DisconnectImages undo exactly these two connections.
    DisconnectImages();
    images_ = std::move(ActiveImageClass);
    if (!images_) return;
    imageDeletedId_ = images_->ImageDeleted.Connect([this] { Images_Deleted(); });
    imagesClearedId_ = images_->ImagesCleared.Connect([this] { Images_Cleared(); });
}

void wdSelect::AllowColumnResizing(bool value) {
    allowColumnResizing_ = value;
    PropertyChanged("AllowColumnResizing");
}

void wdSelect::AutoRefresh(bool value) {
    autoRefresh_ = value;
    PropertyChanged("AutoRefresh");
    // Turning AutoRefresh on repaints everything that was skipped while it was off.
    if (value) PaintAll();
}

void wdSelect::Border(bool value) {
    BorderStyle(value ? forms::vbBorderSingle : forms::vbBorderNone);
    PropertyChanged("Border");
    // The border changes the client area, so the parts are laid out again.
    Layout();
}

void wdSelect::HideSelection(bool value) {
    hideSelection_ = value;
    PropertyChanged("HideSelection");
    RepaintIfAuto();
}

void wdSelect::ShowColumns(bool value) {
    showColumns_ = value;
    PropertyChanged("ShowColumns");
    picColumns.Visible(value);
    // Without the header the grid moves up to the top edge.
    Layout();
}

void wdSelect::Enabled(bool value) {
    enabled_ = value;
    PropertyChanged("Enabled");
    // Handlers check enabled_ before acting; the repaint shows the new state.
    if (autoRefresh_) PaintGrid();
}

void wdSelect::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    RepaintIfAuto();
}

// ---- rows, columns and cells ------------------------------------------------------------------------

wdSelect::Cell wdSelect::NewCell() const {
    // System colours are turned into actual colours once, when the cell is made.
    Cell c;
    c.backColor = modBase::TranslateColor(forms::vbWindowBackground);
    c.foreColor = modBase::TranslateColor(forms::vbWindowText);
    return c;
}

wdSelect::Cell* wdSelect::CellAt(int32_t row, int32_t column) {
    // Rows and columns are 1-based. A row made before a later AddColumn keeps its shorter cell
    // list, so a column past its end also gives nullptr.
    if (!ValidRow(row) || !ValidColumn(column)) return nullptr;
    auto& cells = rows_[static_cast<size_t>(row - 1)].cells;
    return static_cast<size_t>(column) <= cells.size() ? &cells[static_cast<size_t>(column - 1)] : nullptr;
}

const wdSelect::Cell* wdSelect::CellAt(int32_t row, int32_t column) const {
    return const_cast<wdSelect*>(this)->CellAt(row, column);
}

void wdSelect::RecountWidth() {
    // totalWidth_ is the horizontal extent the scroll bar is fitted to.
    totalWidth_ = 0;
    for (const auto& c : columns_) totalWidth_ += c.width;
}

void wdSelect::Clear() {
    columns_.clear();
    rows_.clear();
    current_ = 0;
    totalWidth_ = 0;
    contentHeight_ = 0;
    // Without AutoRefresh the bars and the picture stay stale until a refresh.
    if (!autoRefresh_) return;
    FitScrollBars();
    PaintAll();
}

void wdSelect::ClearRows() {
    rows_.clear();
    current_ = 0;
    if (!autoRefresh_) return;
    FitScrollBars();
    PaintAll();
}

void wdSelect::AddRow(int32_t ID) {
    Row r;
    r.id = ID;
    // One new cell per current column, each with the system window colours.
    r.cells.assign(columns_.size(), NewCell());
    rows_.push_back(std::move(r));
    if (!autoRefresh_) return;
    FitScrollBars();
    PaintAll();
}

void wdSelect::AddColumn(int32_t count) {
    // Zero or negative counts do nothing; new columns have default widths, no refit or repaint
    // runs, and existing rows gain no cells.
    if (count > 0) columns_.resize(columns_.size() + static_cast<size_t>(count));
}

void wdSelect::Refresh() {
    PaintHeader();
    PaintGrid();
    if (editing_) txtEdit.ZOrder();
}

void wdSelect::CreateGrid(int32_t columns, int32_t rows) {
    // Clear runs first, so with AutoRefresh the empty grid is fitted and painted; the new rows and
    // columns are not fitted or painted here.
    Clear();
    // A negative column count gives no columns.
    columns_.assign(static_cast<size_t>(std::max(columns, 0)), Column{});
    for (int32_t i = 0; i < rows; ++i) {
        Row r;
        r.cells.assign(columns_.size(), NewCell());
        rows_.push_back(std::move(r));
    }
}

void wdSelect::FormatColumn(int32_t column, std::optional<int32_t> width, std::optional<std::string> caption,
                            std::optional<int16_t> alignment) {
    // Only the parts given change; a width change moves every column to its right, hence the
    // recount and refit.
    if (!ValidColumn(column)) return;
    Column& c = columns_[static_cast<size_t>(column - 1)];
    if (width) c.width = *width;
    if (caption) c.caption = *caption;
    if (alignment) c.alignment = *alignment;
    RecountWidth();
    FitScrollBars();
    RepaintIfAuto();
}

void wdSelect::FormatCell(int32_t column, int32_t row, std::optional<std::string> text,
                          std::optional<std::string> image, std::optional<int32_t> backColor,
                          std::optional<int32_t> foreColor, std::optional<bool> check, std::optional<bool> option,
                          const vb::Variant&, std::optional<bool> bold, std::optional<bool> italic,
                          std::optional<bool> underline, std::optional<bool> strike) {
    Cell* c = CellAt(row, column);
    if (!c) return;
    if (text) c->text = *text;
    // An image resolves through the library; a key it does not find leaves index 0 and clears the
    // key, and without a library the image argument is ignored.
    if (image && images_) {
        c->imageIndex = images_->ReturnIndex(*image);
        c->imageKey = c->imageIndex > 0 ? *image : std::string();
    }
    if (backColor) c->backColor = modBase::TranslateColor(*backColor);
    if (foreColor) c->foreColor = modBase::TranslateColor(*foreColor);
    if (check) c->check = *check;
    if (option) c->option = *option;
    if (bold) c->bold = *bold;
    if (italic) c->italic = *italic;
    if (underline) c->underline = *underline;
    if (strike) c->strike = *strike;
    RepaintIfAuto();
}

void wdSelect::ShowRow(int32_t row) {
    // Scrolls only; it neither selects the row nor raises an event.
    if (!ValidRow(row)) return;
    BringRowIntoView(row);
    if (autoRefresh_) PaintGrid();
}

int32_t wdSelect::ColumnWidth(int32_t column) const {
    return ValidColumn(column) ? columns_[static_cast<size_t>(column - 1)].width : 0;
}

void wdSelect::ColumnWidth(int32_t column, int32_t value) {
    if (!ValidColumn(column)) return;
    columns_[static_cast<size_t>(column - 1)].width = value;
    RecountWidth();
    FitScrollBars();
    RepaintIfAuto();
}

std::string wdSelect::CellImage(int32_t row, int32_t column) const {
    const Cell* c = CellAt(row, column);
    return c ? c->imageKey : std::string();
}

std::string wdSelect::CellText(int32_t row, int32_t column) const {
    const Cell* c = CellAt(row, column);
    return c ? c->text : std::string();
}

bool wdSelect::CellValue(int32_t row, int32_t column) const {
    const Cell* c = CellAt(row, column);
    return c && c->value;
}

void wdSelect::ClearOtherValues(Row& row, size_t keep) {
    // Clears the value of every cell of the row except the one at index keep.
    for (size_t i = 0; i < row.cells.size(); ++i)
        if (i != keep) row.cells[i].value = false;
}

// An option of the row was set: one repaint and one event.
void wdSelect::RowRule(int32_t row) {
    if (autoRefresh_) PaintGrid();
    ValueChanged(row);
}

void wdSelect::CellValue(int32_t row, int32_t column, bool value) {
    Cell* c = CellAt(row, column);
    if (!c) return;
    // Option cell: setting the value it already has does nothing. Otherwise the row's other values
    // are cleared; only a set raises RowRule's repaint and event, so clearing an option is silent.
    if (c->option) {
        if (c->value == value) return;
        ClearOtherValues(rows_[static_cast<size_t>(row - 1)], static_cast<size_t>(column - 1));
        c->value = value;
        if (value) RowRule(row);
    } else if (c->check) {
        c->value = value;
        ValueChanged(row);
    }
}

int32_t wdSelect::RowID(int32_t row) const { return ValidRow(row) ? rows_[static_cast<size_t>(row - 1)].id : 0; }

void wdSelect::RowID(int32_t row, int32_t value) {
    if (ValidRow(row)) rows_[static_cast<size_t>(row - 1)].id = value;
}

std::string wdSelect::RowTag(int32_t row) const {
    return ValidRow(row) ? rows_[static_cast<size_t>(row - 1)].tag : std::string();
}

void wdSelect::RowTag(int32_t row, const std::string& value) {
    if (ValidRow(row)) rows_[static_cast<size_t>(row - 1)].tag = value;
}

void wdSelect::SelectRow(int32_t row) {
    if (!ValidRow(row)) return;
    // RowSelected is raised even for the row that is already current; scrolling and painting wait
    // for AutoRefresh.
    current_ = row;
    if (autoRefresh_) {
        BringRowIntoView(row);
        PaintGrid();
    }
    RowSelected.Raise(row);
}

// ---- layout and scrolling ---------------------------------------------------------------------------

void wdSelect::Layout() {
    const float w = ScaleWidth();
    const float h = ScaleHeight();
    // The header is one row tall across the top; the grid fills the rest, never less than zero
    // high.
    listscroll::PassOver([&] { picColumns.Move(0, 0, w, static_cast<float>(kRowHeight)); });
    listscroll::PassOver([&] {
        if (showColumns_)
            picGrid.Move(0, static_cast<float>(kRowHeight), w, std::max(h - static_cast<float>(kRowHeight), 0.0f));
        else
            picGrid.Move(0, 0, w, h);
    });
    // The bars are fitted after the move, since they read the grid's new client size.
    listscroll::PassOver([&] { FitScrollBars(); });
    listscroll::PassOver([&] { PaintAll(); });
}

int32_t wdSelect::GridWidth() const {
    win::RECT rc{};
    win::GetClientRect(picGrid.hWnd(), &rc);
    return rc.right - rc.left;
}

int32_t wdSelect::GridHeight() const {
    win::RECT rc{};
    win::GetClientRect(picGrid.hWnd(), &rc);
    return rc.bottom - rc.top;
}

void wdSelect::FitScrollBars() {
    // contentHeight_ is updated even when no bars exist yet.
    contentHeight_ = RowCount() * kRowHeight;
    if (!ScrollBars) return;
    listscroll::PassOver([&] { listscroll::Fit(*ScrollBars, sbHorz, totalWidth_, GridWidth()); });
    listscroll::PassOver([&] { listscroll::Fit(*ScrollBars, sbVert, contentHeight_, GridHeight()); });
}

int32_t wdSelect::HorizontalPosition() const { return listscroll::Position(ScrollBars.Get(), sbHorz); }
int32_t wdSelect::VerticalPosition() const { return listscroll::Position(ScrollBars.Get(), sbVert); }

// Row 1 starts at 0 when not scrolled; each row lies one kRowHeight lower, all shifted up by the
// vertical position.
int32_t wdSelect::RowTop(int32_t row) const { return -VerticalPosition() + (row - 1) * kRowHeight; }

// Sums the widths of the columns before this one; a column past the last gives the right edge of
// the last column, which RowAt uses.
int32_t wdSelect::ColumnLeft(int32_t column) const {
    int32_t x = -HorizontalPosition();
    for (int32_t j = 1; j < column && j <= ColumnCount(); ++j) x += columns_[static_cast<size_t>(j - 1)].width;
    return x;
}

void wdSelect::BringRowIntoView(int32_t row) {
    if (!ValidRow(row) || !ScrollBars) return;
    const int32_t top = RowTop(row);
    const int32_t height = GridHeight();
    // A fully visible row causes no scroll. One above the top is scrolled to the top edge; one
    // below is scrolled so its bottom meets the grid's bottom, a value of row times kRowHeight
    // minus the grid height, capped at the bar's Max.
    if (top >= 0 && top + kRowHeight <= height) return;
    if (top < 0) {
        ScrollBars->Value(sbVert, (row - 1) * kRowHeight);
    } else {
        ScrollBars->Value(sbVert, std::min(row * kRowHeight - height, ScrollBars->Max(sbVert)));
    }
}

// The first row whose top is at or below the grid's top edge; a partly hidden top row is skipped,
// and 0 means no row starts inside the grid.
int32_t wdSelect::FirstRowInView() const {
    const int32_t height = GridHeight();
    for (int32_t i = 1; i <= RowCount(); ++i) {
        const int32_t top = RowTop(i);
        if (top >= height) return 0;
        if (top >= 0) return i;
    }
    return 0;
}

int32_t wdSelect::RowAt(float y, float x) const {
    // A point left of the first column or right of the last hits no row.
    const float rightEnd = static_cast<float>(ColumnLeft(ColumnCount() + 1));
    if (x < 0 || x >= rightEnd) return 0;
    const int32_t height = GridHeight();
    // Rows are tested in order until one starts below the grid; the top edge is included and the
    // bottom edge excluded.
    for (int32_t i = 1; i <= RowCount(); ++i) {
        const int32_t top = RowTop(i);
        if (top >= height) break;
        if (static_cast<float>(top) <= y && y < static_cast<float>(top + kRowHeight)) return i;
    }
    return 0;
}

int32_t wdSelect::ColumnAt(float x) const {
    int32_t left = -HorizontalPosition();
    for (int32_t j = 1; j <= ColumnCount(); ++j) {
        const int32_t width = columns_[static_cast<size_t>(j - 1)].width;
        // Half-open ranges: a point on a border belongs to the column on its right, and a
        // zero-width column is never hit.
        if (static_cast<float>(left) <= x && x < static_cast<float>(left + width)) return j;
        left += width;
    }
    return 0;
}

// Every position change closes the editor and shows the new position.
void wdSelect::Scrolled() {
    HideTextBox();
    PaintAll();
}

// ---- keyboard ------------------------------------------------------------------------------------------

void wdSelect::MoveBy(int32_t rows) {
    // Starts from the current row or the first in view and clamps to 1..RowCount: current 3 moved
    // by -10 gives 1. Paints and raises RowSelected even when the row stays the same, regardless
    // of AutoRefresh.
    if (rows_.empty()) return;
    const int32_t start = current_ > 0 ? current_ : FirstRowInView();
    const int32_t target = rows < 0 ? std::max(start + rows, 1) : std::min(start + rows, RowCount());
    current_ = target;
    BringRowIntoView(target);
    PaintGrid();
    RowSelected.Raise(target);
}

// Returns at least 1: the current row, else the first in view, else 1.
int32_t wdSelect::FocusRow() const { return current_ > 0 ? current_ : std::max(FirstRowInView(), 1); }

void wdSelect::Grid_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (!enabled_) return;
    HideTextBox();
    // page is how many whole rows fit in the grid.
    const int32_t page = GridHeight() / kRowHeight;
    // Space, Enter and the arrows act on the row the focus rectangle marks:
    // with no current row they first make it current, as a click on it
    // would, and the first arrow goes no further.
    const bool acts =
        KeyCode == win::VK_SPACE || KeyCode == win::VK_RETURN || KeyCode == win::VK_UP || KeyCode == win::VK_DOWN;
    // Example: no current row and Down pressed: SelectRow marks the focus row and raises
    // RowSelected, and the switch on 0 runs no case, so no move follows.
    const bool marked = acts && current_ == 0 && !rows_.empty();
    if (marked) SelectRow(FocusRow());
    switch (marked ? 0 : KeyCode) {
        case win::VK_PRIOR: MoveBy(-page); break;
        case win::VK_NEXT: MoveBy(page); break;
        case win::VK_UP: MoveBy(-1); break;
        case win::VK_DOWN: MoveBy(1); break;
        case win::VK_LEFT:
            // Left and Right step the horizontal bar by kHorizontalStep only while it is shown and
            // not already at that end.
            if (ScrollBars && ScrollBars->Visible(sbHorz) && ScrollBars->Value(sbHorz) > 0)
                ScrollBars->Value(sbHorz, ScrollBars->Value(sbHorz) - kHorizontalStep);
            break;
        case win::VK_RIGHT:
            if (ScrollBars && ScrollBars->Visible(sbHorz) && ScrollBars->Value(sbHorz) < ScrollBars->Max(sbHorz))
                ScrollBars->Value(sbHorz, ScrollBars->Value(sbHorz) + kHorizontalStep);
            break;
        default: break;
    }
    // The host's KeyDown always follows, with the code the grid saw.
    int16_t shift = Shift;
    KeyDown(KeyCode, shift);
}

// ---- mouse on the grid ---------------------------------------------------------------------------------

void wdSelect::Grid_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (!enabled_) return;
    HideTextBox();
    hasFocus_ = true;
    // The press is stored for Grid_DblClick, which gets no coordinates of its own.
    lastButton_ = Button;
    lastShift_ = Shift;
    lastX_ = X;
    lastY_ = Y;
    int16_t b = Button, s = Shift;
    float x = X, y = Y;
    // An empty grid passes the press straight to the host.
    if (rows_.empty()) {
        MouseDown(b, s, x, y);
        return;
    }
    const int32_t row = RowAt(Y, X);
    // A press beside the rows raises nothing at all, not even MouseDown.
    if (row == 0) return;
    BringRowIntoView(row);
    PressCells(row, X);
    // Pressing the current row again can toggle its cells but raises neither RowSelected nor
    // MouseDown.
    if (row == current_) return;
    current_ = row;
    PaintGrid();
    RowSelected.Raise(row);
    MouseDown(b, s, x, y);
}

// The option and check cells of the row that the press hits.
void wdSelect::PressCells(int32_t row, float X) {
    // Walks the columns' left edges as ColumnLeft does. Example: a column at 100 and 60 wide
    // answers from 122 to 138 when centred, otherwise from 100 to 116.
    int32_t left = -HorizontalPosition();
    for (int32_t j = 1; j <= ColumnCount(); ++j) {
        const Column& col = columns_[static_cast<size_t>(j - 1)];
        const float x = static_cast<float>(left);
        left += col.width;
        Cell* c = CellAt(row, j);
        if (!c) continue;
        if (c->option) {
            const float middle = x + static_cast<float>(col.width) / 2;
            const bool hit = col.alignment == kAlignCentre ? (X >= middle - kCentredZone && X <= middle + kCentredZone)
                                                           : (X >= x && X <= x + kGlyphZone);
            if (!hit) continue;
            // A hit option clears its row's other values first; if it was already set, nothing
            // more happens.
            ClearOtherValues(rows_[static_cast<size_t>(row - 1)], static_cast<size_t>(j - 1));
            if (c->value) continue;
            c->value = true;
            RowRule(row);
        } else if (c->check) {
            if (X < x || X > x + kGlyphZone) continue;
            // A check cell flips on each hit press, repaints and raises ValueChanged.
            c->value = !c->value;
            PaintGrid();
            ValueChanged(row);
        }
    }
}

void wdSelect::Grid_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (!enabled_) return;
    // Coming back from the header onto the grid restores the normal pointer.
    ResetHeaderPointer();
    lastX_ = X;
    lastY_ = Y;
    int16_t b = Button, s = Shift;
    float x = X, y = Y;
    MouseMove(b, s, x, y);
}

void wdSelect::Grid_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (!enabled_) return;
    int16_t b = Button, s = Shift;
    float x = X, y = Y;
    MouseUp(b, s, x, y);
}

void wdSelect::Grid_DblClick() {
    // Only a left double click on the current row counts, using the point last stored by a press
    // or move; RowDblClicked comes before CellDblClicked.
    if (!enabled_ || lastButton_ != kLeftButton) return;
    const int32_t row = RowAt(lastY_, lastX_);
    if (row == 0 || row != current_) return;
    RowDblClicked(row);
    const int32_t column = ColumnAt(lastX_);
    if (column > 0) CellDblClicked(column, row);
}

// ---- header drags ---------------------------------------------------------------------------------------

void wdSelect::ResetHeaderPointer() {
    if (picColumns.MousePointer() != forms::vbDefault) picColumns.MousePointer(forms::vbDefault);
}

void wdSelect::Header_MouseMove(int16_t Button, float X, float Y) {
    if (!showColumns_ || !allowColumnResizing_) return;
    // Leaving the header band vertically drops the sizing pointer.
    if (Y < 0 || Y > static_cast<float>(kRowHeight)) {
        ResetHeaderPointer();
        return;
    }
    // Dragging: the width is the pointer's x minus the column's left edge at drag start, at least
    // kNarrowestColumn; dragLeft_ 40 and X 95 give 55.
    if (Button == kLeftButton && dragColumn_ > 0 && dragColumn_ <= ColumnCount()) {
        const int32_t width = std::max(modChrome::Pixels(X) - dragLeft_, kNarrowestColumn);
        columns_[static_cast<size_t>(dragColumn_ - 1)].width = width;
        resizing_ = true;
        RecountWidth();
        PaintAll();
        return;
    }
    // Hover: within 2 pixels of a column's right border the sizing pointer shows and that column
    // becomes the drag target; each border passed without a match resets the pointer and the
    // target.
    int32_t left = -HorizontalPosition();
    for (int32_t j = 1; j <= ColumnCount(); ++j) {
        const int32_t border = left + columns_[static_cast<size_t>(j - 1)].width;
        if (X >= static_cast<float>(border) - kBorderReach && X <= static_cast<float>(border) + kBorderReach) {
            if (picColumns.MousePointer() != forms::vbSizeWE) {
                picColumns.MousePointer(forms::vbSizeWE);
                dragColumn_ = j;
                dragLeft_ = left;
            }
            return;
        }
        ResetHeaderPointer();
        dragColumn_ = 0;
        left = border;
    }
}

void wdSelect::Header_MouseUp() {
    // Only a real drag ends here: the bars are refitted and UserResizedColumns is raised once, not
    // on every move.
    if (!resizing_) return;
    resizing_ = false;
    FitScrollBars();
    UserResizedColumns();
}

// ---- editor --------------------------------------------------------------------------------------------------

void wdSelect::ShowTextBox(int32_t column, int32_t row) {
    if (!enabled_ || !ValidRow(row) || !ValidColumn(column)) return;
    const int32_t width = columns_[static_cast<size_t>(column - 1)].width;
    // Columns narrower than kNarrowestEditColumn are never edited.
    if (width < kNarrowestEditColumn) return;
    BringRowIntoView(row);
    const int32_t left = ColumnLeft(column);
    const int32_t top = RowTop(row);
    // The column number travels in the editor's Tag, which Edit_TextChanged reads back.
    txtEdit.Tag(std::to_string(column));
    txtEdit.Text(CellText(row, column));
    txtEdit.Move(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                 static_cast<float>(kRowHeight));
    editing_ = true;
    txtEdit.Visible(true);
    listscroll::PassOver([&] { txtEdit.SetFocus(); });
    txtEdit.ZOrder();
}

void wdSelect::HideTextBox() {
    // editing_ drops first, so text changes raised while closing are not written to a cell.
    editing_ = false;
    listscroll::PassOver([&] {
        if (!txtEdit.Visible()) return;
        txtEdit.Tag("");
        // The grid takes the focus back before the editor goes: hiding the
        // focused editor first would hand the focus on to the next control
        // of the window, and the keys after it would never reach the grid.
        if (hasFocus_) listscroll::PassOver([&] { picGrid.SetFocus(); });
        txtEdit.Visible(false);
    });
}

void wdSelect::Edit_TextChanged() {
    if (!editing_) return;
    // Writes to the current row's cell; an empty Tag gives column 0 and no cell, yet
    // EditTextChanged is still raised.
    Cell* c = CellAt(current_, std::atoi(txtEdit.Tag().c_str()));
    if (c) c->text = txtEdit.Text();
    EditTextChanged();
}

// The host opens its picker just left of the button's right edge.
void wdSelect::Edit_ButtonClicked() {
    win::POINT pt{0, 0};
    win::ClientToScreen(txtEdit.hWnd(), &pt);
    // x is the screen left plus the editor's width converted by Pixels, minus 2; y is 2 above its
    // top.
    const int32_t x = pt.x + modChrome::Pixels(txtEdit.Width()) - kEditButtonInset;
    const int32_t y = pt.y - kEditButtonInset;
    EditButtonPressed(x, y);
}

// ---- image library ----------------------------------------------------------------------------------------

void wdSelect::DisconnectImages() {
    if (!images_) return;
    images_->ImageDeleted.Disconnect(imageDeletedId_);
    images_->ImagesCleared.Disconnect(imagesClearedId_);
    // The ids go back to 0 once both connections are cut.
    imageDeletedId_ = imagesClearedId_ = 0;
}

void wdSelect::Images_Deleted() {
    // Each cell with an image looks its key up again and takes the index found; a key no longer
    // present clears the cell's image.
    for (auto& r : rows_)
        for (auto& c : r.cells) {
            if (c.imageIndex <= 0) continue;
            c.imageIndex = images_ ? images_->ReturnIndex(c.imageKey) : 0;
            if (c.imageIndex == 0) c.imageKey.clear();
        }
    if (autoRefresh_) PaintGrid();
}

void wdSelect::Images_Cleared() {
    // An emptied library leaves no cell with an image.
    for (auto& r : rows_)
        for (auto& c : r.cells) {
            c.imageIndex = 0;
            c.imageKey.clear();
        }
    if (autoRefresh_) PaintGrid();
}

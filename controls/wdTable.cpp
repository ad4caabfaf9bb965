// The table of keyed rows. Sections: look-ups; rows and cells; properties;
// life and saved settings; geometry and scrolling; painting; keys; mouse.
#include "controls/wdTable.h"

#include <algorithm>

#include "controls/ListScrollRule.h"
#include "controls/modChrome.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Globals.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// Cell layout on the row surface, in pixels.
constexpr int32_t kTextInset = 2;
constexpr int32_t kTextTop = 2;
constexpr int32_t kImageTop = 1;
// A left-aligned text in a cell with an image starts this much further right, and its box is this
// much narrower, so it still ends where the cell ends.
constexpr int32_t kImageWidth = 16;

// A key's compared form is trimmed and upper-cased. " abc" and "ABC" therefore name the same row
// in the index and in every look-up.
std::string LookupForm(const std::string& key) { return vb::UCase(vb::Trim(key)); }

// Reads an optional Variant through one of its conversion members. It gives nullopt both when the
// argument is absent and when the conversion raises vb::Error, so FormatCell leaves that setting
// untouched in either case.
template <class T>
std::optional<T> Converted(const std::optional<vb::Variant>& v, T (vb::Variant::*to)() const) {
    if (!v) return std::nullopt;
    try {
        return ((*v).*to)();
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- look-ups ------------------------------------------------------------------------------------

// The first row whose key, in its compared form, equals the key's.
int32_t wdTable::ReturnIndex(const std::string& Key) const {
    // A repeat of the last key, compared exactly as given and not in its compared form, is
    // answered from the cache without a map search. Only a non-negative lastRow_ counts as a
    // cached answer; "a" followed by "A" still goes to the map.
    if (lastRow_ >= 0 && Key == lastKey_) return lastRow_;
    const auto it = firstRowOf_.find(LookupForm(Key));
    lastKey_ = Key;
    // A key no row has caches 0, so a fill that keeps asking for a missing key also answers from
    // the cache.
    lastRow_ = it == firstRowOf_.end() ? 0 : it->second;
    return lastRow_;
}

// Rebuilds the key index from nothing after row numbers shift. try_emplace keeps the first row for
// a key: with rows "a" then " A", each look-up gives row 1. The cached answer is dropped as well,
// since its row number may no longer be right.
void wdTable::IndexRows() {
    firstRowOf_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
        firstRowOf_.try_emplace(LookupForm(rows_[i].Key), static_cast<int32_t>(i + 1));
    ForgetLastKey();
}

std::string wdTable::ReturnKey(int32_t Index) const {
    // Row numbers are 1-based; 0 or a number past the last row gives an empty key.
    if (Index < 1 || Index > RowCount()) return {};
    return rows_[static_cast<size_t>(Index - 1)].Key;
}

// A value that reads as a number is a row number, anything else a key.
int32_t wdTable::Resolve(const vb::Variant& IndexKey) const {
    // A Null value names no row. The number returned is not range-checked here, so 99 with 3 rows
    // comes back as 99 and each caller tests the range itself.
    if (IndexKey.IsNull()) return 0;
    // A fill names one row many times in a row: a text already found not to
    // be a number needs no second reading.
    if (IndexKey.IsString()) {
        // lastTextKey_ only ever holds a text that has already failed the numeric test, so
        // matching it skips that test.
        std::string text = IndexKey.Text();
        if (text == lastTextKey_) return ReturnIndex(text);
        if (!vb::IsNumeric(text)) {
            lastTextKey_ = std::move(text);
            return ReturnIndex(lastTextKey_);
        }
    }
    // A numeric string such as "12" lands here as well and is taken as row 12, never as a key. A
    // number too large for ToLong gives 0, which names no row.
    if (vb::IsNumeric(IndexKey)) {
        try {
            return IndexKey.ToLong();
        } catch (const vb::Error&) {
            return 0;
        }
    }
    // A value that is neither a string nor numeric is looked up by its text.
    return ReturnIndex(IndexKey.Text());
}

wdTable::Row* wdTable::RowOf(const vb::Variant& IndexKey) {
    const int32_t r = Resolve(IndexKey);
    // Null both for a key no row has and for a number outside 1..RowCount, so callers test only
    // for null.
    return r >= 1 && r <= RowCount() ? &rows_[static_cast<size_t>(r - 1)] : nullptr;
}

const wdTable::Row* wdTable::RowOf(const vb::Variant& IndexKey) const {
    const int32_t r = Resolve(IndexKey);
    return r >= 1 && r <= RowCount() ? &rows_[static_cast<size_t>(r - 1)] : nullptr;
}

wdTable::Cell* wdTable::CellOf(const vb::Variant& IndexKey, int32_t cell) { return CellIn(RowOf(IndexKey), cell); }

const wdTable::Cell* wdTable::CellOf(const vb::Variant& IndexKey, int32_t cell) const {
    return CellIn(RowOf(IndexKey), cell);
}

// Shares the range checks of the const overload; the cast only gives back the constness the row
// pointer already lacked.
wdTable::Cell* wdTable::CellIn(Row* row, int32_t cell) {
    return const_cast<Cell*>(CellIn(static_cast<const Row*>(row), cell));
}

const wdTable::Cell* wdTable::CellIn(const Row* row, int32_t cell) {
    // Cell numbers are 1-based. A null row, 0, or a number past the row's cells gives null.
    if (!row || cell < 1 || cell > static_cast<int32_t>(row->Cells.size())) return nullptr;
    return &row->Cells[static_cast<size_t>(cell - 1)];
}

// A tag is held only once one is given: few rows and cells have one.
void wdTable::SetTag(std::unique_ptr<std::string>& tag, const std::string& NewValue) {
    // An existing tag is overwritten even with an empty text. An empty value for a row or cell
    // without a tag allocates nothing, and both cases read back as "".
    if (tag)
        *tag = NewValue;
    else if (!NewValue.empty())
        tag = std::make_unique<std::string>(NewValue);
}

bool wdTable::RowSelectable(int32_t row) const {
    // False for any number outside 1..RowCount, including 0 and RowCount()+1, so MoveRow's loops
    // can step past either end and still ask.
    return row >= 1 && row <= RowCount() && rows_[static_cast<size_t>(row - 1)].Selectable;
}

bool wdTable::CellSelectable(int32_t row, int32_t cell) const {
    if (row < 1 || row > RowCount()) return false;
    const auto& cells = rows_[static_cast<size_t>(row - 1)].Cells;
    return cell >= 1 && cell <= static_cast<int32_t>(cells.size()) && cells[static_cast<size_t>(cell - 1)].Selectable;
}

// ---- rows and cells ---------------------------------------------------------------------------------

void wdTable::AddRow(const std::string& Key, bool Selectable) {
    // A row starts with no cells; AddCell or AddFilledRow gives it cells afterwards.
    Row row;
    row.Key = Key;
    row.Selectable = Selectable;
    // Rows tend to share a shape: room for as many cells and as much text
    // as the row before.
    if (!rows_.empty()) {
        row.Cells.reserve(rows_.back().Cells.size());
        row.Texts.reserve(rows_.back().Texts.size());
    }
    // A key already taken, in compared form, leaves the index on the earlier row. The new row is
    // still added, but it can then be reached only by its number.
    firstRowOf_.try_emplace(LookupForm(Key), RowCount() + 1);
    rows_.push_back(std::move(row));
    // A cached "not found" for this key would otherwise hide the row just added.
    ForgetLastKey();
    // A fill with repainting off fits the bars once, when it is turned back on.
    if (autoRefresh_) RecalcScroll();
}

// A cell in the table's font, without text or image, not selectable.
wdTable::Cell wdTable::NewCell(int32_t Width, int32_t BackColor, int32_t ForeColor) {
    // The font attributes are copied from the table's font as it is now. A later Font change
    // leaves existing cells with the look they were given.
    CellLook look;
    look.BackColor = modBase::TranslateColor(BackColor);
    look.ForeColor = modBase::TranslateColor(ForeColor);
    look.FontSize = Font().Size();
    look.Bold = Font().Bold();
    look.Italic = Font().Italic();
    look.Underline = Font().Underline();
    look.Strike = Font().Strikethrough();
    Cell cell;
    cell.Width = Width;
    // Cells store a number into looks_, so a thousand cells of one look share a single entry.
    cell.Look = LookNumber(look);
    return cell;
}

// The latest looks first: a fill gives run after run of cells one look.
uint32_t wdTable::LookNumber(const CellLook& look) {
    // Entries are never removed except by Clear, so a cell's look number stays valid. Giving one
    // cell a new look adds or reuses an entry and leaves the other cells on the old one untouched.
    for (size_t i = looks_.size(); i-- > 0;)
        if (looks_[i] == look) return static_cast<uint32_t>(i);
    looks_.push_back(look);
    return static_cast<uint32_t>(looks_.size() - 1);
}

// A text no longer than the cell's takes its place; a longer one goes to the
// end of the row's buffer, which is written afresh, every text in cell order,
// once the texts no cell reads take more room than the ones they do.
void wdTable::SetText(Row& row, Cell& cell, std::string_view text) {
    // The new text overwrites the start of the cell's old slot, and the buffer's length does not
    // change. A cell holding "hello" set to "hi" keeps its TextAt; the first two bytes become "hi"
    // and the last three are no longer read.
    if (text.size() <= cell.TextSize) {
        row.Texts.replace(cell.TextAt, text.size(), text);
        cell.TextSize = static_cast<uint32_t>(text.size());
        return;
    }
    cell.TextAt = static_cast<uint32_t>(row.Texts.size());
    cell.TextSize = static_cast<uint32_t>(text.size());
    row.Texts.append(text);
    // read counts the bytes that cells still point to. Slots abandoned by growing texts, and tails
    // left by shrinking ones, make up the rest of the buffer.
    size_t read = 0;
    for (const Cell& c : row.Cells) read += c.TextSize;
    // Example: three cells of 4 bytes read 12. A buffer of 24 is kept, while one of 25 is
    // rewritten down to 12 bytes.
    if (row.Texts.size() <= 2 * read) return;
    std::string texts;
    texts.reserve(read);
    // The cell just given its text is already in Cells, so its new text is copied into the
    // rewritten buffer along with the others.
    for (Cell& c : row.Cells) {
        const auto at = static_cast<uint32_t>(texts.size());
        texts.append(TextOf(row, c));
        c.TextAt = at;
    }
    row.Texts = std::move(texts);
}

wdTable::Cell& wdTable::AppendCell(Row& row, Cell cell) {
    // A row's width is the sum of its cells' widths. tableWidth_ is the widest row so far and sets
    // the horizontal range. DeleteRow leaves it as it is; Clear sets it to 0.
    row.Width += cell.Width;
    tableWidth_ = std::max(tableWidth_, row.Width);
    // The returned reference stays usable only until the next cell is appended to this row.
    return row.Cells.emplace_back(std::move(cell));
}

// Only a key the image library knows is taken.
void wdTable::SetImage(Cell& cell, const std::string& Key) {
    // With no image library attached, or a key it does not know (IndexOf gives 0), the cell keeps
    // whatever image it had.
    if (!images_) return;
    const int32_t index = imageLookup_.IndexOf(Key);
    if (!index) return;
    // cellImages_ holds each distinct key and library index pair once. Two spellings of one image
    // get two entries, so CellImage gives back the key exactly as it was set.
    const auto known = std::find_if(cellImages_.begin(), cellImages_.end(),
                                    [&](const CellImageKey& k) { return k.Index == index && k.Key == Key; });
    if (known != cellImages_.end()) {
        // cell.Image is 1-based into cellImages_; 0 means no image.
        cell.Image = static_cast<uint16_t>(known - cellImages_.begin() + 1);
        return;
    }
    // Every spelling of every image would fit many times over; past that
    // the cell keeps the image it had, as for a key the library lacks.
    if (cellImages_.size() >= UINT16_MAX) return;
    cellImages_.push_back({Key, index});
    cell.Image = static_cast<uint16_t>(cellImages_.size());
}

const wdTable::CellImageKey* wdTable::ImageOf(const Cell& cell) const {
    // Null for a cell with no image.
    return cell.Image ? &cellImages_[cell.Image - 1] : nullptr;
}

void wdTable::AddCell(const vb::Variant& IndexKey, int32_t Width, int32_t BackColor, int32_t ForeColor,
                      bool Selectable) {
    // An unknown row or out-of-range number adds nothing.
    Row* row = RowOf(IndexKey);
    if (!row) return;
    Cell cell = NewCell(Width, BackColor, ForeColor);
    cell.Selectable = Selectable;
    AppendCell(*row, std::move(cell));
}

// Every cell of the row shares one look in window colours and the table's font. The exact text
// total is reserved so that each SetText only appends: the buffer then equals what cells read, and
// no rewrite ever happens.
void wdTable::AddFilledRow(const std::string& Key, Selecting Selection, const std::vector<CellFill>& Cells) {
    AddRow(Key, Selection == Selecting::Allowed);
    Row& row = rows_.back();
    // The cell made here is thrown away; only its look number is kept.
    const uint32_t look = NewCell(0, forms::vbWindowBackground, forms::vbWindowText).Look;
    row.Cells.reserve(Cells.size());
    size_t textBytes = 0;
    for (const auto& fill : Cells) textBytes += fill.Text.size();
    row.Texts.reserve(textBytes);
    for (const auto& fill : Cells) {
        Cell added;
        added.Width = fill.Width;
        added.Look = look;
        Cell& cell = AppendCell(row, std::move(added));
        cell.Alignment = fill.Alignment;
        SetText(row, cell, fill.Text);
        if (!fill.Image.empty()) SetImage(cell, std::string(fill.Image));
    }
    // With no cells, only AddRow's refit has run, and nothing is repainted.
    if (!Cells.empty()) RepaintIfAuto();
}

void wdTable::DeleteRow(const vb::Variant& IndexKey) {
    // Resolved before the erase, since the erase renumbers every row after it.
    const int32_t r = Resolve(IndexKey);
    if (r < 1 || r > RowCount()) return;
    rows_.erase(rows_.begin() + (r - 1));
    // The index is rebuilt because every later row moves up one number.
    IndexRows();
    bool raise = false;
    // The current row follows its row when one above it goes.
    if (r < currentRow_)
        --currentRow_;
    else if (r == currentRow_) {
        const int32_t next = std::min(r, RowCount());
        currentRow_ = RowSelectable(next) ? next : 0;
        raise = currentRow_ > 0;
    }
    RecalcScroll();
    RepaintIfAuto();
    // The event is raised only when deleting moved the selection onto another row, and after the
    // repaint, so a handler sees the new state.
    if (raise) RowSelected(CurrentKey());
}

void wdTable::Clear() {
    currentRow_ = 0;
    rows_.clear();
    // With no rows left, no cell refers to the image or look tables, so both start empty again.
    cellImages_.clear();
    looks_.clear();
    IndexRows();
    tableWidth_ = 0;
    // With repainting off, the refit and redraw wait for AutoRefresh(true), which does both.
    if (!autoRefresh_) return;
    RecalcScroll();
    PaintRows();
}

void wdTable::Refresh() {
    // Runs whatever AutoRefresh says, and brings the current row into view.
    RecalcScroll();
    PaintRows();
    if (currentRow_ > 0) EnsureVisible(currentRow_, 0);
}

void wdTable::SelectRow(const vb::Variant& KeyIndex) {
    // An empty text clears the selection without raising RowSelected.
    if (KeyIndex.Text().empty()) {
        currentRow_ = 0;
        RepaintIfAuto();
        return;
    }
    const int32_t r = Resolve(KeyIndex);
    // Unlike keys and clicks, this does not test Selectable. The event is raised even when the row
    // was already current or repainting is off.
    if (r < 1 || r > RowCount()) return;
    currentRow_ = r;
    if (autoRefresh_) {
        PaintRows();
        EnsureVisible(r, 0);
    }
    RowSelected(CurrentKey());
}

std::string wdTable::RowTag(const std::string& Key) const {
    // Looks up by key only: a numeric text such as "3" is taken as a key, not as row 3.
    const int32_t r = ReturnIndex(Key);
    if (!r) return {};
    const auto& tag = rows_[static_cast<size_t>(r - 1)].Tag;
    return tag ? *tag : std::string();
}

void wdTable::RowTag(const std::string& Key, const std::string& NewValue) {
    if (const int32_t r = ReturnIndex(Key)) SetTag(rows_[static_cast<size_t>(r - 1)].Tag, NewValue);
}

int32_t wdTable::CellForeColor(const vb::Variant& IndexKey, int32_t Cell) const {
    const auto* c = CellOf(IndexKey, Cell);
    // 0 for a cell that does not exist.
    return c ? LookOf(*c).ForeColor : 0;
}

void wdTable::CellForeColor(const vb::Variant& IndexKey, int32_t Cell, int32_t NewValue) {
    auto* c = CellOf(IndexKey, Cell);
    if (!c) return;
    CellLook look = LookOf(*c);
    look.ForeColor = NewValue;
    // Only this cell moves to the new look; other cells sharing the old one keep it.
    c->Look = LookNumber(look);
    RepaintIfAuto();
}

std::string wdTable::CellTag(const vb::Variant& IndexKey, int32_t Cell) const {
    const auto* c = CellOf(IndexKey, Cell);
    return c && c->Tag ? *c->Tag : std::string();
}

void wdTable::CellTag(const vb::Variant& IndexKey, int32_t Cell, const std::string& NewValue) {
    if (auto* c = CellOf(IndexKey, Cell)) SetTag(c->Tag, NewValue);
}

std::string wdTable::CellText(const vb::Variant& IndexKey, int32_t Cell) const {
    // The row is kept apart from the cell because TextOf reads the text from the row's buffer.
    const Row* row = RowOf(IndexKey);
    const auto* c = CellIn(row, Cell);
    return c ? std::string(TextOf(*row, *c)) : std::string();
}

int32_t wdTable::CellCount(const vb::Variant& IndexKey) const {
    const Row* row = RowOf(IndexKey);
    return row ? static_cast<int32_t>(row->Cells.size()) : 0;
}

std::string wdTable::CellImage(const vb::Variant& IndexKey, int32_t Cell) const {
    const auto* c = CellOf(IndexKey, Cell);
    const CellImageKey* image = c ? ImageOf(*c) : nullptr;
    return image ? image->Key : std::string();
}

int32_t wdTable::CellAlignment(const vb::Variant& IndexKey, int32_t Cell) const {
    const auto* c = CellOf(IndexKey, Cell);
    // A missing cell reads as left-aligned.
    return c ? c->Alignment : int32_t{AlignLeft};
}

int32_t wdTable::CellWidth(const vb::Variant& IndexKey, int32_t Cell) const {
    const auto* c = CellOf(IndexKey, Cell);
    return c ? c->Width : 0;
}

void wdTable::FormatCell(const vb::Variant& IndexKey, int32_t Cell, std::optional<vb::Variant> Alignment,
                         std::optional<vb::Variant> Image, std::optional<vb::Variant> Text,
                         std::optional<vb::Variant> FontSize, std::optional<vb::Variant> FontBold,
                         std::optional<vb::Variant> FontItalic, std::optional<vb::Variant> FontUnderline,
                         std::optional<vb::Variant> FontStrike) {
    // A missing row or cell ignores the whole call.
    Row* row = RowOf(IndexKey);
    auto* c = CellIn(row, Cell);
    if (!c) return;
    if (auto v = Converted(Alignment, &vb::Variant::ToInteger)) c->Alignment = *v;
    // Taken from the argument's text, and only when a library is attached; SetImage ignores keys
    // the library lacks.
    if (Image && images_) SetImage(*c, Image->Text());
    if (auto v = Converted(Text, &vb::Variant::ToString)) SetText(*row, *c, *v);
    CellLook look = LookOf(*c);
    if (auto v = Converted(FontSize, &vb::Variant::ToDouble)) look.FontSize = static_cast<float>(*v);
    if (auto v = Converted(FontBold, &vb::Variant::ToBool)) look.Bold = *v;
    if (auto v = Converted(FontItalic, &vb::Variant::ToBool)) look.Italic = *v;
    if (auto v = Converted(FontUnderline, &vb::Variant::ToBool)) look.Underline = *v;
    if (auto v = Converted(FontStrike, &vb::Variant::ToBool)) look.Strike = *v;
    // The cell's look number changes only when a setting actually differs. The repaint after it
    // happens either way.
    if (!(look == LookOf(*c))) c->Look = LookNumber(look);
    RepaintIfAuto();
}

// ---- properties --------------------------------------------------------------------------------------

void wdTable::ImageClass(std::shared_ptr<clsImages> ActiveImageClass) {
    // The lookup is pointed at the new library, and SetImage checks keys against it from then on.
    images_ = std::move(ActiveImageClass);
    imageLookup_.Attach(images_);
}

void wdTable::Border(bool value) {
    // The border changes the client area, so the bars are refit against the new size.
    BorderStyle(value ? forms::vbBorderSingle : forms::vbBorderNone);
    PropertyChanged("Border");
    if (!autoRefresh_) return;
    RecalcScroll();
    PaintRows();
}

void wdTable::AutoRefresh(bool value) {
    // Off only stops the refits and repaints that row and cell changes make; resizes, focus
    // changes and scrolling still paint. Turning it on catches up with both at once.
    autoRefresh_ = value;
    PropertyChanged("AutoRefresh");
    if (!value) return;
    RecalcScroll();
    PaintRows();
}

void wdTable::HideSelection(bool value) {
    hideSelection_ = value;
    PropertyChanged("HideSelection");
    RepaintIfAuto();
}

void wdTable::CellsSelectable(bool value) {
    // No repaint here: the new mode shows at the next paint.
    cellsSelectable_ = value;
    PropertyChanged("CellsSelectable");
}

void wdTable::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    RepaintIfAuto();
}

void wdTable::FreezeWidth(int32_t value) {
    freezeWidth_ = value;
    PropertyChanged("FreezeWidth");
}

void wdTable::FreezeHeight(int32_t value) {
    freezeHeight_ = value;
    PropertyChanged("FreezeHeight");
}

// Rows of no height would never fill the client area.
void wdTable::RowHeight(int32_t value) {
    // A height below 1 is refused before it is stored. UserControl_KeyDown divides the client
    // height by it.
    if (value < 1) vb::Raise(vb::err::InvalidPropertyValue, "wdTable.RowHeight");
    rowHeight_ = value;
    PropertyChanged("RowHeight");
    if (!autoRefresh_) return;
    RecalcScroll();
    PaintRows();
}

// ---- life and saved settings ----------------------------------------------------------------------------

wdTable::wdTable(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    // Pixels throughout, so client rectangles, scroll values and mouse points share one unit.
    ScaleMode(forms::vbPixels);
    BorderStyle(forms::vbBorderSingle);
    forms::UserControl::BackColor(forms::vbWindowBackground);
    // Kept as translated values: PaintCell compares cell colours with backColor_ to skip fills the
    // row surface already has.
    backColor_ = modBase::TranslateColor(forms::vbWindowBackground);
    textColor_ = modBase::TranslateColor(forms::vbWindowText);
    // Every load draws the rows outside a paint.
    win::KeepOwnImage(hWnd());
}

// Releases the rows, the image library and the scroll-bar connection if Terminate has not already
// done so.
wdTable::~wdTable() { UserControl_Terminate(); }

void wdTable::UserControl_Initialize() {
    // Each Change of either bar repaints the rows at the new position. The sink captures this, so
    // the connection must be dropped before the control goes away.
    ScrollBars = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { PaintRows(); });
    scrollEvents_ = com::EventConnection::Connect(ScrollBars.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    ScrollBars->Create(hWnd());
    ScrollBars->Orientation(sbBoth);
    ScrollBars->SmallChange(sbVert, kVerticalStep);
    ScrollBars->SmallChange(sbHorz, kHorizontalStep);
    // Fits the new bars to an empty table.
    RecalcScroll();
}

void wdTable::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void wdTable::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    // Settings go straight into members, not through the setters, so loading raises no
    // PropertyChanged and draws nothing.
    BorderStyle(PropBag.ReadProperty("Border", int16_t{forms::vbBorderSingle}).ToInteger());
    autoRefresh_ = PropBag.ReadProperty("AutoRefresh", true).ToBool();
    hideSelection_ = PropBag.ReadProperty("HideSelection", false).ToBool();
    cellsSelectable_ = PropBag.ReadProperty("CellsSelectable", false).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    const int32_t height = PropBag.ReadProperty("RowHeight", kDefaultRowHeight).ToLong();
    // A stored height below 1 falls back to the default instead of raising as the setter does.
    rowHeight_ = height >= 1 ? height : kDefaultRowHeight;
    freezeWidth_ = PropBag.ReadProperty("FreezeWidth", int32_t{0}).ToLong();
    freezeHeight_ = PropBag.ReadProperty("FreezeHeight", int32_t{0}).ToLong();
}

void wdTable::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // Each setting is saved with its default, the same default the read side uses.
    PropBag.WriteProperty("Border", BorderStyle(), int16_t{forms::vbBorderSingle});
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("HideSelection", hideSelection_, false);
    PropBag.WriteProperty("CellsSelectable", cellsSelectable_, false);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
    PropBag.WriteProperty("RowHeight", rowHeight_, kDefaultRowHeight);
    PropBag.WriteProperty("FreezeWidth", freezeWidth_, int32_t{0});
    PropBag.WriteProperty("FreezeHeight", freezeHeight_, int32_t{0});
}

void wdTable::UserControl_Resize() {
    // A new size changes how many rows and how much width fit, so the bars are refit before
    // drawing.
    RecalcScroll();
    PaintRows();
}

void wdTable::UserControl_EnterFocus() {
    // The highlight colours and focus rectangle depend on hasFocus_, so both focus changes
    // repaint.
    hasFocus_ = true;
    PaintRows();
}

void wdTable::UserControl_ExitFocus() {
    hasFocus_ = false;
    PaintRows();
}

void wdTable::UserControl_Terminate() {
    // The rows are cleared only when there is something to clear.
    if (!rows_.empty() || currentRow_) Clear();
    images_.reset();
    imageLookup_.Attach(nullptr);
    // Disconnected before the sink and bars are released, so no Change event reaches a sink being
    // freed.
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    ScrollBars.Reset();
}

// ---- geometry and scrolling ---------------------------------------------------------------------------------

int32_t wdTable::ClientWidth() const {
    win::RECT rc;
    // The client rectangle, so the border is left out of the room rows can use.
    win::GetClientRect(hWnd(), &rc);
    return rc.right - rc.left;
}

int32_t wdTable::ClientHeight() const {
    win::RECT rc;
    win::GetClientRect(hWnd(), &rc);
    return rc.bottom - rc.top;
}

int32_t wdTable::VPos() const { return listscroll::Position(ScrollBars.Get(), sbVert); }
int32_t wdTable::HPos() const { return listscroll::Position(ScrollBars.Get(), sbHorz); }

void wdTable::RecalcScroll() {
    if (!ScrollBars) return;
    // Vertical content is rows times row height. Example: 50 rows of 18 pixels give 900 pixels to
    // fit into a 300-pixel client.
    listscroll::PassOver([&] { listscroll::Fit(*ScrollBars, sbVert, RowCount() * rowHeight_, ClientHeight()); });
    // Horizontal content is the widest row ever added.
    listscroll::PassOver([&] { listscroll::Fit(*ScrollBars, sbHorz, tableWidth_, ClientWidth()); });
}

void wdTable::EnsureVisible(int32_t row, int32_t cell) {
    if (!ScrollBars || row < 1 || row > RowCount()) return;
    // top is the row's top in view coordinates. Example: rows of 20, row 10, VPos 0, client 100:
    // top is 180, too low, so the bar goes to 200 - 100 = 100 and the row's bottom meets the
    // client's bottom.
    const int32_t top = (row - 1) * rowHeight_ - VPos();
    if (top < 0)
        ScrollBars->Value(sbVert, std::max((row - 1) * rowHeight_, 0));
    else if (top + rowHeight_ > ClientHeight())
        ScrollBars->Value(sbVert, std::min(row * rowHeight_ - ClientHeight(), ScrollBars->Max(sbVert)));
    const auto& cells = rows_[static_cast<size_t>(row - 1)].Cells;
    // Only cell mode scrolls sideways to a cell. offset sums the widths of the cells to its left.
    if (!cellsSelectable_ || cell < 1 || cell > static_cast<int32_t>(cells.size())) return;
    int32_t offset = 0;
    for (int32_t c = 1; c < cell; ++c) offset += cells[static_cast<size_t>(c - 1)].Width;
    const int32_t width = cells[static_cast<size_t>(cell - 1)].Width;
    const int32_t left = offset - HPos();
    if (left >= 0 && left + width <= ClientWidth()) return;
    // Left of the view, the cell's start becomes the view's left edge. Past the farthest scroll,
    // the bar goes to its end. Otherwise the cell's right edge becomes the view's right edge.
    if (left < 0)
        ScrollBars->Value(sbHorz, std::max(offset, 0));
    else if (offset - ClientWidth() > ScrollBars->Max(sbHorz))
        ScrollBars->Value(sbHorz, ScrollBars->Max(sbHorz));
    else
        ScrollBars->Value(sbHorz, offset + width - ClientWidth());
}

int32_t wdTable::FirstVisibleRow() const {
    // A row partly scrolled off the top is not counted. Example: rows of 20 with VPos 30 put row 1
    // at -30, row 2 at -10 and row 3 at 10, so the answer is 3. The answer is 0 when no row's top
    // is in view.
    const int32_t h = ClientHeight();
    int32_t top = -VPos();
    for (int32_t r = 1; r <= RowCount() && top < h; ++r, top += rowHeight_)
        if (top >= 0) return r;
    return 0;
}

// On a line two rows (or cells) share, the lower row (the right cell) wins.
std::pair<int32_t, int32_t> wdTable::CellFromPoint() const {
    // Reads the point stored by the last mouse down or move, not an argument. A point below the
    // rows gives (0, 0); one right of the last cell gives its row with cell 0.
    const int32_t h = ClientHeight();
    int32_t row = 0;
    int32_t top = -VPos();
    for (int32_t r = 1; r <= RowCount() && top <= h; ++r, top += rowHeight_)
        if (static_cast<float>(top) <= lastY_ && lastY_ <= static_cast<float>(top + rowHeight_)) row = r;
    if (row == 0) return {0, 0};
    int32_t cell = 0;
    int32_t left = -HPos();
    const auto& cells = rows_[static_cast<size_t>(row - 1)].Cells;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (static_cast<float>(left) <= lastX_ && lastX_ <= static_cast<float>(left + cells[c].Width))
            cell = static_cast<int32_t>(c + 1);
        left += cells[c].Width;
    }
    return {row, cell};
}

// One vertical step up (-1) or down (+1), held within the bar's range.
void wdTable::ScrollStep(int32_t direction) {
    // Nothing happens while the vertical bar is hidden.
    if (!ScrollBars || !ScrollBars->Visible(sbVert)) return;
    const int32_t step = ScrollBars->SmallChange(sbVert);
    const int32_t v = ScrollBars->Value(sbVert);
    if (direction < 0)
        ScrollBars->Value(sbVert, std::max(v - step, ScrollBars->Min(sbVert)));
    else
        ScrollBars->Value(sbVert, std::min(v + step, ScrollBars->Max(sbVert)));
}

// ---- painting -------------------------------------------------------------------------------------------------

void wdTable::FillClient(int32_t fromY) {
    const int32_t h = ClientHeight();
    // A negative fromY is clamped to the top, so an area the rows do not reach is cleared whole.
    if (fromY >= h) return;
    win::RECT rc = {0, std::max(fromY, 0), ClientWidth(), h};
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(backColor_));
    gdi::FillRect(hDC(), &rc, brush);
    gdi::DeleteObject(brush);
}

void wdTable::PaintDesignView() {
    // At design time no rows are drawn, only kDesignText in the table's colours.
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), ClientWidth(), ClientHeight())) return;
    dc->Backcolor(backColor_);
    dc->ChangeFont(Font().Name(), Font().Size());
    dc->TextColor(textColor_);
    dc->DrawText(2, 2, ClientWidth(), ClientHeight(), kDesignText);
    dc->Blast(0, 0);
}

void wdTable::ResetFont() {
    // After a paint the font goes back to kResetFontSize with no styles. Each setter runs only
    // when the value differs, so an unchanged font is not written to.
    forms::Font& f = forms::UserControl::Font();
    if (f.Size() != kResetFontSize) f.Size(kResetFontSize);
    if (f.Bold()) f.Bold(false);
    if (f.Italic()) f.Italic(false);
    if (f.Underline()) f.Underline(false);
    if (f.Strikethrough()) f.Strikethrough(false);
}

void wdTable::PaintCell(_clsDC& dc, int32_t row, int32_t c, int32_t left, forms::Font& cellFont) {
    const Row& line = rows_[static_cast<size_t>(row - 1)];
    const Cell& cell = line.Cells[static_cast<size_t>(c - 1)];
    const CellLook& look = LookOf(cell);
    const bool currentRow = row == currentRow_;
    // marked is the whole current row in row mode, or only the current cell in cell mode.
    const bool marked = currentRow && (!cellsSelectable_ || c == currentCell_);
    const bool isCurrentCell = currentRow && cellsSelectable_ && c == currentCell_;
    // With no current row the first cell shows where the focus is.
    const bool focusCell = isCurrentCell || (cellsSelectable_ && currentRow_ == 0 && row == 1 && c == 1);
    if (!marked) {
        // An unmarked cell is filled only when its colour differs from the ground PaintRow laid. A
        // marked cell in row mode shows PaintRow's band, and a current cell whose selection is
        // hidden is not filled.
        if (look.BackColor != backColor_) dc.DrawFill(left, 0, cell.Width, rowHeight_, look.BackColor);
    } else if (isCurrentCell && (hasFocus_ || !hideSelection_)) {
        dc.DrawFill(left, 0, cell.Width, rowHeight_, hasFocus_ ? forms::vbHighlight : forms::vbButtonFace);
    }
    // Text, font and image are all drawn only for a cell that has text.
    if (cell.TextSize > 0) {
        int32_t fore = look.ForeColor;
        // Focused marks use highlight text. Unfocused ones use button text unless the selection is
        // hidden, in which case the cell keeps its own colour.
        if (marked && hasFocus_)
            fore = forms::vbHighlightText;
        else if (marked && !hideSelection_)
            fore = forms::vbButtonText;
        dc.TextColor(fore);
        // A size the font refuses leaves the previous one, as the font object reports it.
        listscroll::PassOver([&] { cellFont.Size(look.FontSize); });
        cellFont.Bold(look.Bold);
        cellFont.Italic(look.Italic);
        cellFont.Underline(look.Underline);
        cellFont.Strikethrough(look.Strike);
        dc.ChangeFont(cellFont.Name(), cellFont.Size(), ToVB(cellFont.Bold()), ToVB(cellFont.Italic()),
                      ToVB(cellFont.Underline()), ToVB(cellFont.Strikethrough()));
        // A left-aligned text after the image has that much less room: its
        // box ends where the cell does.
        const CellImageKey* image = ImageOf(cell);
        const int32_t shift = cell.Alignment == AlignLeft && image ? kImageWidth : 0;
        dc.DrawText(left + kTextInset + shift, kTextTop, cell.Width - 2 * kTextInset - shift, rowHeight_,
                    std::string(TextOf(line, cell)), cell.Alignment);
        if (image && images_) {
            // The square behind the image is the colour the cell shows at that spot, band or fill,
            // so the image blends in.
            const int32_t square = marked ? (hasFocus_ ? forms::vbHighlight : forms::vbButtonFace) : look.BackColor;
            images_->DrawImage(image->Index, dc.hDC(), left, kImageTop, square, clsImages::kDrawOnBackground);
        }
        // Set back to the table's text colour so the next cell starts from a known state.
        dc.TextColor(textColor_);
    }
    if (focusCell && hasFocus_) dc.DrawFocus(left, 0, cell.Width, rowHeight_);
}

void wdTable::PaintRow(_clsDC& dc, int32_t row, int32_t x0, forms::Font& cellFont) {
    // The surface gets the table's ground each row, since one surface is reused for every row.
    dc.Backcolor(backColor_);
    const bool bandRow = !cellsSelectable_ && row == currentRow_;
    // In row mode the current row's band spans the widest row, not just this row's cells.
    if (bandRow && (hasFocus_ || !hideSelection_))
        dc.DrawFill(0, 0, tableWidth_, rowHeight_, hasFocus_ ? forms::vbHighlight : forms::vbButtonFace);
    const int32_t surfaceWidth = dc.Width();
    int32_t left = x0;
    const auto& cells = rows_[static_cast<size_t>(row - 1)].Cells;
    // Cells wholly left of the view are skipped, and the loop stops at the surface's right edge.
    // Example: x0 -100 with cells of 60 skips the first (-100..-40) and draws the second (-40..20)
    // and the third (20..80).
    for (size_t c = 0; c < cells.size() && left < surfaceWidth; ++c) {
        if (left + cells[c].Width > 0) PaintCell(dc, row, static_cast<int32_t>(c + 1), left, cellFont);
        left += cells[c].Width;
    }
    // Without a current row in row mode, the rectangle goes on the row FocusMarkRow picks.
    const bool focusRow = bandRow || (hasFocus_ && !cellsSelectable_ && currentRow_ == 0 && row == FocusMarkRow());
    if (focusRow && hasFocus_) dc.DrawFocus(x0, 0, tableWidth_, rowHeight_);
}

// With no current row the first row that can be chosen, from the top of
// the view down, shows where the focus is (above the view only when none
// below can). When none can (only a coloured heading), the place under the
// rows does, on the table's own ground, as long as it is in view.
int32_t wdTable::FocusMarkRow() const {
    // Example: row 1 is an unselectable heading and rows 2 and up can be chosen. With row 1 the
    // first fully in view, the mark goes on row 2.
    for (int32_t r = std::max(FirstVisibleRow(), 1); r <= RowCount(); ++r)
        if (RowSelectable(r)) return r;
    for (int32_t r = 1; r <= RowCount(); ++r)
        if (RowSelectable(r)) return r;
    // below is where the space under the last row starts in view. Example: one heading row of 20
    // pixels, VPos 0, client 100: below is 20 and 40 fits within 100, so the mark goes under the
    // rows. Without that room it falls back to row 1.
    const int32_t below = RowCount() * rowHeight_ - VPos();
    return below >= 0 && below + rowHeight_ <= ClientHeight() ? RowCount() + 1 : 1;
}

void wdTable::PaintRows() {
    if (!Ambient().UserMode()) return PaintDesignView();
    // Drawing waits until the window is shown.
    if (modChrome::PaintWhenShown(hWnd())) return;
    if (rows_.empty()) {
        FillClient(0);
        // An empty table with the focus still shows it: the focus rectangle
        // where its first row would be, so Tab never lands on a table that
        // looks unfocused.
        if (hasFocus_) {
            auto dc = New<_clsDC>();
            if (dc->SetupDC(hDC(), ClientWidth(), rowHeight_)) {
                dc->Backcolor(backColor_);
                dc->TextColor(textColor_);
                dc->DrawFocus(0, 0, ClientWidth(), rowHeight_);
                dc->Blast(0, 0);
            }
        }
        return PaintedWhole();
    }
    // Rows are drawn at their view positions: content coordinates minus the scroll positions.
    const int32_t x0 = -HPos();
    int32_t y = -VPos();
    const int32_t h = ClientHeight();
    {
        // One row of the client area: every row is cleared and copied whole,
        // so a wider surface would only cost time.
        auto dc = New<_clsDC>();
        // Without a surface, the client is only cleared. PaintedWhole is not called, so a pending
        // paint stays pending.
        if (!dc->SetupDC(hDC(), ClientWidth(), rowHeight_)) return FillClient(0);
        dc->ChangeFont(Font().Name(), Font().Size());
        // A copy the cells may restyle; each cell sets every style it uses.
        forms::Font cellFont = Font();
        for (int32_t r = 1; r <= RowCount() && y < h; ++r, y += rowHeight_) {
            // Rows wholly above the view are skipped. The loop ends at the first row whose top is
            // at or below the client's bottom.
            if (y + rowHeight_ <= 0) continue;
            PaintRow(*dc, r, x0, cellFont);
            dc->Blast(0, y);
        }
    }
    ResetFont();
    // After the last row, y is the top of the space under it. Example: 3 rows of 20 at VPos 0 in a
    // client of 100 clear 60..100. When the rows filled the view, y is past the bottom and nothing
    // is cleared.
    FillClient(y);
    if (hasFocus_ && !cellsSelectable_ && currentRow_ == 0 && FocusMarkRow() > RowCount()) {
        auto dc = New<_clsDC>();
        if (dc->SetupDC(hDC(), ClientWidth(), rowHeight_)) {
            dc->Backcolor(backColor_);
            dc->TextColor(textColor_);
            dc->DrawFocus(x0, 0, tableWidth_, rowHeight_);
            // The rectangle is drawn just under the last row, where FocusMarkRow found room for
            // it.
            dc->Blast(0, RowCount() * rowHeight_ - VPos());
        }
    }
    PaintedWhole();
}

// Every pixel of the client area was just drawn: a paint the window still
// has pending (a scroll bar that came or went with the fill asks for one)
// would draw it all again.
void wdTable::PaintedWhole() { win::ValidateRect(hWnd(), nullptr); }

// ---- keys ---------------------------------------------------------------------------------------------------------

void wdTable::MoveRow(int32_t delta) {
    if (rows_.empty()) return;
    // With no current row, moving starts from the first row fully in view.
    const int32_t start = currentRow_ > 0 ? currentRow_ : FirstVisibleRow();
    int32_t target = start + delta;
    if (delta < 0) {
        // Going up, the target is clamped to 1, then walks up past unselectable rows, possibly to
        // 0.
        target = std::max(target, 1);
        while (target != 0 && !RowSelectable(target)) --target;
    } else {
        // Going down, the target is clamped to the last row, then walks down past unselectable
        // rows, possibly to RowCount()+1.
        target = std::min(target, RowCount());
        while (target <= RowCount() && !RowSelectable(target)) ++target;
    }
    if (target >= 1 && target <= RowCount()) {
        currentRow_ = target;
        EnsureVisible(target, 0);
        PaintRows();
        RowSelected(CurrentKey());
    } else {
        // With no selectable row that way, the view scrolls one step instead. Example: from row 2
        // under a heading in row 1, Up finds none and scrolls the heading into view.
        ScrollStep(delta < 0 ? -1 : 1);
    }
}

void wdTable::MoveCell(int32_t direction) {
    // Cells move only within a current row.
    if (currentRow_ < 1) return;
    const auto count = static_cast<int32_t>(rows_[static_cast<size_t>(currentRow_ - 1)].Cells.size());
    int32_t target = 0;
    if (direction < 0) {
        // Left starts one before the current cell, or at the last cell when there is none. The min
        // keeps a current cell number carried over from a longer row inside this row: cell 5 in a
        // row of 3 starts from 3.
        const int32_t from = currentCell_ > 0 ? currentCell_ - 1 : count;
        for (int32_t c = std::min(from, count); c >= 1 && !target; --c)
            if (CellSelectable(currentRow_, c)) target = c;
    } else {
        // Right starts one after the current cell, or at the first when there is none. Neither
        // direction wraps; with no selectable cell that way nothing changes.
        const int32_t from = currentCell_ > 0 ? currentCell_ + 1 : 1;
        for (int32_t c = from; c <= count && !target; ++c)
            if (CellSelectable(currentRow_, c)) target = c;
    }
    if (target == 0) return;
    currentCell_ = target;
    EnsureVisible(currentRow_, target);
    PaintRows();
    CellSelected(CurrentKey(), target);
}

void wdTable::ScrollSideways(int32_t direction) {
    if (!ScrollBars || !ScrollBars->Visible(sbHorz)) return;
    const int32_t v = ScrollBars->Value(sbHorz);
    const int32_t step = ScrollBars->SmallChange(sbHorz);
    // At either end of the bar, nothing moves.
    if (direction < 0 && v > 0) ScrollBars->Value(sbHorz, v - step);
    if (direction > 0 && v < ScrollBars->Max(sbHorz)) ScrollBars->Value(sbHorz, v + step);
}

// Space, Enter and the arrow keys act on what the focus rectangle marks:
// with nothing current, the marked row (in cell mode the marked first cell)
// is taken first, raising what a click on it raises. True when a row was
// taken.
bool wdTable::TakeFocusMark() {
    // Only with no current row and at least one row.
    if (currentRow_ != 0 || rows_.empty()) return false;
    if (cellsSelectable_) {
        // Cell mode takes only cell 1 of row 1, where PaintCell draws its mark, and only when both
        // the row and the cell can be chosen. CellSelected is raised before RowSelected, as a
        // click on it would.
        if (!RowSelectable(1) || !CellSelectable(1, 1)) return false;
        currentRow_ = 1;
        currentCell_ = 1;
        EnsureVisible(1, 1);
        PaintRows();
        CellSelected(CurrentKey(), 1);
        RowSelected(CurrentKey());
        return true;
    }
    const int32_t row = FocusMarkRow();
    // The space under the rows, or a row that cannot be chosen, takes nothing.
    if (row > RowCount() || !RowSelectable(row)) return false;
    currentRow_ = row;
    EnsureVisible(row, 0);
    PaintRows();
    RowSelected(CurrentKey());
    return true;
}

void wdTable::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {
    // Whole rows that fit in the client; rowHeight_ is at least 1 from the setter and from
    // loading. Example: 100 / 18 gives 5.
    const int32_t page = ClientHeight() / rowHeight_;
    // The first arrow takes the marked row itself, not the one beside it.
    const bool acts = KeyCode == forms::vbKeySpace || KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyUp ||
                      KeyCode == forms::vbKeyDown;
    // TakeFocusMark runs for these four keys only.
    const bool marked = acts && TakeFocusMark();
    // When it took a row, the key does nothing more: the first Down makes the marked row current,
    // not the row after it. Space and Enter have no case of their own.
    switch (marked ? 0 : KeyCode) {
        case forms::vbKeyPageUp: MoveRow(-page); break;
        case forms::vbKeyPageDown: MoveRow(page); break;
        case forms::vbKeyUp: MoveRow(-1); break;
        case forms::vbKeyDown: MoveRow(1); break;
        case forms::vbKeyLeft: cellsSelectable_ ? MoveCell(-1) : ScrollSideways(-1); break;
        case forms::vbKeyRight: cellsSelectable_ ? MoveCell(1) : ScrollSideways(1); break;
        default: break;
    }
    int16_t shift = Shift;
    // The event is raised after the table has moved. Shift goes out as a copy, so a handler's
    // change to it reaches nothing.
    KeyDown(KeyCode, shift);
}

void wdTable::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) {
    int16_t shift = Shift;
    // Shift goes out as a copy here too.
    KeyUp(KeyCode, shift);
}

// ---- mouse ----------------------------------------------------------------------------------------------------------

void wdTable::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // Set at once, so any repaint this click causes already uses focused colours.
    hasFocus_ = true;
    // The button and point are stored for CellFromPoint and DblClick.
    lastButton_ = Button;
    lastShift_ = Shift;
    lastX_ = X;
    lastY_ = Y;
    if (!rows_.empty()) {
        const auto [row, cell] = CellFromPoint();
        // A click on an unselectable row, or outside the rows (row 0), changes nothing.
        if ((row != currentRow_ || cell != currentCell_) && RowSelectable(row)) {
            // Runs before the cell test, so in cell mode a click on an unselectable cell can still
            // scroll its row into view.
            EnsureVisible(row, 0);
            if (cellsSelectable_) {
                if (CellSelectable(row, cell)) {
                    // A click on another cell of the current row raises only CellSelected; moving
                    // to another row raises RowSelected after it.
                    const bool rowChanged = row != currentRow_;
                    currentRow_ = row;
                    currentCell_ = cell;
                    PaintRows();
                    CellSelected(CurrentKey(), cell);
                    if (rowChanged) RowSelected(CurrentKey());
                }
            } else if (row != currentRow_) {
                currentRow_ = row;
                PaintRows();
                RowSelected(CurrentKey());
            }
        }
    }
    // Raised for every press, after any selection change.
    MouseDown(Button, Shift, X, Y);
}

void wdTable::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    // Tracked so that CellFromPoint, and through it DblClick, use the latest pointer position.
    lastX_ = X;
    lastY_ = Y;
    MouseMove(Button, Shift, X, Y);
}

void wdTable::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) { MouseUp(Button, Shift, X, Y); }

void wdTable::UserControl_DblClick() {
    // The left-button test uses the button of the last press.
    if (lastButton_ != forms::vbLeftButton) return;
    const auto [row, cell] = CellFromPoint();
    // Only the current row counts, so a double click on a row that could not be chosen raises
    // nothing.
    if (row < 1 || row != currentRow_) return;
    if (cellsSelectable_) {
        // In cell mode only the current cell counts; a double click elsewhere in the row raises
        // nothing.
        if (cell == currentCell_) CellDblClicked(CurrentKey(), cell);
    } else {
        RowDblClicked(CurrentKey());
    }
}

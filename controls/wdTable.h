#pragma once
// The program's own read-only table: a vertical list of keyed rows, each an
// ordered run of cells with their own pixel widths, texts, 16×16 images,
// colours, alignment and font flags. There are no columns: every row lays
// out its own cells, so a header row, a gap row and data rows of different
// shapes can follow one another.
//
// It selects whole rows (row mode, the default) or single cells (cell mode,
// CellsSelectable), scrolls both ways with its window's standard scroll
// bars in whole pixels, and paints through one drawing surface a row high.
// With nothing current the focus rectangle marks the first row (cell) that
// can be taken, and Space or Enter takes it, as a click would, before acting.
//
// Addressing: an IndexKey (and SelectRow's KeyIndex) that reads as a number
// is a row number, anything else a row key; keys compare trimmed and without
// regard to letter case, the first match from row 1 winning. Cells count
// from 1 within their row. Every miss is silent: no effect, empty or 0.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/ImageLookup.h"
#include "platform/com/Events.h"
#include "platform/forms/Constants.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"
#include "winsupport/Pewterkit.h"

class clsImages;

class wdTable : public forms::UserControl {
public:
    enum AlignmentKind : int16_t { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    static constexpr int32_t kDefaultRowHeight = 18;
    static constexpr int32_t kVerticalStep = 18;
    static constexpr int32_t kHorizontalStep = 72;  // four default rows
    static constexpr float kResetFontSize = 8;
    static constexpr const char* kDesignText = "Vantrel Table Control";

    wdTable(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdTable() override;

    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass);

    // ---- rows and cells ----
    // Appends a row without cells (keys need not be unique); updates the
    // scroll ranges (with AutoRefresh off: when it is turned on), no repaint.
    void AddRow(const std::string& Key, bool Selectable = false);
    // Appends a cell to the row: colours kept as RGB, font size and flags
    // copied from the control's Font now, no text, no image. No scroll
    // update and no repaint.
    void AddCell(const vb::Variant& IndexKey, int32_t Width, int32_t BackColor = forms::vbWindowBackground,
                 int32_t ForeColor = forms::vbWindowText, bool Selectable = false);
    // One cell of AddFilledRow: its width, alignment, text and image key
    // ("" for none).
    struct CellFill {
        int32_t Width = 0;
        int16_t Alignment = AlignLeft;
        std::string_view Text;
        std::string_view Image;
    };
    // Whether a filled row may be selected (its cells never are).
    enum class Selecting { Never, Allowed };
    // Appends a row with its cells as AddRow, AddCell with the default
    // colours and FormatCell with each cell's alignment, text and image would
    // make it, without looking the row up again for every cell.
    void AddFilledRow(const std::string& Key, Selecting Selection, const std::vector<CellFill>& Cells);
    void DeleteRow(const vb::Variant& IndexKey);
    void Clear();
    // Scroll ranges, repaint, then the current row scrolled into view.
    void Refresh() override;

    bool KeyExist(const std::string& Key) const { return ReturnIndex(Key) > 0; }
    std::string ReturnKey(int32_t Index) const;
    int32_t ReturnIndex(const std::string& Key) const;
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    std::string CurrentKey() const { return ReturnKey(currentRow_); }
    int32_t CurrentRow() const { return currentRow_; }
    // The current cell's number (cell mode); 0 when none.
    int32_t CurrentCell() const { return currentCell_; }
    // An empty text makes no row current (no event); otherwise the row
    // becomes current, selectable or not, and RowSelected is raised.
    void SelectRow(const vb::Variant& KeyIndex);

    std::string RowTag(const std::string& Key) const;
    void RowTag(const std::string& Key, const std::string& NewValue);
    int32_t CellForeColor(const vb::Variant& IndexKey, int32_t Cell) const;
    void CellForeColor(const vb::Variant& IndexKey, int32_t Cell, int32_t NewValue);
    std::string CellTag(const vb::Variant& IndexKey, int32_t Cell) const;
    void CellTag(const vb::Variant& IndexKey, int32_t Cell, const std::string& NewValue);
    std::string CellText(const vb::Variant& IndexKey, int32_t Cell) const;
    int32_t CellCount(const vb::Variant& IndexKey) const;
    // The image key the cell draws; "" when none.
    std::string CellImage(const vb::Variant& IndexKey, int32_t Cell) const;
    int32_t CellAlignment(const vb::Variant& IndexKey, int32_t Cell) const;
    // The cell's width in pixels; 0 when there is no such cell.
    int32_t CellWidth(const vb::Variant& IndexKey, int32_t Cell) const;
    // Applies each argument given, converted to its field's type; one that
    // does not convert is skipped. An image key the library does not know
    // leaves the cell's image as it was.
    void FormatCell(const vb::Variant& IndexKey, int32_t Cell, std::optional<vb::Variant> Alignment = {},
                    std::optional<vb::Variant> Image = {}, std::optional<vb::Variant> Text = {},
                    std::optional<vb::Variant> FontSize = {}, std::optional<vb::Variant> FontBold = {},
                    std::optional<vb::Variant> FontItalic = {}, std::optional<vb::Variant> FontUnderline = {},
                    std::optional<vb::Variant> FontStrike = {});

    // ---- properties ----
    bool Border() const { return BorderStyle() == forms::vbBorderSingle; }
    void Border(bool value);
    int32_t AvailableWidth() const { return ClientWidth(); }
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    bool HideSelection() const { return hideSelection_; }
    void HideSelection(bool value);
    bool CellsSelectable() const { return cellsSelectable_; }
    void CellsSelectable(bool value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);
    int32_t FreezeWidth() const { return freezeWidth_; }
    void FreezeWidth(int32_t value);
    int32_t FreezeHeight() const { return freezeHeight_; }
    void FreezeHeight(int32_t value);
    int32_t RowHeight() const { return rowHeight_; }
    // A height below 1 pixel is refused with error 380.
    void RowHeight(int32_t value);

    bool HasFocus() const { return hasFocus_; }
    int32_t TableWidth() const { return tableWidth_; }

    // ---- events (key and mouse arguments by reference) ----
    vb::Event<const std::string&, int32_t> CellDblClicked;  // RowKey, CellNumber
    vb::Event<const std::string&, int32_t> CellSelected;
    vb::Event<const std::string&> RowSelected;  // RowKey
    vb::Event<const std::string&> RowDblClicked;
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // Button, Shift, X, Y
    vb::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseUp;

    com::Ptr<Pewterkit::_clsScrollbar> ScrollBars;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override { PaintRows(); }
    void UserControl_Resize() override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override { KeyPress(KeyAscii); }
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_Terminate() override;

private:
    // A cell keeps inline only what every cell has; a filled table holds
    // thousands of them, and each byte more is fresh memory faulted in on a
    // screen's first load. Its text lies in its row's one text buffer; its
    // colours and font are a number in the table's list of the looks its
    // cells have (a table shows a handful); its image a number in the list
    // of the keys its cells were given; a tag, which few cells have, is held
    // apart.
    struct Cell {
        std::unique_ptr<std::string> Tag;
        uint32_t TextAt = 0;  // in the row's Texts
        uint32_t TextSize = 0;
        int32_t Width = 0;
        uint32_t Look = 0;   // in looks_
        uint16_t Image = 0;  // 1-based in cellImages_; 0: none
        int16_t Alignment = AlignLeft;
        bool Selectable = false;
    };
    struct CellLook {
        int32_t BackColor = 0;
        int32_t ForeColor = 0;
        float FontSize = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool Strike = false;
        bool operator==(const CellLook&) const = default;
    };
    // An image key as a cell was given it, with where the library had it then.
    struct CellImageKey {
        std::string Key;
        int32_t Index = 0;
    };
    // Its key's compared form is firstRowOf_'s alone; a tag is held apart.
    struct Row {
        std::string Key;
        std::unique_ptr<std::string> Tag;
        bool Selectable = false;
        int32_t Width = 0;
        std::vector<Cell> Cells;
        // The cells' texts one after another; a text made longer than it was
        // goes to the end, and the buffer is written afresh once what no
        // cell reads outgrows what they do.
        std::string Texts;
    };

    // Look-ups.
    void IndexRows();
    void ForgetLastKey() const { lastRow_ = -1; }
    int32_t Resolve(const vb::Variant& IndexKey) const;
    Row* RowOf(const vb::Variant& IndexKey);
    const Row* RowOf(const vb::Variant& IndexKey) const;
    Cell NewCell(int32_t Width, int32_t BackColor, int32_t ForeColor);
    // The number of the look in looks_, added when new.
    uint32_t LookNumber(const CellLook& look);
    const CellLook& LookOf(const Cell& cell) const { return looks_[cell.Look]; }
    static std::string_view TextOf(const Row& row, const Cell& cell) {
        return std::string_view(row.Texts).substr(cell.TextAt, cell.TextSize);
    }
    static void SetText(Row& row, Cell& cell, std::string_view text);
    // Appends the cell to the row and widens the row and the table by it.
    Cell& AppendCell(Row& row, Cell cell);
    void SetImage(Cell& cell, const std::string& Key);
    const CellImageKey* ImageOf(const Cell& cell) const;
    Cell* CellOf(const vb::Variant& IndexKey, int32_t cell);
    const Cell* CellOf(const vb::Variant& IndexKey, int32_t cell) const;
    static Cell* CellIn(Row* row, int32_t cell);
    static const Cell* CellIn(const Row* row, int32_t cell);
    static void SetTag(std::unique_ptr<std::string>& tag, const std::string& NewValue);
    bool RowSelectable(int32_t row) const;
    bool CellSelectable(int32_t row, int32_t cell) const;

    // Geometry and scrolling.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    int32_t VPos() const;
    int32_t HPos() const;
    void RecalcScroll();
    void EnsureVisible(int32_t row, int32_t cell);
    int32_t FirstVisibleRow() const;
    std::pair<int32_t, int32_t> CellFromPoint() const;
    void ScrollStep(int32_t direction);

    // Painting.
    void PaintRows();
    void PaintRow(Pewterkit::_clsDC& dc, int32_t row, int32_t x0, forms::Font& cellFont);
    // The row that shows the focus while none is current (RowCount() + 1:
    // the place under the rows).
    int32_t FocusMarkRow() const;
    void PaintCell(Pewterkit::_clsDC& dc, int32_t row, int32_t cell, int32_t left, forms::Font& cellFont);
    void FillClient(int32_t fromY);
    void PaintedWhole();
    void PaintDesignView();
    void ResetFont();
    void RepaintIfAuto() {
        if (autoRefresh_) PaintRows();
    }

    // Keys.
    bool TakeFocusMark();
    void MoveRow(int32_t delta);
    void MoveCell(int32_t direction);
    void ScrollSideways(int32_t direction);

    // A deque: a table growing to thousands of rows neither moves the rows it
    // has nor asks the system for ever larger blocks of fresh memory.
    std::deque<Row> rows_;
    int32_t currentRow_ = 0;
    int32_t currentCell_ = 0;
    int32_t rowHeight_ = kDefaultRowHeight;
    int32_t tableWidth_ = 0;
    bool hasFocus_ = false;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    bool autoRefresh_ = true;
    bool hideSelection_ = false;
    bool cellsSelectable_ = false;
    int32_t freezeWidth_ = 0;
    int32_t freezeHeight_ = 0;
    int32_t backColor_ = 0;  // RGB
    int32_t textColor_ = 0;  // RGB
    std::shared_ptr<clsImages> images_;
    ImageLookup imageLookup_;
    // The image keys cells were given, each once (a table shows a handful).
    std::vector<CellImageKey> cellImages_;
    std::vector<CellLook> looks_;
    // The first row of each compared key form, and the last key looked up
    // with its row: a fill addresses one row many times in a row.
    std::unordered_map<std::string, int32_t> firstRowOf_;
    mutable std::string lastKey_;
    mutable int32_t lastRow_ = -1;
    // The last row key Resolve read as text rather than as a row number.
    mutable std::string lastTextKey_;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

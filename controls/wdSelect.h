#pragma once
// The editable pick grid: rows of option, check and plain cells under a
// header of columns whose borders can be dragged, with an in-place text box
// over one cell. The pick sheet, the entry form and the possible-winners
// screen fill it; it knows nothing of games or picks itself.
//
// Three parts, in pixels: the header strip picColumns (one row high, shown
// with ShowColumns), the grid surface picGrid below it (it owns the window's
// scroll bars, takes the keyboard and the mouse) and the editor txtEdit, a
// text box with button inside picGrid, hidden until ShowTextBox.
//
// Setting an option cell always leaves it the only set value of its row.
// FormatCell, FormatColumn and ShowTextBox take the column first; CellImage,
// CellText and CellValue take the row first.
//
// Sections of the implementation: wdSelect.cpp (data, properties, layout,
// scrolling, input, editor) and wdSelectPaint.cpp (painting).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/EventWithValue.h"
#include "controls/wdText.h"
#include "platform/com/Events.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"
#include "winsupport/Pewterkit.h"

class clsImages;

class wdSelect : public forms::UserControl {
public:
    static constexpr int32_t kRowHeight = 18;
    static constexpr int32_t kHorizontalStep = 4 * kRowHeight;
    // Columns narrower than this open no editor.
    static constexpr int32_t kNarrowestEditColumn = 21;
    // Header drags never leave a column narrower than this.
    static constexpr int32_t kNarrowestColumn = 4;

    wdSelect(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdSelect() override;

    // ---- properties ----
    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass);
    bool AllowColumnResizing() const { return allowColumnResizing_; }
    void AllowColumnResizing(bool value);
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    bool Border() const { return BorderStyle() != forms::vbBorderNone; }
    void Border(bool value);
    bool HideSelection() const { return hideSelection_; }
    void HideSelection(bool value);
    bool ShowColumns() const { return showColumns_; }
    void ShowColumns(bool value);
    // A flag of the grid's own: the window stays enabled and can take the focus.
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);

    // ---- methods ----
    void Clear();
    void ClearRows();
    void AddRow(int32_t ID);
    // Only while the grid has no rows.
    void AddColumn(int32_t count);
    void Refresh() override;
    void CreateGrid(int32_t columns, int32_t rows);
    void FormatColumn(int32_t column, std::optional<int32_t> width = {}, std::optional<std::string> caption = {},
                      std::optional<int16_t> alignment = {});
    // The ninth argument is accepted and ignored, as it always was.
    void FormatCell(int32_t column, int32_t row, std::optional<std::string> text = {},
                    std::optional<std::string> image = {}, std::optional<int32_t> backColor = {},
                    std::optional<int32_t> foreColor = {}, std::optional<bool> check = {},
                    std::optional<bool> option = {}, const vb::Variant& unused = {}, std::optional<bool> bold = {},
                    std::optional<bool> italic = {}, std::optional<bool> underline = {},
                    std::optional<bool> strike = {});
    void ShowRow(int32_t row);
    int32_t ColumnWidth(int32_t column) const;
    void ColumnWidth(int32_t column, int32_t value);
    int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
    std::string CellImage(int32_t row, int32_t column) const;
    std::string CellText(int32_t row, int32_t column) const;
    bool CellValue(int32_t row, int32_t column) const;
    void CellValue(int32_t row, int32_t column, bool value);
    int32_t RowID(int32_t row) const;
    void RowID(int32_t row, int32_t value);
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    std::string RowTag(int32_t row) const;
    void RowTag(int32_t row, const std::string& value);
    void SelectRow(int32_t row);
    void ShowTextBox(int32_t column, int32_t row);
    void HideTextBox();

    // ---- events (in declaration order) ----
    vb::Event<int32_t, int32_t> CellDblClicked;  // column, row
    vb::Event<int32_t> ValueChanged;             // row
    vb::Event<> UserResizedColumns;
    // The current row (0 for none) when read; raised with the row made current.
    EventWithValue<int32_t, int32_t> RowSelected{[this] { return current_; }};
    vb::Event<int32_t> RowDblClicked;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // button, shift, x, y
    vb::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    vb::Event<int16_t&, int16_t&> KeyDown;  // key code, shift
    vb::Event<int16_t&> KeyPress;           // key character
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<int32_t, int32_t> EditButtonPressed;  // x, y in screen pixels
    vb::Event<int16_t&, int16_t&> EditKeyDown;
    vb::Event<int16_t&> EditKeyPress;
    vb::Event<int16_t&, int16_t&> EditKeyUp;
    vb::Event<> EditTextChanged;

    // The constituents, as the host's window sees them.
    forms::PictureBox picColumns;
    forms::PictureBox picGrid;
    wdText txtEdit;
    com::Ptr<Pewterkit::_clsScrollbar> ScrollBars;

    // The whole-pixel geometry the grid works with (for checks).
    int32_t GridWidth() const;
    int32_t GridHeight() const;
    int32_t RowTop(int32_t row) const;
    int32_t ColumnLeft(int32_t column) const;
    bool Editing() const { return editing_; }

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Resize() override { Layout(); }
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Terminate() override;

private:
    struct Column {
        int16_t alignment = 0;
        std::string caption;
        int32_t width = 0;
    };
    struct Cell {
        bool option = false;
        bool check = false;
        bool value = false;
        std::string text;
        int32_t imageIndex = 0;
        std::string imageKey;
        int32_t backColor = 0;
        int32_t foreColor = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
    };
    struct Row {
        int32_t id = 0;
        std::string tag;
        std::vector<Cell> cells;
    };

    Cell NewCell() const;
    Cell* CellAt(int32_t row, int32_t column);
    const Cell* CellAt(int32_t row, int32_t column) const;
    bool ValidRow(int32_t row) const { return row >= 1 && row <= RowCount(); }
    bool ValidColumn(int32_t column) const { return column >= 1 && column <= ColumnCount(); }
    void RecountWidth();
    void ClearOtherValues(Row& row, size_t keep);
    void RowRule(int32_t row);

    // layout and scrolling
    void Layout();
    void FitScrollBars();
    int32_t HorizontalPosition() const;
    int32_t VerticalPosition() const;
    void BringRowIntoView(int32_t row);
    int32_t FirstRowInView() const;
    // The row the focus rectangle marks: the current one or, with none, the
    // first in view, which Space and Enter make current before acting.
    int32_t FocusRow() const;
    int32_t RowAt(float y, float x) const;
    int32_t ColumnAt(float x) const;
    void MoveBy(int32_t rows);
    void Scrolled();

    // input
    void Grid_KeyDown(int16_t& KeyCode, int16_t Shift);
    void Grid_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Grid_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Grid_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Grid_DblClick();
    void PressCells(int32_t row, float X);
    void Header_MouseMove(int16_t Button, float X, float Y);
    void Header_MouseUp();
    void ResetHeaderPointer();
    void Edit_TextChanged();
    void Edit_ButtonClicked();

    // image library
    void Images_Deleted();
    void Images_Cleared();
    void DisconnectImages();

    // wdSelectPaint.cpp
    void PaintHeader();
    void PaintGrid();
    void PaintAll();
    void RepaintIfAuto();
    void PaintRow(Pewterkit::_clsDC& dc, int32_t row, int32_t firstColumn, int32_t lastColumn);
    void PaintCell(Pewterkit::_clsDC& dc, const Cell& cell, const Column& column, int32_t x, bool current);
    void VisibleColumns(int32_t& first, int32_t& last) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int32_t current_ = 0;
    int32_t totalWidth_ = 0;
    int32_t contentHeight_ = 0;
    bool hasFocus_ = false;
    bool editing_ = false;
    bool resizing_ = false;
    int32_t dragColumn_ = 0;
    int32_t dragLeft_ = 0;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;

    bool allowColumnResizing_ = true;
    bool autoRefresh_ = true;
    bool hideSelection_ = false;
    bool showColumns_ = true;
    bool enabled_ = true;

    std::shared_ptr<clsImages> images_;
    int imageDeletedId_ = 0;
    int imagesClearedId_ = 0;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

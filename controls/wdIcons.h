#pragma once
// The icon-card view: keyed cards of one size and one layout in a scrolling
// grid. The owner sets the card frame (size, gap, flow direction), describes
// one card template as keyed cell rectangles with colours, alignment and a
// highlight flag (and lines along them), then adds cards and fills each
// card's cells with a text, an image of the shared library and font styles.
//
// Directions: 0 rows wrapping at the width, 1 columns wrapping at the
// height, 2 one column, 3 one row. 0 and 2 scroll vertically, 1 and 3
// horizontally; the bar of the direction is always shown, disabled when
// everything fits.
//
// The focus rectangle and the current card go together: a view that takes
// the focus with no current card makes the card it marks current (the first
// one in view), and Enter or Space opens the current card as a double-click
// does (IconDblClicked), unless the owner's KeyPress swallows the key.
//
// KeyIndex arguments are a number (or a text reading as one) for a 1-based
// card index, any other text for a card key matched exactly. Cell keys are
// trimmed and compared without regard to case.
//
// Sections of the implementation: wdIcons.cpp (frame, template, cards,
// layout, selection, input) and wdIconsPaint.cpp (painting).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/EventWithValue.h"
#include "platform/com/Events.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"
#include "winsupport/Pewterkit.h"

class clsImages;

class wdIcons : public forms::UserControl {
public:
    static constexpr const char* kDesignText = "Vantrel Icons Control";

    wdIcons(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdIcons() override;

    // ---- properties and methods ----
    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass) {
        images_ = std::move(ActiveImageClass);
        imagePositions_.clear();
    }
    void SetIconFrame(int32_t Width, int32_t Height, int32_t GapSpace, int32_t Direction);
    void AddCell(const std::string& CellKey, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                 std::optional<int32_t> BackColor = {}, std::optional<int32_t> ForeColor = {}, int16_t Alignment = 0,
                 bool Highlight = false);
    void AddCellLine(const std::string& CellKey, int32_t Color, int32_t DrawStyle);
    void AddIcon(const std::string& Key);
    void FormatCell(const std::string& IconKey, const std::string& CellKey, std::optional<std::string> Text = {},
                    std::optional<std::string> Image = {}, std::optional<double> TextSize = {},
                    std::optional<bool> TextBold = {}, std::optional<bool> TextItalic = {},
                    std::optional<bool> TextUnderline = {}, std::optional<bool> TextStrike = {});
    void DeleteIcon(const vb::Variant& KeyIndex);
    bool KeyExist(const std::string& Key) const;
    void Clear();
    void ClearSet();
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    int16_t BorderStyle() const { return forms::UserControl::BorderStyle(); }
    void BorderStyle(int16_t value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);
    bool HideSelection() const { return hideSelection_; }
    void HideSelection(bool value);
    void HighlightColor(int32_t value) { highlightColor_ = value; }
    void HighlightTextColor(int32_t value) { highlightTextColor_ = value; }
    void InactiveColor(int32_t value) { inactiveColor_ = value; }
    void InactiveTextColor(int32_t value) { inactiveTextColor_ = value; }
    void Refresh() override;
    std::string IconTag(const vb::Variant& KeyIndex) const;
    void IconTag(const vb::Variant& KeyIndex, const std::string& NewTag);
    std::string IconImage(const vb::Variant& KeyIndex, const std::string& CellKey) const;
    std::string IconText(const vb::Variant& KeyIndex, const std::string& CellKey) const;
    int32_t IconCount() const { return static_cast<int32_t>(cards_.size()); }
    int32_t IconIndex() const { return current_; }
    std::string IconKey(int32_t Index) const;
    void SelectIcon(const vb::Variant& KeyIndex);
    void ShowIcon(const vb::Variant& KeyIndex);
    void SortIcons(const std::string& Key, bool SortAscending = true);

    // ---- events (in declaration order) ----
    // IconSelected() is the current card's key ("" for none); as an event it
    // is raised with the key of the card that became current.
    EventWithValue<std::string, const std::string&> IconSelected{[this] { return IconKey(current_); }};
    vb::Event<const std::string&> IconDblClicked;
    vb::Event<const std::string&, int16_t&, int32_t, int32_t> IconMouseDown;  // IconKey, Button, X, Y
    vb::Event<const std::string&, int16_t&, int32_t, int32_t> IconMouseUp;
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;

    com::Ptr<Pewterkit::_clsScrollbar> IconScroll;

    // For checks: the grid's columns and rows, the frame flag and the
    // visible size in whole pixels.
    int32_t GridColumns() const { return columns_; }
    int32_t GridRows() const { return rows_; }
    bool HasFrame() const { return frameSet_; }
    int32_t VisibleWidth() const;
    int32_t VisibleHeight() const;
    // A card's position on screen (scrolling included).
    int32_t CardLeft(int32_t index) const;
    int32_t CardTop(int32_t index) const;
    // Whether a card's cell is drawn bold (false when the card or cell does not exist).
    bool IconBold(const vb::Variant& KeyIndex, const std::string& CellKey) const;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override { Resize(); }
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Terminate() override;

private:
    struct TemplateCell {
        std::string key;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        int32_t backColor = 0, foreColor = 0;
        int16_t alignment = 0;
        bool highlight = false;
    };
    // A view holds thousands of cards of a few cells each, filled in one go
    // when a screen first shows: each cell keeps what differs from card to
    // card, the image by its number among the view's image keys (a few
    // logos shared by every card). Cards and cells lie in blocks that stay
    // where they are as the view grows, so a fill touches the memory its
    // cards need once and moves nothing to ever larger arrays.
    struct CardCell {
        std::string text;
        int32_t imageKey = 0;  // 1-based in imageKeys_, 0 for none
        int32_t imagePosition = 0;
        double textSize = 8;
        bool bold = false, italic = false, underline = false, strike = false;
    };
    struct Card {
        std::string key;
        std::string tag;
    };
    // What the work surface's font is, and what new cells start from.
    struct FontRecord {
        double size = 8;
        bool bold = false, italic = false, underline = false, strike = false;
    };

    bool VerticalFlow() const { return direction_ == 0 || direction_ == 2; }
    int32_t Resolve(const vb::Variant& KeyIndex) const;
    int32_t FindCell(const std::string& CellKey) const;
    int32_t FindExact(const std::string& Key) const;
    // The cards' index by folded key (no two cards share one), so that an
    // add or a look-up does not compare every card: an add extends it; a
    // change that moves or removes cards marks it stale, and the next
    // look-up rebuilds it.
    int32_t FoldedPosition(const std::string& folded) const;
    void IndexChanged() { indexStale_ = true; }
    int32_t ImagePosition(const std::string& Image);
    CardCell NewCell() const;
    // Card `card`'s cell `cell`, both 1-based; the cells of card i are
    // cells_[(i - 1) * template_.size()] onwards.
    CardCell& CellOf(int32_t card, int32_t cell) {
        return cells_[static_cast<size_t>(card - 1) * template_.size() + static_cast<size_t>(cell - 1)];
    }
    const CardCell& CellOf(int32_t card, int32_t cell) const {
        return cells_[static_cast<size_t>(card - 1) * template_.size() + static_cast<size_t>(cell - 1)];
    }
    int32_t ImageKeyNumber(const std::string& Image);
    void ReleaseSurfaces();
    void Layout();
    void LayoutIfStale();
    void FitScrollBars();
    void Resize();
    int32_t ColumnOf(int32_t index) const;
    int32_t RowOf(int32_t index) const;
    void BringIntoView(int32_t index);
    // The card the focus rectangle marks while no card is current (0 for
    // none), and making it current.
    int32_t FocusCard() const;
    void PickFocusCard();
    void MakeCurrent(int32_t index);
    void HitTest(bool doubleClick);
    void MoveTo(int32_t index);

    // wdIconsPaint.cpp
    // Asks for the cards to be drawn: several changes in one go (a card moved,
    // selected and focused) are drawn once, when the window next paints.
    void PaintAll();
    void PaintNow();
    void PaintCard(int32_t index, int32_t left, int32_t top);
    void FillBackground(int32_t left, int32_t top, int32_t width, int32_t height);
    void MatchFont(const CardCell& cell);
    void GiveWorkSurfaceFont();
    int32_t TextColourOf(bool current, const TemplateCell& cell) const;

    std::vector<TemplateCell> template_;
    std::deque<Card> cards_;
    std::deque<CardCell> cells_;
    std::vector<std::string> imageKeys_;
    mutable std::unordered_map<std::string, int32_t> keyIndex_;
    mutable bool indexStale_ = false;
    int32_t width_ = 0, height_ = 0, gap_ = 0, direction_ = 0;
    bool frameSet_ = false;
    int32_t columns_ = 0, rows_ = 0;
    int32_t laidOutCount_ = 0;  // the card count the grid was last laid out for
    int32_t current_ = 0;
    int32_t currentColumn_ = 0, currentRow_ = 0;
    bool shown_ = false;
    bool focused_ = false;
    int pickOnFocus_ = 0;  // the one-time GotFocus handler that picks the marked card
    int16_t pressButton_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool pressHit_ = false;
    int32_t lastTextColour_ = -1;
    FontRecord font_;
    int32_t background_ = 0;
    int32_t highlightColor_ = 0, highlightTextColor_ = 0, inactiveColor_ = 0, inactiveTextColor_ = 0;
    bool autoRefresh_ = true;
    bool hideSelection_ = false;

    com::Ptr<Pewterkit::_clsDC> templateSurface_;
    com::Ptr<Pewterkit::_clsDC> workSurface_;
    std::shared_ptr<clsImages> images_;
    std::unordered_map<std::string, int32_t> imagePositions_;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

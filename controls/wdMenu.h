#pragma once
// The program's own menu: a vertical navigation panel (bold topics with
// indented sub-topics) or a horizontal strip of commands with small images,
// check items, gaps and slots for a control of the owner's. It tracks the
// mouse over its items with hover boxes, answers clicks, Enter, Up/Down and
// access letters, and raises MenuClicked with the chosen entry's key.
//
// Coordinates are pixels. Keys of MenuHeight, MenuValue, MenuEnabled and
// MenuText compare exactly; GetMenuRect, MenuSelected (write) and KeyExists
// compare trimmed and upper-cased.
//
// Sections of the implementation: wdMenu.cpp (properties, entries, layout,
// input) and wdMenuPaint.cpp (painting).
#include <cstdint>
#include <string>
#include <vector>

#include "controls/clsRECT.h"
#include "controls/modChrome.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"

struct MenuEntry {
    std::string AccessKey;  // the upper-cased character after the first "&"; "" for none
    std::string Key;        // "" for gaps
    std::string ImageKey;   // a 16x16 image of the image library; "" for none
    bool SubTopic = false;  // indented and regular instead of bold
    std::string Text;       // as given, "&" included
    int32_t Width = 0;      // items: the text's width; gaps and slots: their size
    bool IsGap = false;
    bool IsControl = false;
    bool CheckBox = false;
    bool Enabled = true;
    bool Value = false;
    int32_t Height = 0;  // items: RowHeight when added; gaps and slots: their size

    bool IsItem() const { return !IsGap && !IsControl; }
    // A check glyph or an image takes room before the text.
    bool HasGlyph() const { return CheckBox || !ImageKey.empty(); }
};

class wdMenu : public forms::UserControl {
public:
    enum MenuLayout : int32_t { kVertical = 0, kHorizontal = 1 };

    explicit wdMenu(forms::ControlContainer& container, std::string name = "wdMenu", int16_t index = -1);
    ~wdMenu() override;

    // ---- properties (persisted) ----
    bool AllowRepeat() const { return allowRepeat_; }
    void AllowRepeat(bool value);
    bool AutoHeight() const { return autoHeight_; }
    void AutoHeight(bool value);
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    int32_t BackStartColor() const { return backStartColor_; }
    void BackStartColor(int32_t value);
    int32_t BackEndColor() const { return backEndColor_; }
    void BackEndColor(int32_t value);
    using forms::Control::Font;
    void Font(const forms::Font& value);
    int32_t ForeColor() const { return foreColor_; }
    void ForeColor(int32_t value);
    int32_t GapTopColor() const { return gapTopColor_; }
    void GapTopColor(int32_t value);
    int32_t GapBottomColor() const { return gapBottomColor_; }
    void GapBottomColor(int32_t value);
    int32_t HeaderBackColor() const { return headerBackColor_; }
    void HeaderBackColor(int32_t value);
    int32_t HeaderForeColor() const { return headerForeColor_; }
    void HeaderForeColor(int32_t value);
    const std::string& HeaderText() const { return headerText_; }
    void HeaderText(const std::string& value);
    int32_t Layout() const { return layout_; }
    void Layout(int32_t value);
    int32_t SelectBackColor() const { return selectBackColor_; }
    void SelectBackColor(int32_t value);
    int32_t SelectForeColor() const { return selectForeColor_; }
    void SelectForeColor(int32_t value);
    bool ShowGapLines() const { return showGapLines_; }
    void ShowGapLines(bool value);
    bool ShowHighlight() const { return showHighlight_; }
    void ShowHighlight(bool value);
    int32_t WindowColor() const { return windowColor_; }
    void WindowColor(int32_t value);
    bool RoundCorners() const { return roundCorners_; }
    void RoundCorners(bool value);
    int32_t RowHeight() const { return rowHeight_; }
    // Values below 8 are ignored.
    void RowHeight(int32_t value);

    // ---- entries ----
    void AddMenu(const std::string& Key, const std::string& Text, bool SubTopic = false,
                 const std::string& ImageKey = {}, bool CheckBox = false);
    // A slot of Size pixels for a control the owner places with GetMenuRect.
    void AddControl(const std::string& Key, int32_t Size);
    void AddGap(int32_t Size);
    void Clear();
    // The entry's rectangle in pixels; the arguments stay untouched when no
    // entry matches.
    void GetMenuRect(const std::string& Key, int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height) const;
    int32_t MenuHeight(const std::string& Key) const;
    void MenuHeight(const std::string& Key, int32_t value);
    bool MenuValue(const std::string& Key) const;
    void MenuValue(const std::string& Key, bool value);
    bool MenuEnabled(const std::string& Key) const;
    void MenuEnabled(const std::string& Key, bool value);
    std::string MenuText(const std::string& Key) const;
    void MenuText(const std::string& Key, const std::string& value);
    // The selected entry's key, "" when none.
    std::string MenuSelected() const;
    // Selects every matching entry that is not selected yet, raising
    // MenuClicked for each; the selected entry again raises nothing.
    void MenuSelected(const std::string& Key);
    bool TopBorder() const { return topBorder_; }
    void TopBorder(bool value);
    bool KeyExists(const std::string& Key) const;

    // The entries in screen order (for the owner's checks).
    const std::vector<MenuEntry>& Entries() const { return entries_; }

    vb::Event<const std::string&> MenuClicked;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_AccessKeyPress(int16_t KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_Terminate() override;

private:
    // Geometry shared by the layout and the painter, in pixels.
    static constexpr int32_t kHeaderHeight = 20;     // rows start below the header ...
    static constexpr int32_t kTopWithoutHeader = 2;  // ... or two pixels down
    static constexpr int32_t kTopicLeft = 4;
    static constexpr int32_t kSubTopicLeft = 18;
    static constexpr int32_t kHeaderPadding = 20;  // horizontal header: bold text width plus this

    // Entry positions are 1-based; 0 means none.
    MenuEntry* EntryAt(int32_t position);
    int32_t FindExact(const std::string& Key) const;
    static bool SameKey(const std::string& a, const std::string& b);  // trimmed, upper-cased

    void Changed(const std::string& property);  // mark and repaint
    void RepaintIfAuto();
    void LayoutBoxes();
    void Resize();
    int32_t HeaderWidth() const;
    int32_t MeasureItem(const std::string& Text, bool SubTopic) const;
    int32_t TopOfRows() const;
    int32_t PixelWidth() const;
    int32_t PixelHeight() const;
    void AddAccessLetter(const std::string& letter);
    void RemoveAccessLetter(const std::string& letter);

    void Boxes_BoxEntered(const std::string& Key);
    void Boxes_BoxExited(const std::string& Key);
    void Mouse_MouseLeave();
    void Raise(int32_t position);

    // wdMenuPaint.cpp
    void Paint();
    void PaintVertical(Pewterkit::_clsDC& dc, int32_t W);
    void PaintHorizontal(Pewterkit::_clsDC& dc, int32_t W, int32_t H);
    void PaintGlyph(Pewterkit::_clsDC& dc, const MenuEntry& e, int32_t x, int32_t y, int32_t checkInset);

    bool allowRepeat_ = false;
    bool autoHeight_ = false;
    bool autoRefresh_ = true;
    int32_t backStartColor_;
    int32_t backEndColor_;
    int32_t foreColor_;
    int32_t gapTopColor_;
    int32_t gapBottomColor_;
    int32_t headerBackColor_;
    int32_t headerForeColor_;
    std::string headerText_;
    int32_t layout_ = kVertical;
    int32_t selectBackColor_;
    int32_t selectForeColor_;
    bool showGapLines_ = false;
    bool showHighlight_ = false;
    int32_t windowColor_;
    bool roundCorners_ = false;
    int32_t rowHeight_;
    bool topBorder_ = true;

    std::vector<MenuEntry> entries_;
    int32_t selected_ = 0;
    int32_t focus_ = 0;
    int32_t hover_ = 0;
    bool hasFocus_ = false;
    bool mouseInside_ = false;
    bool resizing_ = false;
    std::string accessLetters_;
    clsRECT Boxes;
    modChrome::Tracker Mouse;
};

#pragma once
// The program's own list box: a vertical list of keyed items, 18 pixels a
// row, each with an optional check box or option button, up to two images
// of the shared image library, its own font style and text colour; single
// or multiple selection, keyboard movement with a type-ahead by first
// letter, and a vertical scroll bar that scrolls whole pixels.
//
// The control itself shows only its border; the rows, the keys and the
// mouse belong to the inner picture box picList, whose standard vertical
// scroll bar lstScroll manages.
//
// The current item (the one with the focus rectangle, from which the keys
// move) and the selection are separate: one current item or none, any
// number of selected items. With no current item the first row in view
// shows the focus; Space and Enter make it current as a click does before
// acting, and an arrow key starts from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/ImageLookup.h"
#include "platform/com/Events.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"
#include "winsupport/Pewterkit.h"

class clsImages;
class wdList;

// `ItemSelected` is two members at once, as hosts know them: the event
// raised with the key of the item that became current (connect to it;
// the list raises it through Raise), and the selected flag of one item,
// read as ItemSelected(key) and written as ItemSelected(key, flag).
class wdListItemSelected : public vb::Event<const std::string&> {
public:
    explicit wdListItemSelected(wdList& owner) : owner_(owner) {}
    bool operator()(const std::string& ItemKey) const;
    void operator()(const std::string& ItemKey, bool NewSelection) const;

private:
    wdList& owner_;
};

class wdList : public forms::UserControl {
public:
    enum StyleKind : int16_t { StylePlain = 0, StyleCheck = 1, StyleOption = 2 };
    enum BorderKind : int16_t { BorderNone = 0, BorderSunken = 1, BorderRaised = 2, BorderFlat = 3 };

    static constexpr int32_t kRowHeight = 18;
    static constexpr int32_t kImageSize = 16;

    wdList(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdList() override;

    // ---- methods ----
    // Appends an item; false (and nothing added) for a key KeyExist finds
    // while ErrorChecking is on. An image key the library does not know
    // (or any, without a library) is dropped.
    bool AddItem(const std::string& Key, const vb::Variant& Text, const std::string& ImageKey1 = {},
                 const std::string& ImageKey2 = {});
    bool DeleteItem(const std::string& ItemKey);
    void Clear();
    // Trimmed, without regard to letter case.
    bool KeyExist(const std::string& ItemKey) const;
    // The position of the first item whose key equals Key exactly; 0 when none.
    int32_t ReturnKeyIndex(const std::string& Key) const;
    std::string CurrentItem() const;
    void SelectItem(const std::string& ItemKey);
    void SortList(bool Ascending);
    // Each style flag and the colour that is given; FontSize has no effect
    // (rows use the list's font size).
    void FormatItem(const std::string& ItemKey, std::optional<float> FontSize = {}, std::optional<bool> FontBold = {},
                    std::optional<bool> FontItalic = {}, std::optional<bool> FontUnderline = {},
                    std::optional<bool> FontStrike = {}, std::optional<int32_t> ForeColor = {});
    // Lays the list out again and scrolls the current item into view.
    void Refresh() override;

    // ---- properties ----
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
    std::string ItemKey(int32_t Index) const;
    void ItemKey(int32_t Index, const std::string& NewKey);
    wdListItemSelected ItemSelected{*this};
    std::string ItemImage(const std::string& ItemKey) const;
    std::string ItemImage2(const std::string& ItemKey) const;
    std::string ItemText(const std::string& ItemKey) const;
    void ItemText(const std::string& ItemKey, const vb::Variant& NewText);
    std::string ItemTag(const std::string& ItemKey) const;
    void ItemTag(const std::string& ItemKey, const std::string& NewTag);
    bool ItemValue(const std::string& ItemKey) const;
    void ItemValue(const std::string& ItemKey, bool NewValue);

    int16_t Style() const { return style_; }
    void Style(int16_t value);
    int16_t Border() const { return border_; }
    void Border(int16_t value);
    bool MultiSelect() const { return multiSelect_; }
    void MultiSelect(bool value);
    bool HideSelection() const { return hideSelection_; }
    void HideSelection(bool value);
    bool ErrorChecking() const { return errorChecking_; }
    void ErrorChecking(bool value);
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    bool Enabled() const { return forms::UserControl::Enabled(); }
    void Enabled(bool value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);
    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass);

    // The has-focus flag the rows are painted with.
    bool HasFocus() const { return hasFocus_; }

    // ---- events (key and mouse arguments by reference) ----
    vb::Event<const std::string&> ItemDblClicked;
    vb::Event<const std::string&> ItemValueChanged;
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // Button, Shift, X, Y
    vb::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseUp;

    forms::PictureBox picList;
    com::Ptr<Pewterkit::_clsScrollbar> lstScroll;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override { PaintBorder(); }
    void UserControl_Resize() override { Layout(); }
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Terminate() override;

private:
    friend class wdListItemSelected;

    struct Item {
        std::string key;
        std::string text;
        std::string image1Key;
        int32_t image1 = 0;
        std::string image2Key;
        int32_t image2 = 0;
        bool selected = false;
        bool value = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int32_t textColor = 0;
        std::string tag;
    };

    // Items by key: ReturnKeyIndex's item, or nullptr.
    Item* Find(const std::string& key);
    const Item* Find(const std::string& key) const;
    bool Selected(const std::string& key) const;
    void Selected(const std::string& key, bool value);
    int32_t ResolveImage(std::string& key) const;

    // Selection steps.
    void SelectOnly(int32_t position);
    void AddToSelection(int32_t position) { items_[static_cast<size_t>(position - 1)].selected = true; }
    void AddRange(int32_t from, int32_t to);
    void SetOptionValue(int32_t position);

    // Geometry and scrolling.
    int32_t ListWidth() const;
    int32_t ListHeight() const;
    int32_t ScrollPos() const;
    void FitScrollBar();
    void EnsureVisible(int32_t position);
    int32_t FirstVisibleRow() const;
    int32_t RowAt(float Y, bool skipCurrent) const;
    void Layout();
    void PlaceList();

    // Painting.
    void PaintBorder();
    void PaintRows();
    void PaintItem(Pewterkit::_clsDC& dc, int32_t position);
    int32_t RowBackColor(const Item& item) const;
    int32_t RowTextColor(const Item& item) const;
    void RepaintIfAuto() {
        if (autoRefresh_) PaintRows();
    }

    // Input on picList.
    void List_KeyDown(int16_t& KeyCode, int16_t Shift);
    void List_KeyPress(int16_t& KeyAscii);
    void List_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void List_DblClick();
    void ToggleCurrentValue();
    int32_t FocusRow() const;
    void MoveCurrent(int32_t step, int16_t Shift);
    void TypeAhead(int16_t KeyAscii);
    void ClickRow(int32_t position, int16_t Shift);

    // The keys' index, so that a look-up or an add does not scan every item:
    // each exact key's first position (1-based) and how many items share each
    // loose form of a key (trimmed, upper case). An add extends it; a change
    // that moves or removes items marks it stale and the next look-up rebuilds it.
    void IndexAdded(const Item& item);
    void IndexChanged() { indexStale_ = true; }
    void IndexCleared();
    void EnsureIndex() const;
    int32_t LooseCount(const std::string& key) const;

    std::vector<Item> items_;
    mutable std::unordered_map<std::string, int32_t> exactIndex_;
    mutable std::unordered_map<std::string, int32_t> looseCount_;
    mutable bool indexStale_ = false;
    int32_t current_ = 0;
    bool hasFocus_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    std::shared_ptr<clsImages> images_;
    mutable ImageLookup imageLookup_;  // a cache of the library's positions
    int16_t style_ = StylePlain;
    int16_t border_ = BorderSunken;
    bool multiSelect_ = false;
    bool hideSelection_ = false;
    bool errorChecking_ = true;
    bool autoRefresh_ = true;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

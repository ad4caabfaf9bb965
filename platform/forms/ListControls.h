#pragma once
// The list controls: the combo box (a drop-down list, or a drop-down with an
// edit field) and the list box. Items have a text and a 32-bit ItemData.
// Setting ListIndex in code raises Click, as choosing an item does.
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// What a combo box and a list box share.
class ListControl : public StandardControl {
public:
    // index -1 adds at the end, or in sorted place when Sorted; otherwise
    // 0..ListCount (else error 5).
    void AddItem(const std::string& item, int32_t index = -1);
    // Error 5 for an index outside the list.
    void RemoveItem(int32_t index);
    void Clear();
    int32_t ListCount() const;
    // Error 381 for an index outside the list.
    std::string List(int32_t index) const;
    void List(int32_t index, const std::string& text);
    int32_t ItemData(int32_t index) const;
    void ItemData(int32_t index, int32_t data);
    // The index of the item added last (-1 after Clear).
    int32_t NewIndex() const { return newIndex_; }
    // -1 = no item chosen; outside -1..ListCount-1 raises 380.
    int32_t ListIndex() const;
    void ListIndex(int32_t index);
    // Set before items are added: keeps the items in text order (letter case ignored).
    bool Sorted() const { return sorted_; }
    void Sorted(bool on) { sorted_ = on; }
    bool InputField() const override { return true; }

protected:
    ListControl(ControlContainer& container, std::string name, int16_t index);
    // The native list behind the control.
    virtual void NativeInsert(int32_t index, const std::string& text) = 0;
    virtual void NativeRemove(int32_t index) = 0;
    virtual void NativeClear() = 0;
    virtual void NativeSetText(int32_t index, const std::string& text) = 0;
    virtual int32_t NativeCurrent() const = 0;
    virtual void NativeSetCurrent(int32_t index) = 0;
    // The user chose an item.
    void UserChose();
    void CopyFrom(const Control& source) override;

private:
    void CheckIndex(int32_t index, int32_t error) const;
    std::vector<int32_t> itemData_;
    int32_t newIndex_ = -1;
    bool sorted_ = false;
    bool settingIndex_ = false;
};

class ComboBox : public ListControl {
public:
    // Style is fixed when made: vbComboDropdownList (no typing) or vbComboDropdown.
    ComboBox(ControlContainer& container, std::string name, int16_t index = -1, int16_t style = vbComboDropdownList);

    int16_t Style() const { return style_; }
    // The chosen item's text (drop-down list) or the edit field's text.
    // Setting the text of a drop-down list chooses the item with that text
    // (error 383 when there is none).
    std::string Text() const;
    void Text(const std::string& text);
    // Edit field only: 0 = no limit.
    void MaxLength(int32_t characters);

    // The edit field's text changed (typing or code).
    vb::Event<> Change;

protected:
    void NativeInsert(int32_t index, const std::string& text) override;
    void NativeRemove(int32_t index) override;
    void NativeClear() override;
    void NativeSetText(int32_t index, const std::string& text) override;
    int32_t NativeCurrent() const override;
    void NativeSetCurrent(int32_t index) override;
    void ApplyFont() override;
    void ApplyColors() override;

private:
    int16_t style_;
};

class ListBox : public ListControl {
public:
    ListBox(ControlContainer& container, std::string name, int16_t index = -1);
    // The chosen item's text ("" when none).
    std::string Text() const;
    // Whether the height is cut to whole items; off shows part of the last one.
    void IntegralHeight(bool on) { integralHeight_ = on; }
    // Whether an item wider than the list wraps at its word breaks onto more
    // lines, so that it reads whole without a sideways scroll.
    void WordWrap(bool on);

protected:
    void NativeInsert(int32_t index, const std::string& text) override;
    void NativeRemove(int32_t index) override;
    void NativeClear() override;
    void NativeSetText(int32_t index, const std::string& text) override;
    int32_t NativeCurrent() const override;
    void NativeSetCurrent(int32_t index) override;
    void ApplyFont() override;
    void ApplyColors() override;

private:
    bool integralHeight_ = true;
};

}  // namespace forms

// Combo boxes and list boxes over Qt's native lists. The items' texts live
// in the native list; ItemData is kept beside them in step.
#include "platform/forms/ListControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"

namespace forms {
namespace {

constexpr int32_t kErrInvalidPropertyArrayIndex = 381;
constexpr int32_t kErrTextPropertyReadOnly = 383;

// Returns negative, zero or positive like compare, with letter case ignored, so "Apple" and
// "apple" count as equal.
int CompareNoCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

void SetListColors(QWidget* w, int32_t back, int32_t fore) {
    detail::SetColours(w, {QPalette::Base}, back, {QPalette::Text}, fore);
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------------

ListControl::ListControl(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {}

// Valid indexes are 0..ListCount-1, so an empty list rejects every index. Error 381 gets its own
// message; any other code is reported as an invalid call.
void ListControl::CheckIndex(int32_t index, int32_t error) const {
    if (index < 0 || index >= ListCount())
        vb::Raise(error, Name(),
                  error == kErrInvalidPropertyArrayIndex ? "Invalid property array index"
                                                         : "Invalid procedure call or argument");
}

// The index -1 means "choose for me"; otherwise 0..count is allowed, where count itself appends.
void ListControl::AddItem(const std::string& item, int32_t index) {
    const int32_t count = ListCount();
    if (index < -1 || index > count) vb::Raise(vb::err::InvalidCall, Name(), "Invalid procedure call or argument");
    int32_t at = index;
    if (at == -1) {
        at = count;
        if (sorted_) {
            // The scan stops after the last item that compares less than or equal to the new one,
            // so equal texts keep the order they were added in. For example, with "apple" and
            // "Cherry" listed, adding "banana" stops at 1.
            at = 0;
            while (at < count && CompareNoCase(List(at), item) <= 0) ++at;
        }
    }
    // A new item's ItemData starts at 0. itemData_ grows in the same place as the native list, so
    // indexes in both keep matching.
    itemData_.insert(itemData_.begin() + at, 0);
    NativeInsert(at, item);
    // The chosen position is recorded even when it came from the sorted search, so NewIndex tells
    // where a sorted add landed.
    newIndex_ = at;
}

void ListControl::RemoveItem(int32_t index) {
    // An out-of-range index raises error 5 before either list changes; NewIndex is left as it was.
    CheckIndex(index, vb::err::InvalidCall);
    itemData_.erase(itemData_.begin() + index);
    NativeRemove(index);
}

void ListControl::Clear() {
    itemData_.clear();
    newIndex_ = -1;
    NativeClear();
}

// The count comes from itemData_, not from the widget, so every change to the native list must be
// matched there.
int32_t ListControl::ListCount() const { return static_cast<int32_t>(itemData_.size()); }

int32_t ListControl::ItemData(int32_t index) const {
    CheckIndex(index, kErrInvalidPropertyArrayIndex);
    return itemData_[static_cast<size_t>(index)];
}

void ListControl::ItemData(int32_t index, int32_t data) {
    CheckIndex(index, kErrInvalidPropertyArrayIndex);
    itemData_[static_cast<size_t>(index)] = data;
}

void ListControl::List(int32_t index, const std::string& text) {
    CheckIndex(index, kErrInvalidPropertyArrayIndex);
    NativeSetText(index, text);
}

int32_t ListControl::ListIndex() const { return NativeCurrent(); }

// The value -1 is accepted and clears the choice. settingIndex_ stops any Click from the native
// change going through UserChose, and Click is then raised exactly once, even when the index was
// already current.
void ListControl::ListIndex(int32_t index) {
    if (index < -1 || index >= ListCount()) vb::Raise(vb::err::InvalidPropertyValue, Name());
    settingIndex_ = true;
    NativeSetCurrent(index);
    settingIndex_ = false;
    OnClick();
}

void ListControl::UserChose() {
    // Native choice signals land here; a choice made by ListIndex in code is not reported twice.
    if (!settingIndex_) OnClick();
}

// Only Sorted is copied here; items and their ItemData are not.
void ListControl::CopyFrom(const Control& source) {
    const auto& s = static_cast<const ListControl&>(source);
    Control::CopyFrom(source);
    sorted_ = s.sorted_;
}

// ---- combo box ---------------------------------------------------------------------------------------

ComboBox::ComboBox(ControlContainer& container, std::string name, int16_t index, int16_t style)
    : ListControl(container, std::move(name), index), style_(style) {
    auto* c = new QComboBox;
    // Only the drop-down list style has no edit field, so lineEdit() is null for it.
    c->setEditable(style != vbComboDropdownList);
    // Text typed and entered in the edit field is never added as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    Attach(c, false, "ThunderComboBox");
    BackColor(vbWindowBackground);
    ForeColor(vbWindowText);
    // activated fires only for a choice made by the user, never for setCurrentIndex.
    QObject::connect(c, &QComboBox::activated, [this](int) { detail::Guarded("Click", [this] { UserChose(); }); });
    // textEdited fires for typing only, not for setEditText, which is why the Text setter raises
    // Change itself.
    if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited,
                         [this] { detail::Guarded("Change", [this] { Change(); }); });
}

namespace {
QComboBox* Combo(QWidget* w) { return static_cast<QComboBox*>(w); }
}  // namespace

std::string ListControl::List(int32_t index) const {
    CheckIndex(index, kErrInvalidPropertyArrayIndex);
    // The widget type decides how the text is read. Any other widget, or none, yields an empty
    // string.
    if (auto* c = dynamic_cast<QComboBox*>(WindowWidget())) return c->itemText(index).toStdString();
    if (auto* l = dynamic_cast<QListWidget*>(WindowWidget())) return l->item(index)->text().toStdString();
    return {};
}

void ComboBox::NativeInsert(int32_t index, const std::string& text) {
    QComboBox* c = Combo(WindowWidget());
    // With item 2 chosen, inserting at 1 moves the choice to 3, while inserting at 3 leaves it at
    // 2. No choice (-1) stays -1.
    const int keep = c->currentIndex();
    c->insertItem(index, QString::fromStdString(text));
    // A new item does not choose itself; the chosen one stays chosen.
    c->setCurrentIndex(keep >= index && keep >= 0 ? keep + 1 : keep);
}

void ComboBox::NativeRemove(int32_t index) { Combo(WindowWidget())->removeItem(index); }

void ComboBox::NativeClear() {
    QComboBox* c = Combo(WindowWidget());
    c->clear();
    // Clearing the items does not empty the edit field, so it is cleared separately.
    if (c->lineEdit()) c->lineEdit()->clear();
}

void ComboBox::NativeSetText(int32_t index, const std::string& text) {
    Combo(WindowWidget())->setItemText(index, QString::fromStdString(text));
}

int32_t ComboBox::NativeCurrent() const { return Combo(WindowWidget())->currentIndex(); }

void ComboBox::NativeSetCurrent(int32_t index) { Combo(WindowWidget())->setCurrentIndex(index); }

std::string ComboBox::Text() const { return Combo(WindowWidget())->currentText().toStdString(); }

void ComboBox::Text(const std::string& text) {
    QComboBox* c = Combo(WindowWidget());
    // The first item matching case-insensitively is chosen through ListIndex, which raises Click;
    // no match raises 383 and leaves the choice unchanged.
    if (style_ == vbComboDropdownList) {
        for (int32_t i = 0; i < ListCount(); ++i) {
            if (CompareNoCase(List(i), text) == 0) {
                ListIndex(i);
                return;
            }
        }
        vb::Raise(kErrTextPropertyReadOnly, Name(), "'Text' property is read-only");
    }
    // In an editable box, an exactly equal text (case counted) changes nothing and raises no
    // Change.
    if (c->currentText().toStdString() == text) return;
    c->setEditText(QString::fromStdString(text));
    Change();
}

void ComboBox::MaxLength(int32_t characters) {
    QComboBox* c = Combo(WindowWidget());
    // Zero or a negative value sets 32767 as the limit; a drop-down list has no edit field and
    // ignores the call.
    if (c->lineEdit()) c->lineEdit()->setMaxLength(characters > 0 ? characters : 32767);
}

void ComboBox::ApplyFont() { Control::ApplyFont(); }
void ComboBox::ApplyColors() { SetListColors(WindowWidget(), BackColor(), ForeColor()); }

// ---- list box ---------------------------------------------------------------------------------------------

namespace {
QListWidget* ListOf(QWidget* w) { return static_cast<QListWidget*>(w); }
}  // namespace

ListBox::ListBox(ControlContainer& container, std::string name, int16_t index)
    : ListControl(container, std::move(name), index) {
    auto* l = new QListWidget;
    // At most one item is selected, which is what NativeCurrent and ListIndex assume.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    Attach(l, false, "ThunderListBox");
    BackColor(vbWindowBackground);
    ForeColor(vbWindowText);
    QObject::connect(l, &QListWidget::itemClicked,
                     [this](QListWidgetItem*) { detail::Guarded("Click", [this] { UserChose(); }); });
    QObject::connect(l, &QListWidget::itemDoubleClicked,
                     [this](QListWidgetItem*) { detail::Guarded("DblClick", [this] { OnDblClick(); }); });
}

std::string ListBox::Text() const {
    const int32_t i = ListIndex();
    // With no choice, -1 skips List, which would otherwise raise 381.
    return i >= 0 ? List(i) : std::string();
}

void ListBox::WordWrap(bool on) {
    QListWidget* l = ListOf(WindowWidget());
    l->setWordWrap(on);
    l->setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
    // Horizontal scrolling is turned off while wrapping, so long items wrap instead of scrolling
    // sideways.
    l->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Items are measured again against the list's width whenever it changes.
    l->setResizeMode(on ? QListView::Adjust : QListView::Fixed);
}

void ListBox::NativeInsert(int32_t index, const std::string& text) {
    ListOf(WindowWidget())->insertItem(index, QString::fromStdString(text));
}

// takeItem hands the item over to the caller, so it is deleted here.
void ListBox::NativeRemove(int32_t index) { delete ListOf(WindowWidget())->takeItem(index); }
void ListBox::NativeClear() { ListOf(WindowWidget())->clear(); }

void ListBox::NativeSetText(int32_t index, const std::string& text) {
    ListOf(WindowWidget())->item(index)->setText(QString::fromStdString(text));
}

int32_t ListBox::NativeCurrent() const {
    QListWidget* l = ListOf(WindowWidget());
    // A row can be current without being selected, for example after clearSelection; only a
    // selected current row counts, otherwise -1.
    return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
}

void ListBox::NativeSetCurrent(int32_t index) {
    QListWidget* l = ListOf(WindowWidget());
    if (index < 0) {
        l->clearSelection();
        // Both the selection and the current row are cleared, so NativeCurrent then reads -1.
        l->setCurrentRow(-1);
        return;
    }
    l->setCurrentRow(index);
    // setCurrentRow alone is not relied on to select; selecting explicitly makes NativeCurrent
    // report this row.
    l->item(index)->setSelected(true);
}

void ListBox::ApplyFont() { Control::ApplyFont(); }
void ListBox::ApplyColors() { SetListColors(WindowWidget(), BackColor(), ForeColor()); }

}  // namespace forms

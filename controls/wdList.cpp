// The list box. Sections: item look-ups; methods; properties; life and
// saved settings; geometry and scrolling; painting; input on picList.
#include "controls/wdList.h"

#include <algorithm>
#include <utility>

#include "controls/ListScrollRule.h"
#include "controls/modChrome.h"
#include "core/clsImages.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// Row layout inside picList, in pixels.
constexpr int32_t kGlyphLeft = 2;
constexpr int32_t kGlyphTop = 3;
// The check or option glyph is a kGlyphSize square at (kGlyphLeft, kGlyphTop) of each row surface,
// so it ends 15 pixels from the row's left, inside the 16-pixel check zone and the 18-pixel glyph
// column.
constexpr int32_t kGlyphSize = 13;
constexpr int32_t kGlyphColumn = 18;  // the text and images move right by this with a glyph
constexpr int32_t kImageStep = 18;    // each image moves the text right by this
constexpr int32_t kImageTop = 1;
constexpr int32_t kTextTop = 2;
// Both List_MouseDown and List_DblClick compare X against this, and only in check or option style;
// in plain style a press anywhere on a row is a click.
constexpr int32_t kCheckZone = 16;  // a press left of this toggles the value

// picList's inset inside the control's border.
constexpr int32_t kRaisedInset = 2;
// PlaceList shrinks picList by twice the inset each way, clamped at zero: a 100-pixel-wide control
// gives picList 96 pixels with a sunken or raised border and 98 with a flat one.
constexpr int32_t kFlatInset = 1;

// Two keys name the same item for the duplicate checks when their loose forms match.
std::string LooseKey(const std::string& key) { return vb::UCase(vb::Trim(key)); }

}  // namespace

// ---- ItemSelected as a property ------------------------------------------------------------

bool wdListItemSelected::operator()(const std::string& ItemKey) const { return owner_.Selected(ItemKey); }

// Going through the owner's setter, selecting by this property also makes the item current and
// raises ItemSelected.
void wdListItemSelected::operator()(const std::string& ItemKey, bool NewSelection) const {
    owner_.Selected(ItemKey, NewSelection);
}

// ---- item look-ups ----------------------------------------------------------------------------

void wdList::IndexAdded(const Item& item) {
    // While the index is stale the next EnsureIndex rebuild will count this item, so nothing is
    // added here. The item must already be pushed: ItemCount() is then its 1-based position.
    if (indexStale_) return;
    exactIndex_.emplace(item.key, ItemCount());  // an earlier item with the same key stays first
    ++looseCount_[LooseKey(item.key)];
}

// Leaves an empty, fresh index; it matches items_ only when items_ has just been emptied, as Clear
// and UserControl_Terminate do.
void wdList::IndexCleared() {
    exactIndex_.clear();
    looseCount_.clear();
    indexStale_ = false;
}

// Rebuilds both maps in item order, so emplace keeps the first of several items sharing an exact
// key, and every item adds one to the count of its loose key.
void wdList::EnsureIndex() const {
    if (!indexStale_) return;
    exactIndex_.clear();
    looseCount_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        exactIndex_.emplace(items_[i].key, static_cast<int32_t>(i + 1));
        ++looseCount_[LooseKey(items_[i].key)];
    }
    indexStale_ = false;
}

// How many items share the key's loose form, 0 for none: items " ab" and "AB" give 2 for "ab".
int32_t wdList::LooseCount(const std::string& key) const {
    EnsureIndex();
    const auto found = looseCount_.find(LooseKey(key));
    return found == looseCount_.end() ? 0 : found->second;
}

// Matches the key exactly and reaches only the first item with it; null when none has it.
wdList::Item* wdList::Find(const std::string& key) {
    const int32_t p = ReturnKeyIndex(key);
    return p ? &items_[static_cast<size_t>(p - 1)] : nullptr;
}

const wdList::Item* wdList::Find(const std::string& key) const {
    const int32_t p = ReturnKeyIndex(key);
    return p ? &items_[static_cast<size_t>(p - 1)] : nullptr;
}

// Loose, unlike Find: KeyExist(" abc ") is true for an item keyed "ABC", while Find(" abc ")
// returns null.
bool wdList::KeyExist(const std::string& ItemKey) const { return LooseCount(ItemKey) > 0; }

// The 1-based position of the first item with exactly this key, 0 for none.
int32_t wdList::ReturnKeyIndex(const std::string& Key) const {
    EnsureIndex();
    const auto found = exactIndex_.find(Key);
    return found == exactIndex_.end() ? 0 : found->second;
}

// Empty for no current item, so callers cannot tell that case from an item whose key is empty.
std::string wdList::CurrentItem() const {
    if (current_ < 1 || current_ > ItemCount()) return {};
    return items_[static_cast<size_t>(current_ - 1)].key;
}

// ---- selection steps ----------------------------------------------------------------------------

void wdList::SelectOnly(int32_t position) {
    // The position must lie in 1..ItemCount(); it is not checked here.
    for (auto& i : items_) i.selected = false;
    items_[static_cast<size_t>(position - 1)].selected = true;
}

// The ends may come in either order and are clamped to the items: (7, 3) with 5 items adds 3, 4
// and 5.
void wdList::AddRange(int32_t from, int32_t to) {
    if (from > to) std::swap(from, to);
    for (int32_t p = std::max(from, 1); p <= to && p <= ItemCount(); ++p) AddToSelection(p);
}

// Option style keeps exactly one value set; the position must be valid.
void wdList::SetOptionValue(int32_t position) {
    for (auto& i : items_) i.value = false;
    items_[static_cast<size_t>(position - 1)].value = true;
}

// ---- methods ----------------------------------------------------------------------------------------

int32_t wdList::ResolveImage(std::string& key) const {
    // An empty key skips the look-up; a key the image library does not know is cleared, so
    // ItemImage later returns "" for it and no image is drawn.
    if (key.empty()) return 0;
    const int32_t position = imageLookup_.IndexOf(key);
    if (position == 0) key.clear();
    return position;
}

bool wdList::AddItem(const std::string& Key, const vb::Variant& Text, const std::string& ImageKey1,
                     const std::string& ImageKey2) {
    // With error checking a key whose loose form is taken is refused with false; without it
    // duplicates go in and the exact look-ups reach only the first of them.
    if (errorChecking_ && KeyExist(Key)) return false;
    Item item;
    item.key = Key;
    item.text = Text.Text();  // Null leaves the caption empty
    item.image1Key = ImageKey1;
    item.image1 = ResolveImage(item.image1Key);
    item.image2Key = ImageKey2;
    item.image2 = ResolveImage(item.image2Key);
    // New items draw in the system window text colour until FormatItem gives them another.
    item.textColor = forms::vbWindowText;
    items_.push_back(std::move(item));
    // Pushed before indexing so that IndexAdded reads the new item's position from ItemCount().
    IndexAdded(items_.back());
    // The scroll bar is refitted on every add, whatever AutoRefresh says.
    listscroll::PassOver([&] { FitScrollBar(); });
    RepaintIfAuto();
    return true;
}

bool wdList::DeleteItem(const std::string& ItemKey) {
    if (errorChecking_ && !KeyExist(ItemKey)) return false;
    if (items_.size() == 1) {
        // Without error checking a key no item has would otherwise empty the
        // list; an item that was not named is never removed.
        if (KeyExist(ItemKey)) Clear();
        return true;
    }
    // Taken before the erase, which would leave no way to tell whether the current item went.
    const bool wasCurrent = !CurrentItem().empty() && CurrentItem() == ItemKey;
    // Removes every item with exactly this key, duplicates included.
    std::erase_if(items_, [&](const Item& i) { return i.key == ItemKey; });
    IndexChanged();
    // current_ keeps its number, capped at the new count: with five items and the fifth current,
    // deleting the second leaves four and current_ 4, the same item; deleting the fifth makes the
    // new last item current.
    current_ = std::min(current_, ItemCount());
    // Only the item now at current_ is marked; other items keep their selection marks.
    if (current_ > 0) items_[static_cast<size_t>(current_ - 1)].selected = true;
    if (autoRefresh_) Layout();
    // The event tells the host which item took the place of the deleted current one.
    if (wasCurrent && current_ > 0) ItemSelected.Raise(CurrentItem());
    return true;
}

// Raises no ItemSelected, although the current item goes.
void wdList::Clear() {
    current_ = 0;
    items_.clear();
    IndexCleared();
    if (autoRefresh_) Layout();
}

// A key no item has exactly clears every selection mark and the current item, with no event.
void wdList::SelectItem(const std::string& ItemKey) {
    const int32_t p = ReturnKeyIndex(ItemKey);
    if (p == 0) {
        for (auto& i : items_) i.selected = false;
        current_ = 0;
        RepaintIfAuto();
        return;
    }
    // Multi-select adds to the selection; single-select replaces it.
    if (multiSelect_)
        AddToSelection(p);
    else
        SelectOnly(p);
    current_ = p;
    if (autoRefresh_) {
        PaintRows();
        EnsureVisible(p);
    }
    ItemSelected.Raise(ItemKey);
}

// Items are moved out into text-keyed pairs and back, so selection marks, values and tags travel
// with their items.
void wdList::SortList(bool Ascending) {
    const std::string currentKey = CurrentItem();
    // By the texts in upper case; items with equal texts keep their order.
    std::vector<std::pair<std::string, Item>> keyed;
    keyed.reserve(items_.size());
    for (auto& item : items_) keyed.emplace_back(vb::UCase(item.text), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [Ascending](const auto& a, const auto& b) {
        return Ascending ? a.first < b.first : a.first > b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) items_[i] = std::move(keyed[i].second);
    IndexChanged();
    // The current item is found again by key, so with duplicate keys it becomes the first of them;
    // with no current item current_ stays 0.
    if (!currentKey.empty()) current_ = ReturnKeyIndex(currentKey);
    RepaintIfAuto();
}

// FontSize is accepted but not used: rows draw at the control's font size. Each style that is
// given replaces the item's, and those omitted keep theirs.
void wdList::FormatItem(const std::string& ItemKey, std::optional<float> /*FontSize*/, std::optional<bool> FontBold,
                        std::optional<bool> FontItalic, std::optional<bool> FontUnderline,
                        std::optional<bool> FontStrike, std::optional<int32_t> ForeColor) {
    Item* item = Find(ItemKey);
    if (!item) return;
    if (FontBold) item->bold = *FontBold;
    if (FontItalic) item->italic = *FontItalic;
    if (FontUnderline) item->underline = *FontUnderline;
    if (FontStrike) item->strike = *FontStrike;
    if (ForeColor) item->textColor = *ForeColor;
    RepaintIfAuto();
}

// Lays out even with AutoRefresh off, then scrolls the current item into view.
void wdList::Refresh() {
    Layout();
    if (current_ > 0) EnsureVisible(current_);
}

// ---- properties ---------------------------------------------------------------------------------------

std::string wdList::ItemKey(int32_t Index) const {
    // Empty for a position outside 1..ItemCount().
    if (Index < 1 || Index > ItemCount()) return {};
    return items_[static_cast<size_t>(Index - 1)].key;
}

// A position outside the items holds no key to replace: nothing happens.
void wdList::ItemKey(int32_t Index, const std::string& NewKey) {
    if (Index < 1 || Index > ItemCount()) return;
    std::string& key = items_[static_cast<size_t>(Index - 1)].key;
    // Another item with the new key's loose form refuses the change.
    const int32_t own = LooseKey(key) == LooseKey(NewKey) ? 1 : 0;
    // The check holds whether or not ErrorChecking is on: with another item keyed "XYZ", renaming
    // to "xyz" finds 1 > 0 and is refused.
    if (LooseCount(NewKey) > own) return;
    key = NewKey;
    IndexChanged();
}

// Exact key; false for an unknown key.
bool wdList::Selected(const std::string& key) const {
    const Item* item = Find(key);
    return item && item->selected;
}

void wdList::Selected(const std::string& key, bool value) {
    const int32_t p = ReturnKeyIndex(key);
    if (p == 0) return;
    // In single-select every mark is cleared first, even when value is false, which leaves no item
    // selected.
    if (!multiSelect_)
        for (auto& i : items_) i.selected = false;
    items_[static_cast<size_t>(p - 1)].selected = value;
    current_ = p;
    RepaintIfAuto();
    ItemSelected.Raise(key);
}

// This getter and the ones below return an empty string or false for a key no item has exactly.
std::string wdList::ItemImage(const std::string& ItemKey) const {
    const Item* item = Find(ItemKey);
    return item ? item->image1Key : std::string();
}

std::string wdList::ItemImage2(const std::string& ItemKey) const {
    const Item* item = Find(ItemKey);
    return item ? item->image2Key : std::string();
}

std::string wdList::ItemText(const std::string& ItemKey) const {
    const Item* item = Find(ItemKey);
    return item ? item->text : std::string();
}

void wdList::ItemText(const std::string& ItemKey, const vb::Variant& NewText) {
    Item* item = Find(ItemKey);
    if (!item) return;
    item->text = NewText.Text();
    RepaintIfAuto();
}

std::string wdList::ItemTag(const std::string& ItemKey) const {
    const Item* item = Find(ItemKey);
    return item ? item->tag : std::string();
}

// The tag is never drawn, so no repaint follows.
void wdList::ItemTag(const std::string& ItemKey, const std::string& NewTag) {
    if (Item* item = Find(ItemKey)) item->tag = NewTag;
}

bool wdList::ItemValue(const std::string& ItemKey) const {
    const Item* item = Find(ItemKey);
    return item && item->value;
}

void wdList::ItemValue(const std::string& ItemKey, bool NewValue) {
    const int32_t p = ReturnKeyIndex(ItemKey);
    if (p == 0 || items_[static_cast<size_t>(p - 1)].value == NewValue) return;
    // An unchanged value returns early, with no event. In option style setting the marked item to
    // false clears every value and still raises ItemValueChanged.
    if (style_ == StyleOption)
        for (auto& i : items_) i.value = false;
    items_[static_cast<size_t>(p - 1)].value = NewValue;
    RepaintIfAuto();
    ItemValueChanged(ItemKey);
}

// PropertyChanged tells the container that the saved settings changed.
void wdList::Style(int16_t value) {
    style_ = value;
    PropertyChanged("Style");
    RepaintIfAuto();
}

void wdList::Border(int16_t value) {
    border_ = value;
    PropertyChanged("Border");
    Layout();
}

// Existing selection marks stay as they are when the mode changes.
void wdList::MultiSelect(bool value) {
    multiSelect_ = value;
    PropertyChanged("MultiSelect");
}

void wdList::HideSelection(bool value) {
    hideSelection_ = value;
    PropertyChanged("HideSelection");
    RepaintIfAuto();
}

void wdList::ErrorChecking(bool value) {
    errorChecking_ = value;
    PropertyChanged("ErrorChecking");
}

// Turning it on repaints the rows only; scroll range and border are refitted by Refresh or the
// next Layout.
void wdList::AutoRefresh(bool value) {
    autoRefresh_ = value;
    PropertyChanged("AutoRefresh");
    if (value) PaintRows();
}

// The scroll bar's enabled state follows the control's.
void wdList::Enabled(bool value) {
    PropertyChanged("Enabled");
    if (lstScroll) listscroll::PassOver([&] { lstScroll->Enabled(sbVert, ToVB(value)); });
    forms::UserControl::Enabled(value);
}

void wdList::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    RepaintIfAuto();
}

// Items keep the image positions resolved when they were added; a new library is used only for
// look-ups made after it is attached.
void wdList::ImageClass(std::shared_ptr<clsImages> ActiveImageClass) {
    images_ = std::move(ActiveImageClass);
    imageLookup_.Attach(images_);
}

// ---- life and saved settings ---------------------------------------------------------------------------

wdList::wdList(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index), picList(*this, "picList") {
    // Pixel scale on both the control and picList keeps every layout constant and mouse coordinate
    // in pixels.
    ScaleMode(forms::vbPixels);
    forms::UserControl::BackColor(forms::vbWindowBackground);
    picList.ScaleMode(forms::vbPixels);
    picList.BorderStyle(forms::vbBorderNone);
    picList.BackColor(forms::vbWindowBackground);
    picList.Paint.Connect([this] { PaintRows(); });
    picList.KeyDown.Connect([this](int16_t& code, int16_t shift) { List_KeyDown(code, shift); });
    picList.KeyPress.Connect([this](int16_t& ascii) { List_KeyPress(ascii); });
    picList.KeyUp.Connect([this](int16_t& code, int16_t shift) { KeyUp(code, shift); });
    picList.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { List_MouseDown(b, s, x, y); });
    // The last pointer position is kept so List_DblClick tests the point where the double-click
    // happened.
    picList.MouseMove.Connect([this](int16_t b, int16_t s, float x, float y) {
        lastX_ = x;
        lastY_ = y;
        MouseMove(b, s, x, y);
    });
    picList.MouseUp.Connect([this](int16_t b, int16_t s, float x, float y) { MouseUp(b, s, x, y); });
    picList.DblClick.Connect([this] { List_DblClick(); });
}

// Releases the scroll bar, image library and event connection with the control.
wdList::~wdList() { UserControl_Terminate(); }

// The scroll bar lives on picList; its Change event repaints the rows at the new position.
void wdList::UserControl_Initialize() {
    lstScroll = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { PaintRows(); });
    scrollEvents_ = com::EventConnection::Connect(lstScroll.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    lstScroll->Create(picList.hWnd());
    lstScroll->Orientation(sbVertical);
    lstScroll->SmallChange(sbVert, kRowHeight);
    // Starts disabled and stays so until a fit finds more rows than fit the height.
    lstScroll->Enabled(sbVert, kFalse);
    Layout();
}

// A new control starts with its container's font.
void wdList::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

// The defaults here match those in WriteProperties, and the well-known property bag stores only
// values that differ from their default.
void wdList::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    border_ = PropBag.ReadProperty("Border", int16_t{BorderSunken}).ToInteger();
    autoRefresh_ = PropBag.ReadProperty("AutoRefresh", true).ToBool();
    errorChecking_ = PropBag.ReadProperty("ErrorChecking", true).ToBool();
    hideSelection_ = PropBag.ReadProperty("HideSelection", false).ToBool();
    style_ = PropBag.ReadProperty("Style", int16_t{StylePlain}).ToInteger();
    multiSelect_ = PropBag.ReadProperty("MultiSelect", false).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    // The enabled state is applied to the scroll bar as well as to the control.
    const bool enabled = PropBag.ReadProperty("Enabled", true).ToBool();
    if (lstScroll) listscroll::PassOver([&] { lstScroll->Enabled(sbVert, ToVB(enabled)); });
    forms::UserControl::Enabled(enabled);
    Layout();
}

void wdList::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("Border", border_, int16_t{BorderSunken});
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("Enabled", Enabled(), true);
    PropBag.WriteProperty("ErrorChecking", errorChecking_, true);
    PropBag.WriteProperty("HideSelection", hideSelection_, false);
    PropBag.WriteProperty("Style", style_, int16_t{StylePlain});
    PropBag.WriteProperty("MultiSelect", multiSelect_, false);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

// The keys belong to picList: the focus given to the control goes on to it,
// or a list opened and focused by its host would not hear a key.
void wdList::UserControl_EnterFocus() {
    hasFocus_ = true;
    PaintRows();
    listscroll::PassOver([&] { picList.SetFocus(); });
}

// Repaints so selected rows change from the highlight colours to the inactive ones.
void wdList::UserControl_ExitFocus() {
    hasFocus_ = false;
    PaintRows();
}

// Empties the list and drops the image library before the scroll bar goes.
void wdList::UserControl_Terminate() {
    current_ = 0;
    items_.clear();
    IndexCleared();
    images_.reset();
    imageLookup_.Attach(nullptr);
    // The sink is disconnected before release so no Change event reaches a closing control.
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    lstScroll.Reset();
}

// ---- geometry and scrolling ------------------------------------------------------------------------------

int32_t wdList::ListWidth() const {
    // picList's client area, inside the border inset set by PlaceList.
    win::RECT rc;
    win::GetClientRect(picList.hWnd(), &rc);
    return rc.right - rc.left;
}

int32_t wdList::ListHeight() const {
    win::RECT rc;
    win::GetClientRect(picList.hWnd(), &rc);
    return rc.bottom - rc.top;
}

// The vertical scroll offset in pixels; row p's top lies at (p - 1) * kRowHeight minus this.
int32_t wdList::ScrollPos() const { return listscroll::Position(lstScroll.Get(), sbVert); }

// Content height is kRowHeight per item, measured against picList's height.
void wdList::FitScrollBar() {
    if (!lstScroll) return;
    listscroll::Fit(*lstScroll, sbVert, ItemCount() * kRowHeight, ListHeight());
}

// Scrolls the least that shows the whole row, and not at all when it is already whole in view.
void wdList::EnsureVisible(int32_t position) {
    if (!lstScroll || position < 1 || position > ItemCount()) return;
    const int32_t h = ListHeight();
    const int32_t t = (position - 1) * kRowHeight - ScrollPos();
    if (t >= 0 && t + kRowHeight <= h) return;
    // Above the view the row's top goes to the top; below it the row's bottom meets the view's
    // bottom, scrolling to position * kRowHeight - h and no further than the bar's Max.
    if (t < 0)
        lstScroll->Value(sbVert, (position - 1) * kRowHeight);
    else
        lstScroll->Value(sbVert, std::min(position * kRowHeight - h, lstScroll->Max(sbVert)));
}

// Returns the first row whose top is at or below the view's top; with the view scrolled part-way
// into row 1, row 2 is returned. 0 when no row starts in view.
int32_t wdList::FirstVisibleRow() const {
    const int32_t h = ListHeight();
    int32_t top = -ScrollPos();
    for (int32_t p = 1; p <= ItemCount() && top < h; ++p, top += kRowHeight)
        if (top >= 0) return p;
    return 0;
}

// The row under Y, walking from the first row (both edges of a row count);
// with skipCurrent a hit on the current row walks on to the next one.
int32_t wdList::RowAt(float Y, bool skipCurrent) const {
    // Rows are walked while their top is at most the height, so a row starting exactly at the
    // bottom edge can still be hit.
    const int32_t h = ListHeight();
    int32_t top = -ScrollPos();
    for (int32_t p = 1; p <= ItemCount() && top <= h; ++p, top += kRowHeight) {
        // A Y on the edge two rows share hits the upper row first, or the lower one when the upper
        // is current and skipped.
        const bool hit = static_cast<float>(top) <= Y && Y <= static_cast<float>(top + kRowHeight);
        if (hit && !(skipCurrent && p == current_)) return p;
    }
    return 0;
}

// The border styles leave an inset on each side, filled by PaintBorder, so the border shows around
// picList.
void wdList::PlaceList() {
    const auto w = static_cast<float>(ScaleWidth());
    const auto h = static_cast<float>(ScaleHeight());
    switch (border_) {
        case BorderNone: picList.Move(0, 0, w, h); break;
        case BorderSunken:
        case BorderRaised:
            picList.Move(kRaisedInset, kRaisedInset, std::max(0.0f, w - 2 * kRaisedInset),
                         std::max(0.0f, h - 2 * kRaisedInset));
            break;
        case BorderFlat:
            picList.Move(kFlatInset, kFlatInset, std::max(0.0f, w - 2 * kFlatInset),
                         std::max(0.0f, h - 2 * kFlatInset));
            break;
        default: break;  // any other style leaves picList where it is
    }
}

// Placing comes first because the scroll fit and painting read picList's new size.
void wdList::Layout() {
    listscroll::PassOver([&] { PlaceList(); });
    listscroll::PassOver([&] {
        FitScrollBar();
        // When every row fits, Max is set to Min so there is no range left to scroll.
        if (lstScroll && ItemCount() * kRowHeight <= ListHeight()) lstScroll->Max(sbVert, lstScroll->Min(sbVert));
    });
    listscroll::PassOver([&] { PaintBorder(); });
    listscroll::PassOver([&] { PaintRows(); });
}

// ---- painting ---------------------------------------------------------------------------------------------

void wdList::PaintBorder() {
    // When PaintWhenShown returns true nothing is drawn here.
    if (modChrome::PaintWhenShown(hWnd())) return;
    const int32_t w = static_cast<int32_t>(vb::RoundHalfEven(ScaleWidth()));
    const int32_t h = static_cast<int32_t>(vb::RoundHalfEven(ScaleHeight()));
    // The border is drawn on a surface of the control's size, filled with the window background,
    // and copied in one block.
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), w, h)) return;
    dc->Backcolor(forms::vbWindowBackground);
    switch (border_) {
        case BorderSunken: dc->DrawBorder(0, 0, w, h, EDGE_SUNKEN, BF_RECT); break;
        case BorderRaised: dc->DrawBorder(0, 0, w, h, EDGE_RAISED, BF_RECT); break;
        case BorderFlat: dc->DrawBorder(0, 0, w, h, BDR_OUTER, BF_FLAT | BF_RECT); break;
        default: break;
    }
    dc->Blast(0, 0);
}

// Unfocused, a selected row shows in button face, or plain background with HideSelection.
int32_t wdList::RowBackColor(const Item& item) const {
    if (!item.selected) return forms::vbWindowBackground;
    if (hasFocus_) return forms::vbHighlight;
    return hideSelection_ ? forms::vbWindowBackground : forms::vbButtonFace;
}

// A disabled control greys every row, selected or not.
int32_t wdList::RowTextColor(const Item& item) const {
    if (!Enabled()) return forms::vbGrayText;
    if (!item.selected) return item.textColor;
    if (hasFocus_) return forms::vbHighlightText;
    return hideSelection_ ? item.textColor : forms::vbButtonText;
}

// Draws into a one-row surface at its origin; PaintRows copies it to the row's place.
void wdList::PaintItem(_clsDC& dc, int32_t position) {
    const Item& item = items_[static_cast<size_t>(position - 1)];
    const int32_t back = RowBackColor(item);
    dc.Backcolor(back);
    const bool glyph = style_ == StyleCheck || style_ == StyleOption;
    if (glyph) {
        const int32_t kind = style_ == StyleCheck ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        // The glyph shows checked when the item's value is set.
        dc.DrawControl(kGlyphLeft, kGlyphTop, kGlyphSize, kGlyphSize, DFC_BUTTON,
                       kind | (item.value ? DFCS_CHECKED : 0));
    }
    const int32_t s = glyph ? kGlyphColumn : 0;
    if (images_) {
        if (item.image1 > 0)
            images_->DrawImage(item.image1, dc.hDC(), s, kImageTop, back, clsImages::kDrawOnBackground);
        // The second image sits in the first one's place when there is no first.
        if (item.image2 > 0)
            images_->DrawImage(item.image2, dc.hDC(), item.image1 > 0 ? s + kImageStep : s, kImageTop, back,
                               clsImages::kDrawOnBackground);
    }
    // Each image moves the text right: check style with two images puts it at 18 + 18 + 18 = 54.
    const int32_t textLeft = s + (item.image1 > 0 ? kImageStep : 0) + (item.image2 > 0 ? kImageStep : 0);
    // Every row takes the control's font name and size with its own styles.
    dc.ChangeFont(Font().Name(), Font().Size(), ToVB(item.bold), ToVB(item.italic), ToVB(item.underline),
                  ToVB(item.strike));
    dc.TextColor(RowTextColor(item));
    dc.DrawText(textLeft, kTextTop, ListWidth() - textLeft, kRowHeight, item.text);
    // The focus rectangle marks FocusRow, so a focused list with no current item still marks a
    // row.
    if (Enabled() && hasFocus_ && position == FocusRow()) dc.DrawFocus(0, 0, ListWidth(), kRowHeight);
}

// One row surface is reused for each row in view, and the space below the last row is filled with
// background rows.
void wdList::PaintRows() {
    if (modChrome::PaintWhenShown(picList.hWnd())) return;
    const int32_t h = ListHeight();
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(picList.hDC(), ListWidth(), kRowHeight)) return;
    int32_t top = -ScrollPos();
    for (int32_t p = 1; p <= ItemCount() && top < h; ++p, top += kRowHeight) {
        // Rows scrolled wholly above the view are skipped; a partly visible one is drawn and
        // clipped.
        if (top + kRowHeight <= 0) continue;
        PaintItem(*dc, p);
        dc->Blast(0, top);
    }
    for (; top < h; top += kRowHeight) {
        dc->Backcolor(forms::vbWindowBackground);
        dc->Blast(0, top);
    }
}

// ---- input on picList --------------------------------------------------------------------------------------

void wdList::ToggleCurrentValue() {
    // Needs a current item. Check style flips the value; option style only sets it, as
    // SetOptionValue clears the others.
    Item& item = items_[static_cast<size_t>(current_ - 1)];
    if (style_ == StyleCheck)
        item.value = !item.value;
    else
        SetOptionValue(current_);
    PaintRows();
    ItemValueChanged(item.key);
}

// The row the focus rectangle is on: the current one or, with none, the
// first row in view, which is where an arrow key or Space starts.
int32_t wdList::FocusRow() const { return current_ > 0 ? current_ : std::max(FirstVisibleRow(), 1); }

// A step of 0 only takes the focus row as current and leaves the selection marks as they are.
void wdList::MoveCurrent(int32_t step, int16_t Shift) {
    if (items_.empty()) return;
    // With no current item the move starts from the row the focus rectangle marks.
    if (current_ == 0) current_ = FocusRow();
    const int32_t old = current_;
    if (step < 0) current_ = std::max(old + step, 1);
    if (step > 0) current_ = std::min(old + step, ItemCount());
    // Any modifier extends the range in multi-select; steps are clamped: from row 3, Page Up over
    // 10 rows goes to row 1.
    if (multiSelect_ && Shift > 0)
        AddRange(old, current_);
    else if (step != 0)
        SelectOnly(current_);
    EnsureVisible(current_);
    PaintRows();
    ItemSelected.Raise(CurrentItem());
}

void wdList::List_KeyDown(int16_t& KeyCode, int16_t Shift) {
    // Page Up and Page Down move by the number of whole rows that fit.
    const int32_t page = ListHeight() / kRowHeight;
    const int16_t code = KeyCode;
    // Space and Enter act on the row the focus rectangle marks: with no
    // current row they first take it, as a click on it would.
    const bool acts = code == forms::vbKeySpace || code == forms::vbKeyReturn;
    // With this click taken first, Space on a list without a current item both selects and toggles
    // in one press.
    if (acts && current_ == 0 && !items_.empty() && Enabled()) ClickRow(FocusRow(), 0);
    const bool hasCurrent = current_ > 0;
    if (code == forms::vbKeySpace && hasCurrent && Enabled() && (style_ == StyleCheck || style_ == StyleOption))
        ToggleCurrentValue();
    switch (code) {
        case forms::vbKeyPageUp: MoveCurrent(-page, Shift); break;
        case forms::vbKeyPageDown: MoveCurrent(page, Shift); break;
        // Up or Down with no current item takes the focus row, as the rectangle promised, without
        // moving past it.
        case forms::vbKeyUp: MoveCurrent(hasCurrent ? -1 : 0, Shift); break;
        case forms::vbKeyDown: MoveCurrent(hasCurrent ? 1 : 0, Shift); break;
        default: break;
    }
    // The host sees the key after the list has acted, through a copy of Shift since the event
    // takes it by reference.
    int16_t shift = Shift;
    KeyDown(KeyCode, shift);
}

void wdList::TypeAhead(int16_t KeyAscii) {
    // Codes outside 0..255 have no character to match.
    if (items_.empty() || KeyAscii < 0 || KeyAscii > 255) return;
    const std::string letter = vb::UCase(vb::Chr(KeyAscii));
    const auto begins = [&](int32_t p) {
        return vb::UCase(vb::Left(items_[static_cast<size_t>(p - 1)].text, 1)) == letter;
    };
    const int32_t n = ItemCount();
    // After the current item to the last, then from the first up to and
    // including the current item.
    for (int32_t k = 1; k <= n; ++k) {
        // Searches after the current item round to it: with 5 items and item 2 current, it checks
        // 3, 4, 5, 1 then 2; with none current, 1 to 5.
        const int32_t p = (current_ + k - 1) % n + 1;
        if (begins(p)) return SelectItem(items_[static_cast<size_t>(p - 1)].key);
    }
}

void wdList::List_KeyPress(int16_t& KeyAscii) {
    TypeAhead(KeyAscii);
    // Type-ahead runs before the host's KeyPress, so the host cannot cancel it.
    KeyPress(KeyAscii);
}

void wdList::ClickRow(int32_t position, int16_t Shift) {
    // Shift and Ctrl count only on their own: Shift with Ctrl falls to a plain click.
    if (!multiSelect_) {
        SelectOnly(position);
    } else if (Shift == forms::vbShiftMask) {
        SelectOnly(position);
        AddRange(current_ > 0 ? current_ : 1, position);
    } else if (Shift == forms::vbCtrlMask) {
        AddToSelection(position);
    } else {
        SelectOnly(position);
    }
    current_ = position;
    PaintRows();
    ItemSelected.Raise(CurrentItem());
}

void wdList::List_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // The focus flag is set at once, before the focus events arrive, so the rows repaint as
    // focused.
    hasFocus_ = true;
    lastButton_ = Button;
    lastShift_ = Shift;
    lastX_ = X;
    lastY_ = Y;
    float x = X, y = Y;
    // An empty list still reports the press to the host.
    if (items_.empty()) return MouseDown(Button, Shift, x, y);
    const bool glyph = style_ == StyleCheck || style_ == StyleOption;
    // A press in the check zone changes the value without changing the current item or the
    // selection.
    const bool inCheckZone = glyph && X < kCheckZone;
    // A press on the current row outside the check zone walks on to the row
    // below it, so only a point on their shared edge hits anything.
    const int32_t p = RowAt(Y, !inCheckZone);
    // A press below the last row raises no MouseDown.
    if (p == 0) return;
    EnsureVisible(p);
    const std::string key = items_[static_cast<size_t>(p - 1)].key;
    if (inCheckZone) {
        Item& item = items_[static_cast<size_t>(p - 1)];
        if (style_ == StyleCheck)
            item.value = !item.value;
        else
            SetOptionValue(p);
        PaintRows();
        ItemValueChanged(key);
    } else {
        ClickRow(p, Shift);
    }
    MouseDown(Button, Shift, x, y);
}

void wdList::List_DblClick() {
    // Only a left double-click outside the check zone opens a row; the zone's press already
    // changed the value.
    if (lastButton_ != forms::vbLeftButton) return;
    const int32_t p = RowAt(lastY_, false);
    if (p == 0) return;
    const bool glyph = style_ == StyleCheck || style_ == StyleOption;
    if (glyph && lastX_ < kCheckZone) return;
    ItemDblClicked(items_[static_cast<size_t>(p - 1)].key);
}

// The action menu: properties, entries, layout of the hover boxes, mouse
// and keyboard. Painting is in wdMenuPaint.cpp.
#include "controls/wdMenu.h"

#include <exception>

#include "platform/forms/Constants.h"
#include "platform/vb/Strings.h"

namespace {

// Row and strip sizes in pixels, matching the pixel scale set in the constructor; RowHeight
// refuses anything below kMinRowHeight.
constexpr int32_t kDefaultRowHeight = 21;
constexpr int32_t kMinRowHeight = 8;
constexpr int32_t kGlyphRoom = 18;       // a check glyph or image widens the hover box
constexpr int32_t kStripBoxHeight = 20;  // horizontal item boxes and slots
constexpr int32_t kStripBoxRise = 10;    // ... centred: height / 2 minus this
constexpr int32_t kAutoHeightPadding = 4;
constexpr int32_t kSlotInset = 4;  // vertical slot rectangle: 4 in from each side

// Packs red into the low byte, then green, then blue, so RGB(255, 0, 0) is 255 and RGB(0, 0, 255)
// is 16711680.
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kSilver = RGB(192, 192, 192);
constexpr int32_t kWhite = RGB(255, 255, 255);
constexpr int32_t kGrey = RGB(128, 128, 128);
constexpr int32_t kSelectBack = RGB(224, 196, 128);
constexpr int32_t kBlack = RGB(0, 0, 0);

// Only Up, Down and Enter are handled by the keyboard code below; every other key passes through
// untouched.
constexpr int16_t kKeyUp = forms::vbKeyUp;
constexpr int16_t kKeyDown = forms::vbKeyDown;
constexpr int16_t kEnter = forms::vbKeyReturn;

}  // namespace

// The initial colours and row height are the same defaults that ReadProperties and WriteProperties
// use, so a new control and one read back with nothing stored look alike.
wdMenu::wdMenu(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      backStartColor_(kSilver),
      backEndColor_(kSilver),
      foreColor_(kWhite),
      gapTopColor_(kSilver),
      gapBottomColor_(kWhite),
      headerBackColor_(kGrey),
      headerForeColor_(kWhite),
      selectBackColor_(kSelectBack),
      selectForeColor_(kBlack),
      windowColor_(forms::vbWindowBackground),
      rowHeight_(kDefaultRowHeight) {
    // Pixels, so the X and Y of mouse events are in the same units as the tracking boxes laid out
    // by LayoutBoxes.
    ScaleMode(forms::vbPixels);
    // The tracking boxes report entering and leaving by key; the handlers update hover_ and the
    // hand cursor.
    Boxes.BoxEntered.Connect([this](const std::string& k) { Boxes_BoxEntered(k); });
    Boxes.BoxExited.Connect([this](const std::string& k) { Boxes_BoxExited(k); });
    // It chooses what the window shows; a window opens in its first field.
    InputField(false);
}

wdMenu::~wdMenu() { Mouse.Release(); }

// ---- life -------------------------------------------------------------------------

void wdMenu::UserControl_Initialize() {
    // Tracking starts here, once the window handle exists, rather than in the constructor;
    // Mouse_MouseLeave then runs when the pointer leaves the control.
    Mouse = modChrome::StartTracking(hWnd(), [this] { Mouse_MouseLeave(); });
}

// A new control takes its container's font; ReadProperties does the same when no font was stored.
void wdMenu::UserControl_InitProperties() { forms::Control::Font(Ambient().Font()); }

void wdMenu::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    // Each value falls back to the default given, which matches the default passed to
    // WriteProperties, so a value equal to its default is left out of the bag and still reads back
    // the same.
    auto flag = [&](const char* name, bool def) { return PropBag.ReadProperty(name, def).ToBool(); };
    auto number = [&](const char* name, int32_t def) { return PropBag.ReadProperty(name, def).ToLong(); };
    allowRepeat_ = flag("AllowRepeat", false);
    autoHeight_ = flag("AutoHeight", false);
    autoRefresh_ = flag("AutoRefresh", true);
    backStartColor_ = number("BackStartColor", kSilver);
    backEndColor_ = number("BackEndColor", kSilver);
    // Goes straight to the base font setter, so no PropertyChanged and no repaint happen while
    // properties are being read.
    forms::Control::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    foreColor_ = number("ForeColor", kWhite);
    gapTopColor_ = number("GapTopColor", kSilver);
    gapBottomColor_ = number("GapBottomColor", kWhite);
    headerBackColor_ = number("HeaderBackColor", kGrey);
    headerForeColor_ = number("HeaderForeColor", kWhite);
    headerText_ = PropBag.ReadProperty("HeaderText", std::string()).Text();
    layout_ = number("Layout", kVertical);
    selectBackColor_ = number("SelectBackColor", kSelectBack);
    selectForeColor_ = number("SelectForeColor", kBlack);
    showGapLines_ = flag("ShowGapLines", false);
    showHighlight_ = flag("ShowHighlight", false);
    windowColor_ = number("WindowColor", forms::vbWindowBackground);
    roundCorners_ = flag("RoundCorners", false);
    rowHeight_ = number("RowHeight", kDefaultRowHeight);
    topBorder_ = flag("TopBorder", true);
}

void wdMenu::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // The third argument is the default; a value equal to it is not stored, and ReadProperties
    // falls back to the same default.
    PropBag.WriteProperty("AllowRepeat", allowRepeat_, false);
    PropBag.WriteProperty("AutoHeight", autoHeight_, false);
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("BackStartColor", backStartColor_, kSilver);
    PropBag.WriteProperty("BackEndColor", backEndColor_, kSilver);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
    PropBag.WriteProperty("ForeColor", foreColor_, kWhite);
    PropBag.WriteProperty("GapTopColor", gapTopColor_, kSilver);
    PropBag.WriteProperty("GapBottomColor", gapBottomColor_, kWhite);
    PropBag.WriteProperty("HeaderBackColor", headerBackColor_, kGrey);
    PropBag.WriteProperty("HeaderForeColor", headerForeColor_, kWhite);
    PropBag.WriteProperty("HeaderText", headerText_, std::string());
    PropBag.WriteProperty("Layout", layout_, static_cast<int32_t>(kVertical));
    PropBag.WriteProperty("SelectBackColor", selectBackColor_, kSelectBack);
    PropBag.WriteProperty("SelectForeColor", selectForeColor_, kBlack);
    PropBag.WriteProperty("ShowGapLines", showGapLines_, false);
    PropBag.WriteProperty("ShowHighlight", showHighlight_, false);
    PropBag.WriteProperty("WindowColor", windowColor_, forms::vbWindowBackground);
    PropBag.WriteProperty("RoundCorners", roundCorners_, false);
    PropBag.WriteProperty("RowHeight", rowHeight_, kDefaultRowHeight);
    PropBag.WriteProperty("TopBorder", topBorder_, true);
}

void wdMenu::UserControl_Terminate() { Mouse.Release(); }

// ---- properties --------------------------------------------------------------------

void wdMenu::Changed(const std::string& property) {
    // Every setter that uses this repaints at once, even with AutoRefresh off; Font and the entry
    // setters use RepaintIfAuto instead.
    PropertyChanged(property);
    Refresh();
}

void wdMenu::RepaintIfAuto() {
    // With AutoRefresh off, changes pile up unpainted until AutoRefresh is turned back on or
    // Refresh is called.
    if (autoRefresh_) Refresh();
}

void wdMenu::AllowRepeat(bool value) {
    // Only read when a click, Enter or access key hits the already selected entry, so nothing
    // needs repainting.
    allowRepeat_ = value;
    PropertyChanged("AllowRepeat");
}

void wdMenu::AutoHeight(bool value) {
    autoHeight_ = value;
    PropertyChanged("AutoHeight");
    // Resize recomputes the height at once when AutoHeight is on; turning it off leaves the
    // current height as it is.
    Resize();
}

void wdMenu::AutoRefresh(bool value) {
    autoRefresh_ = value;
    PropertyChanged("AutoRefresh");
    // Turning AutoRefresh back on catches up on every layout and paint skipped while it was off;
    // turning it off does nothing more.
    if (value) {
        Resize();
        Refresh();
    }
}

void wdMenu::BackStartColor(int32_t value) {
    backStartColor_ = value;
    Changed("BackStartColor");
}

void wdMenu::BackEndColor(int32_t value) {
    backEndColor_ = value;
    Changed("BackEndColor");
}

void wdMenu::Font(const forms::Font& value) {
    forms::Control::Font(value);
    PropertyChanged("Font");
    RepaintIfAuto();
}

void wdMenu::ForeColor(int32_t value) {
    foreColor_ = value;
    Changed("ForeColor");
}

void wdMenu::GapTopColor(int32_t value) {
    gapTopColor_ = value;
    Changed("GapTopColor");
}

void wdMenu::GapBottomColor(int32_t value) {
    gapBottomColor_ = value;
    Changed("GapBottomColor");
}

void wdMenu::HeaderBackColor(int32_t value) {
    headerBackColor_ = value;
    Changed("HeaderBackColor");
}

void wdMenu::HeaderForeColor(int32_t value) {
    headerForeColor_ = value;
    Changed("HeaderForeColor");
}

void wdMenu::HeaderText(const std::string& value) {
    headerText_ = value;
    Changed("HeaderText");
}

void wdMenu::Layout(int32_t value) {
    layout_ = value;
    PropertyChanged("Layout");
    Resize();
}

void wdMenu::SelectBackColor(int32_t value) {
    selectBackColor_ = value;
    Changed("SelectBackColor");
}

void wdMenu::SelectForeColor(int32_t value) {
    selectForeColor_ = value;
    Changed("SelectForeColor");
}

void wdMenu::ShowGapLines(bool value) {
    showGapLines_ = value;
    Changed("ShowGapLines");
}

void wdMenu::ShowHighlight(bool value) {
    showHighlight_ = value;
    Changed("ShowHighlight");
}

void wdMenu::WindowColor(int32_t value) {
    windowColor_ = value;
    Changed("WindowColor");
}

void wdMenu::RoundCorners(bool value) {
    roundCorners_ = value;
    Changed("RoundCorners");
}

void wdMenu::RowHeight(int32_t value) {
    // Values below kMinRowHeight are ignored silently. A new value applies to entries added later
    // and to the auto-height sum in Resize.
    if (value < kMinRowHeight) return;
    rowHeight_ = value;  // existing items keep their Height
    Changed("RowHeight");
}

void wdMenu::TopBorder(bool value) {
    topBorder_ = value;
    Changed("TopBorder");
}

// ---- look-ups and measures ---------------------------------------------------------------

MenuEntry* wdMenu::EntryAt(int32_t position) {
    // Positions are 1-based; 0 or anything past the end gives nullptr, so EntryAt(FindExact(key))
    // is null for an unknown key.
    if (position < 1 || position > static_cast<int32_t>(entries_.size())) return nullptr;
    return &entries_[static_cast<size_t>(position - 1)];
}

// Matches the key exactly, case and spaces included, unlike SameKey; returns the 1-based position
// of the first match, or 0.
int32_t wdMenu::FindExact(const std::string& Key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Key == Key) return static_cast<int32_t>(i) + 1;
    return 0;
}

// Loose match: " open" and "OPEN" are the same key here, but not for FindExact.
bool wdMenu::SameKey(const std::string& a, const std::string& b) {
    return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b));
}

int32_t wdMenu::PixelWidth() const { return modChrome::Pixels(ScaleWidth()); }
int32_t wdMenu::PixelHeight() const { return modChrome::Pixels(ScaleHeight()); }

// Vertical rows start below the header band when there is header text.
int32_t wdMenu::TopOfRows() const { return headerText_.empty() ? kTopWithoutHeader : kHeaderHeight; }

int32_t wdMenu::HeaderWidth() const {
    if (headerText_.empty()) return 0;
    // The header is measured in bold whatever the control's font weight; an empty header takes no
    // width in the horizontal strip.
    auto font = modChrome::SpecOf(Font());
    font.Bold = true;
    // hDC is not const, so the const measure casts away const to reach the device context for
    // measuring.
    return modChrome::MeasureText(const_cast<wdMenu*>(this)->hDC(), font, headerText_) + kHeaderPadding;
}

int32_t wdMenu::MeasureItem(const std::string& Text, bool SubTopic) const {
    // Topics are measured in bold and subtopics in the plain weight, so the hover box fits the
    // text as painted.
    auto font = modChrome::SpecOf(Font());
    font.Bold = !SubTopic;
    return modChrome::MeasureText(const_cast<wdMenu*>(this)->hDC(), font, Text);
}

void wdMenu::AddAccessLetter(const std::string& letter) {
    if (letter.empty()) return;
    // Letters are appended, duplicates included, so two entries with the same access letter each
    // keep one copy.
    accessLetters_ += letter;
    AccessKeys(accessLetters_);
}

void wdMenu::RemoveAccessLetter(const std::string& letter) {
    // One occurrence only: another item may share the letter and keeps it.
    if (letter.empty()) return;
    // Only the first occurrence goes: with "FEF", removing "F" leaves "EF".
    const auto at = accessLetters_.find(letter);
    if (at == std::string::npos) return;
    accessLetters_.erase(at, letter.size());
    AccessKeys(accessLetters_);
}

// ---- entries -------------------------------------------------------------------------------

void wdMenu::AddMenu(const std::string& Key, const std::string& Text, bool SubTopic, const std::string& ImageKey,
                     bool CheckBox) {
    // Each entry starts at the current row height, so a later RowHeight change leaves it as it is.
    MenuEntry e;
    e.Key = Key;
    e.Text = Text;
    e.SubTopic = SubTopic;
    e.ImageKey = ImageKey;
    e.CheckBox = CheckBox;
    e.Height = rowHeight_;
    // The access character comes from the raw text, while the width here is measured on the raw
    // text too.
    e.AccessKey = modChrome::AccessCharacter(Text);
    e.Width = MeasureItem(Text, SubTopic);
    entries_.push_back(e);
    AddAccessLetter(e.AccessKey);
    // The box is created empty; LayoutBoxes gives it its place and size.
    Boxes.AddTrackingBox(Key, 0, 0, 0, 0);
    LayoutBoxes();
    if (autoRefresh_) {
        Resize();
        Refresh();
    }
}

void wdMenu::AddControl(const std::string& Key, int32_t Size) {
    MenuEntry e;
    e.Key = Key;
    e.IsControl = true;
    // Controls and gaps are disabled and get neither a tracking box nor an access letter, so
    // clicks and access keys never select them.
    e.Enabled = false;
    e.Width = Size;
    e.Height = Size;
    entries_.push_back(e);
    LayoutBoxes();
}

// Unlike AddControl, a gap changes the height AutoHeight computes, so it resizes and repaints as
// AddMenu does.
void wdMenu::AddGap(int32_t Size) {
    MenuEntry e;
    e.IsGap = true;
    e.Enabled = false;
    e.Width = Size;
    e.Height = Size;
    entries_.push_back(e);
    LayoutBoxes();
    if (autoRefresh_) {
        Resize();
        Refresh();
    }
}

void wdMenu::Clear() {
    // Tracking boxes, access letters and entries go together, and selection, focus and hover drop
    // to 0, so no position points past the now empty list.
    Boxes.Clear();
    accessLetters_.clear();
    AccessKeys(accessLetters_);
    entries_.clear();
    selected_ = focus_ = hover_ = 0;
    RepaintIfAuto();
}

void wdMenu::GetMenuRect(const std::string& Key, int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height) const {
    // The horizontal branch finds only control entries; an item or gap with that key is passed
    // over and the outputs stay untouched.
    if (layout_ == kHorizontal) {
        int32_t x = HeaderWidth();
        for (const auto& e : entries_) {
            if (e.IsControl && SameKey(e.Key, Key)) {
                Left = x;
                // Half the control's height less kStripBoxRise, passed through Pixels: a 40-pixel
                // strip puts the 20-high slot at 10, centred.
                Top = modChrome::Pixels(PixelHeight() / 2.0 - kStripBoxRise);
                Width = e.Width;
                Height = kStripBoxHeight;
                return;
            }
            // Advances exactly as LayoutBoxes does, header first, items widened by kGlyphRoom when
            // they have a glyph, so the slot follows the same run of widths.
            x += e.Width + (e.IsItem() && e.HasGlyph() ? kGlyphRoom : 0);
        }
        return;
    }
    // Vertical rows stack by each entry's own Height, beginning below the header band.
    int32_t y = TopOfRows();
    for (const auto& e : entries_) {
        // Here any entry matches loosely, and the slot spans the full width less kSlotInset on
        // each side.
        if (SameKey(e.Key, Key)) {
            Left = kSlotInset;
            Top = y;
            // A key that is never found leaves Left, Top, Width and Height as the caller set them.
            Width = modChrome::Pixels(ScaleWidth() - 2 * kSlotInset);
            Height = e.Height;
            return;
        }
        y += e.Height;
    }
}

int32_t wdMenu::MenuHeight(const std::string& Key) const {
    const int32_t at = FindExact(Key);
    // An unknown key reads as 0, like MenuValue's false and MenuText's empty string.
    return at ? entries_[static_cast<size_t>(at - 1)].Height : 0;
}

void wdMenu::MenuHeight(const std::string& Key, int32_t value) {
    MenuEntry* e = EntryAt(FindExact(Key));
    if (!e) return;
    e->Height = value;
    // The boxes move but the control is not resized, so AutoHeight, which sums rowHeight_ for
    // items, does not pick up the new height.
    LayoutBoxes();
    RepaintIfAuto();
}

bool wdMenu::MenuValue(const std::string& Key) const {
    const int32_t at = FindExact(Key);
    return at ? entries_[static_cast<size_t>(at - 1)].Value : false;
}

void wdMenu::MenuValue(const std::string& Key, bool value) {
    MenuEntry* e = EntryAt(FindExact(Key));
    if (!e) return;
    e->Value = value;
    RepaintIfAuto();
}

bool wdMenu::MenuEnabled(const std::string& Key) const {
    const int32_t at = FindExact(Key);
    return at ? entries_[static_cast<size_t>(at - 1)].Enabled : false;
}

void wdMenu::MenuEnabled(const std::string& Key, bool value) {
    MenuEntry* e = EntryAt(FindExact(Key));
    if (!e) return;
    e->Enabled = value;
    RepaintIfAuto();
}

std::string wdMenu::MenuText(const std::string& Key) const {
    const int32_t at = FindExact(Key);
    return at ? entries_[static_cast<size_t>(at - 1)].Text : std::string();
}

void wdMenu::MenuText(const std::string& Key, const std::string& value) {
    MenuEntry* e = EntryAt(FindExact(Key));
    if (!e) return;
    // The old letter is removed before the new one is added, so accessLetters_ keeps one letter
    // per entry.
    RemoveAccessLetter(e->AccessKey);
    e->AccessKey = modChrome::AccessCharacter(value);
    AddAccessLetter(e->AccessKey);
    e->Text = value;
    // Width is measured without the ampersand.
    e->Width = MeasureItem(vb::Replace(value, "&", ""), e->SubTopic);
    LayoutBoxes();
    RepaintIfAuto();
}

std::string wdMenu::MenuSelected() const {
    // selected_ is 0 when nothing is selected, and any position outside the list reads as no
    // selection.
    const int32_t at = selected_;
    if (at < 1 || at > static_cast<int32_t>(entries_.size())) return {};
    return entries_[static_cast<size_t>(at - 1)].Key;
}

void wdMenu::MenuSelected(const std::string& Key) {
    // The handler may rebuild the menu; the scan goes on over the entries as
    // they then are.
    for (int32_t i = 1; i <= static_cast<int32_t>(entries_.size()); ++i) {
        // The entry already selected is skipped, so naming it again raises nothing; each other
        // loosely matching entry becomes selected and raises in turn.
        if (i == selected_ || !SameKey(entries_[static_cast<size_t>(i - 1)].Key, Key)) continue;
        selected_ = focus_ = i;
        RepaintIfAuto();
        // MenuClicked is raised after the repaint, so a handler sees the new selection already
        // painted.
        Raise(i);
    }
}

bool wdMenu::KeyExists(const std::string& Key) const {
    for (const auto& e : entries_)
        if (SameKey(e.Key, Key)) return true;
    return false;
}

// ---- layout ----------------------------------------------------------------------------------

void wdMenu::LayoutBoxes() {
    // In the strip, items sit one after another from the header's right edge, all at the same
    // centred top.
    if (layout_ == kHorizontal) {
        int32_t x = HeaderWidth();
        const int32_t top = modChrome::Pixels(PixelHeight() / 2.0 - kStripBoxRise);
        for (const auto& e : entries_) {
            // Gaps and controls take room in the strip but get no box.
            if (!e.IsItem()) {
                x += e.Width;
                continue;
            }
            // Example: with no header, a 50-wide item with an image gets a box at x 0, 68 wide,
            // and the next entry starts at 68.
            const int32_t w = e.Width + (e.HasGlyph() ? kGlyphRoom : 0);
            Boxes.MoveTrackingBox(e.Key, x, top, w, kStripBoxHeight);
            x += w;
        }
        return;
    }
    // Vertically, every entry including gaps and controls advances y by its Height; only items get
    // boxes.
    int32_t y = TopOfRows();
    for (const auto& e : entries_) {
        if (e.IsItem()) {
            const int32_t w = e.Width + (e.HasGlyph() ? kGlyphRoom : 0);
            // Subtopics are indented from kSubTopicLeft, topics from kTopicLeft, and each box is
            // only as wide as its text and glyph.
            Boxes.MoveTrackingBox(e.Key, e.SubTopic ? kSubTopicLeft : kTopicLeft, y, w, e.Height);
        }
        y += e.Height;
    }
}

void wdMenu::Resize() {
    // resizing_ stops a nested call while one is running.
    if (resizing_) return;
    resizing_ = true;
    try {
        // Auto height applies only to the vertical layout with at least one entry; an empty menu
        // keeps whatever height it has.
        if (layout_ == kVertical && autoHeight_ && !entries_.empty()) {
            int32_t height = TopOfRows() + kAutoHeightPadding;
            // Gaps count at their own Height, every other entry at the current rowHeight_: no
            // header, items of 21 and a gap of 6 give kTopWithoutHeader plus 4, 21, 21 and 6.
            for (const auto& e : entries_) height += e.IsGap ? e.Height : rowHeight_;
            Extender().Height(Container()->ChildPixelsToHeight(static_cast<float>(height)));
        }
        LayoutBoxes();
    } catch (const std::exception&) {
        // A height the container refuses leaves the control as it is.
    }
    // Cleared outside the try, so a refused height does not leave the flag set and block every
    // later Resize.
    resizing_ = false;
}

void wdMenu::UserControl_Resize() { Resize(); }

// ---- mouse -------------------------------------------------------------------------------------

void wdMenu::UserControl_MouseMove(int16_t, int16_t, float X, float Y) {
    // mouseInside_ lets Mouse_MouseLeave tell a real leave from a repeated one.
    mouseInside_ = true;
    Boxes.MoveMouse(X, Y);
}

void wdMenu::Boxes_BoxEntered(const std::string& Key) {
    modChrome::ShowHand(*this, true);
    // FindExact gives 0 if the box key differs from the entry key in case or spacing, so then
    // nothing shows as hovered.
    hover_ = FindExact(Key);
    Refresh();
}

void wdMenu::Boxes_BoxExited(const std::string&) {
    modChrome::ShowHand(*this, false);
    hover_ = 0;
    Refresh();
}

void wdMenu::Mouse_MouseLeave() {
    // Only the first leave after a move resets tracking, which raises BoxExited for the box the
    // pointer was over.
    if (!mouseInside_) return;
    mouseInside_ = false;
    Boxes.ResetTracking();
}

void wdMenu::UserControl_MouseDown(int16_t, int16_t, float X, float Y) {
    // The press itself says where the mouse is: after a dialog closes over
    // an unmoved pointer no move has come to tell the boxes.
    UserControl_MouseMove(0, 0, X, Y);
    // The key of the box under the pointer, or empty when the press is outside every box.
    const std::string key = Boxes.CurrentBox();
    if (key.empty()) return;
    const int32_t at = FindExact(key);
    MenuEntry* e = EntryAt(at);
    if (!e) return;
    // A check box toggles on every click, even when it is already selected; only plain items obey
    // AllowRepeat.
    if (e->Enabled && e->CheckBox) {
        e->Value = !e->Value;
    } else if (e->Enabled && at == selected_ && !allowRepeat_) {
        return;
    }
    // A disabled entry still becomes selected, hovered and focused, but raises no MenuClicked.
    selected_ = hover_ = focus_ = at;
    Refresh();
    // Raise comes last, after the state and paint are updated, because its handler may rebuild the
    // entries.
    if (e->Enabled) Raise(at);
}

void wdMenu::Raise(int32_t position) {
    // A copy: the handler may rebuild the entries.
    const std::string key = entries_[static_cast<size_t>(position - 1)].Key;
    MenuClicked(key);
}

// ---- keyboard -------------------------------------------------------------------------------------

void wdMenu::UserControl_KeyDown(int16_t& KeyCode, int16_t) {
    // Only Up and Down move the focus; the keyboard does not wrap past either end.
    if (KeyCode != kKeyUp && KeyCode != kKeyDown) return;
    const int32_t count = static_cast<int32_t>(entries_.size());
    const bool down = KeyCode == kKeyDown;
    int32_t from = focus_;
    // A focus outside the list counts as none.
    if (from < 1 || from > count) from = 0;
    // With no focus both keys step downwards from 0, so Up or Down lands on the first entry that
    // is not a gap.
    const int32_t step = (from == 0 || down) ? 1 : -1;
    for (int32_t i = from + step; i >= 1 && i <= count; i += step) {
        // Gaps are skipped, but disabled items and controls can take the focus; with no entry
        // further on, the focus stays where it was.
        if (entries_[static_cast<size_t>(i - 1)].IsGap) continue;
        focus_ = i;
        Refresh();
        return;
    }
}

void wdMenu::UserControl_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != kEnter) return;
    // Setting KeyAscii to 0 consumes Enter so it reaches nothing after this handler.
    KeyAscii = 0;
    MenuEntry* e = EntryAt(focus_);
    if (!e) return;
    const int32_t at = focus_;
    // Enter on the selected entry toggles and raises only for an enabled check box, or raises
    // again for a plain item with AllowRepeat; a disabled one does nothing.
    if (at == selected_) {
        if (!e->Enabled) return;
        if (e->CheckBox) {
            e->Value = !e->Value;
            Refresh();
            Raise(at);
        } else if (allowRepeat_) {
            Raise(at);
        }
        return;
    }
    // Enter on another entry selects it even when disabled, but raises MenuClicked only when it is
    // enabled.
    selected_ = at;
    if (!e->Enabled) {
        Refresh();
        return;
    }
    if (e->CheckBox) e->Value = !e->Value;
    Refresh();
    Raise(at);
}

void wdMenu::UserControl_AccessKeyPress(int16_t KeyAscii) {
    // Outside 0 to 255 there is no character for Chr to give.
    if (KeyAscii < 0 || KeyAscii > 255) return;
    // Upper-cased before the exact comparison with each entry's stored AccessKey.
    const std::string letter = vb::UCase(vb::Chr(KeyAscii));
    for (int32_t i = 1; i <= static_cast<int32_t>(entries_.size()); ++i) {
        MenuEntry& e = entries_[static_cast<size_t>(i - 1)];
        if (e.AccessKey != letter || !e.Enabled) continue;
        // The first enabled entry with the letter wins, except a plain item already selected
        // without AllowRepeat, which passes to the next entry sharing the letter.
        if (!e.CheckBox && i == selected_ && !allowRepeat_) continue;
        if (e.CheckBox) e.Value = !e.Value;
        selected_ = focus_ = i;
        Refresh();
        Raise(i);
        return;
    }
}

// ---- focus -------------------------------------------------------------------------------------------

void wdMenu::UserControl_GotFocus() {
    // hasFocus_ is kept for painting; the repaint shows the change at once.
    hasFocus_ = true;
    Refresh();
}

void wdMenu::UserControl_LostFocus() {
    hasFocus_ = false;
    Refresh();
}

// Painting lives in wdMenuPaint.cpp.
void wdMenu::UserControl_Paint() { Paint(); }

// The tab strip. Sections: life and properties; tabs; selection by mouse,
// keys and access keys; client rectangle; painting (one painter per look).
#include "controls/wdTabs.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Strings.h"

namespace {

// Starting TabHeight. It is also the default that ReadProperties and WriteProperties use for the
// "TabHeight" key.
constexpr int32_t kDefaultTabHeight = 21;
// Floor applied only by the TabHeight setter; ReadProperties keeps a saved value below it
// unchanged.
constexpr int32_t kMinTabHeight = 12;
// Example: a caption measuring 40 pixels in bold makes a tab 56 pixels wide.
constexpr int32_t kTabPadding = 16;  // a tab is its bold caption plus this
constexpr int32_t kBoxTop = 1;
// Boxes cover rows 1 through 18 in every case, so with a taller tab row the lower part of a tab
// does not trigger the hover hand.
constexpr int32_t kBoxHeight = 18;     // hover boxes, whatever TabHeight is
constexpr int32_t kFlatBandTop = 22;   // flat look: a band from here down ...
// Example: with H=30, PaintFlat fills rows 22 through 29 with activeTabColor_; with H of 21 or
// less no band is drawn.
constexpr int32_t kFlatBandFrom = 21;  // ... when the tab row is taller than this
constexpr int32_t kFocusInset = 10;
// Example: a selected tab at L=0 with W=56 gets a focus box from x=10 that is 38 wide, leaving 8
// pixels clear on the right.
constexpr int32_t kFocusShrink = 18;

// Caption flags for inactive tabs and the selected tab in the raised and flat looks.
constexpr int32_t kCentredLine = Pewterkit::DT_CENTER | Pewterkit::DT_VCENTER | Pewterkit::DT_SINGLELINE;  // 37
// Caption flags for the sunken look, whose captions sit at a fixed top offset instead of being
// centred vertically.
constexpr int32_t kTopLine = Pewterkit::DT_CENTER | Pewterkit::DT_SINGLELINE;                              // 33

// Short names for the system colours used in the bevel drawing below.
constexpr int32_t Hi = forms::vb3DHighlight;
constexpr int32_t Sh = forms::vbButtonShadow;
constexpr int32_t Dk = forms::vb3DDKShadow;
constexpr int32_t Face = forms::vbButtonFace;

}  // namespace

// ---- life and properties ---------------------------------------------------------------------

wdTabs::wdTabs(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      tabHeight_(kDefaultTabHeight),
      appColor_(forms::vbButtonFace),
      backColor_(forms::vbButtonFace),
      activeTabColor_(forms::vbButtonFace),
      activeTextColor_(forms::vbButtonText),
      inactiveTabColor_(forms::vbButtonFace),
      inactiveTextColor_(forms::vbButtonText) {
    // Pixel scale, so that mouse X and Y compare directly with tab widths and hover boxes.
    ScaleMode(forms::vbPixels);
    // Each tab's hover box, added in AddTab, shows the hand cursor on entry and hides it on exit.
    Boxes.BoxEntered.Connect([this](const std::string&) { modChrome::ShowHand(*this, true); });
    Boxes.BoxExited.Connect([this](const std::string&) { modChrome::ShowHand(*this, false); });
    // It turns the pages; a window opens in the first field on them.
    InputField(false);
}

wdTabs::~wdTabs() { Mouse.Release(); }

void wdTabs::UserControl_Initialize() {
    // Tracking starts once the window handle exists. The callback resets the hover state held in
    // Boxes.
    Mouse = modChrome::StartTracking(hWnd(), [this] { Boxes.ResetTracking(); });
}

void wdTabs::UserControl_Terminate() { Mouse.Release(); }

// A new control takes the same colours a saved one falls back to, so that
// a strip made in code without saved settings looks like a stock one.
void wdTabs::UserControl_InitProperties() {
    forms::Control::Font(Ambient().Font());
    forms::Control::BackColor(backColor_);
}

void wdTabs::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    // The raw number is stored without a range check. A value other than 0, 1 or 2 makes Paint
    // draw nothing and ClientPixels return an empty rectangle.
    style_ = PropBag.ReadProperty("Style", static_cast<int32_t>(kRaised)).ToLong();
    // Not clamped to kMinTabHeight, unlike the setter.
    tabHeight_ = PropBag.ReadProperty("TabHeight", kDefaultTabHeight).ToLong();
    forms::Control::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    appColor_ = PropBag.ReadProperty("AppColor", forms::vbButtonFace).ToLong();
    backColor_ = PropBag.ReadProperty("BackColor", forms::vbButtonFace).ToLong();
    activeTabColor_ = PropBag.ReadProperty("ActiveTabColor", forms::vbButtonFace).ToLong();
    activeTextColor_ = PropBag.ReadProperty("ActiveTextColor", forms::vbButtonText).ToLong();
    inactiveTabColor_ = PropBag.ReadProperty("InactiveTabColor", forms::vbButtonFace).ToLong();
    inactiveTextColor_ = PropBag.ReadProperty("InactiveTextColor", forms::vbButtonText).ToLong();
    // The base control's background follows backColor_, the same colour the raised and sunken
    // painters set on the DC.
    forms::Control::BackColor(backColor_);
}

void wdTabs::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // Each key is written with the same default ReadProperties uses, so each pair must be changed
    // together.
    PropBag.WriteProperty("Style", style_, static_cast<int32_t>(kRaised));
    PropBag.WriteProperty("TabHeight", tabHeight_, kDefaultTabHeight);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
    PropBag.WriteProperty("AppColor", appColor_, forms::vbButtonFace);
    PropBag.WriteProperty("BackColor", backColor_, forms::vbButtonFace);
    PropBag.WriteProperty("ActiveTabColor", activeTabColor_, forms::vbButtonFace);
    PropBag.WriteProperty("ActiveTextColor", activeTextColor_, forms::vbButtonText);
    PropBag.WriteProperty("InactiveTabColor", inactiveTabColor_, forms::vbButtonFace);
    PropBag.WriteProperty("InactiveTextColor", inactiveTextColor_, forms::vbButtonText);
}

// Every property setter ends here: the container is told of the change, then the strip repaints.
void wdTabs::Changed(const std::string& property) {
    PropertyChanged(property);
    Refresh();
}

void wdTabs::Font(const forms::Font& value) {
    forms::Control::Font(value);
    // Widths are remeasured before the repaint so the tabs fit the new font. The hover boxes keep
    // their old positions.
    MeasureAll();
    Changed("Font");
}

void wdTabs::Style(int32_t value) {
    style_ = value;
    Changed("Style");
}

void wdTabs::TabHeight(int32_t value) {
    // Example: 8 becomes 12, while 30 stays 30.
    tabHeight_ = value < kMinTabHeight ? kMinTabHeight : value;
    Changed("TabHeight");
}

void wdTabs::AppColor(int32_t value) {
    appColor_ = value;
    Changed("AppColor");
}

void wdTabs::BackColor(int32_t value) {
    backColor_ = value;
    // Keeps the stored colour and the base control's background the same.
    forms::Control::BackColor(value);
    Changed("BackColor");
}

void wdTabs::ActiveTabColor(int32_t value) {
    activeTabColor_ = value;
    Changed("ActiveTabColor");
}

void wdTabs::ActiveTextColor(int32_t value) {
    activeTextColor_ = value;
    Changed("ActiveTextColor");
}

void wdTabs::InactiveTabColor(int32_t value) {
    inactiveTabColor_ = value;
    Changed("InactiveTabColor");
}

void wdTabs::InactiveTextColor(int32_t value) {
    inactiveTextColor_ = value;
    Changed("InactiveTextColor");
}

// ---- tabs ------------------------------------------------------------------------------------------

bool wdTabs::SameKey(const std::string& a, const std::string& b) {
    // Example: " general " matches "General". Key lookups use this, but AddTab's placement of
    // hover boxes compares keys exactly.
    return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b));
}

int32_t wdTabs::LeftOf(int32_t position) const {
    int32_t left = 0;
    // Sums the widths of the tabs before a 1-based position. Example: widths 50, 60 and 70 give
    // LeftOf(1)=0 and LeftOf(3)=110; a position past the end gives the total width.
    for (int32_t i = 1; i < position && i <= TabCount(); ++i) left += tabs_[static_cast<size_t>(i - 1)].Width;
    return left;
}

int32_t wdTabs::MeasureTab(const std::string& Text) const {
    auto font = modChrome::SpecOf(Font());
    font.Bold = true;
    // Always measures in bold, so a tab keeps its width when it becomes selected and its caption
    // turns bold. The const_cast lets this const method reach hDC().
    return modChrome::MeasureText(const_cast<wdTabs*>(this)->hDC(), font, Text) + kTabPadding;
}

void wdTabs::MeasureAll() {
    for (auto& t : tabs_) t.Width = MeasureTab(t.Text);
}

void wdTabs::RebuildAccessKeys() {
    std::string keys;
    // Concatenates the tabs' access characters in order; a tab without one adds nothing.
    for (const auto& t : tabs_) keys += t.AccessChar;
    AccessKeys(keys);
}

void wdTabs::AddTab(const std::string& Key, const std::string& Text, bool Enabled) {
    TabRecord t;
    t.Key = Key;
    t.Text = Text;
    t.Enabled = Enabled;
    t.AccessChar = modChrome::AccessCharacter(Text);
    t.Width = MeasureTab(Text);
    tabs_.push_back(t);
    // Appends to the current access-key string instead of rebuilding it from every tab.
    if (!t.AccessChar.empty()) AccessKeys(AccessKeys() + t.AccessChar);

    // The box goes where the first tab of this key lies; it stays there
    // when captions change later.
    for (int32_t i = 1; i <= TabCount(); ++i) {
        // Example: with widths 50 and 60, adding key "B" as tab 2 puts its box at x=50, y=1, 60 by
        // 18. A later tab with an identical key gets a box at the earlier tab's left and width.
        const TabRecord& first = tabs_[static_cast<size_t>(i - 1)];
        if (first.Key != Key) continue;
        Boxes.AddTrackingBox(Key, LeftOf(i), kBoxTop, first.Width, kBoxHeight);
        break;
    }
    Refresh();
}

void wdTabs::Clear() {
    tabs_.clear();
    Boxes.Clear();
    AccessKeys("");
    // Zero means no tab is selected; TabClicked is not raised.
    selected_ = 0;
    Refresh();
}

std::string wdTabs::TabSelected() const {
    // Returns an empty string when nothing is selected.
    if (selected_ < 1 || selected_ > TabCount()) return {};
    return tabs_[static_cast<size_t>(selected_ - 1)].Key;
}

std::string wdTabs::TabKey(int32_t Index) const {
    // Index is 1-based; an out-of-range index gives an empty string.
    if (Index < 1 || Index > TabCount()) return {};
    return tabs_[static_cast<size_t>(Index - 1)].Key;
}

std::string wdTabs::TabText(const std::string& TabKey) const {
    std::string text;
    for (const auto& t : tabs_)
        if (SameKey(t.Key, TabKey)) text = t.Text;
    return text;
}

void wdTabs::TabText(const std::string& TabKey, const std::string& value) {
    for (auto& t : tabs_) {
        // Only the first matching tab changes. Every width is then remeasured and the access keys
        // are rebuilt from scratch, so the old character disappears, while the hover boxes stay
        // where AddTab put them.
        if (!SameKey(t.Key, TabKey)) continue;
        t.Text = value;
        t.AccessChar = modChrome::AccessCharacter(value);
        MeasureAll();
        RebuildAccessKeys();
        Refresh();
        return;
    }
}

bool wdTabs::TabEnabled(const std::string& TabKey) const {
    bool enabled = false;
    for (const auto& t : tabs_)
        if (SameKey(t.Key, TabKey)) enabled = t.Enabled;
    return enabled;
}

void wdTabs::TabEnabled(const std::string& TabKey, bool value) {
    for (int32_t i = 1; i <= TabCount(); ++i) {
        TabRecord& t = tabs_[static_cast<size_t>(i - 1)];
        if (!SameKey(t.Key, TabKey)) continue;
        t.Enabled = value;
        // Every matching tab changes. Disabling or enabling the selected tab clears the selection
        // without raising TabClicked.
        if (i == selected_) selected_ = 0;
    }
    Refresh();
}

// ---- selection ------------------------------------------------------------------------------------------

bool wdTabs::TrySelect(int32_t position) {
    if (position < 1 || position > TabCount()) return false;
    const TabRecord& t = tabs_[static_cast<size_t>(position - 1)];
    // Clicking a disabled tab or the tab already selected does nothing and raises no event.
    if (!t.Enabled || position == selected_) return false;
    selected_ = position;
    // The repaint comes before TabClicked, so the new selection is drawn before the owner reacts.
    Refresh();
    const std::string key = t.Key;  // the handler may rebuild the tabs
    TabClicked(key);
    return true;
}

void wdTabs::SelectTab(const std::string& TabKey) {
    for (int32_t i = 1; i <= TabCount(); ++i)
        if (SameKey(tabs_[static_cast<size_t>(i - 1)].Key, TabKey)) TrySelect(i);
}

void wdTabs::UserControl_MouseDown(int16_t, int16_t, float X, float Y) {
    // Set by a click anywhere in the strip, even one outside the tab row.
    hasFocus_ = true;
    if (!(Y > 0 && Y < static_cast<float>(tabHeight_))) return;
    int32_t left = 0;
    for (int32_t i = 1; i <= TabCount(); ++i) {
        const TabRecord& t = tabs_[static_cast<size_t>(i - 1)];
        // Both edges count. Example with widths 50 and 60: X=50 hits tab 1, but when tab 1 is
        // disabled or already selected, the loop goes on and tab 2, starting at 50, takes that
        // pixel.
        const bool hit = static_cast<float>(left) <= X && X <= static_cast<float>(left + t.Width);
        if (hit && t.Enabled && i != selected_) {
            TrySelect(i);
            return;
        }
        left += t.Width;
    }
}

// Passes the pixel position to Boxes, which raises BoxEntered and BoxExited.
void wdTabs::UserControl_MouseMove(int16_t, int16_t, float X, float Y) { Boxes.MoveMouse(X, Y); }

void wdTabs::UserControl_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == forms::vbKeyLeft) {
        // With nothing selected, Left does nothing; Right starts from tab 1 and selects the first
        // enabled tab.
        if (selected_ < 2) return;
        for (int32_t i = selected_ - 1; i >= 1; --i)
            if (tabs_[static_cast<size_t>(i - 1)].Enabled) {
                TrySelect(i);
                return;
            }
    } else if (KeyCode == forms::vbKeyRight) {
        if (selected_ >= TabCount()) return;
        // Disabled tabs are skipped and the keys never wrap. Example: with tab 3 of 4 disabled and
        // tab 2 selected, Right selects tab 4.
        for (int32_t i = selected_ + 1; i <= TabCount(); ++i)
            if (tabs_[static_cast<size_t>(i - 1)].Enabled) {
                TrySelect(i);
                return;
            }
    }
}

void wdTabs::UserControl_AccessKeyPress(int16_t KeyAscii) {
    // Keeps the value in the range vb::Chr accepts.
    if (KeyAscii < 0 || KeyAscii > 255) return;
    // Upper-cased because AccessChar is stored upper-case. If several tabs share the letter, each
    // is tried, so the selection ends on the last enabled one.
    const std::string letter = vb::UCase(vb::Chr(KeyAscii));
    for (int32_t i = 1; i <= TabCount(); ++i)
        if (tabs_[static_cast<size_t>(i - 1)].AccessChar == letter) TrySelect(i);
}

void wdTabs::UserControl_GotFocus() {
    // hasFocus_ decides whether the painters draw a focus box on the selected tab.
    hasFocus_ = true;
    Refresh();
}

void wdTabs::UserControl_LostFocus() {
    hasFocus_ = false;
    Refresh();
}

void wdTabs::UserControl_Resize() { Refresh(); }

// ---- client rectangle ----------------------------------------------------------------------------------

wdTabs::PageRect wdTabs::ClientPixels() const {
    const int32_t SW = modChrome::Pixels(ScaleWidth());
    const int32_t SH = modChrome::Pixels(ScaleHeight());
    const int32_t H = tabHeight_;
    // Example: with SW=300, SH=200 and H=21, raised gives {5, 25, 291, 170}, sunken gives {2, 23,
    // 296, 177} and flat gives {0, 23, 300, 177}.
    switch (style_) {
        case kRaised: return {5, H + 4, SW - 9, SH - (H + 9)};
        case kSunken: return {2, H + 2, SW - 4, SH - (H + 4)};
        case kFlat: return {0, H + 2, SW, SH - (H + 2)};
        default: return {0, 0, 0, 0};
    }
}

int32_t wdTabs::ClientLeft() const {
    // Multiplies the pixel value by the screen's twips per pixel; the top and height use the Y
    // factor.
    return modChrome::Pixels(ClientPixels().left * static_cast<double>(forms::Screen.TwipsPerPixelX()));
}
int32_t wdTabs::ClientTop() const {
    return modChrome::Pixels(ClientPixels().top * static_cast<double>(forms::Screen.TwipsPerPixelY()));
}
int32_t wdTabs::ClientWidth() const {
    return modChrome::Pixels(ClientPixels().width * static_cast<double>(forms::Screen.TwipsPerPixelX()));
}
int32_t wdTabs::ClientHeight() const {
    return modChrome::Pixels(ClientPixels().height * static_cast<double>(forms::Screen.TwipsPerPixelY()));
}

// ---- painting --------------------------------------------------------------------------------------------

void wdTabs::UserControl_Paint() { Paint(); }

void wdTabs::Paint() {
    // With an unknown style, nothing is drawn.
    if (style_ != kRaised && style_ != kSunken && style_ != kFlat) return;
    const int32_t SW = modChrome::Pixels(ScaleWidth());
    const int32_t SH = modChrome::Pixels(ScaleHeight());
    auto dc = Pewterkit::New<Pewterkit::_clsDC>();
    // Drawing goes into the DC object sized to the control, and Blast then puts the finished image
    // on the control at 0,0. If SetupDC fails, the frame is skipped.
    if (!dc->SetupDC(hDC(), SW, SH)) return;
    // Inactive captions use the normal weight; the painters switch to bold only for the selected
    // caption.
    SelectFont(*dc, false);
    if (style_ == kRaised)
        PaintRaised(*dc, SW, SH);
    else if (style_ == kSunken)
        PaintSunken(*dc, SW, SH);
    else
        PaintFlat(*dc, SW);
    dc->Blast(0, 0);
}

// The sunken look draws its captions in the font's name and size only; the
// others take the whole font. Selected captions are bold.
void wdTabs::SelectFont(Pewterkit::_clsDC& dc, bool bold) const {
    auto font = modChrome::SpecOf(Font());
    // Rebuilding the spec from name and size drops the other attributes the font carries. Bold is
    // applied afterwards, so the selected sunken caption is still bold.
    if (style_ == kSunken) font = modChrome::FontSpec{font.Name, font.Size};
    if (bold) font.Bold = true;
    modChrome::Select(dc, font);
}

void wdTabs::Caption(Pewterkit::_clsDC& dc, const TabRecord& t, int32_t left, int32_t top, int32_t width,
                     int32_t height, int32_t flags) {
    if (t.Enabled) {
        // inactiveTextColor_ is used here because only unselected tabs come through Caption.
        dc.TextColor(inactiveTextColor_);
        dc.DrawParagraph(left, top, width, height, t.Text, flags);
        return;
    }
    // A highlight copy is offset by one pixel down and right, then the shadow copy goes on top,
    // which gives the embossed look.
    dc.TextColor(Hi);
    dc.DrawParagraph(left + 1, top + 1, width, height, t.Text, flags);
    dc.TextColor(Sh);
    dc.DrawParagraph(left, top, width, height, t.Text, flags);
}

void wdTabs::PaintRaised(Pewterkit::_clsDC& dc, int32_t SW, int32_t SH) {
    const int32_t H = tabHeight_;
    dc.Backcolor(backColor_);
    dc.DrawBorder(0, 0, SW, SH, Pewterkit::EDGE_RAISED, Pewterkit::BF_RECT);
    // The tab row is filled with appColor_ over the raised border.
    dc.DrawFill(0, 0, SW, H, appColor_);

    for (int32_t i = 1; i <= TabCount(); ++i) {
        if (i == selected_) continue;
        const TabRecord& t = tabs_[static_cast<size_t>(i - 1)];
        // Example: with L=50, W=60 and H=21, the unselected body is filled from x=53, 57 wide,
        // from y=3 down to y=20.
        const int32_t L = LeftOf(i), W = t.Width;
        dc.DrawFill(L + 3, 3, W - 3, H - 3, inactiveTabColor_);
        dc.DrawLine(L + 2, 4, L + 2, H - 1, Hi);
        dc.DrawPixel(L + 3, 3, Hi);
        dc.DrawLine(L + 4, 2, L + W, 2, Hi);
        dc.DrawLine(L + W, 4, L + W, H, Sh);
        dc.DrawLine(L + W + 1, 4, L + W + 1, H, Dk);
        dc.DrawPixel(L + W, 3, Dk);
        Caption(dc, t, L + 2, 2, W, H - 2, kCentredLine);
    }

    // The highlight along the bottom of the tab row forms the page's top edge, except where the
    // selected tab covers it.
    dc.DrawLine(1, H - 1, SW - 1, H - 1, Hi);
    dc.DrawPixel(SW - 1, H - 1, Dk);

    // Without a selection, the strip ends after the row of unselected tabs.
    if (selected_ < 1 || selected_ > TabCount()) return;
    const TabRecord& t = tabs_[static_cast<size_t>(selected_ - 1)];
    const int32_t L = LeftOf(selected_), W = t.Width;
    // The selected tab is drawn last, one pixel higher and wider than the others, down to y=H+2.
    // It covers its neighbours' edges and the highlight line, so it joins the page.
    dc.DrawFill(L + 1, 3, W + 3, H, activeTabColor_);
    // For the first tab, the left highlight continues down to H+4 to meet the page's left edge.
    if (selected_ == 1) dc.DrawLine(L + 1, H - 2, L + 1, H + 4, Hi);
    dc.DrawLine(L + 1, 2, L + 1, H, Hi);
    dc.DrawPixel(L + 2, 1, Hi);
    dc.DrawLine(L + 3, 0, L + W + 2, 0, Hi);
    dc.DrawPixel(L + W + 2, 1, Dk);
    dc.DrawLine(L + W + 2, 2, L + W + 2, H - 1, Sh);
    dc.DrawLine(L + W + 3, 2, L + W + 3, H, Dk);
    SelectFont(dc, true);
    dc.TextColor(activeTextColor_);
    dc.DrawParagraph(L + 2, 1, W, H, t.Text, kCentredLine);
    // The focus box uses the fixed inset and shrink whatever the caption's length.
    if (hasFocus_) dc.DrawFocus(L + kFocusInset, 4, W - kFocusShrink, H - 5);
}

void wdTabs::PaintSunken(Pewterkit::_clsDC& dc, int32_t SW, int32_t SH) {
    const int32_t H = tabHeight_;
    dc.Backcolor(backColor_);
    // Unlike the raised look, there is no outer border; only the page below the row gets one.
    dc.DrawFill(0, 0, SW, H, appColor_);

    for (int32_t i = 1; i <= TabCount(); ++i) {
        if (i == selected_) continue;
        const TabRecord& t = tabs_[static_cast<size_t>(i - 1)];
        const int32_t L = LeftOf(i), W = t.Width;
        dc.DrawFill(L + 3, 3, W, H - 3, inactiveTabColor_);
        dc.DrawLine(L + 2, 4, L + 2, H, Hi);
        dc.DrawPixel(L + 3, 3, Hi);
        dc.DrawLine(L + 4, 2, L + W, 2, Hi);
        dc.DrawLine(L + W, 4, L + W, H, Sh);
        dc.DrawLine(L + W + 1, 4, L + W + 1, H, Dk);
        dc.DrawPixel(L + W, 3, Dk);
        Caption(dc, t, L + 3, 5, W, H, kTopLine);
    }

    // The page border is drawn after the unselected tabs but before the selected tab, whose fill
    // then covers the border's top edge beneath it.
    dc.DrawBorder(0, H, SW, SH - H, Pewterkit::EDGE_SUNKEN, Pewterkit::BF_RECT);

    if (selected_ < 1 || selected_ > TabCount()) return;
    const TabRecord& t = tabs_[static_cast<size_t>(selected_ - 1)];
    const int32_t L = LeftOf(selected_), W = t.Width;
    // The bevel is reversed from the raised look: shadow along the top and left, highlight on the
    // right, then dark and face lines inside them.
    dc.DrawFill(L + 1, 2, W + 1, H, activeTabColor_);
    dc.DrawLine(L, 3, L, H, Sh);
    dc.DrawPixel(L + 1, 2, Sh);
    dc.DrawPixel(L + 2, 1, Sh);
    dc.DrawLine(L + 3, 0, L + W, 0, Sh);
    dc.DrawPixel(L + W, 1, Hi);
    dc.DrawPixel(L + W + 1, 2, Hi);
    dc.DrawLine(L + W + 2, 3, L + W + 2, H + 1, Hi);
    // For the first tab, a dark pixel closes the corner where its left edge meets the page border.
    if (selected_ == 1) dc.DrawPixel(1, H + 1, Dk);
    dc.DrawLine(L + 1, 3, L + 1, H + 1, Dk);
    dc.DrawPixel(L + 2, 2, Dk);
    dc.DrawLine(L + 3, 1, L + W, 1, Dk);
    dc.DrawPixel(L + W, 2, Face);
    dc.DrawLine(L + W + 1, 3, L + W + 1, H + 1, Face);
    dc.DrawPixel(L + W + 2, H + 1, Face);
    SelectFont(dc, true);
    dc.TextColor(activeTextColor_);
    dc.DrawParagraph(L, 4, W + 1, H - 1, t.Text, kTopLine);
    if (hasFocus_) dc.DrawFocus(L + kFocusInset, 4, W - kFocusShrink, H - 5);
}

void wdTabs::PaintFlat(Pewterkit::_clsDC& dc, int32_t SW) {
    const int32_t H = tabHeight_;
    dc.Backcolor(appColor_);
    // Height of the current font's text, used for the caption box so that captions sit near the
    // top however tall the row is; example: T=13 gives a 19-pixel box.
    const int32_t T = dc.TextHeight("X");

    for (int32_t i = 1; i <= TabCount(); ++i) {
        if (i == selected_) continue;
        const TabRecord& t = tabs_[static_cast<size_t>(i - 1)];
        const int32_t L = LeftOf(i), W = t.Width;
        dc.DrawFill(L + 2, 3, W - 2, H - 3, inactiveTabColor_);
        // These pixels are painted in appColor_ to round the tab's top corners.
        dc.DrawPixel(L + 2, 3, appColor_);
        dc.DrawPixel(L + W - 1, 3, appColor_);
        Caption(dc, t, L + 2, 2, W - 1, T + 6, kCentredLine);
    }

    // The band joins the selected tab to the page area when the row is taller than the tab bodies.
    if (H > kFlatBandFrom) dc.DrawFill(0, kFlatBandTop, SW, H - kFlatBandTop, activeTabColor_);

    if (selected_ < 1 || selected_ > TabCount()) return;
    const TabRecord& t = tabs_[static_cast<size_t>(selected_ - 1)];
    const int32_t L = LeftOf(selected_), W = t.Width;
    // Filled from y=1 in activeTabColor_, the same colour as the band, so the selected tab and the
    // band read as one surface.
    dc.DrawFill(L + 1, 1, W, H - 1, activeTabColor_);
    dc.DrawPixel(L + 1, 1, appColor_);
    dc.DrawPixel(L + W, 1, appColor_);
    SelectFont(dc, true);
    // Measured again after bold is selected, since the bold text height can differ from T.
    const int32_t boldT = dc.TextHeight("X");
    dc.TextColor(activeTextColor_);
    dc.DrawParagraph(L + 2, 1, W - 1, boldT + 6, t.Text, kCentredLine);
    if (hasFocus_) {
        // The focus box is drawn in the button text colour, and its height follows the bold text,
        // not the row.
        dc.TextColor(forms::vbButtonText);
        dc.DrawFocus(L + kFocusInset, 4, W - kFocusShrink, boldT + 2);
    }
}

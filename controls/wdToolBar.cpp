// The toolbar. Sections: life and properties; buttons by key; layout and
// size; hover and tooltip; presses; painting.
#include "controls/wdToolBar.h"

#include <exception>

#include "core/clsImages.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Variant.h"

namespace {

// Height given to a button when AddButton receives a PlaceHeight of 0.
constexpr int32_t kDefaultPlaceHeight = 22;
// X of the first button's left edge; each later button starts where the previous one ends.
constexpr int32_t kFirstLeft = 2;
constexpr int32_t kSeparatorWidth = 6;
// Added to a measured caption width, so a caption 30 pixels wide gives a text-only button 34
// pixels wide.
constexpr int32_t kCaptionPadding = 4;
constexpr int32_t kImageRoom = 23;  // an image widens a button by this; also the empty width
constexpr int32_t kAutoSizePadding = 3;
constexpr int32_t kImageLeft = 3;
constexpr int32_t kImageTop = 2;
constexpr int32_t kImageAdvance = 21;  // the caption starts this far right of an image
constexpr int32_t kCaptionLeft = 2;
constexpr int32_t kCaptionTop = 4;
constexpr int32_t kSeparatorDark = 2;  // separator lines at Left + 2 and Left + 3
constexpr int32_t kSeparatorLight = 3;

// Top margin and height of the bar for each look.
struct BarSize {
    // Pixels from the control's top to the buttons' top edge; Resize copies it into topMargin_.
    int32_t top;
    // The bar's total height in pixels, which Resize forces on the container.
    int32_t height;
};
// Resize picks one of these three: Border wins over Rounded, so a bar with both uses 4 and 28.
constexpr BarSize kWithBorder{4, 28};
constexpr BarSize kRoundedOnly{3, 26};
constexpr BarSize kPlain{1, 25};

}  // namespace

// ---- life and properties -----------------------------------------------------------------------

wdToolBar::wdToolBar(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      appColor_(forms::vbButtonFace),
      backColor_(forms::vbButtonFace),
      highlightColor_(forms::vbButtonText),
      textColor_(forms::vbButtonText) {
    // Pixel scale, so mouse X and Y, button lefts and tracking boxes share one unit.
    ScaleMode(forms::vbPixels);
    // The tracking boxes are named by button key, so these handlers get the key of the box the
    // pointer crossed.
    Boxes.BoxEntered.Connect([this](const std::string& k) { Boxes_BoxEntered(k); });
    Boxes.BoxExited.Connect([this](const std::string& k) { Boxes_BoxExited(k); });
    // Its buttons answer the mouse and their access keys, which need no focus.
    CanGetFocus(false);
}

// ReleaseObjects also runs from UserControl_Terminate, so it can run twice for one toolbar.
wdToolBar::~wdToolBar() { ReleaseObjects(); }

void wdToolBar::UserControl_Initialize() {
    // When the pointer leaves the window, Mouse_MouseLeave drops turnedOn_ and resets the boxes.
    Mouse = modChrome::StartTracking(hWnd(), [this] { Mouse_MouseLeave(); });
    // One tooltip tool covers the whole window; SetToolTipText swaps its text as the pointer
    // enters each button.
    tips_ = Pewterkit::New<Pewterkit::_clsToolTip>();
    tips_->AddTool(hWnd(), "");
}

void wdToolBar::ReleaseObjects() {
    Mouse.Release();
    images_.reset();
    tips_ = nullptr;  // the tooltip window goes with it, and the tool with the window
}

void wdToolBar::UserControl_Terminate() { ReleaseObjects(); }

void wdToolBar::UserControl_InitProperties() {
    // A new toolbar takes the container's ambient font and paints its window in backColor_, which
    // the constructor set to the button face colour.
    forms::Control::Font(Ambient().Font());
    forms::Control::BackColor(backColor_);
}

void wdToolBar::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    // Each default here matches the one WriteProperty is given, so a value equal to its default is
    // read back unchanged.
    border_ = PropBag.ReadProperty("Border", true).ToBool();
    appColor_ = PropBag.ReadProperty("AppColor", forms::vbButtonFace).ToLong();
    backColor_ = PropBag.ReadProperty("BackColor", forms::vbButtonFace).ToLong();
    highlightColor_ = PropBag.ReadProperty("HighlightColor", forms::vbButtonText).ToLong();
    forms::Control::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    rounded_ = PropBag.ReadProperty("Rounded", false).ToBool();
    showButtons_ = PropBag.ReadProperty("ShowButtons", true).ToBool();
    textColor_ = PropBag.ReadProperty("TextColor", forms::vbButtonText).ToLong();
    // The window background follows the stored colour, as the BackColor setter does.
    forms::Control::BackColor(backColor_);
    // Sets topMargin_ and the height for the Border and Rounded flags just read.
    Resize();
}

void wdToolBar::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // The third argument is the default, the same one ReadProperty uses, so the two stay in step.
    PropBag.WriteProperty("Border", border_, true);
    PropBag.WriteProperty("AppColor", appColor_, forms::vbButtonFace);
    PropBag.WriteProperty("BackColor", backColor_, forms::vbButtonFace);
    PropBag.WriteProperty("HighlightColor", highlightColor_, forms::vbButtonText);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
    PropBag.WriteProperty("Rounded", rounded_, false);
    PropBag.WriteProperty("ShowButtons", showButtons_, true);
    PropBag.WriteProperty("TextColor", textColor_, forms::vbButtonText);
}

// Used by the properties that change only colours or corners: they need a repaint but no new
// layout.
void wdToolBar::Changed(const std::string& property) {
    PropertyChanged(property);
    Refresh();
}

void wdToolBar::AppColor(int32_t value) {
    appColor_ = value;
    Changed("AppColor");
}

void wdToolBar::BackColor(int32_t value) {
    backColor_ = value;
    forms::Control::BackColor(value);
    Changed("BackColor");
}

void wdToolBar::HighlightColor(int32_t value) {
    highlightColor_ = value;
    Changed("HighlightColor");
}

// Border changes the bar height and top margin, and the tracking boxes sit at the top margin, so
// resize, then lay out again, then paint.
void wdToolBar::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    Resize();
    LayoutButtons();
    Refresh();
}

// Caption widths depend on the font, so every button's width and left edge is recomputed.
void wdToolBar::Font(const forms::Font& value) {
    forms::Control::Font(value);
    PropertyChanged("Font");
    LayoutButtons();
    Refresh();
}

void wdToolBar::Rounded(bool value) {
    rounded_ = value;
    Changed("Rounded");
}

void wdToolBar::ShowButtons(bool value) {
    showButtons_ = value;  // shows at the next paint
    PropertyChanged("ShowButtons");
}

void wdToolBar::TextColor(int32_t value) {
    textColor_ = value;
    Changed("TextColor");
}

// ---- buttons by key ------------------------------------------------------------------------------

ToolButton* wdToolBar::ButtonAt(int32_t position) {
    // Positions are 1-based; 0, which KeyIndex returns for an unknown key, or any value past the
    // end gives nullptr.
    if (position < 1 || position > ButtonCount()) return nullptr;
    return &buttons_[static_cast<size_t>(position - 1)];
}

int32_t wdToolBar::KeyIndex(const std::string& Key) const {
    // Searching from the end makes the last button with a key win: with "a" at positions 2 and 5
    // the result is 5.
    for (int32_t i = ButtonCount(); i >= 1; --i)
        if (buttons_[static_cast<size_t>(i - 1)].Key == Key) return i;
    return 0;
}

bool wdToolBar::Enabled(const std::string& Key) const {
    const int32_t at = KeyIndex(Key);
    // An unknown key reads as false, like a disabled button.
    return at ? buttons_[static_cast<size_t>(at - 1)].Enabled : false;
}

void wdToolBar::Enabled(const std::string& Key, bool value) {
    ToolButton* b = ButtonAt(KeyIndex(Key));
    if (!b) return;
    b->Enabled = value;
    Refresh();
}

std::string wdToolBar::Image(const std::string& Key) const {
    const int32_t at = KeyIndex(Key);
    return at ? buttons_[static_cast<size_t>(at - 1)].Image : std::string();
}

void wdToolBar::Image(const std::string& Key, const std::string& value) {
    ToolButton* b = ButtonAt(KeyIndex(Key));
    if (!b) return;
    b->Image = value;
    // Without a library the old ImageIndex stays; the width is not laid out again here.
    if (images_) b->ImageIndex = images_->ReturnIndex(value);
    Refresh();
}

std::string wdToolBar::Key(int32_t Index) const {
    // Outside 1..ButtonCount the key is empty.
    if (Index < 1 || Index > ButtonCount()) return {};
    return buttons_[static_cast<size_t>(Index - 1)].Key;
}

std::string wdToolBar::Text(const std::string& Key) const {
    const int32_t at = KeyIndex(Key);
    return at ? buttons_[static_cast<size_t>(at - 1)].Text : std::string();
}

void wdToolBar::Text(const std::string& Key, const std::string& value) {
    ToolButton* b = ButtonAt(KeyIndex(Key));
    if (!b) return;
    b->Text = value;
    // A new caption changes the button's width and every later button's left edge.
    LayoutButtons();
    Refresh();
}

bool wdToolBar::value(const std::string& Key) const {
    const int32_t at = KeyIndex(Key);
    return at ? buttons_[static_cast<size_t>(at - 1)].Value : false;
}

void wdToolBar::value(const std::string& Key, bool value) {
    const int32_t at = KeyIndex(Key);
    ToolButton* b = ButtonAt(at);
    // Push buttons, separators and placeholders ignore the value.
    if (!b || (b->Face != kToggle && b->Face != kOption)) return;
    b->Value = value;
    // Setting True raises ButtonPressed even when the button was already on; setting False raises
    // nothing.
    if (value) Raise(at);
    Refresh();
}

// Buttons added earlier keep the ImageIndex they got; only later AddButton and Image calls look up
// this library.
void wdToolBar::ImageClass(std::shared_ptr<clsImages> images) { images_ = std::move(images); }

void wdToolBar::AddButton(const std::string& Key, int32_t Face, const std::string& Image, const std::string& Text,
                          const std::string& ToolTip, const std::string& GroupKey, int32_t PlaceWidth,
                          int32_t PlaceHeight, bool Enabled) {
    ToolButton b;
    b.Key = Key;
    b.Face = Face;
    b.Image = Image;
    b.Text = Text;
    b.ToolTip = ToolTip;
    b.GroupKey = GroupKey;
    // LayoutButtons overwrites Width for every face except a placeholder, so PlaceWidth lasts only
    // for placeholders.
    b.Width = PlaceWidth;
    b.PlaceHeight = PlaceHeight == 0 ? kDefaultPlaceHeight : PlaceHeight;
    b.Enabled = Enabled;
    // The index is looked up only when a library is already set; otherwise the button draws no
    // image.
    if (images_ && !Image.empty()) b.ImageIndex = images_->ReturnIndex(Image);
    buttons_.push_back(b);
    // The box starts empty; LayoutButtons, called next, gives it its real place and size.
    Boxes.AddTrackingBox(Key, 0, 0, 0, 0);
    LayoutButtons();
    Refresh();
}

void wdToolBar::Clear() {
    // A failure while clearing is swallowed, and the toolbar keeps whatever state it reached.
    try {
        buttons_.clear();
        Boxes.Clear();
        // Positions of the old buttons mean nothing in a new list.
        hot_ = pressed_ = 0;
        // inside_ and turnedOn_ belonged to the old hot and pressed buttons, so they go too.
        inside_ = turnedOn_ = false;
        Refresh();
    } catch (const std::exception&) {}
}

void wdToolBar::MoveControl(const std::string& Key, forms::Control& vbControl) {
    // MoveControl uses the left edge set by the last layout, so call it after the buttons it
    // depends on are added.
    const ToolButton* b = ButtonAt(KeyIndex(Key));
    if (!b) return;
    try {
        forms::ControlContainer* c = vbControl.Container();
        // The button's pixel box is turned into the container's scale: left at the button's Left,
        // top at the bar's top margin, sized Width by PlaceHeight.
        vbControl.Move(c->ChildPixelsToX(static_cast<float>(b->Left)),
                       c->ChildPixelsToY(static_cast<float>(topMargin_)),
                       c->ChildPixelsToWidth(static_cast<float>(b->Width)),
                       c->ChildPixelsToHeight(static_cast<float>(b->PlaceHeight)));
    } catch (const std::exception&) {
        // A hosted control that refuses the move stays where it is.
    }
}

// ---- layout and size ----------------------------------------------------------------------------------

void wdToolBar::AutoSize() {
    // Buttons 23, 6 and 57 pixels wide give 86 plus 3 padding, a width of 89 pixels.
    int32_t sum = 0;
    for (const auto& b : buttons_) sum += b.Width;
    // With no buttons, or only zero-width ones, the width is left as it is.
    if (sum == 0) return;
    try {
        Extender().Width(Container()->ChildPixelsToWidth(static_cast<float>(sum + kAutoSizePadding)));
    } catch (const std::exception&) {}
}

void wdToolBar::Resize() {
    // Setting the extender height below fires UserControl_Resize, which calls Resize again; the
    // flag stops that second call.
    if (resizing_) return;
    resizing_ = true;
    const BarSize size = border_ ? kWithBorder : rounded_ ? kRoundedOnly : kPlain;
    topMargin_ = size.top;
    // If the container refuses the new height, the error is swallowed and resizing_ is still
    // cleared below.
    try {
        // The height is the bar's own, whatever the container asks.
        if (modChrome::Pixels(ScaleHeight()) != size.height)
            Extender().Height(Container()->ChildPixelsToHeight(static_cast<float>(size.height)));
        Refresh();
    } catch (const std::exception&) {}
    resizing_ = false;
}

void wdToolBar::UserControl_Resize() { Resize(); }

int32_t wdToolBar::CaptionWidth(const std::string& Text) const {
    // Empty text skips measuring and needs no device context.
    if (Text.empty()) return 0;
    const auto& f = Font();
    // hDC is not a const member, so the const method casts to reach it.
    return modChrome::MeasureText(const_cast<wdToolBar*>(this)->hDC(), modChrome::FontSpec{f.Name(), f.Size()}, Text);
}

void wdToolBar::LayoutButtons() {
    // Widths are worked out in store order and each Left is the sum of the widths before it.
    int32_t x = kFirstLeft;
    for (auto& b : buttons_) {
        switch (b.Face) {
            case kSeparator: b.Width = kSeparatorWidth; break;
            case kPlaceholder: break;
            case kPush:
            case kToggle:
            case kOption: {
                // A push, toggle or option button is its caption width plus 4, plus 23 with an
                // image: caption 30 with image gives 57, image only 23.
                int32_t w = b.Text.empty() ? 0 : CaptionWidth(b.Text) + kCaptionPadding;
                if (b.ImageIndex > 0) w += kImageRoom;
                // A button with neither caption nor image still gets the 23-pixel empty width.
                b.Width = w <= 0 ? kImageRoom : w;
                break;
            }
            default: break;
        }
        b.Left = x;
        // The tracking box matches the painted button, so hover and presses hit exactly what is
        // drawn.
        Boxes.MoveTrackingBox(b.Key, x, topMargin_, b.Width, b.PlaceHeight);
        x += b.Width;
    }
}

// ---- hover and tooltip -------------------------------------------------------------------------------------

void wdToolBar::SetToolTipText(const std::string& text) {
    // A tooltip failure is swallowed; a missing tooltip object does nothing.
    try {
        if (tips_) tips_->ToolText(hWnd(), text);
    } catch (const std::exception&) {}
}

std::string wdToolBar::CurrentToolTip() const { return tips_ ? tips_->ToolText(hWnd()) : std::string(); }

void wdToolBar::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    // The last pointer position is kept alongside the last button and shift.
    lastX_ = X;
    lastY_ = Y;
    // The boxes compare the point with each button and raise BoxEntered and BoxExited as it
    // crosses edges.
    Boxes.MoveMouse(X, Y);
}

void wdToolBar::Boxes_BoxEntered(const std::string& Key) {
    const int32_t at = KeyIndex(Key);
    const ToolButton* b = ButtonAt(at);
    if (!b) return;
    // Separators and placeholders never show the hand pointer or a tooltip.
    if (b->Face == kSeparator || b->Face == kPlaceholder) {
        modChrome::ShowHand(*this, false);
        SetToolTipText("");
    } else {
        modChrome::ShowHand(*this, b->Enabled);
        SetToolTipText(b->ToolTip);
    }
    // A disabled button shows its tooltip but never becomes hot, so it never gets a raised frame.
    if (b->Enabled) {
        hot_ = at;
        inside_ = true;
        Refresh();
    }
}

void wdToolBar::Boxes_BoxExited(const std::string& Key) {
    const ToolButton* b = ButtonAt(KeyIndex(Key));
    // inside_ is cleared only when an enabled button is left; it tells PaintButton whether a
    // pressed push button still has the pointer.
    if (b && b->Enabled) inside_ = false;
    // hot_ is cleared whatever button was left.
    hot_ = 0;
    SetToolTipText("");
    Refresh();
    modChrome::ShowHand(*this, false);
}

void wdToolBar::Mouse_MouseLeave() {
    // turnedOn_ goes when the pointer leaves the window, so a later release over a toggle that is
    // on can switch it off.
    turnedOn_ = false;
    Boxes.ResetTracking();
}

// ---- presses -----------------------------------------------------------------------------------------------

void wdToolBar::Raise(int32_t position) {
    // A copy of the key is raised, because a handler may clear or change buttons_ while the event
    // runs.
    const std::string key = buttons_[static_cast<size_t>(position - 1)].Key;
    ButtonPressed(key);
}

void wdToolBar::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // The press itself says where the mouse is: after a dialog closes over
    // an unmoved pointer no move has come to tell the boxes.
    UserControl_MouseMove(Button, Shift, X, Y);
    // Press uses the box found by that move.
    Press(Button, Shift);
}

void wdToolBar::Press(int16_t Button, int16_t Shift) {
    // Kept for UserControl_DblClick, which replays the press with them.
    lastButton_ = Button;
    lastShift_ = Shift;
    // Only the left button presses; other buttons are recorded but do nothing more.
    if (Button != forms::vbLeftButton) return;
    const std::string key = Boxes.CurrentBox();
    // With the pointer over no box the key is empty, ButtonAt gets 0 and the press ends.
    const int32_t at = key.empty() ? 0 : KeyIndex(key);
    ToolButton* b = ButtonAt(at);
    if (!b || !b->Enabled) return;
    pressed_ = at;
    bool switchedOn = false;
    // A toggle that is off switches on at the press and raises at once; turnedOn_ stops the
    // release of this same press from switching it off again.
    if (b->Face == kToggle && !b->Value) {
        b->Value = true;
        turnedOn_ = true;
        switchedOn = true;
    } else if (b->Face == kOption && !b->Value) {
        const std::string group = b->GroupKey;
        const std::string own = b->Key;
        // Every button with the same GroupKey is set, whatever its face: buttons with an empty
        // GroupKey form one group together.
        for (auto& other : buttons_)
            if (other.GroupKey == group) other.Value = other.Key == own;
        switchedOn = true;
    }
    // The new look is painted before ButtonPressed, so a handler sees it already drawn.
    Refresh();
    if (switchedOn) Raise(at);
}

void wdToolBar::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != forms::vbLeftButton) return;
    // The press is over whatever happens below, so pressed_ and turnedOn_ are cleared first.
    const int32_t at = pressed_;
    pressed_ = 0;
    const bool switchedOnByThisPress = turnedOn_;
    turnedOn_ = false;
    ToolButton* b = ButtonAt(at);
    const std::string key = Boxes.CurrentBox();
    // A click counts only when the release is on the same button the press started on.
    const bool over = b && !key.empty() && KeyIndex(key) == at;
    if (over && b->Enabled) {
        // Push buttons fire on release, so moving off before letting go cancels the click.
        if (b->Face == kPush) {
            Refresh();
            Raise(at);
            return;
        }
        // A toggle that was already on at the press switches off at the release.
        if (b->Face == kToggle && b->Value && !switchedOnByThisPress) {
            b->Value = false;
            Refresh();
            Raise(at);
            return;
        }
    }
    // A release elsewhere raises nothing and only redraws the frames.
    Refresh();
}

void wdToolBar::UserControl_DblClick() {
    // A double-click is two presses: the release that follows completes the
    // second click, so a push button fires twice and a toggle switches on and
    // off again, each time with its ButtonPressed.
    Press(lastButton_, lastShift_);
}

// ---- painting --------------------------------------------------------------------------------------------------

void wdToolBar::UserControl_Paint() { Paint(); }

void wdToolBar::Paint() {
    // Both sizes are whole pixels for the off-screen surface.
    const int32_t W = modChrome::Pixels(ScaleWidth());
    const int32_t H = modChrome::Pixels(ScaleHeight());
    auto dc = Pewterkit::New<Pewterkit::_clsDC>();
    // If the off-screen surface cannot be set up, nothing is painted.
    if (!dc->SetupDC(hDC(), W, H)) return;
    const auto& f = Font();
    modChrome::Select(*dc, modChrome::FontSpec{f.Name(), f.Size()});
    dc->Backcolor(backColor_);
    // Buttons are drawn first; the border lines and cut corners go on top of them.
    for (int32_t i = 1; i <= ButtonCount(); ++i) PaintButton(*dc, i);
    if (border_) {
        // Border draws a dark line along the top row and a light line under it.
        dc->DrawLine(0, 0, W, 0, forms::vbButtonShadow);
        dc->DrawLine(0, 1, W, 1, forms::vb3DHighlight);
    }
    // The cut corners take appColor_, the colour around the bar, not the bar's own.
    if (rounded_) modChrome::CutCorners(*dc, W, H, appColor_);
    // Everything reaches the window in one copy from the off-screen surface.
    dc->Blast(0, 0);
}

void wdToolBar::PaintFrame(Pewterkit::_clsDC& dc, const ToolButton& b, Look look) {
    // With ShowButtons off every frame is skipped; the caption colour changes still show.
    if (!showButtons_ || look == Look::Flat) return;
    const bool sunken = look == Look::Sunken;
    // Raised draws the top and left edges light and the bottom and right dark; Sunken swaps them.
    const int32_t a = sunken ? forms::vbButtonShadow : forms::vb3DHighlight;
    const int32_t z = sunken ? forms::vb3DHighlight : forms::vbButtonShadow;
    // Example: Left 2, width 23, top 4, height 22 puts the top edge on y 3 from x 2 to 25 and the
    // bottom edge on y 25.
    const int32_t L = b.Left, T = topMargin_, w = b.Width, h = b.PlaceHeight;
    dc.DrawLine(L, T - 1, L + w, T - 1, a);
    dc.DrawLine(L, T - 1, L, T + h - 1, a);
    // The sunken bottom edge stops one pixel short, so it does not cover the light right edge.
    dc.DrawLine(L, T + h - 1, sunken ? L + w - 1 : L + w, T + h - 1, z);
    dc.DrawLine(L + w - 1, T - 1, L + w - 1, T + h - 1, z);
}

void wdToolBar::PaintButton(Pewterkit::_clsDC& dc, int32_t position) {
    const ToolButton& b = buttons_[static_cast<size_t>(position - 1)];
    if (b.Face == kSeparator) {
        // With Rounded on the separator ends one pixel higher.
        const int32_t bottom = topMargin_ + b.PlaceHeight - (rounded_ ? 1 : 0);
        dc.DrawLine(b.Left + kSeparatorDark, topMargin_, b.Left + kSeparatorDark, bottom, forms::vbButtonShadow);
        dc.DrawLine(b.Left + kSeparatorLight, topMargin_, b.Left + kSeparatorLight, bottom, forms::vb3DHighlight);
        return;
    }
    // Placeholders draw nothing; the hosted control covers them.
    if (b.Face != kPush && b.Face != kToggle && b.Face != kOption) return;

    Look look = Look::Flat;
    bool pattern = false;
    int32_t color = textColor_;
    const bool isPressed = position == pressed_;
    const bool isHot = position == hot_;
    if (b.Face == kPush) {
        // A pressed push button looks sunken in the highlight colour while the pointer is on it,
        // and raised in the text colour once it moves off.
        if (isPressed) {
            look = inside_ ? Look::Sunken : Look::Raised;
            color = inside_ ? highlightColor_ : textColor_;
        } else if (isHot) {
            look = Look::Raised;
            color = highlightColor_;
        }
    } else if (isPressed || isHot) {
        // A toggle or option under the pointer or pressed looks sunken when on and raised when
        // off; the highlight colour shows only when it is hovered and not pressed.
        look = b.Value ? Look::Sunken : Look::Raised;
        color = isPressed ? textColor_ : highlightColor_;
    } else if (b.Value) {
        look = Look::Sunken;
        pattern = true;
    }

    PaintFrame(dc, b, look);
    int32_t L = b.Left, T = topMargin_;
    // A sunken button's contents move one pixel right and down.
    if (look == Look::Sunken) {
        ++L;
        ++T;
    }
    if (b.ImageIndex > 0) {
        // The pattern fill is drawn only on enabled buttons with an image.
        if (b.Enabled && pattern) dc.DrawPattern(L + 1, T, b.Width - 2, b.PlaceHeight - 2);
        if (images_)
            images_->DrawImage(vb::Variant(b.ImageIndex), dc.hDC(), L + kImageLeft, T + kImageTop, backColor_,
                               b.Enabled ? clsImages::kDrawOverTarget : clsImages::kDrawDisabled);
        // The caption starts 21 pixels right of the image's left edge.
        L += kImageAdvance;
    }
    if (!b.Text.empty()) {
        dc.TextColor(color);
        // The enabled flag goes with the caption, so a disabled button's text is drawn
        // differently.
        dc.DrawText(L + kCaptionLeft, T + kCaptionTop, b.Width, b.PlaceHeight, b.Text, 0, Pewterkit::ToVB(b.Enabled));
    }
}

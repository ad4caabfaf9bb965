/*
 * Wraps a borderless text box, txtInfo, in a user control that can also show a push button or down
 * arrow at its right edge and an image at its left. LayoutControl places the box between the image
 * and the button, and the paint handler draws both around it. The box's key events go to the owner
 * first. F4 or Alt+Down, or a press and release over the button strip, then raise ButtonClicked.
 * text_ follows the box's text as the user types, so that WriteProperties saves what is currently
 * shown. The font is saved as separate attributes, each defaulting to the ambient font.
 */
#include "controls/wdText.h"
#include "controls/modChrome.h"

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// The inner box sits 1 pixel in; with an image it starts right of it.
constexpr int32_t kBoxInset = 1;
// Left edge of the box when an image is set. The image itself is drawn at kImageLeft, kImageTop.
constexpr int32_t kImageBoxLeft = 20;
constexpr int32_t kImageLeft = 1;
constexpr int32_t kImageTop = 1;
constexpr int32_t kDrawOnBackground = 0;

}  // namespace

wdText::wdText(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index), txtInfo(*this, "txtInfo") {
    // Pixel scale, so that the mouse X and Y compare directly with InnerWidth and kButtonWidth.
    ScaleMode(forms::vbPixels);
    // The control and the box share the window colours, so the box blends into the control; the
    // only frame is the one ApplyBorder sets on the control.
    forms::UserControl::BackColor(forms::vbWindowBackground);
    txtInfo.BorderStyle(forms::vbBorderNone);
    txtInfo.BackColor(forms::vbWindowBackground);
    txtInfo.ForeColor(forms::vbWindowText);
    txtInfo.Change.Connect([this] { txtInfo_Change(); });
    txtInfo.GotFocus.Connect([this] { txtInfo_GotFocus(); });
    // Shift is copied into a mutable local because KeyDown takes it by reference. Changes the
    // owner makes to the key or the shift feed the button test below, and setting KeyCode to 0
    // stops it.
    txtInfo.KeyDown.Connect([this](int16_t& KeyCode, int16_t Shift) {
        int16_t shift = Shift;
        KeyDown(KeyCode, shift);
        // F4 or Alt+Down presses the button, so that a locked box filled only
        // through it can be filled from the keyboard too; the owner sees the
        // key first and may take it.
        const bool pressesButton =
            (KeyCode == forms::vbKeyF4 && shift == 0) || (KeyCode == forms::vbKeyDown && shift == forms::vbAltMask);
        // Clearing KeyCode keeps the box from acting on the key as well; nothing happens while
        // MouseActive() is false.
        if (pressesButton && MouseActive()) {
            KeyCode = 0;
            ButtonClicked();
        }
    });
    txtInfo.KeyPress.Connect([this](int16_t& KeyAscii) { KeyPress(KeyAscii); });
    txtInfo.KeyUp.Connect([this](int16_t& KeyCode, int16_t Shift) {
        int16_t shift = Shift;
        KeyUp(KeyCode, shift);
    });
    // Applies the starting value of border_ before any saved properties are read.
    ApplyBorder();
}

wdText::~wdText() = default;

// ---- saved properties ---------------------------------------------------------

void wdText::UserControl_InitProperties() { txtInfo.Font(Ambient().Font()); }

void wdText::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    const forms::Font& ambient = Ambient().Font();
    alignment_ = PropBag.ReadProperty("Alignment", int16_t{0}).ToInteger();
    border_ = PropBag.ReadProperty("Border", true).ToBool();
    showButton_ = PropBag.ReadProperty("ShowButton", true).ToBool();
    enabled_ = PropBag.ReadProperty("Enabled", true).ToBool();
    locked_ = PropBag.ReadProperty("Locked", false).ToBool();
    text_ = PropBag.ReadProperty("Text", "").Text();
    downArrow_ = PropBag.ReadProperty("DownArrow", false).ToBool();
    // Starts as a copy of the ambient font, and each saved attribute then overrides its part, so a
    // missing key keeps the ambient value.
    forms::Font font = ambient;
    font.Name(PropBag.ReadProperty("FontName", ambient.Name()).Text());
    font.Size(static_cast<float>(PropBag.ReadProperty("FontSize", ambient.Size()).ToDouble()));
    font.Bold(PropBag.ReadProperty("FontBold", ambient.Bold()).ToBool());
    font.Italic(PropBag.ReadProperty("FontItalic", ambient.Italic()).ToBool());
    font.Underline(PropBag.ReadProperty("FontUnderline", ambient.Underline()).ToBool());
    font.Strikethrough(PropBag.ReadProperty("FontStrike", ambient.Strikethrough()).ToBool());
    txtInfo.Font(font);

    txtInfo.Alignment(alignment_);
    txtInfo.BackColor(PropBag.ReadProperty("BackColor", forms::vbWindowBackground).ToLong());
    txtInfo.ForeColor(PropBag.ReadProperty("ForeColor", forms::vbWindowText).ToLong());
    // Layout runs after the border is applied, so it measures the control with its frame already
    // in place.
    ApplyBorder();
    LayoutControl();
    // The box and the control are enabled together, as the Enabled setter also does.
    txtInfo.Enabled(enabled_);
    forms::UserControl::Enabled(enabled_);
    txtInfo.Locked(locked_);
    txtInfo.Text(text_);
}

// Each key uses the same default as ReadProperties. The two lists must stay paired, or a value
// equal to one default but read with another would change on reload.
void wdText::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    const forms::Font& ambient = Ambient().Font();
    const forms::Font& font = txtInfo.Font();
    PropBag.WriteProperty("Alignment", alignment_, int16_t{0});
    PropBag.WriteProperty("Border", border_, true);
    PropBag.WriteProperty("DownArrow", downArrow_, false);
    PropBag.WriteProperty("ShowButton", showButton_, true);
    PropBag.WriteProperty("Enabled", enabled_, true);
    PropBag.WriteProperty("Locked", locked_, false);
    PropBag.WriteProperty("Text", text_, "");
    PropBag.WriteProperty("BackColor", txtInfo.BackColor(), forms::vbWindowBackground);
    PropBag.WriteProperty("ForeColor", txtInfo.ForeColor(), forms::vbWindowText);
    PropBag.WriteProperty("FontName", font.Name(), ambient.Name());
    PropBag.WriteProperty("FontSize", font.Size(), ambient.Size());
    PropBag.WriteProperty("FontBold", font.Bold(), ambient.Bold());
    PropBag.WriteProperty("FontItalic", font.Italic(), ambient.Italic());
    PropBag.WriteProperty("FontUnderline", font.Underline(), ambient.Underline());
    PropBag.WriteProperty("FontStrike", font.Strikethrough(), ambient.Strikethrough());
}

// ---- properties -----------------------------------------------------------------

void wdText::Alignment(int16_t value) {
    alignment_ = value;
    PropertyChanged("Alignment");
    txtInfo.Alignment(value);
}

// The colour lives only in the box; WriteProperties reads it back from txtInfo.
void wdText::BackColor(int32_t value) {
    txtInfo.BackColor(value);
    PropertyChanged("BackColor");
}

void wdText::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    ApplyBorder();
    LayoutControl();
}

void wdText::DownArrow(bool value) {
    downArrow_ = value;
    PropertyChanged("DownArrow");
    Refresh();
}

void wdText::Enabled(bool value) {
    enabled_ = value;
    PropertyChanged("Enabled");
    txtInfo.Enabled(value);
    forms::UserControl::Enabled(value);
}

// Copies the six attributes into the box's existing font object instead of replacing that object.
void wdText::Font(const forms::Font& value) {
    forms::Font& f = txtInfo.Font();
    f.Name(value.Name());
    f.Size(value.Size());
    f.Bold(value.Bold());
    f.Italic(value.Italic());
    f.Underline(value.Underline());
    f.Strikethrough(value.Strikethrough());
}

void wdText::ForeColor(int32_t value) {
    txtInfo.ForeColor(value);
    PropertyChanged("ForeColor");
}

void wdText::Locked(bool value) {
    locked_ = value;
    PropertyChanged("Locked");
    txtInfo.Locked(value);
}

void wdText::ShowButton(bool value) {
    showButton_ = value;
    PropertyChanged("ShowButton");
    LayoutControl();
    Refresh();
}

// The image is not saved with the other properties. Setting one moves the box right to
// kImageBoxLeft, and clearing it moves the box back to kBoxInset.
void wdText::Image(const std::string& value) {
    image_ = value;
    LayoutControl();
    Refresh();
}

void wdText::Text(const std::string& value) {
    text_ = value;
    PropertyChanged("Text");
    txtInfo.Text(value);
}

// ---- inner box ---------------------------------------------------------------------

void wdText::txtInfo_Change() {
    // Keeps text_ in step with typing. TextChanged is raised only when Ambient().UserMode() is
    // true, not while the form is being designed.
    text_ = txtInfo.Text();
    if (Ambient().UserMode()) TextChanged();
}

// Focus given to the control goes on to the box, as it does for a control
// whose constituent can take it.
void wdText::UserControl_GotFocus() {
    // Any vb::Error from SetFocus is swallowed, so a box that cannot take focus does not break the
    // control's focus handling.
    try {
        txtInfo.SetFocus();
    } catch (const vb::Error&) {}
}

void wdText::txtInfo_GotFocus() {
    // Selects the whole text each time the box gains focus.
    txtInfo.SelStart(0);
    txtInfo.SelLength(vb::Len(txtInfo.Text()));
}

// ---- layout and painting -------------------------------------------------------------

int32_t wdText::InnerWidth() const { return modChrome::Pixels(ScaleWidth()); }
int32_t wdText::InnerHeight() const { return modChrome::Pixels(ScaleHeight()); }

void wdText::ApplyBorder() { BorderStyle(border_ ? forms::vbBorderSingle : forms::vbBorderNone); }

// Example: sw=100 with no image and no button gives left 1 and width 99. With an image and no
// button it gives left 20 and width 80. With both, the button's kButtonWidth and one more pixel
// come off the width.
void wdText::LayoutControl() {
    const int32_t sw = InnerWidth();
    const int32_t sh = InnerHeight();
    const bool withImage = !image_.empty();
    const int32_t left = withImage ? kImageBoxLeft : kBoxInset;
    // With both the image and the button the box keeps one more pixel free.
    const int32_t width = sw - left - (showButton_ ? kButtonWidth + (withImage ? 1 : 0) : 0);
    // Too small a control keeps the box where it was.
    if (width <= 0 || sh <= 0) return;
    try {
        txtInfo.Move(static_cast<float>(left), static_cast<float>(kBoxInset), static_cast<float>(width),
                     static_cast<float>(sh));
    } catch (const vb::Error&) {}
}

// Each resize repeats the layout, because the box's width depends on the control's width.
void wdText::UserControl_Resize() { LayoutControl(); }

// The image is drawn after the button.
void wdText::UserControl_Paint() {
    if (showButton_) DrawButton(false);
    DrawImage();
}

// The button fills the rightmost kButtonWidth pixels at full height. DownArrow chooses a
// scroll-down arrow frame instead of a push button, and pressed adds the pushed state to either.
void wdText::DrawButton(bool pressed) {
    const int32_t sw = InnerWidth();
    win::RECT rc{sw - kButtonWidth, 0, sw, InnerHeight()};
    const win::UINT pushed = pressed ? gdi::DFCS_PUSHED : 0;
    if (downArrow_)
        gdi::DrawFrameControl(hDC(), &rc, gdi::DFC_SCROLL, gdi::DFCS_SCROLLDOWN | pushed);
    else
        gdi::DrawFrameControl(hDC(), &rc, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | pushed);
}

// Always draws a push-button face, even when downArrow_ is set.
void wdText::DrawPushedPushButton() {
    const int32_t sw = InnerWidth();
    win::RECT rc{sw - kButtonWidth, 0, sw, InnerHeight()};
    gdi::DrawFrameControl(hDC(), &rc, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | gdi::DFCS_PUSHED);
}

void wdText::DrawImage() {
    // Skips drawing when no image name is set or there is no image library.
    if (image_.empty() || !modBase::ImageLibrary) return;
    modBase::ImageLibrary->DrawImage(vb::Variant(image_), hDC(), kImageLeft, kImageTop, forms::vbWindowBackground,
                                     kDrawOnBackground);
}

// ---- mouse ------------------------------------------------------------------------------

void wdText::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // A press inside the button strip only draws it pushed; ButtonClicked waits for the release.
    if (!MouseActive()) return;
    if (X > InnerWidth() - kButtonWidth) DrawButton(true);
}

void wdText::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    if (!MouseActive()) return;
    // The release always redraws the button up, whether or not it was pressed. ButtonClicked
    // follows only when the release lands strictly inside the strip's x range and within 0 < Y ≤
    // InnerHeight.
    DrawButton(false);
    const int32_t sw = InnerWidth();
    if (sw - kButtonWidth < X && X < sw && 0 < Y && Y <= InnerHeight()) ButtonClicked();
}

void wdText::UserControl_DblClick() {
    if (!MouseActive()) return;
    // The double-click stands in for the second press; the release after it
    // raises ButtonClicked again.
    if (lastX_ > InnerWidth() - kButtonWidth) DrawPushedPushButton();
}

void wdText::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    // Stored for UserControl_DblClick, which has no position of its own.
    lastX_ = modChrome::Pixels(X);
    lastY_ = modChrome::Pixels(Y);
}

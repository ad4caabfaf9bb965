#include "controls/wdStatus.h"
#include "controls/modChrome.h"

#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"
#include "winsupport/Pewterkit.h"

namespace {

using namespace Pewterkit;

// The bar is the height of an "X" plus this much room above and below.
constexpr int32_t kBarPadding = 7;
// Panels: frames start 1 pixel in, texts 4 pixels inside their frame, 3 from
// the top; a 3-pixel gap separates frames.
constexpr int32_t kFirstPanelLeft = 1;
constexpr int32_t kTextInset = 4;
constexpr int32_t kTextTop = 3;
constexpr int32_t kFrameTop = 2;
constexpr int32_t kPanelGap = 3;
// The edge of a panel frame, passed through as written: sunken outer and
// raised inner (an etched frame) plus bit 16, which the edge drawing ignores.
constexpr int32_t kPanelBorder = 22;
// The size grip: 16 pixels wide, 20 in from the right, room kept for it in
// the last panel.
constexpr int32_t kGripRight = 20;
constexpr int32_t kGripTopOffset = 18;
constexpr int32_t kGripWidth = 16;
constexpr int32_t kGripRoom = 18;

std::string MatchKey(const std::string& key) { return vb::UCase(vb::Trim(key)); }

}  // namespace

wdStatus::wdStatus(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    ScaleMode(forms::vbPixels);
    // It only shows the program's state: Tab passes it by.
    CanGetFocus(false);
}

void wdStatus::UserControl_Initialize() {
    // Measured in the font the control starts with, before the saved or
    // ambient font is applied; later fonts do not change the height.
    barHeight_ = MeasureBarHeight();
    showGrip_ = true;
}

int32_t wdStatus::MeasureBarHeight() {
    auto dc = New<_clsDC>();
    int32_t textHeight = 0;
    if (dc->SetupDC(hDC(), 1, 1)) {
        const forms::Font& f = Font();
        dc->ChangeFont(f.Name(), f.Size(), ToVB(f.Bold()), ToVB(f.Italic()), ToVB(f.Underline()),
                       ToVB(f.Strikethrough()));
        textHeight = dc->TextHeight("X");
    }
    return modChrome::Pixels(static_cast<float>(textHeight + kBarPadding));
}

void wdStatus::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void wdStatus::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    showGrip_ = PropBag.ReadProperty("ShowGrip", true).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
}

void wdStatus::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("ShowGrip", showGrip_, true);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void wdStatus::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    DrawStatus();
}

void wdStatus::ShowGrip(bool value) {
    showGrip_ = value;
    PropertyChanged("ShowGrip");
    DrawStatus();
}

int32_t wdStatus::FindPanel(const std::string& Key) const {
    const std::string wanted = MatchKey(Key);
    int32_t found = 0;
    for (size_t i = 0; i < panels_.size(); ++i)
        if (MatchKey(panels_[i].Key) == wanted) found = static_cast<int32_t>(i + 1);
    return found;
}

bool wdStatus::KeyExist(const std::string& Key) const { return FindPanel(Key) != 0; }

std::string wdStatus::PanelText(const std::string& Key) const {
    const int32_t n = FindPanel(Key);
    return n ? panels_[n - 1].Text : std::string();
}

void wdStatus::PanelText(const std::string& Key, const std::string& Text) {
    const int32_t n = FindPanel(Key);
    if (!n) return;
    panels_[n - 1].Text = Text;
    DrawStatus();
}

bool wdStatus::PanelEnabled(const std::string& Key) const {
    const int32_t n = FindPanel(Key);
    return n ? panels_[n - 1].Enabled : false;
}

void wdStatus::PanelEnabled(const std::string& Key, bool Enabled) {
    const int32_t n = FindPanel(Key);
    if (!n) return;
    panels_[n - 1].Enabled = Enabled;
    DrawStatus();
}

void wdStatus::AddPanel(const std::string& Key, int32_t Width, const std::string& Text, int16_t Alignment) {
    if (KeyExist(Key)) return;
    panels_.push_back({Key, Width, Text, Alignment, true});
    DrawStatus();
}

void wdStatus::Clear() {
    panels_.clear();
    DrawStatus();
}

void wdStatus::UserControl_Paint() { DrawStatus(); }

void wdStatus::UserControl_Resize() {
    // The bar keeps its own height whatever the owner asks for.
    try {
        const float wanted = Container()->ChildPixelsToHeight(static_cast<float>(barHeight_));
        if (Height() != wanted) Height(wanted);
    } catch (const vb::Error&) {}
    // The new size is drawn by the paint a size change brings: drawn now,
    // outside a paint, the bar would be drawn twice, and its window would
    // keep an image of its own from then on.
    win::InvalidateRect(hWnd(), nullptr, win::FALSE);
}

void wdStatus::DrawStatus() {
    // A window setting up its panels one by one while hidden draws the bar
    // once, when it is shown.
    if (modChrome::PaintWhenShown(hWnd())) return;
    const int32_t sw = modChrome::Pixels(ScaleWidth());
    const int32_t sh = modChrome::Pixels(ScaleHeight());
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), sw, sh)) return;
    dc->ChangeFont(Font().Name(), Font().Size());
    dc->Backcolor(forms::vbButtonFace);
    if (showGrip_)
        dc->DrawControl(sw - kGripRight, barHeight_ - kGripTopOffset, kGripWidth, barHeight_ - 2, DFC_SCROLL,
                        DFCS_SCROLLSIZEGRIP);
    int32_t x = kFirstPanelLeft;
    for (size_t i = 0; i < panels_.size(); ++i) {
        const StatusPanel& p = panels_[i];
        const bool last = i + 1 == panels_.size();
        // The last panel stretches to one pixel before the right edge and
        // keeps its text clear of the grip.
        const int32_t frameWidth = last ? sw - (x + 1) : p.Width;
        const int32_t textWidth = last ? frameWidth - (showGrip_ ? kGripRoom : 0) - 3 : p.Width - 3;
        dc->TextColor(forms::vbWindowText);
        dc->DrawText(x + kTextInset, kTextTop, textWidth, barHeight_ - 1, p.Text, p.Alignment, kTrue);
        dc->DrawBorder(x, kFrameTop, frameWidth, barHeight_ - 2, kPanelBorder, BF_RECT);
        x += p.Width + kPanelGap;
    }
    dc->Blast(0, 0);
}

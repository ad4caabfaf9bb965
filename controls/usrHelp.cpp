#include "controls/usrHelp.h"
#include "controls/modChrome.h"

#include <utility>

#include "platform/forms/Constants.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"

namespace {

using modChrome::ClientSize;
using modChrome::PassOver;

using namespace Pewterkit;

std::string WithoutLineBreaks(std::string text) {
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return text;
}

}  // namespace

usrHelp::usrHelp(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      picHelp(*this, "picHelp"),
      appColor_(forms::vbWindowBackground),
      backColor_(forms::vbWindowBackground) {
    ScaleMode(forms::vbPixels);
    picHelp.ScaleMode(forms::vbPixels);
    picHelp.BorderStyle(forms::vbBorderNone);
    picHelp.BackColor(backColor_);
    picHelp.Paint.Connect([this] { DrawHelp(); });
    picHelp.Resize.Connect([this] { DrawHelp(); });
    // The panel is read, never typed into: Tab passes it by.
    CanGetFocus(false);
}

usrHelp::~usrHelp() { UserControl_Terminate(); }

// ---- entries ---------------------------------------------------------------------------------

void usrHelp::AddHelp(const std::string& Topic, const std::string& Description) {
    entries_.push_back({Topic, Description});
    DrawHelp();
    Layout();
}

void usrHelp::Clear() {
    entries_.clear();
    DrawHelp();
    Layout();
}

// ---- properties ------------------------------------------------------------------------------

void usrHelp::AppColor(int32_t value) {
    appColor_ = value;
    PropertyChanged("AppColor");
    Refresh();
}

void usrHelp::BackColor(int32_t value) {
    backColor_ = value;
    picHelp.BackColor(value);
    PropertyChanged("BackColor");
    DrawHelp();
}

void usrHelp::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    ApplyBorder();
}

void usrHelp::BorderColor(int32_t value) {
    borderColor_ = value;
    PropertyChanged("BorderColor");
    PaintFrame();
}

void usrHelp::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    DrawHelp();
}

void usrHelp::RoundedCorners(bool value) {
    roundedCorners_ = value;
    PropertyChanged("RoundedCorners");
    Refresh();
}

void usrHelp::TextColor(int32_t value) {
    textColor_ = value;
    PropertyChanged("TextColor");
    DrawHelp();
}

void usrHelp::TopicColor(int32_t value) {
    topicColor_ = value;
    PropertyChanged("TopicColor");
    DrawHelp();
}

void usrHelp::ApplyBorder() {
    BorderStyle(border_ ? forms::vbBorderSingle : forms::vbBorderNone);
    Layout();
}

// ---- life ------------------------------------------------------------------------------------

void usrHelp::UserControl_Initialize() {
    ScrollBar = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { DrawHelp(); });
    scrollEvents_ = com::EventConnection::Connect(ScrollBar.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    ScrollBar->Create(picHelp.hWnd());
    ScrollBar->Orientation(sbVertical);
    ScrollBar->Enabled(sbVert, kFalse);
    ScrollBar->Visible(sbVert, kTrue);
}

void usrHelp::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void usrHelp::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    const auto colour = [&](const char* name, int32_t def) { return PropBag.ReadProperty(name, def).ToLong(); };
    appColor_ = colour("AppColor", forms::vbWindowBackground);
    backColor_ = colour("BackColor", forms::vbWindowBackground);
    picHelp.BackColor(backColor_);
    border_ = PropBag.ReadProperty("Border", false).ToBool();
    ApplyBorder();
    borderColor_ = colour("BorderColor", kDefaultBorderColor);
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    roundedCorners_ = PropBag.ReadProperty("RoundedCorners", false).ToBool();
    textColor_ = colour("TextColor", forms::vbWindowText);
    topicColor_ = colour("TopicColor", forms::vbWindowText);
}

void usrHelp::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("AppColor", appColor_, forms::vbWindowBackground);
    PropBag.WriteProperty("BackColor", backColor_, forms::vbWindowBackground);
    PropBag.WriteProperty("Border", border_, false);
    PropBag.WriteProperty("BorderColor", borderColor_, kDefaultBorderColor);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
    PropBag.WriteProperty("RoundedCorners", roundedCorners_, false);
    PropBag.WriteProperty("TextColor", textColor_, forms::vbWindowText);
    PropBag.WriteProperty("TopicColor", topicColor_, forms::vbWindowText);
}

void usrHelp::UserControl_Terminate() {
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    ScrollBar.Reset();
}

// ---- painting --------------------------------------------------------------------------------

// picHelp's scale is in pixels; its client area is measured from the window,
// which leaves out the frame scroll bar while it shows.
int32_t usrHelp::HelpWidth() const { return ClientSize(picHelp.hWnd()).right; }
int32_t usrHelp::HelpHeight() const { return ClientSize(picHelp.hWnd()).bottom; }

// Wraps the entries now when the box changed while hidden; the lines are
// a cache of the entries at the box's width, so reading them may fill it.
const std::vector<usrHelp::DisplayLine>& usrHelp::Lines() const {
    if (linesStale_) const_cast<usrHelp*>(this)->WrapNow();
    return lines_;
}

void usrHelp::WrapNow() {
    auto dc = New<_clsDC>();
    if (dc->SetupDC(picHelp.hDC(), HelpWidth(), kLineHeight)) BuildLines(*dc);
}

void usrHelp::BuildLines(_clsDC& dc) {
    linesStale_ = false;
    dc.ChangeFont(Font().Name(), Font().Size(), kFalse);
    lines_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        lines_.push_back({true, entries_[i].Topic});
        int32_t last = 0;
        const auto wrapped = dc.ReturnParagraph(entries_[i].Description, HelpWidth() - kWrapMargin, last);
        for (int32_t j = 0; j <= last && j < static_cast<int32_t>(wrapped.size()); ++j)
            lines_.push_back({false, WithoutLineBreaks(wrapped[j])});
        if (i + 1 < entries_.size()) lines_.push_back({false, ""});
    }
}

void usrHelp::DrawLine(_clsDC& dc, const DisplayLine& line) {
    dc.ChangeFont(Font().Name(), Font().Size(), ToVB(line.Topic));
    dc.TextColor(line.Topic ? topicColor_ : textColor_);
    dc.DrawText(kTextIndent, 0, HelpWidth(), kLineHeight, line.Text);
}

// One strip a line high is drawn and copied down the box, so the lines
// scrolled above the top are drawn too (off the picture), and the strips
// below the last line come out in BackColor.
// While nobody sees the box, the lines are neither wrapped nor drawn: every
// screen fills its help at start-up, each entry rewrapping all before it.
// The box is wrapped and its scroll bar fitted when it is next shown.
void usrHelp::DrawHelp() {
    if (!Ambient().UserMode()) return DrawDesignView();
    if (modChrome::PaintWhenShown(picHelp.hWnd())) {
        refitWhenShown_ = linesStale_ = true;
        return;
    }
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(picHelp.hDC(), HelpWidth(), kLineHeight)) return;
    BuildLines(*dc);
    if (std::exchange(refitWhenShown_, false)) {
        // As Layout does after a change: the bar coming or going rewraps.
        const int32_t width = HelpWidth();
        PassOver([&] { FitScrollBar(); });
        if (HelpWidth() != width) return DrawHelp();
    }
    const int32_t v = ScrollBar ? ScrollBar->Value(sbVert) : 0;
    const int32_t bottom = HelpHeight();
    size_t row = 0;
    for (int32_t y = -v; y <= bottom; y += kLineHeight) {
        dc->Backcolor(backColor_);
        if (++row <= lines_.size()) DrawLine(*dc, lines_[row - 1]);
        dc->Blast(0, y);
    }
}

void usrHelp::DrawDesignView() {
    picHelp.Cls();
    picHelp.CurrentX(kTextIndent);
    picHelp.CurrentY(kTextIndent);
    picHelp.Print(kDesignText);
}

// The control's own background shows as a one-pixel frame around picHelp.
void usrHelp::PaintFrame() {
    if (forms::UserControl::BackColor() != borderColor_) forms::UserControl::BackColor(borderColor_);
    if (!roundedCorners_) return;
    const int32_t right = modChrome::Pixels(ScaleWidth()) - 1;
    const int32_t bottom = modChrome::Pixels(ScaleHeight()) - 1;
    const gdi::COLORREF corner = static_cast<gdi::COLORREF>(gdi::TranslateColorOrMinusOne(appColor_));
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) gdi::SetPixel(hDC(), x, y, corner);
}

// ---- layout ----------------------------------------------------------------------------------

void usrHelp::Layout() {
    PassOver([&] { PlaceHelpBox(); });
    const int32_t width = HelpWidth();
    PassOver([&] { FitScrollBar(); });
    // The bar coming or going changes picHelp's client width: it is resized,
    // and its lines are wrapped and painted again.
    if (HelpWidth() != width) PassOver([&] { DrawHelp(); });
}

void usrHelp::PlaceHelpBox() {
    if (border_) {
        picHelp.Move(0, 0, ScaleWidth(), ScaleHeight());
        return;
    }
    picHelp.Move(1, 1, ScaleWidth() - 2, ScaleHeight() - 2);
    PaintFrame();
}

// Uses the lines of the last repaint: the scroll position is the number of
// pixels scrolled, 0 to the overflow.
void usrHelp::FitScrollBar() {
    if (!ScrollBar) return;
    const int32_t visible = HelpHeight();
    const int32_t extra = static_cast<int32_t>(lines_.size()) * kLineHeight - visible;
    if (extra <= 0) {
        ScrollBar->Visible(sbVert, kFalse);
        ScrollBar->Enabled(sbVert, kFalse);
        ScrollBar->Value(sbVert, ScrollBar->Min(sbVert));
        return;
    }
    if (visible > 0) ScrollBar->LargeChange(sbVert, extra / (extra / visible + 1));
    ScrollBar->Max(sbVert, extra);
    ScrollBar->Visible(sbVert, kTrue);
    ScrollBar->Enabled(sbVert, kTrue);
}

/*
 * Implements the comment panel. The Comment setter normalises the text and runs Layout, which
 * wraps the text on a measuring surface, sets the height in rows and fits the scroll bar before
 * DrawComment paints the rows, the glyph and the scroll offset. lines_ and lineCount_ hold the
 * last wrap and feed both painting and hit-testing. glyphTop_ and glyphBottom_ hold the box from
 * the last paint for MouseDown.
 */
#include "controls/usrComment.h"
#include "controls/modChrome.h"

#include <algorithm>

#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"

namespace {

using modChrome::ClientSize;
using modChrome::PassOver;

using namespace Pewterkit;

constexpr const char* kLineBreak = "\r\n";
// The plus or minus box at the left of the first line.
constexpr int32_t kGlyphLeft = 3;
// Right and bottom are the box's left and top plus its 9-pixel size: 3 + 9 = 12 and 4 + 9 = 13.
constexpr int32_t kGlyphRight = 12;
constexpr int32_t kGlyphTop = 4;
constexpr int32_t kGlyphBottom = 13;
constexpr int32_t kGlyphSize = 9;
constexpr int32_t kTextTop = 2;
constexpr int32_t kDesignTextAt = 4;

std::string TrimSpaces(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The length runs from the first to the last non-space character: "  ab " gives first 2, last
    // 3 and "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool EndsWithLineBreak(const std::string& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, kLineBreak) == 0;
}

std::string WithoutLineBreaks(std::string text) {
    for (auto at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak, at)) text.erase(at, 2);
    return text;
}

// Spaces are the only characters trimmed; a comment is "" or ends in CR LF.
std::string NormalisedComment(const std::string& value) {
    const std::string trimmed = TrimSpaces(value);
    // A comment that is nothing, or only a line break among spaces, becomes "".
    if (trimmed == kLineBreak || value.empty()) return {};
    if (!EndsWithLineBreak(value)) return trimmed + kLineBreak;
    return trimmed;
}

}  // namespace

usrComment::usrComment(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      backColor_(forms::vbWindowBackground),
      textColor_(forms::vbWindowText) {
    ScaleMode(forms::vbPixels);
    forms::UserControl::BackColor(backColor_);
    // Only the mouse opens and closes the panel: Tab passes it by.
    CanGetFocus(false);
}

usrComment::~usrComment() { UserControl_Terminate(); }

// ---- properties ------------------------------------------------------------------------------

void usrComment::Comment(const std::string& value) {
    comment_ = NormalisedComment(value);
    PropertyChanged("Comment");
    Layout();
}

// Unlike Comment, this runs no layout, so the height stays as it is until the next resize or
// click.
void usrComment::Closed(bool value) {
    closed_ = value;
    PropertyChanged("Closed");
    DrawComment();
}

void usrComment::BackColor(int32_t value) {
    backColor_ = value;
    forms::UserControl::BackColor(value);
    PropertyChanged("BackColor");
    DrawComment();
}

void usrComment::TextColor(int32_t value) {
    textColor_ = value;
    PropertyChanged("TextColor");
    DrawComment();
}

// ---- life ------------------------------------------------------------------------------------

void usrComment::UserControl_Initialize() {
    ScrollBar = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { DrawComment(); });
    scrollEvents_ = com::EventConnection::Connect(ScrollBar.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    // The bar lives on the control's own window and stays hidden until a comment overflows the row
    // limit.
    ScrollBar->Create(hWnd());
    ScrollBar->Orientation(sbVertical);
    ScrollBar->Visible(sbVert, kFalse);
}

void usrComment::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void usrComment::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    backColor_ = PropBag.ReadProperty("BackColor", forms::vbWindowBackground).ToLong();
    forms::UserControl::BackColor(backColor_);
    textColor_ = PropBag.ReadProperty("TextColor", forms::vbWindowText).ToLong();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
}

void usrComment::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("BackColor", backColor_, forms::vbWindowBackground);
    PropBag.WriteProperty("TextColor", textColor_, forms::vbWindowText);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void usrComment::UserControl_Terminate() {
    // The connection ends first; the sink and the bar are released after it.
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    ScrollBar.Reset();
}

// ---- layout ----------------------------------------------------------------------------------

// The scale is in pixels; the client area is measured from the window, which
// leaves out the frame scroll bar while it shows.
int32_t usrComment::PanelWidth() const { return ClientSize(hWnd()).right; }
int32_t usrComment::PanelHeight() const { return ClientSize(hWnd()).bottom; }

void usrComment::WrapComment() {
    auto dc = New<_clsDC>();
    // The surface only measures, so one row's size is enough; the wrap width leaves room for the
    // glyph column.
    dc->SetupDC(hDC(), kRowHeight, kRowHeight);
    dc->ChangeFont(Font().Name(), kFontSize);
    lines_ = dc->ReturnParagraph(comment_, PanelWidth() - kTextIndent, lineCount_);
}

// Setting the height from here resizes the control again; that nested
// resize is the same layout and is left to this one.
void usrComment::Layout() {
    // A re-entrant call from the nested resize returns at once.
    if (layingOut_) return;
    layingOut_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{layingOut_};
    // Each step is passed over on its own, so a failed sizing still lets the paint run.
    PassOver([&] { SizeToRows(); });
    PassOver([&] { DrawComment(); });
}

void usrComment::SizeToRows() {
    if (comment_.empty() || closed_) {
        SetRows(1);
        HideScrollBar();
        return;
    }
    WrapComment();
    // Example: a three-line comment gives 3 rows of 16 pixels, a 48-pixel height.
    if (lineCount_ <= kMaxRows) {
        SetRows(lineCount_);
        HideScrollBar();
        return;
    }
    SetRows(kMaxRows);
    ScrollBar->Visible(sbVert, kTrue);
    // A second wrap is needed before fitting the bar, since lineCount_ can grow at the narrower
    // width.
    WrapComment();  // the bar narrows the panel
    FitScrollBar();
}

void usrComment::SetRows(int32_t rows) {
    const float wanted = Container()->ChildPixelsToHeight(static_cast<float>(rows * kRowHeight));
    // Set only when it differs, because each change fires another resize.
    if (Height() != wanted) Height(wanted);
}

void usrComment::HideScrollBar() {
    ScrollBar->Max(sbVert, 0);
    ScrollBar->Value(sbVert, 0);
    ScrollBar->Visible(sbVert, kFalse);
}

void usrComment::FitScrollBar() {
    const int32_t visible = PanelHeight();
    // extra is the overflow in pixels and becomes the bar's Max, so Value counts pixels scrolled.
    // Example: 20 lines in 96 pixels give extra 224; 224 / 96 = 2, so LargeChange is 224 / 3 = 74.
    const int32_t extra = lineCount_ * kRowHeight - visible;
    if (extra <= 0) return HideScrollBar();
    if (visible > 0) ScrollBar->LargeChange(sbVert, extra / (extra / visible + 1));
    ScrollBar->Max(sbVert, extra);
    ScrollBar->Visible(sbVert, kTrue);
}

// ---- painting --------------------------------------------------------------------------------

void usrComment::UserControl_Paint() {
    if (!Ambient().UserMode()) return DrawDesignView();
    DrawComment();
}

void usrComment::DrawGlyph(_clsDC& dc, bool plus) {
    const int32_t t = glyphTop_;
    // Example: with glyphTop_ 4 the 9 by 9 box sits at (3, 4). The bar runs at y 8 from x 5 to 10,
    // and the plus stroke runs at x 7 from y 6 to 11.
    dc.DrawRectangle(kGlyphLeft, t, kGlyphSize, kGlyphSize, textColor_, backColor_);
    dc.DrawLine(kGlyphLeft + 2, t + 4, kGlyphLeft + 7, t + 4, textColor_, 1);
    if (plus) dc.DrawLine(kGlyphLeft + 4, t + 2, kGlyphLeft + 4, t + 7, textColor_, 1);
}

// A zero-sized panel sets up no surface; the drawing then does nothing.
void usrComment::DrawComment() {
    const int32_t v = ScrollBar ? ScrollBar->Value(sbVert) : 0;
    const int32_t width = PanelWidth();
    auto dc = New<_clsDC>();
    dc->SetupDC(hDC(), width, PanelHeight());
    dc->ChangeFont(Font().Name(), kFontSize);
    dc->Backcolor(backColor_);
    dc->TextColor(textColor_);
    if (!comment_.empty()) {
        // The glyph moves with the scroll, and MouseDown tests clicks against these values.
        glyphTop_ = kGlyphTop - v;
        glyphBottom_ = kGlyphBottom - v;
        // A collapsed one-line comment is drawn in full, because it has no glyph.
        if (closed_ && lineCount_ > 1) {
            DrawGlyph(*dc, true);
            dc->DrawText(kTextIndent, kTextTop - v, width - kTextIndent, kRowHeight, kClosedText);
        } else if (lineCount_ > 0) {
            // last is kept within lines_, so the loop never reads past the end of the last wrap.
            const int32_t last = std::min<int32_t>(lineCount_, static_cast<int32_t>(lines_.size()) - 1);
            for (int32_t i = 0; i <= last; ++i) {
                if (i == 0 && lineCount_ > 1) DrawGlyph(*dc, false);
                lines_[i] = WithoutLineBreaks(lines_[i]);
                // Row i sits at y = 2 - v + 16 i; with v at 16, row 1 lands at y 2.
                dc->DrawText(kTextIndent, kTextTop - v + kRowHeight * i, width - kTextIndent, kRowHeight, lines_[i]);
            }
        }
    }
    // The whole surface is copied to the control in one step; an empty comment paints only the
    // background.
    dc->Blast(0, 0);
}

void usrComment::DrawDesignView() {
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), PanelWidth(), PanelHeight())) return;
    dc->ChangeFont(Font().Name(), kFontSize);
    dc->Backcolor(backColor_);
    dc->TextColor(textColor_);
    dc->DrawText(kDesignTextAt, kDesignTextAt, PanelWidth(), PanelHeight(), kDesignPrefix + Ambient().DisplayName());
    dc->Blast(0, 0);
}

// ---- mouse -----------------------------------------------------------------------------------

void usrComment::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    lastButton_ = Button;
    lastShift_ = Shift;
    // Tested against the glyph box of the last paint, so the test follows the scroll.
    const bool onGlyph = X >= kGlyphLeft && X <= kGlyphRight && Y >= static_cast<float>(glyphTop_) &&
                         Y <= static_cast<float>(glyphBottom_);
    if (!onGlyph || !HasGlyph()) return;
    // The toggle is followed by a full layout, and then the host is told that the height may have
    // changed.
    closed_ = !closed_;
    Layout();
    CommentsResized();
}

void usrComment::UserControl_MouseMove(int16_t, int16_t, float X, float Y) {
    lastX_ = X;
    lastY_ = Y;
}

// The second press of a double click arrives as the double click itself.
void usrComment::UserControl_DblClick() { UserControl_MouseDown(lastButton_, lastShift_, lastX_, lastY_); }

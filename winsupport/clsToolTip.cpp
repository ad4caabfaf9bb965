/*
 * Wraps one common-controls tooltip window, which the constructor creates and the destructor
 * destroys, and drives it only by messages. Tools are keyed by the window handle stored as their
 * id. FindTool walks the tooltip's own tool list to find one, and AddTool, RemoveTool and both
 * ToolText calls build on it. If creation failed and tip_ is 0, the calls return 0, false or an
 * empty string, or do nothing.
 */
#include "winsupport/clsToolTip.h"

#include <cstring>

#include "platform/win/Window.h"

namespace Pewterkit {

namespace {

constexpr uint32_t kToolInfoSize = 44;
constexpr uint32_t kToolFlags = win::TTF_IDISHWND | win::TTF_SUBCLASS;  // 17
constexpr uint32_t kTipStyle = win::TTS_ALWAYSTIP | win::TTS_NOPREFIX;  // 3
// Sent to TTM_SETMAXTIPWIDTH, -1 lifts the width limit.
constexpr int32_t kNoLimit = -1;
// This is the largest int16_t; ToolCount raises Overflow above it.
constexpr int32_t kMaxToolCount = 32767;

void CreateCommonControls() {
    win::INITCOMMONCONTROLSEX icc;
    icc.dwSize = 8;
    icc.dwICC = win::ICC_BAR_CLASSES;
    // If the extended initialisation fails, the older call is used instead.
    if (!win::InitCommonControlsEx(&icc)) win::InitCommonControls();
}

// Returns a reference, so callers can read or write one side. Any value outside the first three
// sides gives bottom, which is why callers check IsMarginSide first.
int32_t& MarginSide(win::RECT& rc, int32_t side) {
    switch (side) {
        case ttMarginLeft: return rc.left;
        case ttMarginTop: return rc.top;
        case ttMarginRight: return rc.right;
        default: return rc.bottom;
    }
}

// Relies on the margin constants running from left to bottom without gaps.
bool IsMarginSide(int32_t side) { return side >= ttMarginLeft && side <= ttMarginBottom; }

}  // namespace

com::HRESULT clsToolTip::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsToolTip>::Attach(new clsToolTip());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsToolTip::QueryInterface(const com::IID& iid, void** out) {
    return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {IID__clsToolTip, this}});
}

clsToolTip::clsToolTip() {
    CreateCommonControls();
    // The tooltip has no owner window and a default position and size; on failure tip_ is 0.
    tip_ = win::CreateWindowExA(win::WS_EX_TOPMOST, win::TOOLTIPS_CLASSA, nullptr, kTipStyle, win::CW_USEDEFAULT,
                                win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, 0, 0, 0, nullptr);
}

clsToolTip::~clsToolTip() {
    if (tip_ != 0) win::DestroyWindow(tip_);
}

int32_t clsToolTip::Send(uint32_t msg, int32_t wParam, int32_t lParam) const {
    return tip_ == 0 ? 0 : win::SendMessageA(tip_, msg, wParam, lParam);
}

// The tooltip window's own list, in its order; the first tool whose id is
// the window is the one.
bool clsToolTip::FindTool(int32_t hWnd, bool withText, win::TOOLINFOA& ti, std::string& buffer) const {
    if (tip_ == 0) return false;
    // Each call asks the control for its current count, so tools added or removed elsewhere are
    // seen.
    const int32_t count = Send(win::TTM_GETTOOLCOUNT, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
        // The structure is cleared on each pass so fields from the previous tool do not carry
        // over.
        ti = win::TOOLINFOA();
        ti.cbSize = kToolInfoSize;
        if (withText) {
            // The buffer is sized to the longest text set so far, plus one extra zero. For
            // example, after adding "Hello", textBufferLength_ is 6 and the buffer holds 7 chars.
            buffer.assign(static_cast<size_t>(textBufferLength_) + 1, '\0');
            ti.lpszText = buffer.data();
        }
        // A tool that cannot be enumerated is skipped, not treated as the end of the list.
        if (win::SendMessageA(tip_, win::TTM_ENUMTOOLSA, i, &ti) != 0 && ti.uId == hWnd) return true;
    }
    return false;
}

void clsToolTip::GrowBuffer(const std::string& text) {
    const auto needed = static_cast<int32_t>(text.size()) + 1;
    if (needed > textBufferLength_) textBufferLength_ = needed;
}

VBBool clsToolTip::AddTool(int32_t hWnd, const std::string& Text) {
    win::TOOLINFOA ti;
    std::string scratch;
    // A window that is already registered is refused, and false is returned.
    if (tip_ == 0 || FindTool(hWnd, false, ti, scratch)) return kFalse;
    // The text is copied because lpszText needs a writable char pointer.
    std::string text = Text;
    ti = win::TOOLINFOA();
    ti.cbSize = kToolInfoSize;
    ti.uFlags = kToolFlags;
    // With TTF_IDISHWND, uId carries the tool window and hwnd is left 0.
    ti.hwnd = 0;
    ti.uId = hWnd;
    ti.lpszText = text.data();
    // This keeps later ToolText reads large enough for this text.
    GrowBuffer(Text);
    return ToVB(win::SendMessageA(tip_, win::TTM_ADDTOOLA, 0, &ti) != 0);
}

VBBool clsToolTip::RemoveTool(int32_t hWnd) {
    win::TOOLINFOA ti;
    std::string scratch;
    if (!FindTool(hWnd, false, ti, scratch)) return kFalse;
    win::SendMessageA(tip_, win::TTM_DELTOOLA, 0, &ti);
    return kTrue;
}

std::string clsToolTip::ToolText(const int32_t& hWnd) {
    win::TOOLINFOA ti;
    std::string buffer;
    if (!FindTool(hWnd, true, ti, buffer) || !ti.lpszText) return {};
    // strnlen stops at the buffer size if the control wrote no terminator.
    return std::string(ti.lpszText, strnlen(ti.lpszText, buffer.size()));
}

void clsToolTip::ToolText(const int32_t& hWnd, const std::string& value) {
    win::TOOLINFOA ti;
    std::string scratch;
    // The found structure is reused, so the tool's flags and id stay as they are and only the text
    // changes.
    if (!FindTool(hWnd, false, ti, scratch)) return;
    std::string text = value;
    ti.lpszText = text.data();
    GrowBuffer(value);
    win::SendMessageA(tip_, win::TTM_UPDATETIPTEXTA, 0, &ti);
}

int16_t clsToolTip::ToolCount() {
    const int32_t n = Send(win::TTM_GETTOOLCOUNT, 0, 0);
    if (n > kMaxToolCount) throw vb::Error(vb::err::Overflow, "", vb::ErrorText(vb::err::Overflow));
    return static_cast<int16_t>(n);
}

int32_t clsToolTip::Backcolor() { return Send(win::TTM_GETTIPBKCOLOR, 0, 0); }
void clsToolTip::Backcolor(const int32_t& value) { Send(win::TTM_SETTIPBKCOLOR, value, 0); }
int32_t clsToolTip::ForeColor() { return Send(win::TTM_GETTIPTEXTCOLOR, 0, 0); }
void clsToolTip::ForeColor(const int32_t& value) { Send(win::TTM_SETTIPTEXTCOLOR, value, 0); }

int32_t clsToolTip::DelayTime(const ttDelayTimeConstants& dwType) {
    // Only the bits in ttDelayMask are passed on as the delay type.
    return Send(win::TTM_GETDELAYTIME, dwType & ttDelayMask, 0);
}

void clsToolTip::DelayTime(const ttDelayTimeConstants& dwType, const int32_t& value) {
    Send(win::TTM_SETDELAYTIME, dwType & ttDelayMask, value);
}

int32_t clsToolTip::Margin(const ttMarginConstants& dwType) {
    if (tip_ == 0 || !IsMarginSide(dwType)) return 0;
    win::RECT rc;
    // The current margins are read first, so the setter below changes only one side.
    win::SendMessageA(tip_, win::TTM_GETMARGIN, 0, &rc);
    return MarginSide(rc, dwType);
}

void clsToolTip::Margin(const ttMarginConstants& dwType, const int32_t& value) {
    if (tip_ == 0) return;
    win::RECT rc;
    win::SendMessageA(tip_, win::TTM_GETMARGIN, 0, &rc);
    // For an invalid side, the margins are written back unchanged.
    if (IsMarginSide(dwType)) MarginSide(rc, dwType) = value;
    win::SendMessageA(tip_, win::TTM_SETMARGIN, 0, &rc);
}

// Only the low 16 bits are kept: a reply of -1 becomes 0xFFFF, which reads back as -1.
int16_t clsToolTip::MaxTipWidth() { return static_cast<int16_t>(win::LOWORD(Send(win::TTM_GETMAXTIPWIDTH, 0, 0))); }

// Zero or a negative width means no limit; for example, MaxTipWidth(0) sends -1.
void clsToolTip::MaxTipWidth(int16_t value) { Send(win::TTM_SETMAXTIPWIDTH, 0, value > 0 ? value : kNoLimit); }

}  // namespace Pewterkit

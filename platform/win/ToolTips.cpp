// The tooltip control: a window without a widget of its own that keeps a
// list of tools. A tool that is a whole window (TTF_IDISHWND) shows its text
// as that widget's Qt tooltip, which is how the control "subclasses" it.
#include <QPalette>
#include <QToolTip>
#include <algorithm>
#include <cstring>

#include "platform/win/WindowTable.h"

namespace win {
namespace detail {
namespace {

// Delays a reset falls back to: a negative time in TTM_SETDELAYTIME restores a 500 ms initial
// delay, and the other two delays are derived from it by the factors below.
constexpr int32_t kDefaultInitialMs = 500;
// The auto-pop time is the initial time times this, so 500 ms gives 5000 ms.
constexpr int32_t kAutoPopFactor = 10;
// The reshow time is the initial time divided by this in integer division, so 500 gives 100 and 7
// gives 1.
constexpr int32_t kReshowDivisor = 5;

// Null for a handle that is not in the window table, or for a window with no tooltip state, so
// ToolTipProc returns 0 for any such window.
ToolTipState* StateOf(HWND hWnd) {
    auto* rec = Find(hWnd);
    return rec ? rec->toolTip.get() : nullptr;
}

// A tool is known only by its owner window and id; flags, rectangle and text play no part, so two
// tools with the same pair cannot both be kept.
std::vector<ToolRecord>::iterator FindTool(ToolTipState& st, const TOOLINFOA& ti) {
    return std::find_if(st.tools.begin(), st.tools.end(),
                        [&](const ToolRecord& t) { return t.owner == ti.hwnd && t.id == ti.uId; });
}

// Only a tool whose id names a window with a widget shows anything. Empty text clears that
// widget's Qt tooltip, which is how removal takes the tip away. Other tools are only kept in the
// list.
void ShowText(const ToolRecord& tool) {
    if (!(tool.flags & TTF_IDISHWND)) return;
    if (QWidget* w = WidgetOf(tool.id)) w->setToolTip(QString::fromStdString(tool.text));
}

void FillInfo(const ToolRecord& tool, TOOLINFOA& ti) {
    ti.uFlags = tool.flags;
    ti.hwnd = tool.owner;
    ti.uId = tool.id;
    ti.rect = tool.rect;
    ti.lParam = tool.lParam;
    if (!ti.lpszText) return;
    size_t n = tool.text.size();
    // With a buffer size of 5 and the text "hello world", 4 characters and a NUL are written. With
    // a size of 0 or less, the whole text and a NUL are copied, so the buffer must hold size() + 1
    // bytes.
    if (ti.textBufferSize > 0) n = std::min(n, static_cast<size_t>(ti.textBufferSize) - 1);
    std::memcpy(ti.lpszText, tool.text.data(), n);
    ti.lpszText[n] = '\0';
}

// A null text pointer becomes empty text, which clears the widget's tooltip rather than setting
// one.
std::string TextOf(const TOOLINFOA& ti) { return ti.lpszText ? std::string(ti.lpszText) : std::string(); }

LRESULT AddTool(ToolTipState& st, const TOOLINFOA& ti) {
    // Adding a tool that already exists fails and leaves its text and flags as they were.
    if (FindTool(st, ti) != st.tools.end()) return FALSE;
    ToolRecord tool{ti.hwnd, ti.uId, ti.uFlags, ti.rect, TextOf(ti), ti.lParam};
    st.tools.push_back(tool);
    ShowText(tool);
    return TRUE;
}

LRESULT DelTool(ToolTipState& st, const TOOLINFOA& ti) {
    auto it = FindTool(st, ti);
    if (it == st.tools.end()) return 0;
    // The record is copied before erase invalidates the iterator. Its text is emptied so that
    // ShowText wipes the tooltip it had put on the widget.
    ToolRecord gone = *it;
    gone.text.clear();
    st.tools.erase(it);
    ShowText(gone);
    return 0;
}

LRESULT UpdateText(ToolTipState& st, const TOOLINFOA& ti) {
    auto it = FindTool(st, ti);
    if (it == st.tools.end()) return 0;
    it->text = TextOf(ti);
    ShowText(*it);
    return 0;
}

LRESULT SetDelay(ToolTipState& st, WPARAM which, LPARAM lParam) {
    // Only the low 16 bits are read, as a signed number. MAKELONG(300, 0) under TTDT_AUTOMATIC
    // sets 300, 3000 and 60, while a low word of 0xFFFF reads as -1 and resets.
    const int32_t ms = static_cast<int16_t>(LOWORD(lParam));
    const bool reset = ms < 0;
    switch (which) {
        case TTDT_AUTOMATIC: {
            const int32_t base = reset ? kDefaultInitialMs : ms;
            st.delayInitial = base;
            st.delayAutoPop = base * kAutoPopFactor;
            st.delayReshow = base / kReshowDivisor;
            break;
        }
        case TTDT_RESHOW: st.delayReshow = reset ? kDefaultInitialMs / kReshowDivisor : ms; break;
        case TTDT_AUTOPOP: st.delayAutoPop = reset ? kDefaultInitialMs * kAutoPopFactor : ms; break;
        case TTDT_INITIAL: st.delayInitial = reset ? kDefaultInitialMs : ms; break;
        default: break;
    }
    return 0;
}

LRESULT GetDelay(const ToolTipState& st, WPARAM which) {
    switch (which) {
        case TTDT_RESHOW: return st.delayReshow;
        case TTDT_AUTOPOP: return st.delayAutoPop;
        case TTDT_INITIAL: return st.delayInitial;
        default: return 0;
    }
}

void ApplyColours(const ToolTipState& st) {
    // The palette is QToolTip's and is shared by every tooltip in the application, so the colours
    // set last by any control apply to all of them.
    QPalette pal = QToolTip::palette();
    // COLORREF keeps red in the low byte: 0x0000FF becomes QColor(255, 0, 0).
    auto qc = [](COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    pal.setColor(QPalette::ToolTipBase, qc(st.backColor));
    pal.setColor(QPalette::ToolTipText, qc(st.textColor));
    QToolTip::setPalette(pal);
}

}  // namespace

LRESULT ToolTipProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* st = StateOf(hWnd);
    // A window without tooltip state answers 0 to every message, including messages that would
    // otherwise throw.
    if (!st) return 0;
    auto* ti = PointerFromLParam<TOOLINFOA>(lParam);
    switch (msg) {
        case TTM_ACTIVATE: st->active = wParam != 0; return 0;
        case TTM_ADDTOOLA: return ti ? AddTool(*st, *ti) : FALSE;
        case TTM_DELTOOLA: return ti ? DelTool(*st, *ti) : 0;
        case TTM_UPDATETIPTEXTA: return ti ? UpdateText(*st, *ti) : 0;
        case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(st->tools.size());
        case TTM_ENUMTOOLSA:
        case TTM_GETTOOLINFOA:
        case TTM_GETTEXTA: {
            if (!ti) return FALSE;
            // TTM_ENUMTOOLSA takes wParam as an index in the order tools were added, and a
            // negative or too large index fails. The other two messages look up the tool by the
            // owner and id already in the structure.
            auto it = msg == TTM_ENUMTOOLSA
                          ? (wParam >= 0 && static_cast<size_t>(wParam) < st->tools.size() ? st->tools.begin() + wParam
                                                                                           : st->tools.end())
                          : FindTool(*st, *ti);
            if (it == st->tools.end()) return FALSE;
            FillInfo(*it, *ti);
            return TRUE;
        }
        case TTM_SETTIPBKCOLOR:
            st->backColor = static_cast<COLORREF>(wParam);
            ApplyColours(*st);
            return 0;
        case TTM_SETTIPTEXTCOLOR:
            st->textColor = static_cast<COLORREF>(wParam);
            ApplyColours(*st);
            return 0;
        case TTM_GETTIPBKCOLOR: return static_cast<LRESULT>(st->backColor);
        case TTM_GETTIPTEXTCOLOR: return static_cast<LRESULT>(st->textColor);
        case TTM_SETDELAYTIME: return SetDelay(*st, wParam, lParam);
        case TTM_GETDELAYTIME: return GetDelay(*st, wParam);
        case TTM_SETMARGIN:
            if (auto* rc = PointerFromLParam<RECT>(lParam)) st->margin = *rc;
            return 0;
        case TTM_GETMARGIN:
            if (auto* rc = PointerFromLParam<RECT>(lParam)) *rc = st->margin;
            return 0;
        // Returns the width that was set before, since std::exchange yields the old value.
        case TTM_SETMAXTIPWIDTH: return std::exchange(st->maxTipWidth, lParam);
        case TTM_GETMAXTIPWIDTH: return st->maxTipWidth;
        case TTM_POP: QToolTip::hideText(); return 0;
        case WM_DESTROY:
        case WM_NCDESTROY: return 0;
        // Every other message throws, among them defined ones such as TTM_RELAYEVENT and
        // TTM_NEWTOOLRECTA.
        default: throw Unsupported("tooltip control: message " + std::to_string(msg));
    }
}

void ForgetToolWindow(HWND tool) {
    // A destroyed tooltip window drops its tools' texts; a destroyed tool
    // window leaves its record (the platform keeps it too).
    auto* rec = Find(tool);
    if (!rec || !rec->toolTip) return;
    // Each TTF_IDISHWND tool's widget loses its tooltip before the list is emptied.
    for (auto& t : rec->toolTip->tools) {
        t.text.clear();
        ShowText(t);
    }
    rec->toolTip->tools.clear();
}

}  // namespace detail

// Succeeds for any non-null structure without reading dwSize or dwICC.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) { return icc ? TRUE : FALSE; }

void InitCommonControls() {}

}  // namespace win

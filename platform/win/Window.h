#pragma once
// The window layer as the system's code calls it: window procedures and
// subclassing, messages, properties, timers, mouse tracking, tooltips, frame
// scroll bars, metrics, cursors, focus and geometry. Qt-free, so any layer
// may include it; the Qt side (giving a widget a handle) is in Host.h.
//
// Calls on a handle that is not a window answer as the platform does (0,
// FALSE, an empty rectangle). A behaviour we cannot give throws
// win::Unsupported so that it is seen at once.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/win/SysColor.h"
#include "platform/win/Types.h"

namespace win {

// Thrown for a request this layer does not carry out (an unknown window
// class, a palette, a message it does not implement for a built-in control).
class Unsupported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- procedure table ----------------------------------------------------------
// The 32-bit id of a procedure: the same function always gets the same id.
LONG AddressOf(WNDPROC proc);
// Registers a procedure object (a closure) and returns its id; ids of
// released procedures are not reused.
LONG RegisterWindowProc(WindowProcFn proc);
void ReleaseWindowProc(LONG procId);

// ---- windows -----------------------------------------------------------------
BOOL IsWindow(HWND hWnd);
// The thread id and (through processId) the creating process of the window;
// 0 for a handle that is not a window.
uint32_t GetWindowThreadProcessId(HWND hWnd, uint32_t* processId);
uint32_t GetCurrentProcessId();
uint32_t GetCurrentThreadId();

// Window classes: a name and a procedure id. CreateWindowExA accepts
// registered classes and the built-in "tooltips_class32".
struct WNDCLASSA {
    UINT style = 0;
    LONG lpfnWndProc = 0;  // procedure id
    HINSTANCE hInstance = 0;
    HCURSOR hCursor = 0;
    const char* lpszClassName = nullptr;
};
BOOL RegisterClassA(const WNDCLASSA& wc);
HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, int32_t menu, HINSTANCE instance,
                     void* param);
// Sends WM_DESTROY to the window, destroys its children, sends WM_NCDESTROY
// and frees the handle. A widget this layer created goes too; a widget given
// a handle with AttachWidget stays with its owner.
BOOL DestroyWindow(HWND hWnd);

LONG GetWindowLongA(HWND hWnd, int index);
// GWL_WNDPROC: installs procedure id `value` and returns the previous id (0
// when the handle is no window). GWL_USERDATA and GWL_ID store the value.
LONG SetWindowLongA(HWND hWnd, int index, LONG value);
LRESULT CallWindowProcA(LONG procId, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The default handling: WM_MOUSEWHEEL goes to the parent, everything else 0.
LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the message through the window's procedure now; 0 for no window.
LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The same with a record: the pointer is lent to the procedure for the
// call as a 32-bit token that PointerFromLParam turns back.
LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, void* lParam);
// Queues the message on the event loop; FALSE for no window.
BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Pointer tokens carried in a 32-bit lParam. A token lives while its
// LParamPointer lives; PointerFromLParam returns nullptr for an unknown value.
class LParamPointer {
public:
    explicit LParamPointer(void* p);
    ~LParamPointer();
    LParamPointer(const LParamPointer&) = delete;
    LParamPointer& operator=(const LParamPointer&) = delete;
    LPARAM token() const { return token_; }

private:
    LPARAM token_;
};
void* PointerFromLParamRaw(LPARAM lParam);
template <class T>
T* PointerFromLParam(LPARAM lParam) {
    return static_cast<T*>(PointerFromLParamRaw(lParam));
}

// ---- window properties ---------------------------------------------------------
// Storing 0 removes the property, so a missing property and 0 read the same.
BOOL SetPropA(HWND hWnd, const std::string& name, int32_t value);
int32_t GetPropA(HWND hWnd, const std::string& name);
// Removes the property and returns its value (0 when there was none).
int32_t RemovePropA(HWND hWnd, const std::string& name);
// The number of properties the window holds (for checks of clean-up).
int PropCount(HWND hWnd);

// ---- hierarchy, geometry, state --------------------------------------------------
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWnd, HWND newParent);
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags);
BOOL GetClientRect(HWND hWnd, RECT* rc);
BOOL GetWindowRect(HWND hWnd, RECT* rc);
BOOL MoveWindow(HWND hWnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);
BOOL ClientToScreen(HWND hWnd, POINT* pt);
BOOL ScreenToClient(HWND hWnd, POINT* pt);
// Marks (part of) the client area for WM_PAINT; rc nullptr = all of it.
BOOL InvalidateRect(HWND hWnd, const RECT* rc, BOOL erase);
// Takes (part of) the client area out of the next WM_PAINT: a window that has
// just drawn it outside WM_PAINT need not draw it again. rc nullptr = all of
// it; a rectangle that leaves part of the invalid area uncovered validates
// nothing (the invalid area is kept as one rectangle).
BOOL ValidateRect(HWND hWnd, const RECT* rc);
// Sends WM_PAINT now when something is invalid.
BOOL UpdateWindow(HWND hWnd);
// For a window whose way of working is to draw outside its paints (a table
// drawing its rows as they change): it keeps an image of its own from its
// first paint, instead of painting shared memory until it first draws
// outside a paint and then painting once more onto an image of its own.
void KeepOwnImage(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int cmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL BringWindowToTop(HWND hWnd);
HWND GetActiveWindow();
BOOL SetWindowTextA(HWND hWnd, const std::string& text);
std::string GetWindowTextA(HWND hWnd);

// ---- focus, capture, cursor -------------------------------------------------------------
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* pt);
// Standard cursors by id (IDC_*); instance must be 0.
HCURSOR LoadCursorA(HINSTANCE instance, int32_t cursorId);
// A cursor made from a 32x32 picture: mask rows of 1-bit pixels (AND mask
// then XOR mask, 4 bytes a row, 32 rows each), with a hot spot.
HCURSOR CreateCursor(HINSTANCE instance, int32_t xHotSpot, int32_t yHotSpot, int32_t width, int32_t height,
                     const void* andPlane, const void* xorPlane);
BOOL DestroyCursor(HCURSOR cursor);
// The pointer shown over the window under the mouse (the override cursor of
// the application); returns the previous one. 0 restores the default.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The window's own pointer, shown whenever the mouse is over it.
BOOL SetWindowCursor(HWND hWnd, HCURSOR cursor);

// ---- timers ---------------------------------------------------------------------------------
// With hWnd 0: a thread timer; the id passed is ignored and a new id returned.
// With a window: WM_TIMER (wParam = id) reaches the window's procedure unless
// a callback is given, in which case the callback runs instead.
int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TIMERPROC callback);
int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, TimerProcFn callback);
inline int32_t SetTimer(HWND hWnd, int32_t idEvent, uint32_t elapseMs, std::nullptr_t) {
    return SetTimer(hWnd, idEvent, elapseMs, TIMERPROC{nullptr});
}
BOOL KillTimer(HWND hWnd, int32_t idEvent);
// Milliseconds since the layer started (the dwTime of timer callbacks).
uint32_t GetTickCount();
// Blocks the thread; no events run meanwhile.
void Sleep(uint32_t ms);
// The processor time the calling thread has used, in microseconds: what work
// between events costs, whatever else the machine is busy with.
uint64_t GetThreadTimeMicroseconds();

// ---- mouse tracking --------------------------------------------------------------------------
// TME_LEAVE: one WM_MOUSELEAVE when the mouse leaves the window (at once
// when it is not over the window now). TME_HOVER: one WM_MOUSEHOVER after the
// mouse has rested dwHoverTime ms. TME_CANCEL stops the named kinds.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);

// ---- frame scroll bars ------------------------------------------------------------------------
// Returns the new position. The position is kept within
// nMin .. nMax - max(nPage - 1, 0); the page within 0 .. nMax - nMin + 1.
int32_t SetScrollInfo(HWND hWnd, int bar, const SCROLLINFO* si, BOOL redraw);
BOOL GetScrollInfo(HWND hWnd, int bar, SCROLLINFO* si);
int32_t SetScrollPos(HWND hWnd, int bar, int32_t pos, BOOL redraw);
int32_t GetScrollPos(HWND hWnd, int bar);
BOOL ShowScrollBar(HWND hWnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hWnd, UINT bar, UINT arrows);
// Whether a frame bar is shown (for checks and layout).
BOOL IsScrollBarVisible(HWND hWnd, int bar);
BOOL IsScrollBarEnabled(HWND hWnd, int bar);

// ---- metrics and parameters -------------------------------------------------------------------
int GetSystemMetrics(int index);
// SPI_GETWHEELSCROLLLINES and SPI_GETMOUSEHOVERTIME (pvParam -> uint32_t),
// SPI_GETWORKAREA (-> RECT), SPI_GETNONCLIENTMETRICS (-> NONCLIENTMETRICSA),
// SPI_GETICONTITLELOGFONT (-> LOGFONTA). Others throw Unsupported.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// ---- common controls --------------------------------------------------------------------------
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);
void InitCommonControls();

// ---- message box ------------------------------------------------------------------------------
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A modal message box centred over its owner (or the active window when
// owner is 0). Buttons: MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL; icons
// MB_ICON*. Returns IDOK, IDCANCEL, IDYES or IDNO.
int MessageBoxA(HWND owner, const std::string& text, const std::string& title, UINT style);

}  // namespace win

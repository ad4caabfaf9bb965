/*
 * Declares the 32-bit types, records and Windows-style constants that the window layer and its
 * callers share. Handles are int32_t and UINT is uint32_t, and the records carry the byte sizes
 * noted beside them, so procedures, timers, tooltips and mouse tracking exchange everything as
 * 32-bit values. Two 16-bit halves travel in one WPARAM or LPARAM through MAKELONG and the
 * LOWORD/HIWORD readers, with signed readers for coordinates and wheel deltas. ToolTipProc and
 * TrackMouseEvent read the tooltip and tracking records, and treat some fields in their own way.
 */
#pragma once
// Types, records and numeric constants of the window layer. Handles are
// 32-bit numbers from our own tables so that they fit the system's 32-bit
// Long variables and window-property values as they are.
#include <cstdint>
#include <functional>

namespace win {

using HWND = int32_t;
using HINSTANCE = int32_t;
using HCURSOR = int32_t;
using UINT = uint32_t;
using WPARAM = int32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using BOOL = int32_t;
using COLORREF = uint32_t;
using LONG = int32_t;

// BOOL is a plain int32_t, so a value that arrives through an LRESULT may be any non-zero number;
// test it against FALSE rather than TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Coordinates are signed 32-bit here, but only 16 bits of each survive packing into an LPARAM with
// MAKELONG.
struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
// All four edges start at 0, so a default RECT, as in a new TOOLINFOA, is empty at the origin.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// ---- window procedures -----------------------------------------------------
// A procedure is called with the window, message and the two 32-bit values.
// Procedures are kept in a table; SetWindowLongA(GWL_WNDPROC) and
// CallWindowProcA take the table's 32-bit id ("the procedure's address").
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WindowProcFn = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using TIMERPROC = void (*)(HWND, UINT, int32_t idEvent, uint32_t dwTime);
using TimerProcFn = std::function<void(HWND, UINT, int32_t idEvent, uint32_t dwTime)>;

// The value stored and returned under this index is the procedure table's 32-bit id, and TestHooks
// can make the change refuse.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
// GWL_ID lies between GWL_HWNDPARENT and GWL_STYLE in value though it is listed last; lookups go
// by value, not by order.
inline constexpr int GWL_ID = -12;

// ---- messages ----------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
// Message numbers that a procedure compares msg against, listed in rising order.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
// Timers deliver this with the timer id in wParam. A callback timer gets the tick count as its
// fourth value; a window without a callback gets an lParam of 0.
inline constexpr UINT WM_TIMER = 0x0113;
// LOWORD(wParam) carries one of the SB_ request codes below.
inline constexpr UINT WM_HSCROLL = 0x0114;  // 276
inline constexpr UINT WM_VSCROLL = 0x0115;  // 277
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// HIWORD(wParam) is the signed wheel delta, read by GET_WHEEL_DELTA_WPARAM and counted in steps of
// WHEEL_DELTA.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;  // 522
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
// Sent once per TrackMouseEvent request, with the cursor packed in lParam; WM_MOUSELEAVE carries 0
// in both values.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Control messages count up from here: TTM_ACTIVATE is WM_USER + 1, which is 0x0401.
inline constexpr UINT WM_USER = 0x0400;

// Edit control messages used to measure wrapped lines.
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_GETLINE = 0x00C4;

// Key-state bits in wParam of mouse messages.
inline constexpr int32_t MK_LBUTTON = 0x0001;
// These bits combine: the left button held with Shift gives 0x0005.
inline constexpr int32_t MK_RBUTTON = 0x0002;
inline constexpr int32_t MK_SHIFT = 0x0004;
inline constexpr int32_t MK_CONTROL = 0x0008;
inline constexpr int32_t MK_MBUTTON = 0x0010;
// One wheel notch. A delta of 240 is two notches, and -120 is one notch in the other direction.
inline constexpr int32_t WHEEL_DELTA = 120;

// WM_SIZE request codes.
inline constexpr int32_t SIZE_RESTORED = 0;
inline constexpr int32_t SIZE_MINIMIZED = 1;
inline constexpr int32_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr int32_t WA_INACTIVE = 0;
inline constexpr int32_t WA_ACTIVE = 1;

// Virtual keys (those the system handles).
inline constexpr int32_t VK_BACK = 8;
inline constexpr int32_t VK_TAB = 9;
inline constexpr int32_t VK_RETURN = 13;
inline constexpr int32_t VK_SHIFT = 16;
inline constexpr int32_t VK_CONTROL = 17;
inline constexpr int32_t VK_MENU = 18;
inline constexpr int32_t VK_ESCAPE = 27;
inline constexpr int32_t VK_SPACE = 32;
inline constexpr int32_t VK_PRIOR = 33;
inline constexpr int32_t VK_NEXT = 34;
inline constexpr int32_t VK_END = 35;
inline constexpr int32_t VK_HOME = 36;
// The arrow keys run from 37 to 40 in the order left, up, right, down, so a single range test
// picks all four.
inline constexpr int32_t VK_LEFT = 37;
inline constexpr int32_t VK_UP = 38;
inline constexpr int32_t VK_RIGHT = 39;
inline constexpr int32_t VK_DOWN = 40;
inline constexpr int32_t VK_INSERT = 45;
inline constexpr int32_t VK_DELETE = 46;
inline constexpr int32_t VK_F1 = 112;
// The Menu key, which asks for what a right click offers.
inline constexpr int32_t VK_APPS = 93;

// Packing of two 16-bit values in one 32-bit value.
constexpr int32_t MAKELONG(int lo, int hi) {
    // Each half is masked to 16 bits first: MAKELONG(-1, 2) gives 0x0002FFFF, and MAKELONG(70000,
    // 0) keeps only 70000 & 0xFFFF, which is 4464.
    return static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFFu) | ((static_cast<uint32_t>(hi) & 0xFFFFu) << 16));
}
// Results run from 0 to 65535: LOWORD(MAKELONG(-1, 2)) is 65535, and HIWORD of the same value is
// 2.
constexpr int LOWORD(int32_t v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFFFFu); }
constexpr int HIWORD(int32_t v) { return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFFu); }
// The signed forms, for coordinates and wheel deltas.
constexpr int GET_X_LPARAM(int32_t v) { return static_cast<int16_t>(LOWORD(v)); }
// Casting to int16_t restores the sign: GET_X_LPARAM(MAKELONG(-1, 2)) is -1 where LOWORD gives
// 65535, and GET_Y_LPARAM(MAKELONG(0, -3)) is -3.
constexpr int GET_Y_LPARAM(int32_t v) { return static_cast<int16_t>(HIWORD(v)); }
constexpr int GET_WHEEL_DELTA_WPARAM(int32_t v) { return static_cast<int16_t>(HIWORD(v)); }

// ---- window styles -------------------------------------------------------------
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_DISABLED = 0x08000000u;
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_HSCROLL = 0x00100000u;
// Style bits are ORed into one uint32_t. WS_POPUP is the top bit, past what an int32_t holds as a
// positive value.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
// The top bit read as an int32_t, that is -2147483648.
inline constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// SetWindowPos.
inline constexpr HWND HWND_TOP = 0;
// These values share the HWND type and are told apart from real handles only by value; HWND_TOP,
// above, is 0, the same as the null window.
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
// The flags combine: SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER is 0x0007.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// ---- WM_GETMINMAXINFO ------------------------------------------------------------
struct MINMAXINFO {  // 40 bytes
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// ---- frame scroll bars -------------------------------------------------------------
struct SCROLLINFO {  // 28 bytes
    // Seven 4-byte fields make 28 bytes, and this default of sizeof is that 28.
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    UINT nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
// Request codes in LOWORD(wParam) of WM_HSCROLL / WM_VSCROLL.
inline constexpr int SB_LINEUP = 0;
// The left/up and right/down pairs share codes because the same request can reach either bar, told
// apart only by WM_HSCROLL or WM_VSCROLL.
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
// 1 + 2 + 4 + 16 gives 23. SIF_DISABLENOSCROLL, which is 8, is left out and must be added on its
// own.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;  // 23
// The two halves are separate bits: ESB_DISABLE_BOTH is ESB_DISABLE_LTUP | ESB_DISABLE_RTDN, that
// is 1 | 2 = 3.
inline constexpr UINT ESB_ENABLE_BOTH = 0;
inline constexpr UINT ESB_DISABLE_LTUP = 1;
inline constexpr UINT ESB_DISABLE_RTDN = 2;
inline constexpr UINT ESB_DISABLE_BOTH = 3;

// ---- mouse tracking -------------------------------------------------------------------
struct TRACKMOUSEEVENT {  // 16 bytes
    // Four 4-byte fields give the 16 bytes.
    uint32_t cbSize = sizeof(TRACKMOUSEEVENT);
    uint32_t dwFlags = 0;
    HWND hwndTrack = 0;
    uint32_t dwHoverTime = 0;
};
// TrackMouseEvent throws on TME_QUERY. Given TME_CANCEL, it disarms only the kinds named beside
// it, so TME_CANCEL | TME_HOVER leaves a leave request armed.
inline constexpr uint32_t TME_HOVER = 0x00000001u;
inline constexpr uint32_t TME_LEAVE = 0x00000002u;
inline constexpr uint32_t TME_QUERY = 0x40000000u;
inline constexpr uint32_t TME_CANCEL = 0x80000000u;
// All bits are set; TrackMouseEvent treats this value and 0 alike as its 400 ms default.
inline constexpr uint32_t HOVER_DEFAULT = 0xFFFFFFFFu;

// ---- tooltips (ANSI forms) ---------------------------------------------------------------
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";
// With TTF_IDISHWND in uFlags, uId is a window handle whose widget shows the text. hwnd and uId
// together identify the tool in every lookup.
struct TOOLINFOA {
    UINT cbSize = 44;  // the size the system's code passes; not checked
    UINT uFlags = 0;
    HWND hwnd = 0;
    int32_t uId = 0;
    RECT rect;
    HINSTANCE hinst = 0;
    // Read as a NUL-terminated string when a tool is added or updated, and a null pointer then
    // means empty text. When text is copied out, a null pointer means nothing is written.
    char* lpszText = nullptr;
    LPARAM lParam = 0;
    // Ours: when not 0, the size of the buffer lpszText points to for the
    // texts the control copies out (cut to fit, NUL included). 0 trusts the
    // buffer to hold the text, as the platform does.
    int32_t textBufferSize = 0;
};
inline constexpr UINT TTS_ALWAYSTIP = 0x01;
inline constexpr UINT TTS_NOPREFIX = 0x02;
// Separate bits ORed into uFlags. The tooltip control acts only on TTF_IDISHWND, and stores and
// hands back the rest.
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_RTLREADING = 0x0004;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;
// TTDT_AUTOMATIC, which is 0, sets all three delays from one value; each of the other three sets
// one delay.
inline constexpr UINT TTDT_AUTOMATIC = 0;
inline constexpr UINT TTDT_RESHOW = 1;
inline constexpr UINT TTDT_AUTOPOP = 2;
inline constexpr UINT TTDT_INITIAL = 3;
// ToolTipProc throws for the messages it does not handle, such as TTM_SETTOOLINFOA, TTM_HITTESTA
// and TTM_UPDATE.
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
inline constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
inline constexpr UINT TTM_HITTESTA = WM_USER + 10;
inline constexpr UINT TTM_GETTEXTA = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
inline constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
inline constexpr UINT TTM_WINDOWFROMPOINT = WM_USER + 16;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_SETMARGIN = WM_USER + 26;
inline constexpr UINT TTM_GETMARGIN = WM_USER + 27;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
// Notifications.
inline constexpr int32_t TTN_FIRST = -520;
// The range runs downward: TTN_FIRST, -520, is the larger number, so a code belongs to it when
// TTN_LAST <= code <= TTN_FIRST.
inline constexpr int32_t TTN_LAST = -549;
inline constexpr int32_t TTN_NEEDTEXT = -520;
inline constexpr int32_t TTN_SHOW = -521;
inline constexpr int32_t TTN_POP = -522;

// Common-controls initialisation.
struct INITCOMMONCONTROLSEX {
    // Two 4-byte fields make the 8 bytes; InitCommonControlsEx only checks that the pointer is not
    // null.
    uint32_t dwSize = 8;
    uint32_t dwICC = 0;
};
inline constexpr uint32_t ICC_BAR_CLASSES = 0x00000004u;

// ---- system metrics and parameters ---------------------------------------------------------
inline constexpr int SM_CXSCREEN = 0;
// The numbering has gaps, and SM_MOUSEWHEELPRESENT, which is 75, is listed after 79, so go by
// value and not by position.
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;

// Action codes, listed out of numeric order; lookups go by value.
inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr UINT SPI_GETICONTITLELOGFONT = 31;
inline constexpr UINT SPI_GETNONCLIENTMETRICS = 41;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 104;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 102;

// ---- fonts (records shared with the drawing layer) ---------------------------------
inline constexpr int LF_FACESIZE = 32;
// Five 4-byte fields, eight 1-byte fields and the LF_FACESIZE name give 20 + 8 + 32 = 60 bytes.
// Reads of the name must stop after LF_FACESIZE characters.
struct LOGFONTA {  // 60 bytes
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};  // need not end in NUL when full
};
// A 4-byte cbSize, five metrics (20), a font (60), two metrics (8), a font (60), two metrics (8)
// and three fonts (180) total 340, the default cbSize.
struct NONCLIENTMETRICSA {  // 340 bytes
    uint32_t cbSize = 340;
    int32_t iBorderWidth = 0;
    int32_t iScrollWidth = 0;
    int32_t iScrollHeight = 0;
    int32_t iCaptionWidth = 0;
    int32_t iCaptionHeight = 0;
    LOGFONTA lfCaptionFont;
    int32_t iSmCaptionWidth = 0;
    int32_t iSmCaptionHeight = 0;
    LOGFONTA lfSmCaptionFont;
    int32_t iMenuWidth = 0;
    int32_t iMenuHeight = 0;
    LOGFONTA lfMenuFont;
    LOGFONTA lfStatusFont;
    LOGFONTA lfMessageFont;
};

// ---- cursors -----------------------------------------------------------------------------------
// Standard cursor ids for LoadCursorA(0, id).
inline constexpr int32_t IDC_ARROW = 32512;
// The ids are not contiguous: 32517 to 32641 and 32647 are absent, so a range test cannot check
// them.
inline constexpr int32_t IDC_IBEAM = 32513;
inline constexpr int32_t IDC_WAIT = 32514;
inline constexpr int32_t IDC_CROSS = 32515;
inline constexpr int32_t IDC_UPARROW = 32516;
inline constexpr int32_t IDC_SIZENWSE = 32642;
inline constexpr int32_t IDC_SIZENESW = 32643;
inline constexpr int32_t IDC_SIZEWE = 32644;
inline constexpr int32_t IDC_SIZENS = 32645;
inline constexpr int32_t IDC_SIZEALL = 32646;
inline constexpr int32_t IDC_NO = 32648;
inline constexpr int32_t IDC_HAND = 32649;
inline constexpr int32_t IDC_APPSTARTING = 32650;

}  // namespace win

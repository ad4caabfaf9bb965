/*
 * Declares the contract between the library and its clients: the identifiers that Server.cpp
 * writes to the registry and that New passes to com::CreateObject, the abstract interfaces the
 * classes implement, and the numeric constants that travel through their arguments. ClassOf ties
 * each interface type to its class and interface identifiers at compile time, so New<I> needs only
 * the interface. The library's error numbers feed LibraryErrorText and RaiseLibraryError, and
 * ErrorNumber gives the number a caller then receives. Nothing here holds mutable state.
 */
#pragma once
// The library's component interface as its clients see it: identifiers,
// interfaces with their members in order, event interfaces with their
// dispatch identifiers, enumerations and error numbers.
//
// A client creates objects by class identifier through platform/com (the
// registry file names libPewterkit.so), e.g.
//     auto dc = Pewterkit::New<Pewterkit::_clsDC>();
// and connects to events with com::EventConnection. Members that fail throw
// vb::Error carrying the number, source and description of the failure.
// A program that loads the library must host it: cmake/Pewterkit.cmake's
// tk_pewterkit_host() gives it the platform layers the library binds to.
//
// Sections: identifiers; enumerations; republished platform constants;
// errors; interfaces; creation helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Events.h"
#include "platform/com/Server.h"
#include "platform/vb/Variant.h"

namespace Pewterkit {

// ---- identifiers ----------------------------------------------------------------
// The type library.
inline constexpr com::Guid LIBID_Vantrel =
    com::MakeGuid(0x104ACA0A, 0x2C3C, 0x4A49, 0xA1, 0x55, 0x44, 0xC0, 0xF9, 0xF3, 0x86, 0x5A);
// Name, version and locale of the type library as Server.cpp records them. The version is part of
// the TypeLib key and is also written as each interface's Version value, and the locale becomes a
// subkey.
inline constexpr const char* kTypeLibName = "Vantrel";
inline constexpr const char* kTypeLibVersion = "1.0";
inline constexpr int kTypeLibLocale = 1033;
// Prefix of every ProgID, giving names such as "Pewterkit.clsTimer".
inline constexpr const char* kLibraryName = "Pewterkit";

// Each class identifier appears in ClassOf and in Server.cpp's class table. Registry keys are
// built from these values, so changing one requires registering the library again before clients
// can create that class.
inline constexpr com::CLSID CLSID_clsBase =
    com::MakeGuid(0x71DE0899, 0xC8D7, 0x438A, 0xB2, 0x9A, 0xD4, 0xBE, 0x09, 0x2D, 0x30, 0x20);
inline constexpr com::CLSID CLSID_clsForm =
    com::MakeGuid(0xF8420B14, 0x3545, 0x423A, 0xBD, 0x4C, 0x8C, 0x0C, 0x39, 0xF1, 0x1B, 0x82);
inline constexpr com::CLSID CLSID_clsScrollbar =
    com::MakeGuid(0x95E10E0A, 0x880E, 0x4D28, 0xB9, 0x87, 0x25, 0x6B, 0x0C, 0x9F, 0x09, 0xFF);
inline constexpr com::CLSID CLSID_clsTimer =
    com::MakeGuid(0x3481988A, 0xB101, 0x4DD4, 0x8B, 0xA8, 0xAA, 0x00, 0x99, 0x91, 0xA3, 0x5B);
inline constexpr com::CLSID CLSID_clsTracks =
    com::MakeGuid(0x20268DE9, 0x142B, 0x48D9, 0x8C, 0x27, 0x63, 0xCE, 0x4F, 0x76, 0x80, 0x16);
inline constexpr com::CLSID CLSID_clsToolTip =
    com::MakeGuid(0x2038B362, 0xBE9E, 0x4658, 0xBD, 0x68, 0xBC, 0x33, 0xC9, 0xC4, 0xB4, 0x95);
inline constexpr com::CLSID CLSID_clsDC =
    com::MakeGuid(0x892C9F5A, 0xA825, 0x4555, 0xAF, 0xE4, 0x2B, 0xAC, 0x6F, 0xD0, 0x11, 0x19);
inline constexpr com::CLSID CLSID_clsMetrics =
    com::MakeGuid(0x26E9202D, 0xA691, 0x489B, 0x91, 0x72, 0x86, 0x64, 0x02, 0x2A, 0xF0, 0x99);

// No class carries this interface: _Windows objects come from the caller, who passes them to
// clsBase's AttachMessage and DetachMessage.
inline constexpr com::IID IID__Windows =
    com::MakeGuid(0xBA481F4E, 0x3CA4, 0x41C9, 0xAA, 0xE7, 0xCC, 0x80, 0x75, 0x4F, 0xCF, 0xE4);
inline constexpr com::IID IID__clsBase =
    com::MakeGuid(0x2B970F4B, 0xF6E4, 0x4130, 0x93, 0xD6, 0x4A, 0x1C, 0x05, 0x5B, 0x08, 0x5A);
inline constexpr com::IID IID__clsForm =
    com::MakeGuid(0x7F356A49, 0x260F, 0x4877, 0x95, 0xC4, 0xA9, 0x14, 0x71, 0x73, 0xD2, 0x96);
inline constexpr com::IID IID__clsScrollbar =
    com::MakeGuid(0x3461B498, 0xBD16, 0x4346, 0xB7, 0xBE, 0xA8, 0x04, 0xA5, 0xAE, 0xCF, 0x67);
inline constexpr com::IID IID__clsTimer =
    com::MakeGuid(0x775D0FB7, 0xBEA9, 0x45A9, 0x83, 0xDF, 0x41, 0xDD, 0x3F, 0xCA, 0xF4, 0x45);
inline constexpr com::IID IID__clsTracks =
    com::MakeGuid(0xED9842D6, 0xBC65, 0x44BE, 0xBF, 0xD6, 0xC6, 0xBD, 0x07, 0xA8, 0x6D, 0x34);
inline constexpr com::IID IID__clsToolTip =
    com::MakeGuid(0xD3C0AB29, 0x915F, 0x480E, 0xBC, 0x77, 0x66, 0x24, 0x6F, 0xBD, 0xD0, 0xEF);
inline constexpr com::IID IID__clsDC =
    com::MakeGuid(0x26D7A1DC, 0x94E9, 0x4613, 0x8E, 0x80, 0x25, 0xAA, 0xE0, 0xC7, 0x46, 0x38);
inline constexpr com::IID IID__clsMetrics =
    com::MakeGuid(0xEE0375E9, 0xB875, 0x4699, 0x95, 0x54, 0xD9, 0xDC, 0x74, 0x4D, 0x71, 0x73);

// Event (dispatch) interfaces; the type library names them "__clsForm" and so on.
inline constexpr com::IID DIID_clsFormEvents =
    com::MakeGuid(0xBDE514C2, 0x1418, 0x4FD5, 0xBF, 0xA3, 0x4F, 0xCA, 0x79, 0xE6, 0x43, 0x1B);
// A client does not call these interfaces; it implements them to receive events and connects them
// with com::EventConnection.
inline constexpr com::IID DIID_clsScrollbarEvents =
    com::MakeGuid(0x5B44A393, 0x3269, 0x4507, 0xB2, 0xB7, 0xF2, 0x89, 0x97, 0x1F, 0x43, 0x29);
inline constexpr com::IID DIID_clsTimerEvents =
    com::MakeGuid(0xF1145EA8, 0x5512, 0x4CE1, 0x8B, 0x49, 0x33, 0x01, 0x8B, 0x10, 0xDC, 0x00);
inline constexpr com::IID DIID_clsTracksEvents =
    com::MakeGuid(0xD9E9A1E4, 0x7BAE, 0x484F, 0x93, 0xF7, 0x86, 0xCC, 0xFF, 0x83, 0xFE, 0x90);

// Dispatch identifiers of the events.
namespace dispid {
// Numbering restarts at 1 in every event interface, so Change, Fired, MouseHover and Moving all
// share the value 1. A sink can tell events apart only together with the interface it connected
// to.
inline constexpr com::DISPID Moving = 1, Resizing = 2, StartMoving = 3, StopMoving = 4, StartResizing = 5,
                             StopResizing = 6;                // __clsForm
inline constexpr com::DISPID Change = 1;                      // __clsScrollbar
inline constexpr com::DISPID Fired = 1;                       // __clsTimer
inline constexpr com::DISPID MouseHover = 1, MouseLeave = 2;  // __clsTracks
}  // namespace dispid

// The component model's 16-bit truth value: true is -1, false 0.
using VBBool = int16_t;
// With all 16 bits set in kTrue, bitwise negation of either value gives the other.
inline constexpr VBBool kTrue = -1;
inline constexpr VBBool kFalse = 0;
// Use ToVB rather than a cast: static_cast<VBBool>(true) gives 1, not kTrue.
constexpr VBBool ToVB(bool b) { return b ? kTrue : kFalse; }

// ---- enumerations -----------------------------------------------------------------
enum winMessage : int32_t { winConsume = 0, winPostProcess = 1, winPreProcess = 2 };
// Selects one bar in the per-bar members of _clsScrollbar. sbBoth exists only in
// enumSCROLLORIENTATION, for the Orientation property.
enum enumSCROLLBARVALUES : int32_t { sbHorz = 0, sbVert = 1 };
enum enumSCROLLORIENTATION : int32_t { sbHorizontal = 0, sbVertical = 1, sbBoth = 2 };
// The timer errors are the base plus 1 and plus 2. All lie above 1000, so RaiseLibraryError sends
// 13651 and 13652 as object errors carrying their texts from LibraryErrorText; winBaseTimer itself
// has no text there.
enum winTimerErrors : int32_t { winBaseTimer = 13650, winTooManyTimers = 13651, winCantCreateTimer = 13652 };
// The selectors carry the platform's TTDT values: ttDelayInitial 3 is TTDT_INITIAL, ttDelayShow 2
// is TTDT_AUTOPOP, ttDelayReshow 1 is TTDT_RESHOW and ttDelayDefault 0 is TTDT_AUTOMATIC.
// ttDelayMask has the same value 3 as ttDelayInitial.
enum ttDelayTimeConstants : int32_t {
    ttDelayDefault = 0,
    ttDelayInitial = 3,
    ttDelayShow = 2,
    ttDelayReshow = 1,
    ttDelayMask = 3
};
// Index of one side, from 0 to 3, for Margin's read and write.
enum ttMarginConstants : int32_t { ttMarginLeft = 0, ttMarginTop = 1, ttMarginRight = 2, ttMarginBottom = 3 };
// Numbering starts at 1, so 0 names no font.
enum enumMetricFontTypes : int32_t {
    IconFont = 1,
    CaptionFont = 2,
    SMCaptionFont = 3,
    MenuFont = 4,
    StatusFont = 5,
    MessageFont = 6
};

// ---- republished platform constants (their names and values) ----------------------------
enum TT_Flags : int32_t {
    TTF_IDISHWND = 0x1,
    TTF_CENTERTIP = 0x2,
    TTF_RTLREADING = 0x4,
    TTF_SUBCLASS = 0x10,
    TTF_TRACK = 0x20,
    TTF_ABSOLUTE = 0x80,
    TTF_TRANSPARENT = 0x100,
    TTF_DI_SETITEM = 0x8000
};
enum TT_DelayTime : int32_t { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };
// Listed by group rather than by value, so TTM_ADDTOOL 0x404 follows 0x410. 0x41C has no entry,
// which makes TTM_UPDATE 0x41D the highest.
enum TT_Msgs : int32_t {
    TTM_ACTIVATE = 0x401,
    TTM_SETDELAYTIME = 0x403,
    TTM_RELAYEVENT = 0x407,
    TTM_GETTOOLCOUNT = 0x40D,
    TTM_WINDOWFROMPOINT = 0x410,
    TTM_ADDTOOL = 0x404,
    TTM_DELTOOL = 0x405,
    TTM_NEWTOOLRECT = 0x406,
    TTM_GETTOOLINFO = 0x408,
    TTM_SETTOOLINFO = 0x409,
    TTM_HITTEST = 0x40A,
    TTM_GETTEXT = 0x40B,
    TTM_UPDATETIPTEXT = 0x40C,
    TTM_ENUMTOOLS = 0x40E,
    TTM_GETCURRENTTOOL = 0x40F,
    TTM_TRACKACTIVATE = 0x411,
    TTM_TRACKPOSITION = 0x412,
    TTM_SETTIPBKCOLOR = 0x413,
    TTM_SETTIPTEXTCOLOR = 0x414,
    TTM_GETDELAYTIME = 0x415,
    TTM_GETTIPBKCOLOR = 0x416,
    TTM_GETTIPTEXTCOLOR = 0x417,
    TTM_SETMAXTIPWIDTH = 0x418,
    TTM_GETMAXTIPWIDTH = 0x419,
    TTM_SETMARGIN = 0x41A,
    TTM_GETMARGIN = 0x41B,
    TTM_UPDATE = 0x41D
};
// Notification codes are negative and run downward. TTN_FIRST -520 is the largest and TTN_LAST
// -549 the smallest, so a code c is in range when TTN_LAST <= c && c <= TTN_FIRST. TTN_NEEDTEXT
// shares TTN_FIRST's value.
enum TT_Notifications : int32_t {
    TTN_FIRST = -520,
    TTN_LAST = -549,
    TTN_NEEDTEXT = -520,
    TTN_SHOW = -521,
    TTN_POP = -522
};
// DT_LEFT is 0, so left alignment is simply the absence of DT_CENTER and DT_RIGHT. Flags combine
// with OR, e.g. DT_CENTER | DT_VCENTER | DT_SINGLELINE is 37.
enum Alignment : int32_t {
    DT_LEFT = 0,
    DT_CENTER = 1,
    DT_RIGHT = 2,
    DT_VCENTER = 4,
    DT_WORDBREAK = 16,
    DT_SINGLELINE = 32,
    DT_CALCRECT = 1024
};
// Chooses which group of ControlFlags values DrawControl's flags are read against.
enum ControlType : int32_t { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
// Style values restart in each group, so 0x0 is DFCS_CAPTIONCLOSE, DFCS_MENUARROW, DFCS_SCROLLUP
// and DFCS_BUTTONCHECK alike, and only ControlType tells them apart. State bits from 0x100 up add
// to any style, e.g. DFCS_BUTTONPUSH | DFCS_PUSHED is 0x210.
enum ControlFlags : int32_t {
    DFCS_CAPTIONCLOSE = 0x0,
    DFCS_CAPTIONMIN = 0x1,
    DFCS_CAPTIONMAX = 0x2,
    DFCS_CAPTIONRESTORE = 0x3,
    DFCS_CAPTIONHELP = 0x4,
    DFCS_MENUARROW = 0x0,
    DFCS_MENUCHECK = 0x1,
    DFCS_MENUBULLET = 0x2,
    DFCS_MENUARROWRIGHT = 0x4,
    DFCS_SCROLLUP = 0x0,
    DFCS_SCROLLDOWN = 0x1,
    DFCS_SCROLLLEFT = 0x2,
    DFCS_SCROLLRIGHT = 0x3,
    DFCS_SCROLLCOMBOBOX = 0x5,
    DFCS_SCROLLSIZEGRIP = 0x8,
    DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
    DFCS_BUTTONCHECK = 0x0,
    DFCS_BUTTONRADIO = 0x4,
    DFCS_BUTTON3STATE = 0x8,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_CHECKED = 0x400,
    DFCS_ADJUSTRECT = 0x2000,
    DFCS_FLAT = 0x4000,
    DFCS_MONO = 0x8000
};
// The four single edges are bits, and the rest are their unions. BDR_RAISED 0x5 is RAISEDOUTER |
// RAISEDINNER, BDR_OUTER 0x3 is both outer bits, and EDGE_ETCHED 0x6 pairs a sunken outer bit with
// a raised inner bit. EDGE_RAISED equals BDR_RAISED, and EDGE_SUNKEN equals BDR_SUNKEN.
enum BorderType : int32_t {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    BDR_OUTER = 0x3,
    BDR_INNER = 0xC,
    BDR_RAISED = 0x5,
    BDR_SUNKEN = 0xA,
    EDGE_RAISED = 0x5,
    EDGE_SUNKEN = 0xA,
    EDGE_ETCHED = 0x6,
    EDGE_BUMP = 0x9
};
// Side bits combine into the corners and into BF_RECT 0xF, which covers all four sides. The
// diagonal values add BF_DIAGONAL 0x10 to two sides, e.g. BF_DIAGONAL_ENDTOPRIGHT 0x16 is 0x10 |
// BF_TOP | BF_RIGHT. The bits from 0x800 up add to any of these.
enum BorderFlags : int32_t {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_TOPLEFT = 0x3,
    BF_TOPRIGHT = 0x6,
    BF_BOTTOMLEFT = 0x9,
    BF_BOTTOMRIGHT = 0xC,
    BF_RECT = 0xF,
    BF_DIAGONAL = 0x10,
    BF_DIAGONAL_ENDTOPRIGHT = 0x16,
    BF_DIAGONAL_ENDTOPLEFT = 0x13,
    BF_DIAGONAL_ENDBOTTOMLEFT = 0x19,
    BF_DIAGONAL_ENDBOTTOMRIGHT = 0x1C,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000
};

// ---- errors -----------------------------------------------------------------------------
// Library errors reach the caller as com::kObjectErrorBase + n with this source.
inline constexpr const char* kErrorSource = "Pewterkit.WindowProc";
// All four numbers lie above 1000, so RaiseLibraryError raises them as object errors with
// kErrorSource, and LibraryErrorText gives each of them a fixed text.
inline constexpr int32_t kErrCantSubclass = 13081;
inline constexpr int32_t kErrAlreadyHandled = 13082;
inline constexpr int32_t kErrInvalidWindow = 13083;
inline constexpr int32_t kErrExternalWindow = 13084;
// The number a caller sees for library error n.
constexpr int32_t ErrorNumber(int32_t n) {
    // The addition runs on unsigned values, which wrap modulo 2^32 where signed addition could
    // overflow. Casting back reads the same 32 bits as a signed number.
    return static_cast<int32_t>(static_cast<uint32_t>(com::kObjectErrorBase) + static_cast<uint32_t>(n));
}

// ---- interfaces ---------------------------------------------------------------------------
// Each is dual: IUnknown and IDispatch first, then the members in this order.
// A property's read comes before its write. Arguments the type library passes
// by reference and the library never changes are const references here.

class _Windows : public com::IDispatch {
public:
    // Response's read and write share one name and differ only in their number of arguments, as do
    // most read/write pairs below.
    virtual winMessage Response() = 0;
    virtual void Response(winMessage value) = 0;
    virtual int32_t WindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) = 0;

protected:
    // The destructor is protected and non-virtual, so a client cannot delete an object through an
    // interface pointer; an object's lifetime is managed through IUnknown's reference counting
    // instead.
    ~_Windows() = default;
};

class _clsBase : public com::IDispatch {
public:
    virtual void AttachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) = 0;
    virtual void DetachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) = 0;
    virtual int32_t CurrentMessage() = 0;
    virtual int32_t CallOldWindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) = 0;

protected:
    ~_clsBase() = default;
};

class _clsForm : public com::IDispatch {
public:
    // A virtual member's default argument comes from the static type at the call site. KeepFocus
    // therefore defaults to kFalse whenever the call goes through _clsForm, whatever an
    // implementation declares.
    virtual void AttachForm(int32_t hWnd, VBBool KeepFocus = kFalse) = 0;
    virtual void MinSize(const int32_t& Width, const int32_t& Height) = 0;
    virtual void MaxSize(const int32_t& Width, const int32_t& Height) = 0;

protected:
    ~_clsForm() = default;
};

class _clsScrollbar : public com::IDispatch {
public:
    // Every property except Orientation takes the bar it concerns as its first argument, so each
    // read and write names sbHorz or sbVert.
    virtual void Create(int32_t hWnd) = 0;
    virtual VBBool Enabled(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void Enabled(enumSCROLLBARVALUES wdScrollBar, VBBool value) = 0;
    virtual int32_t LargeChange(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void LargeChange(enumSCROLLBARVALUES wdScrollBar, int32_t value) = 0;
    virtual int32_t Min(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void Min(enumSCROLLBARVALUES wdScrollBar, int32_t value) = 0;
    virtual int32_t Max(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void Max(enumSCROLLBARVALUES wdScrollBar, int32_t value) = 0;
    virtual int32_t SmallChange(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void SmallChange(enumSCROLLBARVALUES wdScrollBar, int32_t value) = 0;
    virtual int32_t Value(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void Value(enumSCROLLBARVALUES wdScrollBar, int32_t value) = 0;
    virtual VBBool Visible(enumSCROLLBARVALUES wdScrollBar) = 0;
    virtual void Visible(enumSCROLLBARVALUES wdScrollBar, VBBool value) = 0;
    virtual enumSCROLLORIENTATION Orientation() = 0;
    virtual void Orientation(enumSCROLLORIENTATION value) = 0;

protected:
    ~_clsScrollbar() = default;
};

class _clsTimer : public com::IDispatch {
public:
    // The value write and the object-reference write take the same Variant, so overloading cannot
    // separate them; the reference write therefore carries its own name, TagRef.
    virtual vb::Variant Tag() = 0;
    virtual void Tag(const vb::Variant& value) = 0;     // write a value
    virtual void TagRef(const vb::Variant& value) = 0;  // write an object reference
    virtual int32_t Interval() = 0;
    virtual void Interval(const int32_t& value) = 0;
    virtual void PulseTimer() = 0;

protected:
    ~_clsTimer() = default;
};

class _clsTracks : public com::IDispatch {
public:
    virtual int32_t hWnd() = 0;
    virtual void hWnd(int32_t value) = 0;
    virtual int32_t HoverTime() = 0;
    virtual void HoverTime(int32_t value) = 0;
    virtual int32_t prevProc() = 0;
    virtual void prevProc(int32_t value) = 0;
    virtual void StartMouseTracking(int32_t TrackWnd) = 0;

protected:
    ~_clsTracks() = default;
};

class _clsToolTip : public com::IDispatch {
public:
    virtual int32_t Backcolor() = 0;
    virtual void Backcolor(const int32_t& value) = 0;
    virtual int32_t DelayTime(const ttDelayTimeConstants& dwType) = 0;
    virtual void DelayTime(const ttDelayTimeConstants& dwType, const int32_t& value) = 0;
    virtual int32_t ForeColor() = 0;
    virtual void ForeColor(const int32_t& value) = 0;
    virtual int32_t hWnd() = 0;
    virtual int32_t Margin(const ttMarginConstants& dwType) = 0;
    virtual void Margin(const ttMarginConstants& dwType, const int32_t& value) = 0;
    // MaxTipWidth and ToolCount are 16-bit, unlike the other numeric properties here.
    virtual int16_t MaxTipWidth() = 0;
    virtual void MaxTipWidth(int16_t value) = 0;
    virtual int16_t ToolCount() = 0;
    // Tools are identified by a window handle in ToolText, AddTool and RemoveTool.
    virtual std::string ToolText(const int32_t& hWnd) = 0;
    virtual void ToolText(const int32_t& hWnd, const std::string& value) = 0;
    virtual VBBool AddTool(int32_t hWnd, const std::string& Text = {}) = 0;
    virtual VBBool RemoveTool(int32_t hWnd) = 0;

protected:
    ~_clsToolTip() = default;
};

// Of all the arguments in these interfaces, only ReturnParagraph's LineCount is a non-const
// reference, so it is the one value a member hands back through an argument.
class _clsDC : public com::IDispatch {
public:
    virtual VBBool SetupDC(int32_t hDC, int32_t Width, int32_t Height) = 0;  // 1
    virtual int32_t Width() = 0;                                             // 2
    virtual int32_t Height() = 0;                                            // 3
    virtual void Blast(int32_t Left, int32_t Top) = 0;                       // 4
    virtual void CopyPart(int32_t SourceLeft, int32_t SourceTop, int32_t SourceWidth, int32_t SourceHeight,
                          int32_t DestDC, int32_t DestLeft, int32_t DestTop) = 0;  // 5
    // Every argument after FontName has a default, so ChangeFont(name) passes FontSize 8, all four
    // style flags as kFalse and FontAngle 0.
    virtual void ChangeFont(const std::string& FontName, float FontSize = 8, VBBool FontBold = kFalse,
                            VBBool FontItalic = kFalse, VBBool FontUnderline = kFalse, VBBool FontStrike = kFalse,
                            int32_t FontAngle = 0) = 0;  // 6
    virtual int32_t Backcolor() = 0;                     // 7
    virtual void Backcolor(int32_t value) = 0;
    virtual int32_t hDC() = 0;        // 8
    virtual int32_t TextColor() = 0;  // 9
    virtual void TextColor(int32_t value) = 0;
    virtual int32_t TextHeight(const std::string& Text) = 0;  // 10
    virtual int32_t TextWidth(const std::string& Text) = 0;   // 11
    virtual void DrawBorder(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderType,
                            int32_t BorderFlags) = 0;  // 12
    virtual void DrawControl(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t ControlType,
                             int32_t ControlFlags) = 0;  // 13
    virtual void DrawArc(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t X1, int32_t Y1, int32_t X2,
                         int32_t Y2, int32_t Color, int32_t Thickness = 1) = 0;  // 14
    virtual void DrawEllipse(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                             int32_t InsideColor) = 0;                                                   // 15
    virtual void DrawFill(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Color) = 0;  // 16
    virtual void DrawPattern(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;              // 17
    virtual void DrawFloodFill(int32_t PointX, int32_t PointY, int32_t NewColor, int32_t OldColor,
                               VBBool ReplaceColor = kFalse) = 0;                          // 18
    virtual void DrawFocus(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;  // 19
    virtual void DrawImage(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t SourceDC,
                           int32_t SourceLeft = 0, int32_t SourceTop = 0, int32_t MaskDC = 0, int32_t MaskLeft = 0,
                           int32_t MaskTop = 0) = 0;  // 20
    virtual void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color,
                          int32_t Thickness = 1) = 0;  // 21
    // TopToBottom defaults to kTrue, so a call that leaves it out passes -1.
    virtual void DrawGradient(int32_t StartColor, int32_t EndColor, int32_t Left, int32_t Top, int32_t Width,
                              int32_t Height, VBBool TopToBottom = kTrue) = 0;  // 22
    virtual void DrawParagraph(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                               const int32_t& Alignment = DT_LEFT) = 0;  // 23
    virtual void DrawPolygon(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                             int32_t Y4, int32_t BorderColor, int32_t InsideColor) = 0;           // 24
    virtual int32_t AlphaColor(int32_t SourceColor, int32_t DestColor, int32_t Alpha = 128) = 0;  // 25
    virtual void DrawProgress(int32_t Value, int32_t Total, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                              int32_t BackGround, int32_t ForeGround, VBBool Show3D = kTrue, VBBool ShowBoxes = kFalse,
                              int32_t BoxWidth = 0) = 0;                        // 26
    virtual void DrawPixel(int32_t PointX, int32_t PointY, int32_t Color) = 0;  // 27
    virtual void DrawRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                               int32_t InsideColor) = 0;  // 28
    virtual void DrawText(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                          int32_t Alignment = 0, VBBool Enabled = kTrue) = 0;  // 29
    // The lines, indexed 0 to LineCount.
    virtual std::vector<std::string> ReturnParagraph(const std::string& Text, int32_t Width,
                                                     int32_t& LineCount) = 0;  // 30

protected:
    ~_clsDC() = default;
};

// The standard font object's values, as clsMetrics.Font fills them.
struct StdFont {
    // A default-constructed StdFont has an empty name, size 0, charset 0 and every style false.
    // Size is a double, while ChangeFont takes a float.
    std::string Name;
    double Size = 0;
    int16_t Charset = 0;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool Bold = false;
};

class _clsMetrics : public com::IDispatch {
public:
    virtual VBBool GetMetrics() = 0;
    virtual int32_t FontHandle(enumMetricFontTypes FontNum) = 0;
    // The font's values come back by copy in a plain struct, so changing the result has no effect
    // on the object that produced it.
    virtual StdFont Font(int32_t hDC, enumMetricFontTypes FontNum) = 0;
    virtual int32_t BoldenedFontHandle(enumMetricFontTypes FontNum) = 0;
    virtual int32_t CaptionHeight() = 0;
    virtual int32_t CaptionWIdth() = 0;
    virtual int32_t MenuHeight() = 0;
    virtual int32_t MenuWidth() = 0;
    virtual int32_t ScrollHeight() = 0;
    virtual int32_t ScrollWidth() = 0;
    virtual int32_t SMCaptionHeight() = 0;
    virtual int32_t SMCaptionWIdth() = 0;
    virtual int32_t BorderWidth() = 0;
    virtual vb::Variant CleanUp() = 0;

protected:
    ~_clsMetrics() = default;
};

// ---- creation helpers ------------------------------------------------------------------------
template <class I>
struct ClassOf;
// The primary template is only declared, so New<I> compiles only for the eight interfaces
// specialised here. New<_Windows> is rejected at compile time because that interface has no class
// identifier.
template <>
struct ClassOf<_clsBase> {
    static constexpr com::CLSID clsid = CLSID_clsBase;
    static constexpr com::IID iid = IID__clsBase;
};
template <>
struct ClassOf<_clsForm> {
    static constexpr com::CLSID clsid = CLSID_clsForm;
    static constexpr com::IID iid = IID__clsForm;
};
template <>
struct ClassOf<_clsScrollbar> {
    static constexpr com::CLSID clsid = CLSID_clsScrollbar;
    static constexpr com::IID iid = IID__clsScrollbar;
};
template <>
struct ClassOf<_clsTimer> {
    static constexpr com::CLSID clsid = CLSID_clsTimer;
    static constexpr com::IID iid = IID__clsTimer;
};
template <>
struct ClassOf<_clsTracks> {
    static constexpr com::CLSID clsid = CLSID_clsTracks;
    static constexpr com::IID iid = IID__clsTracks;
};
template <>
struct ClassOf<_clsToolTip> {
    static constexpr com::CLSID clsid = CLSID_clsToolTip;
    static constexpr com::IID iid = IID__clsToolTip;
};
template <>
struct ClassOf<_clsDC> {
    static constexpr com::CLSID clsid = CLSID_clsDC;
    static constexpr com::IID iid = IID__clsDC;
};
template <>
struct ClassOf<_clsMetrics> {
    static constexpr com::CLSID clsid = CLSID_clsMetrics;
    static constexpr com::IID iid = IID__clsMetrics;
};

// A new object of the class whose default interface is I (clsBase answers
// with the library's one instance of the thread). Throws vb::Error 429 when
// the library is not registered or cannot be loaded.
template <class I>
com::Ptr<I> New() {
    // Both identifiers come from the one ClassOf<I> specialisation, so they cannot be mixed up
    // between classes.
    return com::CreateObject<I>(ClassOf<I>::clsid, ClassOf<I>::iid);
}

}  // namespace Pewterkit

// System metrics and parameters at 96 dpi, the standard scheme's sizes.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstring>
#include <map>

#include "platform/win/WindowTable.h"

namespace win {
namespace {

constexpr uint32_t kMouseHoverMs = 400;
// These sizes stand in for the screen when there is no primary screen, for example before one is
// attached.
constexpr int kFallbackScreenWidth = 1024;
constexpr int kFallbackScreenHeight = 768;
// This count is used when the running application is not a QApplication, since wheelScrollLines
// needs one.
constexpr int kDefaultWheelLines = 3;

QRect ScreenGeometry(bool available) {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return QRect(0, 0, kFallbackScreenWidth, kFallbackScreenHeight);
    // The available geometry is the work area, which leaves out panels and docks.
    return available ? s->availableGeometry() : s->geometry();
}

int FixedMetric(int index) {
    static const std::map<int, int> fixed = {
        {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CYCAPTION, 23},  {SM_CXBORDER, 1},          {SM_CYBORDER, 1},
        {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 17},   {SM_CXHTHUMB, 17},         {SM_CXICON, 32},
        {SM_CYICON, 32},    {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},   {SM_CYMENU, 20},           {SM_CYVSCROLL, 17},
        {SM_CXHSCROLL, 17}, {SM_CXMIN, 112},    {SM_CYMIN, 27},      {SM_CXSIZE, 36},           {SM_CYSIZE, 22},
        {SM_CXFRAME, 4},    {SM_CYFRAME, 4},    {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},       {SM_CXEDGE, 2},
        {SM_CYEDGE, 2},     {SM_CXSMICON, 16},  {SM_CYSMICON, 16},   {SM_MOUSEWHEELPRESENT, 1},
    };
    auto it = fixed.find(index);
    // Indexes not in the table yield 0, as do the screen-dependent ones that GetSystemMetrics
    // handles itself.
    return it == fixed.end() ? 0 : it->second;
}

void FillFont(LOGFONTA& lf, const char* face, int32_t height, int32_t weight) {
    // Zeroing the whole struct first means strncpy's limit of LF_FACESIZE - 1 always leaves a
    // terminating zero byte.
    lf = LOGFONTA{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
}

// The standard scheme's fonts: Tahoma 8 (11 pixels), captions bold.
constexpr int32_t kUiFontHeight = -11;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;

// Only these fields are written; the caller's cbSize and anything else in the struct keep their
// values.
void FillNonClientMetrics(NONCLIENTMETRICSA& m) {
    m.iBorderWidth = 1;
    m.iScrollWidth = FixedMetric(SM_CXVSCROLL);
    m.iScrollHeight = FixedMetric(SM_CYHSCROLL);
    m.iCaptionWidth = 18;
    m.iCaptionHeight = 18;
    FillFont(m.lfCaptionFont, "Tahoma", kUiFontHeight, kBoldWeight);
    m.iSmCaptionWidth = 12;
    m.iSmCaptionHeight = 15;
    FillFont(m.lfSmCaptionFont, "Tahoma", kUiFontHeight, kBoldWeight);
    m.iMenuWidth = 18;
    m.iMenuHeight = 18;
    FillFont(m.lfMenuFont, "Tahoma", kUiFontHeight, kNormalWeight);
    FillFont(m.lfStatusFont, "Tahoma", kUiFontHeight, kNormalWeight);
    FillFont(m.lfMessageFont, "Tahoma", kUiFontHeight, kNormalWeight);
}

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return ScreenGeometry(false).width();
        case SM_CYSCREEN: return ScreenGeometry(false).height();
        case SM_CXFULLSCREEN: return ScreenGeometry(true).width();
        // Work area height minus the caption, 23: with the 768-high fallback this gives 745.
        case SM_CYFULLSCREEN: return ScreenGeometry(true).height() - FixedMetric(SM_CYCAPTION);
        // Work area plus a 4-pixel frame on each side: 1024 becomes 1032.
        case SM_CXMAXIMIZED: return ScreenGeometry(true).width() + 2 * FixedMetric(SM_CXFRAME);
        case SM_CYMAXIMIZED: return ScreenGeometry(true).height() + 2 * FixedMetric(SM_CYFRAME);
        // The virtual screen is reported as the primary screen alone.
        case SM_CXVIRTUALSCREEN: return ScreenGeometry(false).width();
        case SM_CYVIRTUALSCREEN: return ScreenGeometry(false).height();
        default: return FixedMetric(index);
    }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
    // A null buffer gives FALSE before the action is looked at, so even an unsupported action
    // returns FALSE here rather than throwing.
    if (!pvParam) return FALSE;
    switch (action) {
        case SPI_GETWHEELSCROLLLINES: {
            const int lines = qobject_cast<QApplication*>(QCoreApplication::instance())
                                  ? QApplication::wheelScrollLines()
                                  : kDefaultWheelLines;
            *static_cast<uint32_t*>(pvParam) = static_cast<uint32_t>(lines);
            return TRUE;
        }
        case SPI_GETMOUSEHOVERTIME: *static_cast<uint32_t*>(pvParam) = kMouseHoverMs; return TRUE;
        case SPI_GETWORKAREA: {
            const QRect r = ScreenGeometry(true);
            *static_cast<RECT*>(pvParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            return TRUE;
        }
        case SPI_GETNONCLIENTMETRICS: FillNonClientMetrics(*static_cast<NONCLIENTMETRICSA*>(pvParam)); return TRUE;
        case SPI_GETICONTITLELOGFONT:
            FillFont(*static_cast<LOGFONTA*>(pvParam), "Tahoma", kUiFontHeight, kNormalWeight);
            return TRUE;
        // Any other action throws Unsupported instead of failing quietly.
        default: throw Unsupported("SystemParametersInfoA: action " + std::to_string(action));
    }
}

}  // namespace win

/*
 * Helpers shared by the owner-drawn controls: pointer changes, handing fonts to the drawing
 * surface and measuring with it, corner pixels, pixel rounding, access-key lookup and mouse-leave
 * tracking. The only shared state is the hand cursor, loaded on first use. A Tracker holds its
 * tracker and event connection until Release.
 */
#include "controls/modChrome.h"

#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace modChrome {

win::HCURSOR HandCursor() {
    // Loaded on the first call and reused by every control after that.
    static const win::HCURSOR hand = win::LoadCursorA(0, win::IDC_HAND);
    return hand;
}

void ShowHand(forms::Control& control, bool hand) {
    if (hand) {
        // Set before the pointer turns custom, because vbCustom shows MouseIcon.
        control.MouseIcon(HandCursor());
        control.MousePointer(forms::vbCustom);
    } else {
        control.MousePointer(forms::vbDefault);
    }
}

FontSpec SpecOf(const forms::Font& font) {
    return FontSpec{font.Name(), font.Size(), font.Bold(), font.Italic(), font.Underline(), font.Strikethrough()};
}

void Select(Pewterkit::_clsDC& dc, const FontSpec& font) {
    dc.ChangeFont(font.Name, font.Size, Pewterkit::ToVB(font.Bold), Pewterkit::ToVB(font.Italic),
                  Pewterkit::ToVB(font.Underline), Pewterkit::ToVB(font.Strike), 0);
}

int32_t MeasureText(gdi::HDC hDC, const FontSpec& font, const std::string& Text) {
    auto dc = Pewterkit::New<Pewterkit::_clsDC>();
    if (!dc->SetupDC(hDC, 1, 1)) return 0;
    Select(*dc, font);
    return dc->TextWidth(Text);
}

void CutCorners(Pewterkit::_clsDC& dc, int32_t W, int32_t H, int32_t Color) {
    // r and b are the last column and row; each corner gets its own pixel and the two pixels
    // beside it.
    const int32_t r = W - 1, b = H - 1;
    const int32_t pixels[12][2] = {{0, 0}, {1, 0},     {0, 1}, {r, 0}, {r - 1, 0}, {r, 1},
                                   {0, b}, {0, b - 1}, {1, b}, {r, b}, {r, b - 1}, {r - 1, b}};
    for (const auto& p : pixels) dc.DrawPixel(p[0], p[1], Color);
}

int32_t Pixels(double value) { return vb::CLng(value); }

std::string AccessCharacter(const std::string& Text) {
    const int32_t at = vb::InStr(Text, "&");
    if (at == 0) return {};
    // InStr is 1-based: "&File" gives at 1 and "F".
    return vb::UCase(vb::Mid(Text, at + 1, 1));
}

void Tracker::Release() {
    Connection.Disconnect();
    Mouse = nullptr;
}

Tracker StartTracking(win::HWND hWnd, std::function<void()> onLeave) {
    Tracker t;
    t.Mouse = Pewterkit::New<Pewterkit::_clsTracks>();
    auto sink = com::EventSink::Create();
    sink->On(Pewterkit::dispid::MouseLeave, std::move(onLeave));
    // Connected before tracking starts, so a leave that comes straight away already reaches
    // onLeave.
    t.Connection = com::EventConnection::Connect(t.Mouse.Get(), Pewterkit::DIID_clsTracksEvents, sink.Get());
    t.Mouse->StartMouseTracking(hWnd);
    return t;
}

}  // namespace modChrome

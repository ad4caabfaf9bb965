// Sections: construction and saved properties; value; layout and painting;
// the clock face; fields (focus, leaving, keys); the scroll bar.
#include "controls/wdClock.h"

#include <cmath>

#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// The text layout of the held time. TakeTime reads the hour from characters 1–2, the minute from
// 4–5 and the period from the last two, so it relies on exactly this layout.
constexpr const char* kTimeFormat = "hh:mm am/pm";
// The fields and the colon in pixels (315, 135 and 225 twips).
constexpr float kFieldWidth = 21;
constexpr float kColonWidth = 9;
constexpr float kFieldHeight = 15;
// Each field takes at most two typed characters; HourLeft and MinuteLeft still bring any number
// back into range.
constexpr int32_t kFieldMaxLength = 2;
// The clock face sits 4 pixels inside the control, the strip 4 pixels above
// its bottom edge; the face is the largest circle that fits less 6 pixels.
constexpr float kMargin = 4;
// Subtracted from the shorter side of picClock to get the face diameter: a 192 by 123 area gives a
// diameter of 117.
constexpr int32_t kFaceShrink = 6;
// The clock's drawing keeps the turn of the original: pi to five places.
constexpr double kPi = 3.14159;
// Hour marks sit this many pixels inside the rim, at radius r - 3.
constexpr int32_t kMarkInset = 3;
// The minute hand reaches three quarters of the radius; the hour hand is drawn at half of it.
constexpr double kMinuteHandLength = 0.75;
constexpr int32_t kShadowOffset = 2;
constexpr int32_t kMinuteHandWidth = 2;
constexpr int32_t kHourHandWidth = 3;
// Twelve is the default hour, the top of the hour bar's range, the hour that replaces an
// out-of-range entry, and the amount taken off a 24-hour reading.
constexpr int16_t kHoursOnFace = 12;

// Rounds halves to even, so 2.5 gives 2 and 3.5 gives 4; every pixel coordinate passes through it.
int32_t Whole(double v) { return static_cast<int32_t>(vb::RoundHalfEven(v)); }
double Radians(double degrees) { return degrees * kPi / 180.0; }

// Pads to two places: 7 gives "07", 12 stays "12".
std::string TwoDigits(int32_t n) { return vb::Format(static_cast<double>(n), "00"); }

// The number a field's text starts with, rounded halves to even (0 for none).
int32_t FieldNumber(const std::string& text) {
    // Val reads only leading numeric text ("7a" gives 7, "ab" gives 0); a conversion error is
    // caught and taken as 0, so leaving a field never throws from here.
    try {
        return vb::CLng(vb::Val(text));
    } catch (const vb::Error&) {
        return 0;
    }
}

// The default Value when reading and writing properties, so a saved Value equal to the time of
// saving is left out of the bag.
std::string CurrentTime() { return vb::Format(vb::Now(), kTimeFormat); }

}  // namespace

// ---- construction and saved properties ------------------------------------------------

wdClock::wdClock(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index),
      picClock(*this, "picClock"),
      picTime(*this, "picTime"),
      txtHour(picTime, "txtHour"),
      lblColon(picTime, "lblColon"),
      txtMinute(picTime, "txtMinute"),
      txtPeriod(picTime, "txtPeriod") {
    // Everything is measured in pixels, so the pixel constants above apply directly to the
    // constituents.
    ScaleMode(forms::vbPixels);
    picClock.BorderStyle(forms::vbBorderNone);
    picClock.ScaleMode(forms::vbPixels);
    picTime.ScaleMode(forms::vbPixels);
    // The three fields share one look: no border, two characters, 21 by 15 pixels. The colon
    // matches their height so the strip lines up.
    for (forms::TextBox* box : {&txtHour, &txtMinute, &txtPeriod}) {
        box->BorderStyle(forms::vbBorderNone);
        box->MaxLength(kFieldMaxLength);
        box->Width(kFieldWidth);
        box->Height(kFieldHeight);
    }
    lblColon.Caption(":");
    lblColon.BackColor(forms::vbWindowBackground);
    lblColon.ForeColor(forms::vbWindowText);
    lblColon.Width(kColonWidth);
    lblColon.Height(kFieldHeight);
    // Handlers are wired last, once every constituent they capture exists.
    ConnectConstituents();
}

wdClock::~wdClock() {
    // Disconnecting before releasing stops the bar's Change events from reaching this object;
    // UserControl_Terminate takes the same two steps.
    scrollEvents_.Disconnect();
    lstScroll.Reset();
}

void wdClock::ConnectConstituents() {
    picClock.Paint.Connect([this] { DrawClock(hour_, minute_); });
    // A click on the face puts the focus in the hour. The face is no Tab
    // stop of its own: Shift+Tab from the hour leaves the clock.
    picClock.MouseDown.Connect([this](int16_t, int16_t, float, float) { FocusTo(txtHour); });
    // When the strip itself gets the focus, as Refocus does, it passes it back to the last field
    // entered, which runs FieldEntered for that field again.
    picTime.GotFocus.Connect([this] { FocusTo(FieldBox(activeField_)); });
    const Field fields[] = {HourField, MinuteField, PeriodField};
    // Per field: entering sets up the scroll bar, arrow keys move or step, and Return moves on.
    for (Field f : fields) {
        forms::TextBox& box = FieldBox(f);
        box.GotFocus.Connect([this, f] { FieldEntered(f); });
        box.KeyDown.Connect([this, f](int16_t& KeyCode, int16_t) { FieldKeyDown(f, KeyCode); });
        box.KeyPress.Connect([this, f](int16_t& KeyAscii) { FieldKeyPress(f, KeyAscii); });
    }
    // Leaving a field checks its text, rewrites it in two digits or AM/PM, and redraws.
    txtHour.LostFocus.Connect([this] { HourLeft(); });
    txtMinute.LostFocus.Connect([this] { MinuteLeft(); });
    txtPeriod.LostFocus.Connect([this] { PeriodLeft(); });
}

void wdClock::UserControl_Initialize() {
    CreateScrollbar();
    SizeTimeStrip();
    // The default border; UserControl_ReadProperties later replaces it with the saved value.
    border_ = true;
}

void wdClock::CreateScrollbar() {
    lstScroll = New<_clsScrollbar>();
    // The sink and connection are set up before the bar is created on the strip's window, and
    // Change is routed to lstScroll_Change.
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { lstScroll_Change(); });
    scrollEvents_ = com::EventConnection::Connect(lstScroll.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    lstScroll->Create(picTime.hWnd());
    lstScroll->Orientation(sbVertical);
    // SmallChange and LargeChange are both 1, so an arrow or track click moves one hour, one
    // minute, or flips the period.
    lstScroll->SmallChange(sbVert, 1);
    lstScroll->LargeChange(sbVert, 1);
}

void wdClock::SizeTimeStrip() {
    // The strip's client area holds the three fields and the colon side by side exactly;
    // its frame (border and scroll bar) comes on top. The window layer draws
    // the frame scroll bar inside the client area, so its width is added.
    const float frameWidth =
        picTime.Width() - picTime.ClientWidthPixels() + static_cast<float>(win::GetSystemMetrics(win::SM_CXVSCROLL));
    const float frameHeight = picTime.Height() - picTime.ClientHeightPixels();
    // Client width is 9 + 3 × 21 = 72 pixels and height 15; whatever the frame takes is added on
    // top.
    picTime.Width(kColonWidth + 3 * kFieldWidth + frameWidth);
    picTime.Height(kFieldHeight + frameHeight);
    // Left to right: hour at 0, colon at 21, minute at 30, period at 51.
    txtHour.Move(0, 0);
    lblColon.Move(txtHour.Left() + txtHour.Width(), 0);
    txtMinute.Move(lblColon.Left() + lblColon.Width(), 0);
    txtPeriod.Move(txtMinute.Left() + txtMinute.Width(), 0);
}

void wdClock::UserControl_InitProperties() {
    forms::UserControl::Font(Ambient().Font());
    // A new instance starts at 12:00 PM. value_ stays empty until DrawClock first builds it from
    // the texts.
    hour_ = kHoursOnFace;
    minute_ = 0;
    period_ = 1;
    txtHour.Text("12");
    txtMinute.Text("00");
    txtPeriod.Text("PM");
}

void wdClock::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    border_ = PropBag.ReadProperty("Border", true).ToBool();
    // TakeTime sets the numbers and texts from the saved Value. The fields get the font one by
    // one, as Font(value) also does.
    value_ = PropBag.ReadProperty("Value", CurrentTime()).Text();
    TakeTime(value_);
    const forms::Font font = PropBag.ReadProperty("Font", Ambient().Font());
    forms::UserControl::Font(font);
    for (forms::TextBox* box : {&txtHour, &txtMinute, &txtPeriod}) box->Font(font);
}

void wdClock::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // WriteProperty leaves out any value equal to its default.
    PropBag.WriteProperty("Border", border_, true);
    PropBag.WriteProperty("Value", value_, CurrentTime());
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void wdClock::UserControl_Terminate() {
    scrollEvents_.Disconnect();
    lstScroll.Reset();
}

void wdClock::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    // Both the face and the control's frame are redrawn at once, so the change shows without
    // waiting for a paint.
    DrawClock(hour_, minute_);
    PaintControl();
}

void wdClock::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    for (forms::TextBox* box : {&txtHour, &txtMinute, &txtPeriod}) box->Font(value);
    PropertyChanged("Font");
}

// ---- value -------------------------------------------------------------------------------

void wdClock::TakeTime(const std::string& t) {
    // "07:45 PM" gives hour 7, minute 45, period 1 and the texts "07", "45", "PM"; any ending
    // other than AM counts as PM.
    hour_ = static_cast<int16_t>(FieldNumber(vb::Mid(t, 1, 2)));
    minute_ = static_cast<int16_t>(FieldNumber(vb::Mid(t, 4, 2)));
    const bool am = vb::UCase(vb::Right(t, 2)) == "AM";
    period_ = am ? 0 : 1;
    txtPeriod.Text(am ? "AM" : "PM");
    txtHour.Text(TwoDigits(hour_));
    txtMinute.Text(TwoDigits(minute_));
}

void wdClock::value(const std::string& text) {
    // Text that is no date is ignored. Otherwise it is normalized: "19:05" becomes "07:05 PM".
    // TimeChanged can fire twice here: from DrawClock when the text differs from the last one
    // raised, then unconditionally below.
    if (!vb::IsDate(text)) return;
    const std::string t = vb::UCase(vb::Format(vb::CDate(text), kTimeFormat));
    value_ = t;
    TakeTime(t);
    DrawClock(hour_, minute_);
    TimeChanged();
}

// ---- layout and painting ----------------------------------------------------------------

void wdClock::UserControl_Resize() {
    // The face fills the control less the margins and the strip; the strip is centred, 4 pixels
    // above the bottom. A Move the runtime rejects, such as one leaving a negative size in a tiny
    // control, is ignored. Example: 200 by 150 with a 19-pixel strip puts the face at 4,4 sized
    // 192 by 123 and the strip's top at 127.
    const float sw = ScaleWidth();
    const float sh = ScaleHeight();
    try {
        picClock.Move(kMargin, kMargin, sw - 2 * kMargin, sh - (picTime.Height() + 2 * kMargin));
    } catch (const vb::Error&) {}
    try {
        picTime.Move(sw / 2 - picTime.Width() / 2, sh - (picTime.Height() + kMargin));
    } catch (const vb::Error&) {}
    DrawClock(hour_, minute_);
    PaintControl();
}

void wdClock::UserControl_Paint() { PaintControl(); }

// Fills the button-face background, adds a raised edge when border_ is set, then copies the result
// to the control at 0,0. If SetupDC fails, nothing is drawn.
void wdClock::PaintControl() {
    const int32_t sw = Whole(ScaleWidth());
    const int32_t sh = Whole(ScaleHeight());
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), sw, sh)) return;
    dc->Backcolor(forms::vbButtonFace);
    if (border_) dc->DrawBorder(0, 0, sw, sh, EDGE_RAISED, BF_RECT);
    dc->Blast(0, 0);
}

// ---- the clock face -----------------------------------------------------------------------

void wdClock::DrawClock(int16_t h, int16_t m) {
    // value_ is rebuilt from the three texts at each draw, with the period in lower case, such as
    // "07:05 pm".
    value_ = txtHour.Text() + ":" + txtMinute.Text() + " " + vb::LCase(txtPeriod.Text());
    const double w = picClock.ScaleWidth();
    const double hgt = picClock.ScaleHeight();
    // The face is the largest circle fitting the shorter side.
    const double side = w > hgt ? hgt : w;
    const int32_t d = Whole(side - kFaceShrink);
    // Hours past twelve are folded onto the dial.
    if (h > kHoursOnFace) h = static_cast<int16_t>(h - kHoursOnFace);
    const int32_t r = Whole(d / 2.0);
    // Centring, for 192 by 123: d = 117, r = Whole(58.5) = 58, left = 96 - 58 = 38, top = 61 - 58
    // = 3.
    const int32_t left = Whole(w) / 2 - d / 2;
    const int32_t top = Whole(hgt) / 2 - d / 2;

    auto dc = New<_clsDC>();
    if (dc->SetupDC(picClock.hDC(), Whole(w), Whole(hgt))) {
        dc->Backcolor(forms::vbButtonFace);
        dc->TextColor(forms::vbButtonText);
        // Two rings: the shadow colour outside, then the highlight one pixel in.
        dc->DrawEllipse(left, top, d, d, forms::vbButtonShadow, forms::vbButtonFace);
        dc->DrawEllipse(left + 1, top + 1, d - 2, d - 2, forms::vb3DHighlight, forms::vbButtonFace);
        // Marks every 30 degrees, starting at 3 o'clock. Angles grow clockwise because y grows
        // downward; 0 and 360 land on the same pixel.
        for (int a = 0; a <= 360; a += 30) {
            const double rad = Radians(a);
            dc->DrawPixel(left + Whole((r - kMarkInset) * std::cos(rad) + r),
                          top + Whole((r - kMarkInset) * std::sin(rad) + r), forms::vb3DDKShadow);
        }
        // A hand: its shadow 2 pixels right and down, then the hand itself.
        auto hand = [&](double degrees, double length, int32_t thickness) {
            const double rad = Radians(degrees);
            const int32_t x = Whole(length * std::cos(rad) + r);
            const int32_t y = Whole(length * std::sin(rad) + r);
            dc->DrawLine(left + r + kShadowOffset, top + r + kShadowOffset, left + x + kShadowOffset,
                         top + y + kShadowOffset, forms::vbButtonShadow, thickness);
            dc->DrawLine(left + r, top + r, left + x, top + y, forms::vbHighlight, thickness);
        };
        // Subtracting 15 minutes turns 0 degrees (3 o'clock) into 12 o'clock: minute 0 gives -90,
        // pointing up, and minute 45 gives 180, pointing left.
        hand((m - 15) * 6.0, kMinuteHandLength * r, kMinuteHandWidth);
        // 7:30 gives (7 - 3) × 30 + 15 = 135 degrees, pointing down-left between 7 and 8.
        hand((h - 3) * 30.0 + m / 60.0 * 30.0, r / 2.0, kHourHandWidth);
        dc->Blast(0, 0);
    }
    dc.Reset();
    // TimeChanged fires only when the text differs from the last one raised, so a plain repaint
    // stays silent.
    if (value_ != lastRaisedValue_) {
        lastRaisedValue_ = value_;
        TimeChanged();
    }
}

// ---- fields ----------------------------------------------------------------------------------

forms::TextBox& wdClock::FieldBox(Field field) {
    // Any field other than minute or period maps to the hour box.
    switch (field) {
        case MinuteField: return txtMinute;
        case PeriodField: return txtPeriod;
        default: return txtHour;
    }
}

// A target that cannot take the focus, such as a hidden or disabled one, raises an error that is
// swallowed here.
void wdClock::FocusTo(forms::Control& target) {
    try {
        target.SetFocus();
    } catch (const vb::Error&) {}
}

void wdClock::UserControl_GotFocus() { FocusTo(txtHour); }
// hasFocus_ tracks whether the focus is inside the control; lstScroll_Change relies on it.
void wdClock::UserControl_EnterFocus() { hasFocus_ = true; }
void wdClock::UserControl_ExitFocus() { hasFocus_ = false; }

void wdClock::FieldEntered(Field field) {
    // A field with the focus means the focus is inside the control, even
    // when the runtime tells the control so only after the field.
    hasFocus_ = true;
    // Kept false while the bar's range and value are set, so any Change those setters raise does
    // not write back into the field.
    scrollReady_ = false;
    activeField_ = field;
    if (lstScroll) {
        switch (field) {
            case HourField:
                lstScroll->Min(sbVert, 1);
                lstScroll->Max(sbVert, kHoursOnFace);
                lstScroll->Value(sbVert, hour_);
                break;
            case MinuteField:
                lstScroll->Min(sbVert, 0);
                lstScroll->Max(sbVert, 59);
                lstScroll->Value(sbVert, minute_);
                break;
            case PeriodField:
                lstScroll->Min(sbVert, 0);
                lstScroll->Max(sbVert, 1);
                lstScroll->Value(sbVert, period_);
                break;
        }
    }
    forms::TextBox& box = FieldBox(field);
    // Selecting the whole text lets typing replace it.
    box.SelStart(0);
    box.SelLength(vb::Len(box.Text()));
    scrollReady_ = true;
}

void wdClock::HourLeft() {
    // Zero, negative or over-23 hours become 12. Hours 13–23 are read as 24-hour time and set PM,
    // so 17 becomes "05" PM. A plain 12 leaves the period as it is.
    int32_t n = FieldNumber(txtHour.Text());
    if (n <= 0) n = kHoursOnFace;
    if (n > 23) n = kHoursOnFace;
    if (n > kHoursOnFace && n < 24) {
        period_ = 1;
        txtPeriod.Text("PM");
        n -= kHoursOnFace;
    }
    hour_ = static_cast<int16_t>(n);
    txtHour.Text(TwoDigits(n));
    DrawClock(hour_, minute_);
}

void wdClock::MinuteLeft() {
    int32_t n = FieldNumber(txtMinute.Text());
    // Out-of-range minutes become zero: "75" turns into "00".
    if (n < 0 || n >= 60) n = 0;
    minute_ = static_cast<int16_t>(n);
    txtMinute.Text(TwoDigits(n));
    DrawClock(hour_, minute_);
}

void wdClock::PeriodLeft() {
    // AM or PM in any letter case is accepted; anything else becomes PM.
    const std::string upper = vb::UCase(txtPeriod.Text());
    if (upper == "PM") {
        period_ = 1;
    } else if (upper == "AM") {
        period_ = 0;  // the text keeps the letter case it was typed in
    } else {
        period_ = 1;
        txtPeriod.Text("PM");
    }
    DrawClock(hour_, minute_);
}

void wdClock::FieldKeyDown(Field field, int16_t KeyCode) {
    // Left and Right cycle the fields with wraparound: Left from the hour goes to the period, and
    // Right from the period goes to the hour.
    const bool up = KeyCode == forms::vbKeyUp;
    const bool down = KeyCode == forms::vbKeyDown;
    switch (KeyCode) {
        case forms::vbKeyLeft:
            FocusTo(FieldBox(field == HourField ? PeriodField : field == MinuteField ? HourField : MinuteField));
            return;
        case forms::vbKeyRight:
            FocusTo(FieldBox(field == HourField ? MinuteField : field == MinuteField ? PeriodField : HourField));
            return;
        default: break;
    }
    // Up and Down flip the period; on the hour or minute they step the bar, whose Change event
    // updates the field.
    if (!up && !down) return;
    if (field == PeriodField)
        TogglePeriod();
    else
        StepBar(up ? 1 : -1);
}

// Stops at the bar's Min and Max, with no wrap from 12 to 1 or from 59 to 0.
void wdClock::StepBar(int32_t delta) {
    if (!lstScroll) return;
    const int32_t v = lstScroll->Value(sbVert);
    if (delta > 0 && v < lstScroll->Max(sbVert)) lstScroll->Value(sbVert, v + 1);
    if (delta < 0 && v > lstScroll->Min(sbVert)) lstScroll->Value(sbVert, v - 1);
}

void wdClock::TogglePeriod() {
    // Refocus re-enters the period field afterwards, so the bar's value is reset to the new
    // period.
    period_ = period_ == 0 ? 1 : 0;
    txtPeriod.Text(period_ == 0 ? "AM" : "PM");
    Refocus();
}

void wdClock::FieldKeyPress(Field field, int16_t& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing KeyAscii stops the box from handling Return; the focus moves on, as Right does.
    KeyAscii = 0;
    FocusTo(FieldBox(field == HourField ? MinuteField : field == MinuteField ? PeriodField : HourField));
}

// ---- the scroll bar -------------------------------------------------------------------------

void wdClock::lstScroll_Change() {
    // A Change arriving while the focus is outside the control only moves the focus to the hour,
    // and the bar's value is not applied.
    if (!hasFocus_) {
        FocusTo(txtHour);
        return;
    }
    // Changes are ignored while FieldEntered is still setting up the bar.
    if (!scrollReady_ || !lstScroll) return;
    const int32_t n = lstScroll->Value(sbVert);
    switch (activeField_) {
        case HourField:
            txtHour.Text(TwoDigits(n));
            hour_ = static_cast<int16_t>(n);
            break;
        case MinuteField:
            txtMinute.Text(TwoDigits(n));
            minute_ = static_cast<int16_t>(n);
            break;
        case PeriodField:
            // On the period bar, 0 means AM and 1 means PM.
            period_ = n;
            txtPeriod.Text(n != 0 ? "PM" : "AM");
            break;
    }
    // Refocus re-enters the field so its text is selected again and the bar matches it; then the
    // face is redrawn.
    Refocus();
    DrawClock(hour_, minute_);
    TimeChanged();
}

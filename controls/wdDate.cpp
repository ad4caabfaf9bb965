/*
 * Draws a month calendar on the control's own surface and keeps the chosen day in value_ as
 * "mm/dd/yyyy" text. Paint, resize, focus changes and the Border and Font setters redraw the whole
 * grid through DrawCalendar. It shows the month of the held date, or today's when the text does
 * not parse, as six rows of seven cells starting on the grid's first Sunday. Keys, arrow clicks
 * and day clicks that change the date go through Choose, which stores the text, redraws and raises
 * DateChanged. hasFocus_ only picks the fill colour of the held day.
 */
#include "controls/wdDate.h"
#include "controls/modChrome.h"

#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "winsupport/Pewterkit.h"

namespace {

using namespace Pewterkit;

constexpr const char* kDateFormat = "mm/dd/yyyy";
constexpr int32_t kDaysPerWeek = 7;
// Six rows cover any month: a 31-day month starting on a Saturday spans six Sunday-based weeks.
constexpr int32_t kWeekRows = 6;
// The header: arrow boxes 24 pixels wide at both ends; the day grid starts
// 18 pixels down, its cells 4 pixels in from the left (hit-tested from 2).
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kHeaderHeight = 18;
constexpr int32_t kGridLeft = 4;
constexpr int32_t kHitLeft = 2;
constexpr int32_t kGridSideRoom = 4;
constexpr int32_t kGridHeaderRoom = 22;
constexpr int32_t kAlignCentre = 2;

std::string Today() { return vb::Format(vb::Today(), kDateFormat); }

// The Sunday on or before the first day of d's month: the grid's first cell.
vb::Date GridStart(vb::Date d) {
    const vb::Date first = vb::DateSerial(vb::Year(d), vb::Month(d), 1);
    // Weekday counts Sunday as 1, so a month starting on a Wednesday (4) begins its grid 3 days
    // earlier.
    return vb::Date(first.serial - (vb::Weekday(first) - 1));
}

}  // namespace

wdDate::wdDate(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    ScaleMode(forms::vbPixels);
}

void wdDate::UserControl_Initialize() {
    // Starting values; UserControl_ReadProperties replaces them with the saved ones.
    border_ = true;
    value_ = Today();
    hasFocus_ = false;
}

void wdDate::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void wdDate::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    border_ = PropBag.ReadProperty("Border", true).ToBool();
    // The saved Value is taken as it stands; if it is no date, HeldDate is empty and the calendar
    // shows today's month.
    value_ = PropBag.ReadProperty("Value", Today()).Text();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
}

void wdDate::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("Border", border_, true);
    PropBag.WriteProperty("Value", value_, Today());
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void wdDate::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    DrawCalendar();
}

void wdDate::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    DrawCalendar();
}

void wdDate::value(const std::string& text) {
    // Non-dates and unchanged text are ignored. Nothing is redrawn here.
    if (!vb::IsDate(text) || text == value_) return;
    value_ = text;
    DateChanged();
    PropertyChanged("Value");
}

std::optional<vb::Date> wdDate::HeldDate() const {
    // Empty when value_ does not parse. The time part is dropped, so it compares equal to the
    // whole-day dates of the grid.
    auto d = vb::ParseDate(value_);
    if (d) d = vb::DatePart(*d);
    return d;
}

vb::Date wdDate::ShownDate() const { return HeldDate().value_or(vb::Today()); }

wdDate::Cells wdDate::CellSize() const {
    return {vb::IntDiv(ScaleWidth() - kGridSideRoom, kDaysPerWeek),
            vb::IntDiv(ScaleHeight() - kGridHeaderRoom, kWeekRows)};
}

void wdDate::UserControl_Paint() { DrawCalendar(); }

void wdDate::UserControl_Resize() { DrawCalendar(); }

void wdDate::DrawCalendar() {
    const std::optional<vb::Date> held = HeldDate();
    const vb::Date shown = ShownDate();
    const vb::Date start = GridStart(shown);
    const Cells cell = CellSize();
    const int32_t sw = modChrome::Pixels(ScaleWidth());
    const int32_t sh = modChrome::Pixels(ScaleHeight());

    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), sw, sh)) return;
    const forms::Font& f = Font();
    dc->ChangeFont(f.Name(), f.Size(), ToVB(f.Bold()), ToVB(f.Italic()), ToVB(f.Underline()), ToVB(f.Strikethrough()),
                   0);
    dc->Backcolor(forms::vbButtonFace);
    dc->TextColor(forms::vbButtonText);

    // The header holds "<<" at the left, ">>" at the right, and the month and year centred across
    // the full width.
    dc->DrawText(0, 2, kArrowWidth, 6, "<<", kAlignCentre, kTrue);
    dc->DrawText(sw - kArrowWidth, 2, kArrowWidth, 16, ">>", kAlignCentre, kTrue);
    dc->DrawText(0, 3, sw, 16, vb::Format(shown, "mmm") + " " + vb::Format(shown, "yyyy"), kAlignCentre, kTrue);

    for (int32_t r = 0; r < kWeekRows; ++r) {
        for (int32_t c = 0; c < kDaysPerWeek; ++c) {
            const vb::Date day(start.serial + r * kDaysPerWeek + c);
            // Cells from the neighbouring months are left blank.
            if (vb::Month(day) != vb::Month(shown)) continue;
            const int32_t x = kGridLeft + c * cell.width;
            const int32_t y = kHeaderHeight + r * cell.height;
            const std::string number = std::to_string(vb::Day(day));
            if (held && day == *held) {
                // The held day is filled with the highlight colour while focused and with the
                // shadow colour otherwise; its number is drawn in highlight text.
                dc->DrawFill(x, y + 2, cell.width, cell.height, hasFocus_ ? forms::vbHighlight : forms::vbButtonShadow);
                dc->TextColor(forms::vbHighlightText);
                dc->DrawText(x, y + 3, cell.width, cell.height, number, kAlignCentre, kTrue);
                dc->TextColor(forms::vbButtonText);
            } else {
                dc->DrawText(x, y + 3, cell.width, cell.height, number, kAlignCentre, kTrue);
            }
        }
    }
    if (border_) dc->DrawBorder(0, 0, sw, sh, EDGE_RAISED, BF_RECT);
    dc->Blast(0, 0);
}

void wdDate::Choose(vb::Date d) {
    value_ = vb::Format(d, kDateFormat);
    DrawCalendar();
    DateChanged();
}

void wdDate::MoveDays(int32_t N) {
    const vb::Date from = ShownDate();
    // From the 3rd, Up (-7) lands in the previous month, so nothing changes.
    const vb::Date to(from.serial + N);
    // A step never leaves the shown month.
    if (vb::Month(to) == vb::Month(from)) Choose(to);
}

void wdDate::NextMonth() {
    const vb::Date d = ShownDate();
    const bool december = vb::Month(d) == 12;
    // The held day moves to the 1st of the next month; December rolls over to January of the next
    // year.
    Choose(vb::DateSerial(vb::Year(d) + (december ? 1 : 0), december ? 1 : vb::Month(d) + 1, 1));
}

void wdDate::PreviousMonth() {
    const vb::Date d = ShownDate();
    const bool january = vb::Month(d) == 1;
    Choose(vb::DateSerial(vb::Year(d) - (january ? 1 : 0), january ? 12 : vb::Month(d) - 1, 1));
}

void wdDate::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {
    switch (KeyCode) {
        case forms::vbKeyPageUp: PreviousMonth(); break;
        case forms::vbKeyPageDown: NextMonth(); break;
        case forms::vbKeyLeft: MoveDays(-1); break;
        case forms::vbKeyUp: MoveDays(-kDaysPerWeek); break;
        case forms::vbKeyRight: MoveDays(1); break;
        case forms::vbKeyDown: MoveDays(kDaysPerWeek); break;
        default: break;
    }
}

void wdDate::ClickArrows(int32_t X, int32_t Y) {
    const int32_t sw = modChrome::Pixels(ScaleWidth());
    // The left box is X below 24 and the right box X above width - 24, both within the top 18
    // pixels.
    if (X < kArrowWidth && Y < kHeaderHeight) PreviousMonth();
    if (X > sw - kArrowWidth && Y < kHeaderHeight) NextMonth();
}

void wdDate::ClickDay(int32_t X, int32_t Y) {
    const vb::Date shown = ShownDate();
    const vb::Date start = GridStart(shown);
    const Cells cell = CellSize();
    for (int32_t r = 0; r < kWeekRows; ++r) {
        for (int32_t c = 0; c < kDaysPerWeek; ++c) {
            // Hit cells start 2 pixels in, while they are drawn from 4. A cell is open at its left
            // and top and closed at its right and bottom: with 28-pixel cells, X = 30 is still
            // column 0.
            const int32_t left = kHitLeft + c * cell.width;
            const int32_t top = kHeaderHeight + r * cell.height;
            if (!(left < X && X <= left + cell.width && top < Y && Y <= top + cell.height)) continue;
            const vb::Date day(start.serial + r * kDaysPerWeek + c);
            const std::optional<vb::Date> held = HeldDate();
            // Only days of the shown month count, and clicking the held day again does nothing.
            if (vb::Month(day) == vb::Month(shown) && !(held && day == *held)) Choose(day);
            return;
        }
    }
}

void wdDate::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    // Set before the click is handled, so the redraw in Choose already uses the focus colour.
    hasFocus_ = true;
    const int32_t x = modChrome::Pixels(X);
    const int32_t y = modChrome::Pixels(Y);
    ClickArrows(x, y);
    ClickDay(x, y);
}

void wdDate::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    lastMouseX_ = modChrome::Pixels(X);
    lastMouseY_ = modChrome::Pixels(Y);
}

// In a double-click the second press raises DblClick instead of MouseDown, so it repeats the arrow
// step at the last MouseMove position; day cells are not re-chosen.
void wdDate::UserControl_DblClick() { ClickArrows(lastMouseX_, lastMouseY_); }

void wdDate::UserControl_EnterFocus() {
    hasFocus_ = true;
    // Entering and leaving redraw only to switch the held day's fill colour.
    DrawCalendar();
}

void wdDate::UserControl_ExitFocus() {
    hasFocus_ = false;
    DrawCalendar();
}

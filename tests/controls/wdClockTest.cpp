// The time picker: writes of value, typing and leaving the fields, stepping
// with the keys and the scroll bar, focus moves between the fields, the
// clock face, and its saved properties.
#include "controls/wdClock.h"

#include <cmath>

#include "platform/forms/TextBox.h"
#include "tests/controls/InputControlsHost.h"

namespace {

using c2test::Grab;
using c2test::Key;
using c2test::Settle;
using c2test::SysPixel;

struct TestClock : wdClock {
    using wdClock::picClock;
    using wdClock::picTime;
    using wdClock::txtHour;
    using wdClock::txtMinute;
    using wdClock::txtPeriod;
    using wdClock::wdClock;
};

constexpr int kWidth = 120;
constexpr int kHeight = 150;

struct Clock : c2test::Hosted<TestClock> {
    int changes = 0;
    forms::TextBox other{form, "txtOther"};
    Clock() : c2test::Hosted<TestClock>(kWidth, kHeight) {
        other.Move(200, 10, 80, 20);
        ctl.TimeChanged.Connect([this] { ++changes; });
    }
    std::string Fields() { return ctl.txtHour.Text() + "|" + ctl.txtMinute.Text() + "|" + ctl.txtPeriod.Text(); }
    void Enter(forms::TextBox& field) {
        field.SetFocus();
        Settle();
    }
    void Leave() {
        other.SetFocus();
        Settle();
    }
    // Types into a field (replacing its text, which entering selects) and leaves it.
    void TypeInto(forms::TextBox& field, const std::string& text) {
        Enter(field);
        c2test::Type(text);
        Leave();
    }
    void Scroll(int request) { win::SendMessageA(ctl.picTime.hWnd(), win::WM_VSCROLL, request, 0); }
};

TEST(wdClock, WritingValueShowsTheFieldsAndHoldsTheLowerCasePeriod) {
    Clock c;
    c.changes = 0;
    c.ctl.value("13:45");
    EXPECT_EQ(c.Fields(), "01|45|PM");
    EXPECT_EQ(c.ctl.value(), "01:45 pm");
    EXPECT_EQ(c.changes, 2);  // once from the drawing, once for the write

    c.ctl.value("09/10/2023 07:05 am");
    EXPECT_EQ(c.Fields(), "07|05|AM");
    EXPECT_EQ(c.ctl.value(), "07:05 am");

    c.changes = 0;
    c.ctl.value("half past nine");
    c.ctl.value("");
    EXPECT_EQ(c.ctl.value(), "07:05 am");
    EXPECT_EQ(c.changes, 0);
}

struct LeaveCase {
    const char* field;  // "h" hour, "m" minute, "p" period
    const char* typed;
    const char* fields;  // afterwards
    const char* value;
};

TEST(wdClock, LeavingAFieldCorrectsWhatWasTyped) {
    const LeaveCase cases[] = {
        {"h", "0", "12|30|AM", "12:30 am"},  // the period stays
        {"h", "17", "05|30|PM", "05:30 pm"}, {"h", "24", "12|30|AM", "12:30 am"},
        {"h", "zz", "12|30|AM", "12:30 am"},  // no number reads as 0
        {"h", "9", "09|30|AM", "09:30 am"},  {"m", "75", "10|00|AM", "10:00 am"},
        {"m", "5", "10|05|AM", "10:05 am"},  {"p", "am", "10|30|am", "10:30 am"},  // keeps its letter case
        {"p", "pm", "10|30|pm", "10:30 pm"}, {"p", "xy", "10|30|PM", "10:30 pm"},
    };
    Clock c;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.typed);
        c.ctl.value(std::string(k.field) == "h" ? "00:30" : "10:30 am");
        forms::TextBox& box = *k.field == 'h' ? c.ctl.txtHour : *k.field == 'm' ? c.ctl.txtMinute : c.ctl.txtPeriod;
        c.TypeInto(box, k.typed);
        EXPECT_EQ(c.Fields(), k.fields);
        EXPECT_EQ(c.ctl.value(), k.value);
    }
}

TEST(wdClock, UpAndDownStepTheFocusedFieldWithinItsRange) {
    Clock c;
    c.ctl.value("12:00 pm");
    c.Enter(c.ctl.txtHour);
    c.changes = 0;
    Key(Qt::Key_Up);  // 12 is the top of the hour's range
    EXPECT_EQ(c.Fields(), "12|00|PM");
    EXPECT_EQ(c.changes, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(c.Fields(), "11|00|PM");
    EXPECT_EQ(c.ctl.value(), "11:00 pm");
    EXPECT_GE(c.changes, 1);
    EXPECT_TRUE(c.ctl.txtHour.HasFocus());  // the field is left and entered again

    c.Enter(c.ctl.txtMinute);
    Key(Qt::Key_Down);  // 00 is the bottom of the minute's range
    EXPECT_EQ(c.ctl.txtMinute.Text(), "00");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(c.ctl.value(), "11:02 pm");
}

TEST(wdClock, UpOrDownInThePeriodFieldSwitchesAmAndPm) {
    Clock c;
    c.ctl.value("08:15 am");
    c.Enter(c.ctl.txtPeriod);
    Key(Qt::Key_Down);
    EXPECT_EQ(c.ctl.txtPeriod.Text(), "PM");
    EXPECT_EQ(c.ctl.value(), "08:15 pm");
    Key(Qt::Key_Up);
    EXPECT_EQ(c.ctl.value(), "08:15 am");
    EXPECT_TRUE(c.ctl.txtPeriod.HasFocus());
}

TEST(wdClock, TheScrollBarStepsTheActiveFieldOnlyWhileTheControlHasTheFocus) {
    Clock c;
    c.ctl.value("03:20 pm");
    c.Enter(c.ctl.txtMinute);
    c.Leave();
    c.Scroll(win::SB_LINEDOWN);  // the focus is elsewhere: it only moves into the hour field
    EXPECT_TRUE(c.ctl.txtHour.HasFocus());
    EXPECT_EQ(c.ctl.value(), "03:20 pm");

    c.Enter(c.ctl.txtMinute);
    c.changes = 0;
    c.Scroll(win::SB_LINEDOWN);
    EXPECT_EQ(c.ctl.value(), "03:21 pm");
    EXPECT_GE(c.changes, 1);
    c.Scroll(win::SB_TOP);
    EXPECT_EQ(c.ctl.value(), "03:00 pm");
    EXPECT_TRUE(c.ctl.txtMinute.HasFocus());
}

TEST(wdClock, EnterAndTheSideArrowsMoveBetweenTheFields) {
    Clock c;
    c.Enter(c.ctl.txtHour);
    Key(Qt::Key_Return, "\r");
    EXPECT_TRUE(c.ctl.txtMinute.HasFocus());
    Key(Qt::Key_Return, "\r");
    EXPECT_TRUE(c.ctl.txtPeriod.HasFocus());
    Key(Qt::Key_Return, "\r");
    EXPECT_TRUE(c.ctl.txtHour.HasFocus());
    EXPECT_EQ(c.ctl.txtHour.Text(), "12");  // Enter is not typed

    Key(Qt::Key_Left);
    EXPECT_TRUE(c.ctl.txtPeriod.HasFocus());
    Key(Qt::Key_Right);
    EXPECT_TRUE(c.ctl.txtHour.HasFocus());
    Key(Qt::Key_Right);
    EXPECT_TRUE(c.ctl.txtMinute.HasFocus());
    Key(Qt::Key_Left);
    EXPECT_TRUE(c.ctl.txtHour.HasFocus());
}

TEST(wdClock, TheFaceIsTheLargestCentredCircleAndTheHandsFollowTheTime) {
    Clock c;
    c.ctl.value("06:30 pm");
    const QImage face = Grab(c.ctl.picClock);
    const int w = face.width();
    const int h = face.height();
    const int d = std::min(w, h) - 6;
    const int left = w / 2 - d / 2;
    const int top = h / 2 - d / 2;
    const int r = d / 2;
    const QRgb hand = SysPixel(win::COLOR_HIGHLIGHT);
    // The outline runs along the circle's top and bottom.
    EXPECT_EQ(face.pixel(left + r, top), SysPixel(win::COLOR_BTNSHADOW));
    EXPECT_NE(face.pixel(left + r, top - 1), SysPixel(win::COLOR_BTNSHADOW));
    // 30 minutes: the minute hand points straight down from the centre.
    EXPECT_EQ(face.pixel(left + r, top + r + r / 2), hand);
    EXPECT_NE(face.pixel(left + r, top + r - r / 2), hand);
    // 6:30: the hour hand points between 6 and 7, down and to the left.
    const double a = (6.5 - 3) * 30 * 3.14159 / 180;
    EXPECT_EQ(face.pixel(left + r + static_cast<int>(r / 4.0 * std::cos(a)),
                         top + r + static_cast<int>(r / 4.0 * std::sin(a))),
              hand);
}

TEST(wdClock, SettingTheFontChangesTheFieldsButNotTheFace) {
    Clock c;
    const QImage face = Grab(c.ctl.picClock);
    forms::Font big("Arial", 10, true);
    c.ctl.Font(big);
    EXPECT_EQ(c.ctl.txtHour.Font().Name(), "Arial");
    EXPECT_TRUE(c.ctl.txtPeriod.Font().Bold());
    EXPECT_EQ(Grab(c.ctl.picClock), face);
    EXPECT_TRUE(c.ctl.ChangedProperties().count("Font"));
}

TEST(wdClock, SavedPropertiesComeBackAndANewClockShowsNoon) {
    forms::PropertyBag bag;
    {
        Clock c;
        EXPECT_EQ(c.Fields(), "12|00|PM");
        EXPECT_EQ(c.ctl.value(), "12:00 pm");
        c.ctl.Border(false);
        c.ctl.value("7:05 am");
        bag = c.ctl.SaveProperties();
    }
    c2test::HostForm form;
    TestClock loaded(form, "loaded");
    loaded.Site(&bag);
    EXPECT_FALSE(loaded.Border());
    EXPECT_EQ(loaded.value(), "07:05 am");
    EXPECT_EQ(loaded.txtHour.Text() + loaded.txtMinute.Text() + loaded.txtPeriod.Text(), "0705AM");
}

TEST(wdClock, SheetOfLooks) {
    Clock c;
    c.ctl.value("06:30 pm");
    const QImage half = Grab(c.ctl);
    c.ctl.value("10:10 am");
    c.Enter(c.ctl.txtMinute);
    const QImage focused = Grab(c.ctl);
    c.ctl.Border(false);
    c.ctl.value("03:00 pm");
    const QImage flat = Grab(c.ctl);
    // The raised border's light and dark edges, the focused minute box's
    // selection, the flat look's bare corner, and the minute hand of 3 o'clock.
    c2test::SaveSheet(
        "wdClock", {half, focused, flat},
        {{0, 0, 0xE3E3E3}, {119, 149, 0x696969}, {168, 132, 0x308CC6}, {256, 0, 0xF0F0F0}, {316, 40, 0x3399FF}});
}

}  // namespace

// The numeric pad: the value typed with keys and buttons and how it is
// shown, what the modal pad returns for Enter, Escape and the close box,
// and where it is placed beside a field.
#include "controls/frmNumpad.h"

#include <QTimer>
#include <functional>

#include "controls/wdText.h"
#include "platform/forms/Globals.h"
#include "tests/controls/InputControlsHost.h"

namespace {

using c2test::Settle;

int QtKeyOf(char c) {
    switch (c) {
        case '.': return Qt::Key_Period;
        case '\b': return Qt::Key_Backspace;
        case '\r': return Qt::Key_Return;
        case '\x1b': return Qt::Key_Escape;
        default: return (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : static_cast<unsigned char>(c);
    }
}

// Keys as the keyboard gives them to whatever has the focus on the pad.
void Keys(const std::string& keys) {
    for (char c : keys) c2test::Key(QtKeyOf(c), QString(QChar(c)));
}

// The pad that is being shown now, or nullptr.
frmNumpad* ShownPad() {
    for (forms::Form* f : forms::Forms())
        if (auto* pad = dynamic_cast<frmNumpad*>(f); pad && pad->Visible()) return pad;
    return nullptr;
}

// A modeless pad to type into.
struct OpenPad {
    frmNumpad pad;
    OpenPad() {
        pad.Show();
        pad.cmdClear.SetFocus();
        Settle();
    }
    ~OpenPad() { pad.Unload(); }
};

struct TypingCase {
    const char* keys;
    const char* value;
    const char* shown;
};

TEST(frmNumpad, KeysBuildTheValueAndTheDisplayGroupsIt) {
    const TypingCase cases[] = {
        {".", "0.", "0."},
        {"1.5.", "15.", "15."},  // a second point moves the point to the end
        {"12.5\b", "12.", "12."},
        {"1234", "1234", "1,234."},
        {"1234.50", "1234.50", "1,234.50"},
        {"05", "05", "5."},
        {"7\b", "", ""},
        {"\b", "", ""},
        {"1x+2", "12", "12."},  // other keys do nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        OpenPad p;
        Keys(c.keys);
        EXPECT_EQ(p.pad.Value(), c.value);
        EXPECT_EQ(p.pad.lblValue.Caption(), c.shown);
        EXPECT_TRUE(p.pad.Visible());
    }
}

TEST(frmNumpad, ButtonsTypeAndClear) {
    OpenPad p;
    p.pad.cmdNumber(7).Press();
    p.pad.cmdNumber(frmNumpad::kPointIndex).Press();
    p.pad.cmdNumber(0).Press();
    EXPECT_EQ(p.pad.Value(), "7.0");
    EXPECT_EQ(p.pad.lblValue.Caption(), "7.0");
    p.pad.cmdClear.Press();
    EXPECT_EQ(p.pad.Value(), "");
    EXPECT_EQ(p.pad.lblValue.Caption(), "");
}

TEST(frmNumpad, ATypedDigitMovesTheFocusToEnter) {
    OpenPad p;
    Keys("4");
    EXPECT_TRUE(p.pad.cmdSave.HasFocus());
}

// A form with a number field, the field placed at (20, 30) pixels on the
// form and the form at (formLeft, formTop) twips; a size, where given, keeps a
// form near the screen's edges whole, so that it is not moved onto the screen.
struct Dialog {
    c2test::HostForm form;
    wdText field{form, "txtScore"};
    Dialog(float formLeft = 1500, float formTop = 1500, float formWidth = 0, float formHeight = 0) {
        field.Move(20, 30, 100, 22);
        if (formWidth > 0)
            form.Move(formLeft, formTop, formWidth, formHeight);
        else
            form.Move(formLeft, formTop);
        form.Show();
        Settle();
    }
    ~Dialog() { form.Unload(); }
    win::POINT FieldOrigin() const {
        win::POINT p{0, 0};
        win::ClientToScreen(field.hWnd(), &p);
        return p;
    }
    // Opens the pad from the field's button; `user` runs while the pad is shown.
    std::string Open(std::function<void(frmNumpad&)> user) {
        QTimer::singleShot(0, [user] {
            frmNumpad* pad = ShownPad();
            if (!pad) {
                ADD_FAILURE() << "the pad is not shown";
                return;
            }
            pad->cmdClear.SetFocus();
            Settle();
            user(*pad);
        });
        return modBase::ShowNumpad(form, field, false);
    }
};

TEST(frmNumpad, EnterReturnsTheValueAsTyped) {
    Dialog d;
    EXPECT_EQ(d.Open([](frmNumpad&) { Keys("012.\r"); }), "012.");
    EXPECT_EQ(d.Open([](frmNumpad& pad) {
        pad.cmdNumber(3).Press();
        pad.cmdSave.Press();
    }),
              "3");
    // Each use starts afresh.
    EXPECT_EQ(d.Open([](frmNumpad& pad) {
        EXPECT_EQ(pad.Value(), "");
        EXPECT_EQ(pad.lblValue.Caption(), "");
        Keys("\r");
    }),
              "");
    EXPECT_EQ(ShownPad(), nullptr);
}

TEST(frmNumpad, EscapeAndTheCloseBoxCancel) {
    Dialog d;
    EXPECT_EQ(d.Open([](frmNumpad&) { Keys("99\x1b"); }), "");
    EXPECT_EQ(d.Open([](frmNumpad& pad) {
        Keys("99");
        pad.CloseRequested();
    }),
              "");
}

TEST(frmNumpad, ThePadOpensBesideTheField) {
    Dialog d;
    float left = 0, top = 0;
    d.Open([&](frmNumpad& pad) {
        left = pad.Left();
        top = pad.Top();
        Keys("\x1b");
    });
    const win::POINT p = d.FieldOrigin();
    EXPECT_FLOAT_EQ(left, (p.x + d.field.Width()) * 15.0f);
    EXPECT_FLOAT_EQ(top, p.y * 15.0f);
}

TEST(frmNumpad, NearTheScreenEdgesThePadMovesLeftAndUp) {
    const float screenW = forms::Screen.Width();
    const float screenH = forms::Screen.Height();
    Dialog d(screenW - 2400, screenH - 1200, 2250, 1100);
    float left = 0, top = 0;
    d.Open([&](frmNumpad& pad) {
        left = pad.Left();
        top = pad.Top();
        Keys("\x1b");
    });
    // Placed by the pad's size of 1440 x 2670 twips: its right edge meets
    // the field's left edge and its bottom ends 32 pixels above the screen's.
    const win::POINT p = d.FieldOrigin();
    EXPECT_FLOAT_EQ(left, p.x * 15.0f - 1440);
    EXPECT_FLOAT_EQ(top + 2670, screenH - 32 * 15.0f);
}

TEST(frmNumpad, SheetOfLooks) {
    OpenPad p;
    Keys("1234.5");
    Settle();
    QWidget* w = forms::WidgetOf(p.pad);
    ASSERT_NE(w, nullptr);
    // The pad's face, the readout's black with its green edge, and the foot
    // of the "1" of the value typed.
    c2test::SaveSheet("frmNumpad", {w->grab().toImage()},
                      {{2, 10, 0xF0F0F0}, {10, 3, 0x000000}, {4, 10, 0x00FF00}, {31, 13, 0x00FF00}});
}

}  // namespace

// The text-box conveniences on real controls of a shown form: Enter moving
// the focus on and being swallowed, selecting all of a box's text, and the
// back colour that goes with a control's enabled state.
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "core/modBaseControls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"

namespace {

void typeKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Lets the window activate and the focus arrive.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Shows the form with the focus in its first box.
template <class F>
void showWithFocusInFirst(F& f) {
    f.Show();
    settle();
    f.txtFirst.SetFocus();
    settle();
}

// Two boxes, the first (multi-line, where Enter would break the line) wired
// to hand the focus to the second.
class frmEntry : public forms::Form {
public:
    frmEntry() : forms::Form("frmEntry") {
        txtFirst.Move(120, 120, 2400, 900);
        txtNext.Move(120, 1200, 2400, 300);
        txtFirst.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtNext); });
    }

    forms::TextBox txtFirst{*this, "txtFirst", -1, forms::TextBox::Lines::Multi};
    forms::TextBox txtNext{*this, "txtNext"};
};

TEST(FocusNextOnEnter, EnterMovesTheFocusWithoutTypingALineBreak) {
    frmEntry f;
    showWithFocusInFirst(f);
    QWidget* first = forms::WidgetOf(f.txtFirst);
    typeKey(first, Qt::Key_A, "a");
    ASSERT_TRUE(f.txtFirst.HasFocus());  // other keys are typed and leave the focus alone

    typeKey(first, Qt::Key_Return, "\r");
    settle();
    EXPECT_TRUE(f.txtNext.HasFocus());
    EXPECT_EQ(f.txtFirst.Text(), "a");
}

TEST(FocusNextOnEnter, SwallowsEnterAndLineFeedOnlyAndIgnoresAControlThatCannotTakeTheFocus) {
    frmEntry f;
    showWithFocusInFirst(f);
    struct Case {
        int16_t key;
        int16_t after;
    };
    for (const bool hidden : {false, true}) {
        if (hidden)
            f.txtNext.Visible(false);
        else
            f.txtNext.Enabled(false);
        for (const Case& c : {Case{13, 0}, Case{10, 0}, Case{9, 9}, Case{'a', 'a'}}) {
            SCOPED_TRACE(c.key);
            int16_t key = c.key;
            EXPECT_NO_THROW(modBase::FocusNextOnEnter(key, f.txtNext));
            EXPECT_EQ(key, c.after);
        }
        EXPECT_TRUE(f.txtFirst.HasFocus());
        f.txtNext.Visible(true);
        f.txtNext.Enabled(true);
    }
}

TEST(SelectAllText, SelectsTheWholeTextLineBreaksIncluded) {
    frmEntry f;
    for (const std::string text : {"ab\r\ncd", "½ price", ""}) {
        SCOPED_TRACE(text);
        f.txtFirst.Text(text);
        f.txtFirst.SelStart(1);
        modBase::SelectAllText(f.txtFirst);
        EXPECT_EQ(f.txtFirst.SelStart(), 0);
        EXPECT_EQ(f.txtFirst.SelText(), text);
    }
}

TEST(SetControlEnabled, ShowsTheStateInTheBackColour) {
    frmEntry f;
    forms::CheckBox chk(f, "chk");
    modBase::SetControlEnabled(f.txtNext, false);
    modBase::SetControlEnabled(chk, false);
    EXPECT_FALSE(f.txtNext.Enabled());
    EXPECT_EQ(f.txtNext.BackColor(), forms::vbButtonFace);
    EXPECT_FALSE(chk.Enabled());
    EXPECT_EQ(chk.BackColor(), forms::vbButtonFace);

    modBase::SetControlEnabled(f.txtNext, true);
    EXPECT_TRUE(f.txtNext.Enabled());
    EXPECT_EQ(f.txtNext.BackColor(), forms::vbWindowBackground);
}

}  // namespace

// Shift+Tab out of the controls whose parts take the focus in their place:
// the text box with a button in each of its looks, the clock (from its hour
// field) and the pick grid (drawn on a picture box only a click focuses).
// The focus goes to the control before, and Tab brings it back into the
// control; Shift+Tab from the control after enters it too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "controls/wdClock.h"
#include "controls/wdSelect.h"
#include "controls/wdText.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/TextBox.h"
#include "tests/controls/ControlHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using ctltest::Settle;

void TabKey(bool backwards) {
    const int key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    focuskeys::SendToFocus(key, {}, mods);
    Settle();
}

bool FocusIn(const forms::Control& c) {
    QWidget* w = forms::WidgetOf(c);
    QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<forms::Control>(forms::Form&)> make;
};

// A plain box, then the control under test, then another plain box, made in
// that order (the order Tab follows).
struct Row {
    explicit Row(const Kind& k) : ctl(k.make(form)) {}
    ctltest::HostForm form;
    forms::TextBox txtBefore{form, "txtBefore"};
    std::unique_ptr<forms::Control> ctl;
    forms::TextBox txtAfter{form, "txtAfter"};
};

}  // namespace

TEST(BackTab, ShiftTabFromAControlWithPartsLandsOnThePreviousControl) {
    const Kind kinds[] = {
        {"button", [](forms::Form& f) { return std::make_unique<wdText>(f, "ctl"); }},
        {"down arrow",
         [](forms::Form& f) {
             auto t = std::make_unique<wdText>(f, "ctl");
             t->DownArrow(true);
             return t;
         }},
        {"locked",
         [](forms::Form& f) {
             auto t = std::make_unique<wdText>(f, "ctl");
             t->Locked(true);
             return t;
         }},
        {"without button",
         [](forms::Form& f) {
             auto t = std::make_unique<wdText>(f, "ctl");
             t->ShowButton(false);
             return t;
         }},
        {"clock", [](forms::Form& f) { return std::make_unique<wdClock>(f, "ctl"); }},
        {"pick grid", [](forms::Form& f) { return std::make_unique<wdSelect>(f, "ctl"); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Row row(k);
        row.txtBefore.Move(10, 10, 100, 21);
        row.ctl->Move(10, 40, 120, 60);
        row.txtAfter.Move(10, 110, 100, 21);
        row.form.Show();
        Settle();
        row.txtBefore.SetFocus();
        Settle();
        TabKey(false);
        ASSERT_TRUE(FocusIn(*row.ctl)) << "Tab goes into the control";
        ASSERT_NE(QApplication::focusWidget(), forms::WidgetOf(*row.ctl)) << "its own box has the focus";
        TabKey(true);
        EXPECT_TRUE(FocusIn(row.txtBefore)) << "Shift+Tab leaves the control backwards";
        // From the box after it, Shift+Tab enters the control's box again.
        row.txtAfter.SetFocus();
        Settle();
        TabKey(true);
        EXPECT_TRUE(FocusIn(*row.ctl));
        row.form.Unload();
    }
}

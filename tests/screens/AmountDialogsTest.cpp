// The two amount dialogs: which texts Save accepts under each pair of flags
// and with which message it refuses the rest, how the box is filled and
// rewritten, the keypad, Enter, Cancel and the close box, the paid box and
// the banners of the member finances dialog.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "screens/DialogSupport.h"
#include "screens/frmFinances.h"
#include "screens/frmWinnings.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/support/Screenshot.h"

namespace {

using dlgtest::AnswerPad;
using dlgtest::Settle;
using dlgtest::WhenShown;

// Each test loads the shared image library from pkwTools.img in the binary folder; the ASSERT in
// SetUp stops a test whose library fails to open, and TearDown resets the pointer so no test sees
// another's library.
class AmountDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
    }
    void TearDown() override { modBase::ImageLibrary.reset(); }

    // SaveWinnings reads a refusal's text and style from here, pairing messages and styles by
    // index.
    poolfixture::MessageLog log;
};
// Both fixtures share the setup; the two names group the results by dialog.
class frmWinningsTest : public AmountDialogs {};
class frmFinancesTest : public AmountDialogs {};

// What one Save attempt left behind; `style` goes with the first message.
struct Outcome {
    bool saved = false;
    double amount = 0;
    std::string message;  // the first message shown, "" for none
    int32_t style = 0;
};

// Types `text` into a fresh payout dialog with the flags, presses Save and
// cancels what stays open.
Outcome SaveWinnings(const std::string& text, bool negatives, bool zero, poolfixture::MessageLog& log) {
    // Both lists are cleared together so that front() is this run's first message and its style
    // stays at the same index.
    log.messages.clear();
    log.styles.clear();
    auto dlg = std::make_unique<frmWinnings>();
    dlg->AllowNegatives(negatives);
    dlg->AllowZero(zero);
    // The first callback runs while the dialog is shown; the second one cancels a dialog that the
    // first left open.
    WhenShown<frmWinnings>(
        *dlg,
        [text](frmWinnings& d) {
            d.txtMoney.Text(text);
            d.cmdSave.SetFocus();
            Settle();
            d.cmdSave_Click();
            // Still visible means Save refused: the typed text must be kept and the focus must
            // come back to the box.
            if (d.Visible()) {
                EXPECT_EQ(d.txtMoney.Text(), text) << "a refused Save leaves the text";
                Settle();
                EXPECT_TRUE(d.txtMoney.HasFocus()) << "the focus stayed on Save after the refusal";
            }
        },
        [](frmWinnings& d) { d.cmdCancel_Click(); });
    Outcome o;
    // Seeded with 99 so a refusal can be checked to leave the amount untouched; no() carries the
    // same 99.
    o.amount = 99;
    // GetAmount shows the dialog and returns whether it was saved; the shown callback overwrites
    // the box before pressing Save.
    o.saved = dlg->GetAmount(o.amount);
    if (!log.messages.empty()) {
        o.message = log.messages.front();
        o.style = log.styles.front();
    }
    forms::Release(dlg);
    return o;
}

// Short names for the dialog's own refusal texts keep the table below narrow.
constexpr const char* kNaN = AmountDialog::kNotANumber;
constexpr const char* kZero = AmountDialog::kZeroRefused;
constexpr const char* kNeg = AmountDialog::kNegativeRefused;
// The range refusal names the box and starts at the least amount the flags allow.
constexpr const char* kRange = "The Payout Winning Amount can only be from -999,999,999,999.99 to 999,999,999,999.99.";
// Used in the negatives-refused column; with negatives allowed but zero refused the refusal stays
// kRange.
constexpr const char* kRangeNoNegative = "The Payout Winning Amount can only be from 0.00 to 999,999,999,999.99.";
// Used only when both negatives and zero are refused.
constexpr const char* kRangePositive = "The Payout Winning Amount can only be from 0.01 to 999,999,999,999.99.";

// What Save does with one text: the accepted amount, or the refusal.
struct Expect {
    const char* refusal;  // nullptr: accepted
    double amount;
};
// ok() names the amount Save must return; no() names the refusal and expects the 99 seed back.
constexpr Expect ok(double v) { return {nullptr, v}; }
constexpr Expect no(const char* m) { return {m, 99}; }

// One row per typed text, with one expectation per pair of flags.
struct TextCase {
    const char* text;
    // By flags: both allowed; zero refused; negatives refused; both refused.
    Expect both, noZero, noNegative, neither;
};

TEST_F(frmWinningsTest, SaveChecksTheTextUnderEachPairOfFlags) {
    // For example, "-5" is accepted under both allowed and zero refused but meets kNeg once
    // negatives are refused, while "1e999" overflows and is refused as not a number rather than as
    // out of range.
    const TextCase cases[] = {
        {"", no(kNaN), no(kNaN), no(kNaN), no(kNaN)},
        {"abc", no(kNaN), no(kNaN), no(kNaN), no(kNaN)},
        {"12abc", no(kNaN), no(kNaN), no(kNaN), no(kNaN)},
        {"0", ok(0), no(kZero), ok(0), no(kZero)},
        {"$0.00", ok(0), no(kZero), ok(0), no(kZero)},
        {"-0", ok(0), no(kZero), ok(0), no(kZero)},
        {"-5", ok(-5), ok(-5), no(kNeg), no(kNeg)},
        {"($5.00)", ok(-5), ok(-5), no(kNeg), no(kNeg)},
        {"-$12.00", ok(-12), ok(-12), no(kNeg), no(kNeg)},
        {"$1,234.50", ok(1234.5), ok(1234.5), ok(1234.5), ok(1234.5)},
        {"7", ok(7), ok(7), ok(7), ok(7)},
        {" 7.25 ", ok(7.25), ok(7.25), ok(7.25), ok(7.25)},
        // Beyond what the pool's money keeps to the cent, or what a number holds.
        {"999,999,999,999.99", ok(999999999999.99), ok(999999999999.99), ok(999999999999.99), ok(999999999999.99)},
        {"1000000000000", no(kRange), no(kRange), no(kRangeNoNegative), no(kRangePositive)},
        {"-99999999999999999999", no(kRange), no(kRange), no(kRangeNoNegative), no(kRangePositive)},
        {"1e999", no(kNaN), no(kNaN), no(kNaN), no(kNaN)},
        // Another locale's grouping and decimal comma.
        {"1.234,50", no(kNaN), no(kNaN), no(kNaN), no(kNaN)},
    };
    // The member pointer picks the column that matches the flags, so one loop runs all 17 texts
    // under the 4 pairs, 68 dialogs in all.
    struct Flags {
        bool negatives, zero;
        Expect TextCase::* column;
    };
    const Flags flags[] = {{true, true, &TextCase::both},
                           {true, false, &TextCase::noZero},
                           {false, true, &TextCase::noNegative},
                           {false, false, &TextCase::neither}};
    for (const auto& c : cases) {
        for (const auto& f : flags) {
            SCOPED_TRACE(std::string("'") + c.text + "' negatives " + (f.negatives ? "allowed" : "refused") +
                         ", zero " + (f.zero ? "allowed" : "refused"));
            // Selects this row's expectation for the current flags.
            const Expect& e = c.*(f.column);
            const Outcome o = SaveWinnings(c.text, f.negatives, f.zero, log);
            if (e.refusal) {
                EXPECT_FALSE(o.saved);
                EXPECT_EQ(o.message, e.refusal);
                // A text that is not a number gets a plain OK box; range, zero and negative
                // refusals get the exclamation style.
                EXPECT_EQ(o.style, e.refusal == kNaN ? modFile::vbOKOnly : modFile::vbExclamation);
                EXPECT_EQ(o.amount, 99) << "a cancelled dialog leaves the amount";
            } else {
                EXPECT_TRUE(o.saved);
                EXPECT_EQ(o.message, "");
                EXPECT_DOUBLE_EQ(o.amount, e.amount);
                // "-0" parses to negative zero, which EXPECT_DOUBLE_EQ treats as equal to 0, so
                // the sign is checked on its own.
                if (e.amount == 0) {
                    EXPECT_FALSE(std::signbit(o.amount)) << "zero comes back as plain zero";
                }
            }
        }
    }
}

// Fills the dialog with Amount, runs `act` while it is shown and saves.
template <class Dialog, class Entry>
std::string ShownAfter(Entry entry, const std::function<void(Dialog&)>& act) {
    // `entry` shows the dialog and returns when it closes; the box text is captured after `act`
    // and before the cancel callback.
    auto dlg = std::make_unique<Dialog>();
    std::string shown;
    WhenShown<Dialog>(
        *dlg,
        [&](Dialog& d) {
            act(d);
            // Read after `act`, so the result includes any rewrite made when the focus left the
            // box.
            shown = d.txtMoney.Text();
        },
        [](Dialog& d) { d.cmdCancel_Click(); });
    entry(*dlg);
    forms::Release(dlg);
    return shown;
}

TEST_F(frmFinancesTest, TheBoxIsFilledPlainAndRewrittenWithParenthesesOnlyByMemberFinances) {
    // Builds an entry that opens the payout dialog, filled from `amount`, through a local copy.
    auto winnings = [](double amount) {
        return [amount](frmWinnings& d) {
            double a = amount;
            d.GetAmount(a);
        };
    };
    // Same as above for the finances dialog, with member 1 and a fixed week text.
    auto finances = [](double amount) {
        return [amount](frmFinances& d) {
            bool paid = false;
            double a = amount;
            d.GetFinances(1, "Week #01", paid, a);
        };
    };
    // The focus goes into the box and then out to Cancel, with a Settle after each move so the
    // focus events run and any rewrite on leaving is applied.
    auto leave = [](auto& d) {
        d.txtMoney.SetFocus();
        Settle();
        d.cmdCancel.SetFocus();
        Settle();
    };
    // Filled from the amount passed in.
    EXPECT_EQ(ShownAfter<frmWinnings>(winnings(-12), [](frmWinnings&) {}), "-$12.00");
    EXPECT_EQ(ShownAfter<frmWinnings>(winnings(1234.5), [](frmWinnings&) {}), "$1,234.50");
    EXPECT_EQ(ShownAfter<frmFinances>(finances(0), [](frmFinances&) {}), "$0.00");
    // Leaving the box.
    EXPECT_EQ(ShownAfter<frmFinances>(finances(-12), [&](frmFinances& d) { leave(d); }), "($12.00)");
    EXPECT_EQ(ShownAfter<frmFinances>(finances(0),
                                      [&](frmFinances& d) {
                                          d.txtMoney.Text("7");
                                          leave(d);
                                      }),
              "$7.00");
    EXPECT_EQ(ShownAfter<frmFinances>(finances(0),
                                      [&](frmFinances& d) {
                                          // A text that is not a number stays as typed after
                                          // leaving.
                                          d.txtMoney.Text("seven");
                                          leave(d);
                                      }),
              "seven");
    // The payout dialog leaves "7" as typed, so only the finances dialog rewrites the box on
    // leaving.
    EXPECT_EQ(ShownAfter<frmWinnings>(winnings(0),
                                      [&](frmWinnings& d) {
                                          d.txtMoney.Text("7");
                                          leave(d);
                                      }),
              "7");
}

TEST_F(frmWinningsTest, TheKeypadWritesItsNumberAsMoneyAndACancelledPadChangesNothing) {
    // Seeds the box with 3, answers the keypad in advance with `typed` (nullptr for a cancelled
    // pad) and presses the box's button.
    auto open = [](const char* typed) {
        return ShownAfter<frmWinnings>(
            [](frmWinnings& d) {
                double a = 3;
                d.GetAmount(a);
            },
            [typed](frmWinnings& d) {
                AnswerPad(typed);
                d.txtMoney_ButtonClicked();
            });
    };
    EXPECT_EQ(open("12.5"), "$12.50");
    EXPECT_EQ(open("1234"), "$1,234.00");
    // The cancelled pad keeps the seeded $3.00.
    EXPECT_EQ(open(nullptr), "$3.00");
}

TEST_F(frmWinningsTest, EnterInTheBoxMovesToSaveWithoutPressingIt) {
    auto dlg = std::make_unique<frmWinnings>();
    bool focusOnSave = false, stillShown = false;
    int16_t swallowed = -1;
    WhenShown<frmWinnings>(
        *dlg,
        [&](frmWinnings& d) {
            d.txtMoney.SetFocus();
            // 13 is the carriage return that Enter sends; KeyPress takes the key by reference, and
            // 0 afterwards means the handler swallowed it.
            int16_t key = 13;
            d.txtMoney.KeyPress(key);
            swallowed = key;
            Settle();
            focusOnSave = d.cmdSave.HasFocus();
            stillShown = d.Visible();
        },
        [](frmWinnings& d) { d.cmdCancel_Click(); });
    double amount = 5;
    // False because the second callback cancels; Enter itself saved nothing.
    EXPECT_FALSE(dlg->GetAmount(amount));
    EXPECT_EQ(swallowed, 0);
    EXPECT_TRUE(focusOnSave);
    EXPECT_TRUE(stillShown);
    EXPECT_FALSE(dlg->cmdSave.Default()) << "no default button";
    EXPECT_TRUE(dlg->cmdCancel.Cancel()) << "Esc cancels";
    forms::Release(dlg);
}

TEST_F(frmFinancesTest, CancelAndTheCloseBoxLeaveTheValuesAsPassedIn) {
    // Runs once with Cancel and once with the close box, and both must return the same result.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        auto dlg = std::make_unique<frmFinances>();
        WhenShown<frmFinances>(
            *dlg,
            [closeBox](frmFinances& d) {
                d.txtMoney.Text("44");
                d.chkPaid.Value(forms::vbUnchecked);
                if (closeBox)
                    d.CloseRequested();
                else
                    d.cmdCancel_Click();
            },
            [](frmFinances& d) { d.cmdCancel_Click(); });
        // These start values differ from the 44 and the unticked box set in the dialog, so
        // anything written back would show.
        bool paid = true;
        double amount = 12.5;
        EXPECT_FALSE(dlg->GetFinances(2, "Week #01", paid, amount));
        EXPECT_TRUE(paid);
        EXPECT_DOUBLE_EQ(amount, 12.5);
        forms::Release(dlg);
    }
}

// `paidIn` is passed to GetFinances, `tickWhileShown` ticks the box in the dialog, and `paidOut`
// is the value expected back.
struct PaidCase {
    bool disabled;
    bool paidIn;
    bool tickWhileShown;
    bool paidOut;
};

TEST_F(frmFinancesTest, ReturnsThePaidBoxAndDisablePaymentLocksIt) {
    // No case ticks the box while it is disabled.
    const PaidCase cases[] = {
        {false, false, false, false}, {false, false, true, true}, {false, true, false, true},
        {true, false, false, false},  {true, true, false, true},  // ticked from Paid even when disabled
    };
    // Only this test and the banner test open the fixture pool; the other tests here run without
    // one.
    poolfixture::OpenPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "disabled " << c.disabled << " paid in " << c.paidIn << " tick "
                                        << c.tickWhileShown);
        auto dlg = std::make_unique<frmFinances>();
        if (c.disabled) dlg->DisablePayment();
        bool enabled = true;
        WhenShown<frmFinances>(
            *dlg,
            [&](frmFinances& d) {
                enabled = d.chkPaid.Enabled();
                if (c.tickWhileShown) d.chkPaid.Value(forms::vbChecked);
                d.txtMoney.Text("$20.00");
                d.cmdSave_Click();
            },
            [](frmFinances& d) { d.cmdCancel_Click(); });
        bool paid = c.paidIn;
        double amount = 0;
        // Save with "$20.00" returns true with 20, whatever the paid settings are.
        EXPECT_TRUE(dlg->GetFinances(2, "Week #01: Thu 09/07 - Mon 09/11", paid, amount));
        EXPECT_EQ(paid, c.paidOut);
        EXPECT_DOUBLE_EQ(amount, 20);
        EXPECT_EQ(enabled, !c.disabled);
        forms::Release(dlg);
    }
}

TEST_F(frmFinancesTest, BannersShowTheMemberAndTheWeek) {
    poolfixture::OpenPool pool;
    struct {
        int32_t member;
        const char* name;
        const char* image;
    } cases[] = {{1, "Pool Administrator", "sysAdmin"}, {3, "alice", "sysAssist"}, {77, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        auto dlg = std::make_unique<frmFinances>();
        QImage shot;
        WhenShown<frmFinances>(
            *dlg,
            [&](frmFinances& d) {
                EXPECT_EQ(d.MemberName(), c.name);
                EXPECT_EQ(d.MemberImage(), c.image);
                EXPECT_EQ(d.WeekText(), "Week #01: Thu 09/07 - Mon 09/11");
                EXPECT_EQ(d.Caption(), "Member Finances");
                Settle();
                shot = forms::WidgetOf(d)->grab().toImage();
            },
            [](frmFinances& d) { d.cmdCancel_Click(); });
        bool paid = false;
        double amount = 0;
        dlg->GetFinances(c.member, "Week #01: Thu 09/07 - Mon 09/11", paid, amount);
        forms::Release(dlg);
        // Only member 1's banner is saved as a screenshot.
        if (c.member == 1) {
            // The help panel's pale yellow at the left, the page's button face under the banners.
            tktest::SaveScreenshot(shot, "frmFinances.png", {{40, 120, 0xFFFFE0}});
        }
    }
}

// Checks the payout dialog's caption and that the form tab is selected, then saves its picture.
TEST_F(frmWinningsTest, Picture) {
    auto dlg = std::make_unique<frmWinnings>();
    QImage shot;
    WhenShown<frmWinnings>(
        *dlg,
        [&](frmWinnings& d) {
            EXPECT_EQ(d.Caption(), "Winning Payout...");
            EXPECT_EQ(d.tabForm.TabSelected(), "keyForm");
            // Settles before the grab so the layout and painting are finished.
            Settle();
            shot = forms::WidgetOf(d)->grab().toImage();
        },
        [](frmWinnings& d) { d.cmdCancel_Click(); });
    double amount = 10;
    dlg->GetAmount(amount);
    forms::Release(dlg);
    // The image is kept by value, so it is saved after the dialog has been released.
    tktest::SaveScreenshot(shot, "frmWinnings.png", {{40, 60, 0xFFFFE0}});
}

}  // namespace

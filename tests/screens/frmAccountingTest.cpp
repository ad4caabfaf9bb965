// The accounting dialog on the 2023 season pool with two members beside the
// administrator: each mode opens with the stored figures, an edit and OK
// write them back and hand the new figures to the caller, Cancel writes
// nothing, the fee dialog refuses bad input, and the ledger screen's edit
// opens the real dialog.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Host.h"
#include "screens/RegisterScreens.h"
#include "screens/frmAccounting.h"
#include "screens/DialogSupport.h"
#include "screens/frmFee.h"
#include "screens/frmFinances.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/FinanceScreenTest.h"
#include "tests/support/Screenshot.h"

namespace {

using dlgtest::WhenShown;

// Runs `act` on the form of that name as soon as it is shown (a nested
// modal dialog), then hides it when it is still up so no test hangs.
void OnShown(const std::string& name, std::function<void(forms::Form&)> act) {
    // The timer is created on the heap and outlives this call; it frees itself through deleteLater
    // once it has acted or timed out. It polls every 10 ms and gives up after 10 seconds.
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The lambda copies the name, the action and the deadline, because OnShown returns at once and
    // the timer fires later, inside the modal loop of whatever call the test makes next.
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, until] {
        // Past the deadline, done starts true, so every form is skipped and the timer is torn down
        // below without acting.
        bool done = std::chrono::steady_clock::now() > until;
        for (forms::Form* f : forms::Forms()) {
            // Only a visible form of the given name is acted on. Once one has been handled, done
            // skips the rest, so at most one form gets the action.
            if (done || f->Name() != name || !f->Visible()) continue;
            done = true;
            // The timer is stopped before act runs, because act may open a nested modal dialog
            // whose event loop would otherwise fire this timer again on the same form.
            timer->stop();
            dlgtest::Settle();
            act(*f);
            // If act left the form up, for example because a save was refused, hiding it lets the
            // blocking call that showed it return rather than hang the test.
            if (f->Visible()) f->Hide();
        }
        // deleteLater is used because the timer cannot be deleted safely inside its own timeout
        // slot; Qt frees it once control is back in the event loop.
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Answers the member finances dialog the next edit opens.
void AnswerFinances(bool paid, const std::string& amount) {
    // This must be called before the edit that opens frmFinances, since that edit blocks in the
    // dialog's modal loop until the timer answers it.
    OnShown("frmFinances", [paid, amount](forms::Form& f) {
        // A reference dynamic_cast throws if the form named frmFinances is not of that class, so a
        // mismatch fails loudly instead of writing through a bad pointer.
        auto& d = dynamic_cast<frmFinances&>(f);
        d.chkPaid.Value(paid ? forms::vbChecked : forms::vbUnchecked);
        d.txtMoney.Text(amount);
        d.cmdSave_Click();
    });
}

// Answers the fee dialog the next add or edit opens.
void AnswerFee(const std::string& description, const std::string& amount) {
    // Like AnswerFinances, this is armed before the menu action that opens the fee dialog, and it
    // answers by saving the typed description and amount.
    OnShown("frmFee", [description, amount](forms::Form& f) {
        auto& d = dynamic_cast<frmFee&>(f);
        d.txtDescription.Text(description);
        d.txtFee.Text(amount);
        d.cmdSave_Click();
    });
}

class frmAccountingTest : public screenhost::FinanceScreenTest<scrAccounting> {
protected:
    void SetUp() override {
        FinanceScreenTest::SetUp();
        AddBobAndCarol(2);
        // The cross join gives every member except MemID 1, the administrator, a season row for
        // every week.
        Run("INSERT INTO tblSeason (MemID, WeekID) SELECT MemID, WeekID FROM tblMembers, tblSchedule WHERE MemID>1;");
        // Closing every week is what makes week 3 read as closed but not the last week in the
        // season test.
        Run("UPDATE tblSchedule SET IsWeekOpen=False;");
        // Winnings, ranks and fees are cleared so that only the figures set below reach the
        // dialog's table and totals.
        Run("UPDATE tblWeek SET Winnings=0, Rank=0;");
        Run("UPDATE tblSeason SET Rank=0;");
        Run("DELETE FROM tblFees;");
        // Week 1: Bob first, paid, won 15; the administrator second with picks, unpaid; Carol unranked, paid.
        Run("UPDATE tblPicks SET Paid=True WHERE WeekID=" + W(1) + " AND MemID>1;");
        // Four selections give the administrator picks in week 1, so that row shows Unpaid rather
        // than a blank fee state.
        Run("UPDATE tblPicks SET NumSelections=4 WHERE WeekID=" + W(1) + " AND MemID=1;");
        Run("UPDATE tblWeek SET Winnings=15, Rank=1 WHERE WeekID=" + W(1) + " AND MemID=" + Id(bob));
        Run("UPDATE tblWeek SET Rank=2 WHERE WeekID=" + W(1) + " AND MemID=1;");
        // Season: Bob and Carol play it, Bob paid and won 7.50.
        Run("UPDATE tblMembers SET SeasonPlayer=True WHERE MemID>1;");
        Run("UPDATE tblMembers SET Paid=True, Winnings=7.5 WHERE MemID=" + Id(bob));
        Run("UPDATE tblSeason SET Rank=1 WHERE MemID=" + Id(carol));
        Run("INSERT INTO tblFees (Amount, Description) VALUES (2.5, 'Postage');");
        // One dialog is made per test and released in TearDown; the cancel test makes its own
        // dialog for each mode.
        dialog = std::make_unique<frmAccounting>();
    }
    void TearDown() override {
        forms::Release(dialog);
        ScreenTest::TearDown();
    }
    std::string ScreenName() const override { return "scrAccounting"; }
    // Week ids as text, for building the SQL strings.
    std::string W(int n) { return std::to_string(Week(n)); }
    static std::string Id(int32_t id) { return std::to_string(id); }
    // The dialog's row key for a member, for example M(2) is "dbM2".
    static std::string M(int32_t id) { return "dbM" + Id(id); }
    std::string Cell(const std::string& row, int cell) { return dialog->lstTable.CellText(vb::Variant(row), cell); }
    std::vector<std::string> Row(const std::string& row) {
        // The four cells of a member row, which the tests read as rank, name, paid state and
        // amount.
        return {Cell(row, 1), Cell(row, 2), Cell(row, 3), Cell(row, 4)};
    }
    // Everything the week and season write-backs touch, to compare before and after.
    std::string Stored() {
        std::string all;
        // Each of these queries returns exactly three columns, which are joined with commas and
        // ended by a newline per row, so two snapshots compare as plain strings.
        for (const char* sql : {"SELECT MemID, WeekID, Paid FROM tblPicks ORDER BY MemID, WeekID",
                                "SELECT MemID, WeekID, Winnings FROM tblWeek ORDER BY MemID, WeekID",
                                "SELECT MemID, Paid, Winnings FROM tblMembers ORDER BY MemID",
                                "SELECT FeeID, Amount, Description FROM tblFees ORDER BY FeeID"}) {
            auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                for (int f = 0; f < 3; ++f) all += rs->Fields(f).Value().ToString() + (f == 2 ? "\n" : ",");
        }
        return all;
    }
    void Shoot(frmAccounting& d, const std::string& file, uint32_t bannerColour) {
        const QImage shot = forms::WidgetOf(d)->grab().toImage();
        // Control positions are in twips; dividing by kTwipsPerPixel gives pixels. The points sit
        // 4 px inside the table and 300 px along the title, and go to SaveScreenshot with their
        // colours.
        const int tableX = static_cast<int>(d.lstTable.Left() / forms::kTwipsPerPixel) + 4;
        const int tableY = static_cast<int>(d.lstTable.Top() / forms::kTwipsPerPixel) + 4;
        const int bannerX = static_cast<int>(d.picTitle.Left() / forms::kTwipsPerPixel) + 300;
        const int bannerY = static_cast<int>(d.picTitle.Top() / forms::kTwipsPerPixel) + 2;
        tktest::SaveScreenshot(shot, file, {{tableX, tableY, 0x008000}, {bannerX, bannerY, bannerColour}});
    }

    std::unique_ptr<frmAccounting> dialog;
};

TEST_F(frmAccountingTest, WeekOpensWithTheStoredFiguresAndOkWritesTheEdits) {
    WhenShown<frmAccounting>(
        *dialog,
        [this](frmAccounting& d) {
            EXPECT_EQ(d.Caption(), "Accounting...");
            EXPECT_EQ(d.lblWeek.Caption(), "Week #01");
            EXPECT_EQ(d.TitleText(), "Week Finances:");
            auto& t = d.lstTable;
            // The heading row plus Bob, the administrator and Carol.
            ASSERT_EQ(t.RowCount(), 4);
            // The rows run by week rank: Bob 1, the administrator 2, and unranked Carol last.
            EXPECT_EQ(t.ReturnKey(2), M(bob));
            EXPECT_EQ(t.ReturnKey(3), M(1));
            EXPECT_EQ(t.ReturnKey(4), M(carol));
            EXPECT_EQ(Row(M(bob)), (std::vector<std::string>{"1", "Bob", "Paid", "$15.00"}));
            EXPECT_EQ(Row(M(1))[2], "Unpaid");
            // An unranked member shows "---", and zero winnings give an empty amount cell.
            EXPECT_EQ(Row(M(carol)), (std::vector<std::string>{"---", "Carol", "Paid", ""}));
            Shoot(d, "frmAccounting-week.png", static_cast<uint32_t>(modBase::TranslateColor(forms::vbButtonFace)));

            // Carol, without picks, unticked: no fee state; paid 7.50.
            t.SelectRow(vb::Variant(M(carol)));
            AnswerFinances(false, "7.5");
            d.mnuAction_MenuClicked("keyEditWeekFinances");
            // Carol has no picks and was left unticked, so her paid cell goes blank, not Unpaid.
            EXPECT_EQ(Row(M(carol)), (std::vector<std::string>{"---", "Carol", "", "$7.50"}));
            // Bob's payout back to 0 empties the cell.
            t.SelectRow(vb::Variant(M(bob)));
            AnswerFinances(true, "0");
            t.RowDblClicked(M(bob));
            EXPECT_EQ(Cell(M(bob), 4), "");
            // The database still holds 15 after the edits, because the dialog writes only on OK.
            EXPECT_DOUBLE_EQ(
                ValueOf("SELECT Winnings FROM tblWeek WHERE MemID=" + Id(bob) + " AND WeekID=" + W(1)).ToDouble(), 15)
                << "nothing written before OK";
            d.cmdSave_Click();
        },
        [](frmAccounting& d) { d.cmdCancel_Click(); });
    int32_t paid = -1, unpaid = -1;
    double payout = -1;
    // Paid 1 is Bob alone, unpaid 1 is the administrator, and the payout is Carol's 7.50 plus
    // Bob's 0.
    ASSERT_TRUE(dialog->CheckWeekFinances(Week(1), "Week #01", paid, unpaid, payout));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(unpaid, 1);
    EXPECT_DOUBLE_EQ(payout, 7.5);
    const std::string week = " AND WeekID=" + W(1);
    // Carol was unticked and has no picks, so Bob is the only paid week-1 pick sheet left.
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks WHERE Paid<>0" + week), 1);
    EXPECT_TRUE(ValueOf("SELECT Paid FROM tblPicks WHERE MemID=" + Id(bob) + week).ToBool());
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Winnings FROM tblWeek WHERE MemID=" + Id(carol) + week).ToDouble(), 7.5);
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Winnings FROM tblWeek WHERE MemID=" + Id(bob) + week).ToDouble(), 0);
}

TEST_F(frmAccountingTest, SeasonOpensWithTheStoredFiguresAndOkWritesTheEdits) {
    WhenShown<frmAccounting>(
        *dialog,
        [this](frmAccounting& d) {
            // Week 3 is closed but not the last week.
            EXPECT_EQ(d.TitleText(), "Caution: This is not the final week!");
            EXPECT_EQ(d.lblWeek.Caption(), "Season #03");
            EXPECT_EQ(Row(M(carol)), (std::vector<std::string>{"1", "Carol", "Unpaid", ""}));
            EXPECT_EQ(Row(M(bob)), (std::vector<std::string>{"---", "Bob", "Paid", "$7.50"}));
            EXPECT_EQ(Row(M(1))[2], "N/A");
            // The caution title is checked against this fixed banner colour, where the normal week
            // and fee views use button face.
            Shoot(d, "frmAccounting-season.png", 0xC00000);

            d.lstTable.SelectRow(vb::Variant(M(carol)));
            // The typed amount carries a dollar sign and still reads as 10.
            AnswerFinances(true, "$10.00");
            d.mnuAction_MenuClicked("keyEditSeasonFinances");
            EXPECT_EQ(Row(M(carol)), (std::vector<std::string>{"1", "Carol", "Paid", "$10.00"}));
            d.lstTable.SelectRow(vb::Variant(M(bob)));
            AnswerFinances(false, "7.5");
            d.mnuAction_MenuClicked("keyEditSeasonFinances");
            EXPECT_EQ(Cell(M(bob), 3), "Unpaid");
            d.cmdSave_Click();
        },
        [](frmAccounting& d) { d.cmdCancel_Click(); });
    int32_t paid = -1, unpaid = -1;
    double payout = -1;
    // Paid 1 is Carol and unpaid 1 is Bob. The administrator is not a season player and shows N/A,
    // so is not counted. The payout is Carol's 10 plus Bob's 7.50, giving 17.50.
    ASSERT_TRUE(dialog->CheckSeasonFinances(Week(3), "Season #03", paid, unpaid, payout));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(unpaid, 1);
    EXPECT_DOUBLE_EQ(payout, 17.5);
    EXPECT_TRUE(ValueOf("SELECT Paid FROM tblMembers WHERE MemID=" + Id(carol)).ToBool());
    EXPECT_FALSE(ValueOf("SELECT Paid FROM tblMembers WHERE MemID=" + Id(bob)).ToBool());
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Winnings FROM tblMembers WHERE MemID=" + Id(carol)).ToDouble(), 10);
}

TEST_F(frmAccountingTest, FeesAreAddedEditedAndDeletedOnOkWithTheirTextAsTyped) {
    // The log is built with vbYes, so the confirmations raised by the deletes below get that
    // answer.
    poolfixture::MessageLog yes(modFile::vbYes);
    // Both kinds of quote are in the text, so the write must keep it exactly as typed.
    const std::string quoted = "Gift \"A\" for O'Brien";
    WhenShown<frmAccounting>(
        *dialog,
        [&](frmAccounting& d) {
            auto& t = d.lstTable;
            ASSERT_EQ(t.RowCount(), 2);
            const std::string postage = t.ReturnKey(2);
            EXPECT_EQ(Cell(postage, 1), "Postage");
            EXPECT_EQ(Cell(postage, 2), "$2.50");
            Shoot(d, "frmAccounting-fees.png", static_cast<uint32_t>(modBase::TranslateColor(forms::vbButtonFace)));

            // The padded description comes back trimmed as "Trophy".
            AnswerFee("  Trophy  ", "25");
            d.mnuAction_MenuClicked("keyAddMisc");
            AnswerFee("Pens", "3");
            d.mnuAction_MenuClicked("keyAddMisc");
            ASSERT_EQ(t.RowCount(), 4);
            const std::string trophy = t.ReturnKey(3), pens = t.ReturnKey(4);
            EXPECT_NE(trophy, pens);
            EXPECT_EQ(Cell(trophy, 1), "Trophy");
            // Edit an added fee, delete another, delete the stored one.
            t.SelectRow(vb::Variant(trophy));
            AnswerFee(quoted, "1234.5");
            t.RowDblClicked(trophy);
            // An amount of 1234.5 is shown with a thousands separator and two decimals.
            EXPECT_EQ(Cell(trophy, 2), "$1,234.50");
            for (const std::string& key : {pens, postage}) {
                t.SelectRow(vb::Variant(key));
                d.mnuAction_MenuClicked("keyDelMisc");
                // A deleted fee stays in the list, marked by the sysDelete image, until OK.
                EXPECT_EQ(t.CellImage(vb::Variant(key), 1), "sysDelete");
            }
            EXPECT_EQ(Count("SELECT Count(*) FROM tblFees"), 1) << "nothing written before OK";
            d.cmdSave_Click();
        },
        [](frmAccounting& d) { d.cmdCancel_Click(); });
    double amount = -1;
    // Postage and Pens were deleted, so the amount is the edited Trophy fee alone.
    ASSERT_TRUE(dialog->CheckMiscFees(Week(1), "Week #01", amount));
    EXPECT_DOUBLE_EQ(amount, 1234.5);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblFees"), 1);
    EXPECT_EQ(ValueOf("SELECT Description FROM tblFees").ToString(), quoted);
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Amount FROM tblFees").ToDouble(), 1234.5);
}

TEST_F(frmAccountingTest, CancelWritesNothingAndLeavesTheResultsAlone) {
    poolfixture::MessageLog yes(modFile::vbYes);
    const std::string before = Stored();
    using Open = std::function<bool(frmAccounting&, int32_t&, int32_t&, double&)>;
    // Each opener is paired with the edit it makes. The fee mode uses a delete, which opens no
    // dialog, so no finances answer is armed for it.
    const std::vector<std::pair<Open, std::string>> modes{
        {[this](frmAccounting& d, int32_t& p, int32_t& u, double& a) {
             return d.CheckWeekFinances(Week(1), "Week #01", p, u, a);
         },
         "keyEditWeekFinances"},
        {[this](frmAccounting& d, int32_t& p, int32_t& u, double& a) {
             return d.CheckSeasonFinances(Week(1), "Season #01", p, u, a);
         },
         "keyEditSeasonFinances"},
        {[this](frmAccounting& d, int32_t&, int32_t&, double& a) { return d.CheckMiscFees(Week(1), "", a); },
         "keyDelMisc"},
    };
    for (const auto& [open, edit] : modes) {
        SCOPED_TRACE(edit);
        auto d = std::make_unique<frmAccounting>();
        WhenShown<frmAccounting>(
            *d,
            [edit = edit](frmAccounting& f) {
                // Row 2 is the first row under the heading.
                f.lstTable.SelectRow(vb::Variant(f.lstTable.ReturnKey(2)));
                if (f.Mode() != "MiscFees") AnswerFinances(true, "99");
                f.mnuAction_MenuClicked(edit);
                f.cmdCancel_Click();
            },
            [](frmAccounting& f) { f.cmdCancel_Click(); });
        int32_t paid = -1, unpaid = -1;
        double amount = -1;
        // On Cancel each opener returns false and leaves its -1 out-arguments untouched.
        EXPECT_FALSE(open(*d, paid, unpaid, amount));
        EXPECT_EQ(paid, -1);
        EXPECT_EQ(unpaid, -1);
        EXPECT_EQ(amount, -1);
        forms::Release(d);
    }
    // Nothing was written in any of the three modes.
    EXPECT_EQ(Stored(), before);
}

TEST_F(frmAccountingTest, BadInputGetsItsMessageAndLosesNothing) {
    // The fee dialog keeps what was typed after each refusal.
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases{
        {{"   ", "25"}, frmFee::kNoDescription},
        {{"Trophy", ""}, frmFee::kNoAmount},
        {{"Trophy", "abc"}, frmFee::kNoAmount},
        {{"Trophy", "0"}, frmFee::kNotPositive},
        {{"Trophy", "-5"}, frmFee::kNotPositive},
        {{"Trophy", "1e999"}, frmFee::kNoAmount},
        {{"Trophy", "1.234,50"}, frmFee::kNoAmount},
        {{"Trophy", "99999999999999"}, "The fee amount can only be from 0.01 to 999,999,999,999.99."},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed.first + "|" + typed.second);
        log.messages.clear();
        auto fee = std::make_unique<frmFee>();
        WhenShown<frmFee>(
            *fee,
            [typed = typed](frmFee& f) {
                f.txtDescription.Text(typed.first);
                f.txtFee.Text(typed.second);
                f.cmdSave_Click();
                // Only the blank-description case saves a screenshot, probing one point for the
                // help panel's colour.
                if (typed.first.front() == ' ') {
                    dlgtest::Settle();
                    // The help panel's pale yellow.
                    tktest::SaveScreenshot(forms::WidgetOf(f)->grab().toImage(), "frmFee.png", {{150, 118, 0xFFFFE0}});
                }
                // After a refusal the fee dialog stays up with the typed text intact, and OnShown
                // then hides it so EditFee returns.
                EXPECT_TRUE(f.Visible());
                EXPECT_EQ(f.txtDescription.Text(), typed.first);
                EXPECT_EQ(f.txtFee.Text(), typed.second);
            },
            [](frmFee& f) { f.cmdCancel_Click(); });
        // EditFee's in-out arguments keep their old values when it returns false.
        double amount = 4;
        std::string description = "old";
        EXPECT_FALSE(fee->EditFee(amount, description));
        // Each refusal raises exactly one message.
        EXPECT_EQ(log.messages, std::vector<std::string>{message});
        EXPECT_EQ(amount, 4);
        EXPECT_EQ(description, "old");
        forms::Release(fee);
    }

    // An edit without a highlighted row says so; the list stays as it was.
    log.messages.clear();
    WhenShown<frmAccounting>(
        *dialog,
        [](frmAccounting& d) {
            // No row is highlighted, so the edit raises kNoRow and changes nothing; OK then closes
            // the dialog.
            d.mnuAction_MenuClicked("keyEditWeekFinances");
            d.cmdSave_Click();
        },
        [](frmAccounting& d) { d.cmdCancel_Click(); });
    const std::string before = Stored();
    int32_t paid = 0, unpaid = 0;
    double payout = 0;
    // OK gives true, and the payout of 15 is Bob's stored week-1 winnings, unchanged.
    EXPECT_TRUE(dialog->CheckWeekFinances(Week(1), "Week #01", paid, unpaid, payout));
    EXPECT_EQ(log.messages, std::vector<std::string>{frmAccounting::kNoRow});
    EXPECT_EQ(Stored(), before);
    EXPECT_DOUBLE_EQ(payout, 15);
}

TEST_F(frmAccountingTest, TheLedgersEditOpensTheRealDialog) {
    screens::RegisterScreens();
    screen->LoadScreen(Week(3), "Week #03");
    const std::string row = "dbW" + W(1);
    screen->lstPayouts.SelectRow(vb::Variant(row));
    // This OnShown is armed before the ledger's keyEdit opens frmAccounting; inside it,
    // AnswerFinances arms a second timer for the finances dialog opened by the nested edit.
    OnShown("frmAccounting", [this](forms::Form& f) {
        auto& d = dynamic_cast<frmAccounting&>(f);
        EXPECT_EQ(d.Mode(), "WeekFinances");
        d.lstTable.SelectRow(vb::Variant(M(carol)));
        AnswerFinances(true, "40");
        d.mnuAction_MenuClicked("keyEditWeekFinances");
        d.cmdSave_Click();
    });
    screen->mnuAction.MenuClicked("keyEdit");
    // After OK the ledger row for week 1 shows the new figure in its fourth cell, and the stored
    // winnings are Carol's 40.
    EXPECT_EQ(screen->lstPayouts.CellText(vb::Variant(row), 4), "($55.00)");
    EXPECT_DOUBLE_EQ(
        ValueOf("SELECT Winnings FROM tblWeek WHERE MemID=" + Id(carol) + " AND WeekID=" + W(1)).ToDouble(), 40);
    scrAccounting::UseFinanceDialogs(nullptr);
}

}  // namespace

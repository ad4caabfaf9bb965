// The Pool Accounting screen on the 2023 season pool with two members beside
// the administrator and known fees, payments and winnings: the ledger's rows
// and its running balance, an edit through each kind of row rewriting that
// row and the balances below it, the refusals, and the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/scrAccounting.h"
#include "tests/screens/FinanceScreenTest.h"
#include "tests/support/Screenshot.h"

namespace {

// Fore colour the tests expect on every payout cell and on any balance below zero; rows at or
// above zero keep forms::vbWindowText.
constexpr int32_t kLoss = 0x0000C0;  // RGB(192, 0, 0)

// Stands in for the week, season and fee dialogs: answers as told and keeps
// what it was called with.
struct ScriptedDialogs : scrAccounting::FinanceDialogs {
    // Shared between the fixture and every dialog object the factory builds: the test sets save,
    // paid, unpaid and amount before an edit and reads calls afterwards.
    struct Script {
        bool save = true;
        int32_t paid = 0, unpaid = 0;
        double amount = 0;
        std::vector<std::string> calls;
    };
    // Holds a reference, not a copy, so the Script must outlive every dialog; the fixture's member
    // does.
    explicit ScriptedDialogs(Script& s) : script(s) {}
    // Logs "week <WeekID> <Description>", so a test can check both which row was edited and the
    // caption it passed.
    bool CheckWeekFinances(int32_t WeekID, const std::string& Description, int32_t& Paid, int32_t& Unpaid,
                           double& Payout) override {
        return Answer("week " + std::to_string(WeekID) + " " + Description, Paid, Unpaid, Payout);
    }
    bool CheckSeasonFinances(int32_t WeekID, const std::string& Description, int32_t& Paid, int32_t& Unpaid,
                             double& Payout) override {
        return Answer("season " + std::to_string(WeekID) + " " + Description, Paid, Unpaid, Payout);
    }
    // The fee dialog has no counts, so throwaway p and u let one Answer serve all three dialogs;
    // only Amount reaches the caller.
    bool CheckMiscFees(int32_t WeekID, const std::string& Description, double& Amount) override {
        int32_t p = 0, u = 0;
        return Answer("fees " + std::to_string(WeekID) + " " + Description, p, u, Amount);
    }
    // The call is logged before the save check, so a cancelled edit still shows in calls; on
    // cancel it returns false and leaves every output untouched.
    bool Answer(const std::string& call, int32_t& Paid, int32_t& Unpaid, double& Amount) {
        script.calls.push_back(call);
        if (!script.save) return false;
        Paid = script.paid;
        Unpaid = script.unpaid;
        Amount = script.amount;
        return true;
    }
    Script& script;
};

class scrAccountingTest : public screenhost::FinanceScreenTest<scrAccounting> {
protected:
    // The data gives a week fee of 5 and a season fee of 20, read from the expected ledger: week 1
    // has 2 paid for $10.00, week 2 has 3 paid for $15.00, and the season has 1 paid for $20.00.
    void SetUp() override {
        FinanceScreenTest::SetUp();
        AddBobAndCarol(2);
        // Emptied first, so the Postage row inserted below is the only fee and the fee row shows
        // exactly ($2.50).
        Run("DELETE FROM tblFees;");
        // Week 1: Bob and Carol paid, the administrator entered picks unpaid, Bob won 15.
        Run("UPDATE tblPicks SET Paid=True WHERE WeekID=" + W(1) + " AND MemID>1;");
        Run("UPDATE tblPicks SET NumSelections=4 WHERE WeekID=" + W(1) + " AND MemID=1;");
        Run("UPDATE tblWeek SET Winnings=15 WHERE WeekID=" + W(1) + " AND MemID=" + std::to_string(bob));
        // Week 2: all three paid.
        Run("UPDATE tblPicks SET Paid=True WHERE WeekID=" + W(2) + ";");
        // Season: Bob paid and won 7.50, Carol unpaid.
        Run("UPDATE tblMembers SET SeasonPlayer=True WHERE MemID>1;");
        Run("UPDATE tblMembers SET Paid=True, Winnings=7.5 WHERE MemID=" + std::to_string(bob));
        Run("INSERT INTO tblFees (Amount, Description) VALUES (2.5, 'Postage');");
        // Each request for dialogs builds a fresh ScriptedDialogs bound to this fixture's script,
        // so every dialog shares one call log.
        scrAccounting::UseFinanceDialogs([this] { return std::make_unique<ScriptedDialogs>(script); });
    }
    void TearDown() override {
        // Cleared before the base teardown, so no later test is handed dialogs that point into
        // this destroyed fixture.
        scrAccounting::UseFinanceDialogs(nullptr);
        ScreenTest::TearDown();
    }
    std::string ScreenName() const override { return "scrAccounting"; }
    std::string W(int n) { return std::to_string(Week(n)); }
    // Week rows are keyed "dbW" plus the week's ID, not its number.
    std::string Key(int n) { return "dbW" + W(n); }
    // The caption passed here becomes the Description the fee and season dialogs receive, as the
    // edit test checks.
    void Load() { screen->LoadScreen(Week(3), "Week #03: 09/21 - 09/25"); }
    std::string Text(const std::string& row, int cell) { return screen->lstPayouts.CellText(vb::Variant(row), cell); }
    std::string Balance(const std::string& row) { return Text(row, 5); }
    // The total row keeps its balance in cell 2, not in column 5.
    int32_t BalanceColour(const std::string& row) {
        return screen->lstPayouts.CellForeColor(vb::Variant(row), row == "total" ? 2 : 5);
    }
    // Every balance in ledger order, ending with the final total, so one comparison shows whether
    // an edit moved any of them.
    std::vector<std::string> Balances() {
        std::vector<std::string> all;
        for (int n = 1; n <= WeekCount(); ++n) all.push_back(Balance(Key(n)));
        all.push_back(Balance("dbS"));
        all.push_back(Balance("dbM"));
        all.push_back(Text("total", 2));
        return all;
    }
    // Selecting first matters: keyEdit with no highlighted row only shows kNoHighlight.
    void Edit(const std::string& row) {
        screen->lstPayouts.SelectRow(vb::Variant(row));
        screen->mnuAction.MenuClicked("keyEdit");
    }

    ScriptedDialogs::Script script;
};

TEST_F(scrAccountingTest, LedgerRowsAndARunningBalanceThatIsNeverReset) {
    Load();
    auto& t = screen->lstPayouts;
    const int weeks = WeekCount();
    // One header row, one row per week, then the six rows of the tail below.
    ASSERT_EQ(t.RowCount(), 1 + weeks + 6);
    EXPECT_EQ(t.ReturnKey(1), "keyHeader");
    EXPECT_EQ(t.ReturnKey(2), Key(1));
    EXPECT_EQ(t.ReturnKey(weeks + 1), Key(weeks));
    const std::vector<std::string> tail{"gap1", "dbS", "gap2", "dbM", "gap3", "total"};
    // The tail begins right after the last week row, at index weeks + 2.
    for (size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(t.ReturnKey(weeks + 2 + static_cast<int>(i)), tail[i]);
    EXPECT_EQ(Text(Key(1), 1), "Week #01: 09/07 - 09/11");
    EXPECT_EQ(t.CellImage(vb::Variant(Key(1)), 1), "sysDate");

    struct Row {
        std::string key, unpaid, collected, payouts, balance;
        int32_t balanceColour;
    };
    // Worked balance: week 1 is 10 - 15 = -5, week 2 is -5 + 15 = 10, week 3 adds nothing, season
    // is 10 + 20 - 7.50 = 22.50, and fees give 22.50 - 2.50 = 20.
    const std::vector<Row> rows{
        {Key(1), "1 Unpaid", "$10.00", "($15.00)", "($5.00)", kLoss},
        {Key(2), "", "$15.00", "", "$10.00", forms::vbWindowText},
        {Key(3), "", "", "", "$10.00", forms::vbWindowText},
        {"dbS", "1 Unpaid", "$20.00", "($7.50)", "$22.50", forms::vbWindowText},
        {"dbM", "", "", "($2.50)", "$20.00", forms::vbWindowText},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Text(r.key, 2), r.unpaid);
        EXPECT_EQ(Text(r.key, 3), r.collected);
        EXPECT_EQ(Text(r.key, 4), r.payouts);
        EXPECT_EQ(Balance(r.key), r.balance);
        EXPECT_EQ(BalanceColour(r.key), r.balanceColour);
        // The payout column is red on every row, even where it is blank.
        EXPECT_EQ(t.CellForeColor(vb::Variant(r.key), 4), kLoss);
    }
    // Later weeks with no activity carry the balance on unchanged rather than starting again from
    // zero.
    EXPECT_EQ(Balance(Key(weeks)), "$10.00");
    EXPECT_EQ(Text("total", 1), "Final Balance:");
    EXPECT_EQ(Text("total", 2), "$20.00");
    EXPECT_EQ(t.CurrentKey(), "") << "no row is highlighted after a load";
    EXPECT_EQ(screen->tabScreen.TabSelected(), "keyForm");
}

TEST_F(scrAccountingTest, WithoutFeesNoCountsOrCollectionsButPayoutsStillCount) {
    // With both fees zero, nothing is collected: week 1 is -15, stays there through week 2, and
    // the season gives -15 - 7.50 = -22.50.
    Run("UPDATE tblVersion SET WeekMoney=0, SeasonMoney=0;");
    Run("DELETE FROM tblFees;");
    Load();
    EXPECT_EQ(Text(Key(1), 2), "");
    EXPECT_EQ(Text(Key(1), 3), "");
    EXPECT_EQ(Balance(Key(1)), "($15.00)");
    EXPECT_EQ(Text("dbS", 2), "");
    EXPECT_EQ(Text("dbM", 4), "");
    // The text is blank, but the tag still holds the zero amount.
    EXPECT_EQ(screen->lstPayouts.CellTag(vb::Variant(std::string("dbM")), 4), "0");
    EXPECT_EQ(Balance("dbM"), Balance("dbS"));
    EXPECT_EQ(Text("total", 2), "($22.50)");
    EXPECT_EQ(BalanceColour("total"), kLoss);
}

TEST_F(scrAccountingTest, AnEditRewritesItsRowAndTheBalancesFromThereDown) {
    Load();
    // Nothing highlighted: the message, no dialog.
    screen->mnuAction.MenuClicked("keyEdit");
    // No row is selected yet, so only the message appears and no dialog is called.
    EXPECT_EQ(log.messages, std::vector<std::string>{scrAccounting::kNoHighlight});
    EXPECT_TRUE(script.calls.empty());

    // Cancelled: nothing changes.
    const auto before = Balances();
    // A cancelled dialog is still logged, yet no cell or balance changes.
    script.save = false;
    Edit(Key(2));
    EXPECT_EQ(Balances(), before);
    EXPECT_EQ(Text(Key(2), 3), "$15.00");

    // Week 2 saved with 4 paid, none unpaid and 30 paid out: 20 - 30 = -10 for the week.
    script.save = true;
    script.paid = 4;
    script.unpaid = 0;
    script.amount = 30;
    Edit(Key(2));
    // The week dialog receives the row's own caption from cell 1.
    EXPECT_EQ(script.calls.back(), "week " + W(2) + " " + Text(Key(2), 1));
    EXPECT_EQ(Text(Key(2), 2), "");
    EXPECT_EQ(Text(Key(2), 3), "$20.00");
    EXPECT_EQ(Text(Key(2), 4), "($30.00)");
    const auto after = Balances();
    EXPECT_EQ(after[0], before[0]) << "a balance above the row stays";
    EXPECT_EQ(after[1], "($15.00)");
    EXPECT_EQ(BalanceColour(Key(2)), kLoss);
    EXPECT_EQ(Balance("dbS"), "($2.50)");
    EXPECT_EQ(Text("total", 2), "($5.00)");

    // The fee row with a new total of 12.5: every balance from there down drops by 10.
    script.amount = 12.5;
    Edit("dbM");
    EXPECT_EQ(script.calls.back(), "fees " + W(3) + " Week #03: 09/21 - 09/25");
    EXPECT_EQ(Text("dbM", 4), "($12.50)");
    EXPECT_EQ(screen->lstPayouts.CellForeColor(vb::Variant(std::string("dbM")), 4), kLoss);
    EXPECT_EQ(Text("total", 2), "($15.00)");

    // The season row gets the screen's week, called a season; a payout of 0 clears its text.
    script.paid = 2;
    script.unpaid = 3;
    script.amount = 0;
    screen->lstPayouts.SelectRow(vb::Variant(std::string("dbS")));
    screen->lstPayouts.RowDblClicked("dbS");
    // The season dialog gets the screen's week ID, and "Week" in the caption becomes "Season".
    EXPECT_EQ(script.calls.back(), "season " + W(3) + " Season #03: 09/21 - 09/25");
    EXPECT_EQ(Text("dbS", 2), "3 Unpaid");
    EXPECT_EQ(Text("dbS", 3), "$40.00");
    EXPECT_EQ(Text("dbS", 4), "");
    EXPECT_EQ(Balance("dbS"), "$25.00");
    EXPECT_EQ(Text("total", 2), "$12.50");
    EXPECT_EQ(BalanceColour("total"), forms::vbWindowText);

    // Without the dialogs the edit says so and changes nothing.
    scrAccounting::UseFinanceDialogs(nullptr);
    log.messages.clear();
    Edit(Key(1));
    EXPECT_EQ(log.messages, std::vector<std::string>{scrAccounting::kNoDialogs});
    EXPECT_EQ(Text("total", 2), "$12.50");
}

TEST_F(scrAccountingTest, OnlyTheAdministratorEditsOrComments) {
    // At level 1 the menu has no keyComment, and an edit calls no dialog and shows no message
    // either.
    modBase::CurrentSecurity = 1;
    Load();
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyEdit", "keyPrint"}));
    Edit(Key(1));
    EXPECT_TRUE(script.calls.empty());
    EXPECT_TRUE(log.messages.empty());
    modBase::CurrentSecurity = 0;
    // Only a reload rebuilds the menu for the new level.
    Load();
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyEdit", "keyComment", "keyPrint"}));
}

TEST_F(scrAccountingTest, HelpHidesTheLedgerUntilTheNextLoad) {
    Load();
    screen->tabScreen.SelectTab("keyHelp");
    EXPECT_FALSE(screen->lstPayouts.Visible());
    EXPECT_FALSE(screen->Comment.Visible());
    Load();
    EXPECT_TRUE(screen->lstPayouts.Visible());
    // After the reload the ledger is shown again and Help is hidden.
    EXPECT_TRUE(screen->Help.Visible() == false);
}

TEST_F(scrAccountingTest, Picture) {
    Load();
    // The empty first header cell, green.
    const int headerX = static_cast<int>(screen->lstPayouts.Left()) + 20;
    const int headerY = static_cast<int>(screen->lstPayouts.Top()) + 9;
    tktest::SaveScreenshot(Shot(), "scrAccounting.png", {{160, 14, 0x404040}, {headerX, headerY, 0x008000}});
}

}  // namespace

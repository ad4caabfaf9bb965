// The Member Finances screen on the 2023 season pool with two members beside
// the administrator: the member table (fees, winnings, the season row, the
// total, free players and unknown members), an edit through the amount
// dialog written to the pool, Pay All Weeks with its refusals, the member
// remembered per pool and forgotten in another pool, and the pictures.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "screens/frmFinances.h"
#include "screens/scrFinances.h"
#include "tests/screens/FinanceScreenTest.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

// Acts on the amount dialog the screen opens, within a few seconds; a dialog
// still shown afterwards is cancelled so a failing test never hangs.
std::shared_ptr<bool> AnswerFinances(std::function<void(frmFinances&)> act) {
    // The flag is shared with the timer's callback; Edit reads it right after the menu click
    // returns, so it is true only if a visible amount dialog turned up while that click was still
    // running.
    auto shown = std::make_shared<bool>(false);
    // The timer has no parent; its own callback stops it and passes it to deleteLater once a
    // dialog was seen or the deadline passed.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Ten seconds from now: past this the timer stops with the flag still false, so the caller's
    // check fails rather than polling forever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Everything is captured by value, so the shared_ptr keeps the flag alive after this function
    // has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, act, shown, until] {
        // Each 10 ms tick scans all open forms and passes over any that is not a visible
        // frmFinances.
        for (forms::Form* f : forms::Forms()) {
            auto* dialog = dynamic_cast<frmFinances*>(f);
            if (!dialog || !dialog->Visible()) continue;
            *shown = true;
            dlgtest::Settle();
            act(*dialog);
            // When act neither saved nor cancelled, the dialog is cancelled here so the screen's
            // menu click can return.
            if (dialog->Visible()) dialog->cmdCancel_Click();
        }
        // The flag is tested after the scan, so one tick acts on every visible amount dialog it
        // found before the timer stops.
        if (*shown || std::chrono::steady_clock::now() > until) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return shown;
}

class scrFinancesTest : public screenhost::FinanceScreenTest<scrFinances> {
protected:
    void SetUp() override {
        FinanceScreenTest::SetUp();
        // The updates below give Bob the table TheTableOfAMember reads: winnings of 15 in week 1,
        // -3 in week 4 and 7.50 for the season add up to the total of $19.50.
        AddBobAndCarol(1);
        // Bob: week 1 paid and won 15, week 2 picked but unpaid, week 3 nothing,
        // week 4 a correction of -3; a paid season player who won 7.50.
        Run("UPDATE tblPicks SET NumSelections=4 WHERE MemID=" + Id(bob) + " AND WeekID IN (" + W(1) + "," + W(2) +
            ")");
        Run("UPDATE tblPicks SET Paid=True WHERE MemID=" + Id(bob) + " AND WeekID=" + W(1));
        Run("UPDATE tblWeek SET Winnings=15 WHERE MemID=" + Id(bob) + " AND WeekID=" + W(1));
        Run("UPDATE tblWeek SET Winnings=-3 WHERE MemID=" + Id(bob) + " AND WeekID=" + W(4));
        Run("UPDATE tblMembers SET SeasonPlayer=True, Paid=True, Winnings=7.5 WHERE MemID=" + Id(bob));
        // Carol plays free, picked and won 10 in week 1, plays no season.
        Run("UPDATE tblMembers SET PlaysFree=True WHERE MemID=" + Id(carol));
        Run("UPDATE tblPicks SET NumSelections=4 WHERE MemID=" + Id(carol) + " AND WeekID=" + W(1));
        Run("UPDATE tblWeek SET Winnings=10 WHERE MemID=" + Id(carol) + " AND WeekID=" + W(1));
    }
    std::string ScreenName() const override { return "scrFinances"; }
    static std::string Id(int32_t id) { return std::to_string(id); }
    std::string W(int n) { return std::to_string(Week(n)); }
    // Rows are keyed by WeekID, not by week number: Key(2) is "key" followed by the second week's
    // ID.
    std::string Key(int n) { return "key" + W(n); }
    // Cell 1 holds the label, cell 2 the fee text and cell 3 the winnings, as the tests below read
    // them.
    std::string Text(const std::string& row, int cell) { return screen->lstPayouts.CellText(vb::Variant(row), cell); }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        // Rows are numbered from 1, so the vector comes out in display order and starts with the
        // header.
        for (int32_t i = 1; i <= screen->lstPayouts.RowCount(); ++i) keys.push_back(screen->lstPayouts.ReturnKey(i));
        return keys;
    }
    void Choose(int32_t id) {
        screen->LoadMember(id);
        ASSERT_EQ(screen->SelectedMemberID(), id);
    }
    void Edit(const std::string& row, std::function<void(frmFinances&)> act) {
        // The row is highlighted first because the edit command works on the highlighted row and
        // reports kNoRow without one.
        screen->lstPayouts.SelectRow(vb::Variant(row));
        // The watcher starts before the click, so it is already polling when the click opens the
        // dialog.
        const auto shown = AnswerFinances(std::move(act));
        screen->mnuAction.MenuClicked("keyEdit");
        EXPECT_TRUE(*shown);
    }
};

TEST_F(scrFinancesTest, TheTableOfAMember) {
    Choose(bob);
    const int weeks = WeekCount();
    const auto keys = Keys();
    // One header row, one row per week, then gap1, season, gap2 and total: 18 weeks would give 23
    // keys.
    ASSERT_EQ(static_cast<int>(keys.size()), 1 + weeks + 4);
    EXPECT_EQ(keys.front(), "header");
    EXPECT_EQ(keys[1], Key(1));
    EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
              (std::vector<std::string>{"gap1", "season", "gap2", "total"}));
    EXPECT_EQ(Text(Key(1), 1), "Week #01: 09/07 - 09/11");
    struct Row {
        std::string key, fee, winnings, tag;
    };
    for (const Row& r : std::vector<Row>{{Key(1), "Paid", "$15.00", "4"},
                                         {Key(2), "Unpaid", "", "4"},
                                         {Key(3), "", "", "0"},
                                         {Key(4), "", "($3.00)", "0"},
                                         {"season", "Paid", "$7.50", "1"}}) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Text(r.key, 2), r.fee);
        EXPECT_EQ(Text(r.key, 3), r.winnings);
        EXPECT_EQ(screen->lstPayouts.CellTag(vb::Variant(r.key), 2), r.tag);
    }
    // The total adds only winnings: 15 - 3 + 7.50 = 19.50. The unpaid week 2 adds nothing, and the
    // negative week shows in parentheses as ($3.00).
    EXPECT_EQ(Text("total", 1), "Total:");
    EXPECT_EQ(Text("total", 3), "$19.50");
    EXPECT_EQ(screen->BannerText(), "Bob");
    // Loading a member leaves no row highlighted, which is why an edit straight after Choose is
    // refused.
    EXPECT_EQ(screen->lstPayouts.CurrentKey(), "");
}

TEST_F(scrFinancesTest, FreePlayersFeesOfZeroAndUnknownMembers) {
    Choose(carol);
    // Carol plays no season, so gap1 and season are missing and only gap2 and total follow the
    // weeks.
    EXPECT_EQ(Keys().size(), static_cast<size_t>(1 + WeekCount() + 2)) << "no season rows";
    EXPECT_EQ(Text(Key(1), 2), "");
    EXPECT_EQ(screen->lstPayouts.CellTag(vb::Variant(Key(1)), 2), "");
    EXPECT_EQ(Text("total", 3), "$10.00");
    EXPECT_EQ(screen->BannerText(), "Carol (Plays For Free)");

    // With both fees at zero the fee column still reads "Paid" where the paid flag is set, but the
    // unpaid week 2 and the unpaid season row show nothing instead of "Unpaid".
    Run("UPDATE tblVersion SET WeekMoney=0, SeasonMoney=0;");
    Run("UPDATE tblMembers SET Paid=False WHERE MemID=" + Id(bob));
    Choose(bob);
    EXPECT_EQ(Text(Key(1), 2), "Paid");
    EXPECT_EQ(Text(Key(2), 2), "");
    EXPECT_EQ(Text("season", 2), "");

    // An ID with no member still builds a table: header, gap2 and a total of $0.00, with no week
    // or season rows.
    screen->LoadMemberFinances(999);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"header", "gap2", "total"}));
    EXPECT_EQ(Text("total", 3), "$0.00");
}

TEST_F(scrFinancesTest, AnEditIsWrittenAndRewritesItsRowAndTheTotal) {
    Choose(bob);
    // No row highlighted.
    screen->mnuAction.MenuClicked("keyEdit");
    EXPECT_EQ(log.messages, std::vector<std::string>{scrFinances::kNoRow});

    // Cancelled: nothing written, nothing changed.
    Edit(Key(2), [](frmFinances& d) {
        d.txtMoney.Text("$99.00");
        d.cmdCancel_Click();
    });
    EXPECT_EQ(Text(Key(2), 3), "");
    EXPECT_EQ(Count("SELECT Count(*) FROM tblWeek WHERE Winnings=99"), 0);

    // Captured by reference because the dialog lambda runs inside Edit, while title is still in
    // scope.
    std::string title;
    Edit(Key(2), [&](frmFinances& d) {
        title = d.WeekText();
        d.chkPaid.Value(forms::vbChecked);
        d.txtMoney.Text("$20.25");
        d.cmdSave_Click();
    });
    // rfind at position 0 checks that the title starts with Week #02.
    EXPECT_EQ(title.rfind("Week #02", 0), 0u) << title;
    EXPECT_EQ(Text(Key(2), 2), "Paid");
    EXPECT_EQ(Text(Key(2), 3), "$20.25");
    // 19.50 + 20.25 = 39.75.
    EXPECT_EQ(Text("total", 3), "$39.75");
    const std::string bobWeek2 = " WHERE MemID=" + Id(bob) + " AND WeekID=" + W(2);
    EXPECT_TRUE(ValueOf("SELECT Paid FROM tblPicks" + bobWeek2).ToBool());
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Winnings FROM tblWeek" + bobWeek2).ToDouble(), 20.25);

    // Unpaid again with picks reads "Unpaid"; winnings of 0 empty the cell and leave the total.
    Edit(Key(1), [](frmFinances& d) {
        // Week 1 still has picks, so unchecking Paid brings back "Unpaid" rather than an empty
        // cell.
        d.chkPaid.Value(forms::vbUnchecked);
        d.txtMoney.Text("0");
        d.cmdSave_Click();
    });
    EXPECT_EQ(Text(Key(1), 2), "Unpaid");
    EXPECT_EQ(Text(Key(1), 3), "");
    // Week 1's 15 comes off: 39.75 - 15 = 24.75.
    EXPECT_EQ(Text("total", 3), "$24.75");

    // The season row writes the member's row.
    Edit("season", [](frmFinances& d) {
        d.txtMoney.Text("$5.00");
        d.cmdSave_Click();
    });
    EXPECT_DOUBLE_EQ(ValueOf("SELECT Winnings FROM tblMembers WHERE MemID=" + Id(bob)).ToDouble(), 5);
    // The season's 7.50 is replaced by 5: 24.75 - 7.50 + 5 = 22.25.
    EXPECT_EQ(Text("total", 3), "$22.25");
}

TEST_F(scrFinancesTest, PayAllWeeksRefusesFirstThenAsks) {
    const std::string unpaidOfBob = "SELECT Count(*) FROM tblPicks WHERE Paid=False AND MemID=" + Id(bob);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    // The cases run in order on shared state, each arrange building on the last: case 2 sets
    // security 1, case 3 puts it back to 0, and the last case's zero weekly fee is undone after
    // the loop.
    const std::vector<Case> refusals{
        {"no member", [] {}, scrFinances::kNoMember},
        {"not the administrator",
         [&] {
             Choose(bob);
             modBase::CurrentSecurity = 1;
         },
         scrFinances::kNoAuthority},
        {"plays free",
         [&] {
             modBase::CurrentSecurity = 0;
             Choose(carol);
         },
         scrFinances::kPlaysFree},
        {"no weekly fee",
         [&] {
             Run("UPDATE tblVersion SET WeekMoney=0;");
             Choose(bob);
         },
         scrFinances::kNoWeekFee},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Cleared after arrange, so the comparison holds only the messages of this click.
        log.messages.clear();
        screen->mnuAction.MenuClicked("keyPay");
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message});
    }
    Run("UPDATE tblVersion SET WeekMoney=5;");
    Choose(bob);
    {
        // Answers the question with No; the scope ends this log before the one answering Yes is
        // created.
        poolfixture::MessageLog no(modFile::vbNo);
        screen->PayAllWeeks();
        EXPECT_EQ(no.messages, std::vector<std::string>{scrFinances::kPayAllQuestion});
    }
    // Answering No pays nothing: every week but week 1, which SetUp paid, is still unpaid.
    EXPECT_EQ(Count(unpaidOfBob), WeekCount() - 1);
    poolfixture::MessageLog yes(modFile::vbYes);
    screen->PayAllWeeks();
    EXPECT_EQ(Count(unpaidOfBob), 0);
    // Yes marks every week Paid in the table as well as in tblPicks, and the season row reads Paid
    // too.
    for (int n = 1; n <= WeekCount(); ++n) EXPECT_EQ(Text(Key(n), 2), "Paid") << n;
    EXPECT_EQ(Text("season", 2), "Paid");
    EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks WHERE Paid=True AND MemID<>" + Id(bob)), 0);
}

TEST_F(scrFinancesTest, TheMemberIsRememberedPerPoolAndForgottenInAnother) {
    // No member has been chosen in this pool yet, so the screen opens with none.
    screen->LoadScreen(0, "");
    EXPECT_EQ(screen->SelectedMemberID(), 0);
    EXPECT_EQ(screen->BannerText(), "No Member Selected");
    Choose(bob);
    // After Make, LoadScreen finds Bob again; the choice is kept as the LastMemberSelected value
    // in the pool's ini file, which the keyboard test reads back.
    Make();
    screen->LoadScreen(0, "");
    EXPECT_EQ(screen->SelectedMemberID(), bob) << "the list's selection built the table";
    EXPECT_EQ(Text("total", 3), "$19.50");

    // Another pool opened in its place: the member and the table go, and no payment reaches it.
    const auto first = modBase::PoolDatabase;
    // The current pool and its ini path are saved so they can be put back once the other pool's
    // scope ends.
    const std::string firstIni = modBase::PoolIniPath;
    {
        poolfixture::OpenPool other(poolfixture::Template{seasonscreens::SeasonTemplate()});
        poolfixture::MessageLog yes(modFile::vbYes);
        // Even with Yes ready to answer, the payment is refused with kNoMember once the other pool
        // is open.
        screen->PayAllWeeks();
        EXPECT_EQ(yes.messages, std::vector<std::string>{scrFinances::kNoMember});
        // A new ini file in the settings folder holds no chosen member, so the reload starts with
        // none.
        modBase::PoolIniPath = (settings_ / "other.ini").string();
        screen->LoadScreen(0, "");
        EXPECT_EQ(screen->SelectedMemberID(), 0);
        EXPECT_EQ(screen->BannerText(), "No Member Selected");
        EXPECT_EQ(screen->lstPayouts.RowCount(), 0);
    }
    modBase::PoolDatabase = first;
    modBase::PoolIniPath = firstIni;
}

TEST_F(scrFinancesTest, StripLayoutChoosesFromTheDropDown) {
    // The layout is set before Make, so the rebuilt screen uses the strip with its drop-down box.
    SetLayout(1);
    Make();
    Choose(bob);
    EXPECT_TRUE(screen->selMembers.Visible());
    EXPECT_EQ(screen->selMembers.Text(), "Bob");
    EXPECT_FALSE(screen->lstMembers.Visible());
    screen->selMembers.ButtonClicked();
    ASSERT_TRUE(screen->lstMembers.Visible());
    // The drop-down opens directly under the box.
    EXPECT_EQ(screen->lstMembers.Top(), screen->selMembers.Top() + screen->selMembers.Height());
    screen->lstMembers.SelectItem("dbM" + Id(carol));
    // 13 is the Enter character; KeyPress takes it by reference.
    int16_t enter = 13;
    screen->lstMembers.KeyPress(enter);
    EXPECT_FALSE(screen->lstMembers.Visible());
    EXPECT_EQ(screen->SelectedMemberID(), carol);
    EXPECT_EQ(Text("total", 3), "$10.00");
}

// With no member chosen, the member list taken by the keyboard marks its
// first member, and Space or Enter chooses that member without an arrow
// first: in the list beside the menu, and in the strip's drop-down opened
// from its box by Down.
TEST_F(scrFinancesTest, SpaceOrEnterChoosesTheMemberTheFocusMarks) {
    struct Case {
        const char* name;
        int layout;
        int key;
        const char* text;
    };
    const Case cases[] = {
        {"Enter beside the menu", 0, Qt::Key_Return, "\r"},
        {"Space beside the menu", 0, Qt::Key_Space, " "},
        {"Enter in the strip's drop-down", 1, Qt::Key_Return, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLayout(c.layout);
        // Storing 0 as the last member makes LoadScreen open with nobody chosen, the state this
        // test starts from.
        modBase::WriteIniValue(modBase::PoolIni::Settings::LastMemberSelected, "0", modBase::PoolIniPath);
        Make();
        screen->LoadScreen(0, "");
        ASSERT_EQ(screen->SelectedMemberID(), 0);
        // At least two items, so choosing the first is a real choice and not the only member there
        // is.
        ASSERT_GE(screen->lstMembers.ItemCount(), 2);
        const std::string first = screen->lstMembers.ItemKey(1);
        if (c.layout == 0) {
            screen->lstMembers.SetFocus();
        } else {
            screen->selMembers.SetFocus();
            dlgtest::Settle();
            // Down in the strip's box opens the drop-down list, which then takes the keys.
            focuskeys::Press(Qt::Key_Down);
            ASSERT_TRUE(screen->lstMembers.Visible());
        }
        dlgtest::Settle();
        ASSERT_TRUE(focuskeys::FocusIn(screen->lstMembers));
        focuskeys::Press(c.key, c.text);
        // KeyToID turns the "dbM" key back into the member ID.
        EXPECT_EQ(screen->SelectedMemberID(), modBase::KeyToID(first));
        EXPECT_EQ(screen->lstMembers.CurrentItem(), first);
        EXPECT_GT(screen->lstPayouts.RowCount(), 0) << "the member's table was not built";
        EXPECT_EQ(modBase::ReadIniLong(modBase::PoolIni::Settings::LastMemberSelected, modBase::PoolIniPath),
                  modBase::KeyToID(first));
        if (c.layout == 1) {
            EXPECT_FALSE(screen->lstMembers.Visible()) << "the drop-down stays open";
        }
    }
}

TEST_F(scrFinancesTest, Pictures) {
    for (int layout : {0, 1}) {
        SetLayout(layout);
        Make();
        Choose(bob);
        // Left of the centred "Schedule" in the green header.
        const int headerX = static_cast<int>(screen->lstPayouts.Left()) + 20;
        const int headerY = static_cast<int>(screen->lstPayouts.Top()) + 9;
        tktest::SaveScreenshot(Shot(), layout ? "scrFinances-strip.png" : "scrFinances.png",
                               {{headerX, headerY, 0x008000}});
    }
}

}  // namespace

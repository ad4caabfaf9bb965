// The pick sheet on week 1 of the 2023 season cut to five entry games: what
// a save stores or refuses under each set of pool rules, the rights and
// flags that make a sheet read-only, the keyboard through the grid, the
// copied sheet, the fill commands, closing and the window's pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "platform/forms/Printer.h"
#include "platform/shell/Dialogs.h"
#include "screens/PickScreenLink.h"
#include "screens/frmKey.h"
#include "screens/frmRank.h"
#include "screens/frmSelect.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/PickSheetPool.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Screenshot.h"

namespace picksuite {

using Sheet = ::frmSelect;

using picktest::kAdmin;
using picktest::kAlice;
using picktest::kBob;
using picktest::kCarol;
using picktest::Settle;

class frmSelect : public picktest::PickSheetPool {
protected:
    // Writes the four pool rules into the single settings row. A true flag is stored as -1 and a
    // false one as 0, so, for example, Options(true, false, false, false) sets UseRanking=-1 and
    // the other three to 0. The sheet reads these rules when it is opened, so each test sets them
    // before it calls Open.
    void Options(bool ranking, bool duplicate, bool high, bool saveAll) {
        auto flag = [](bool on) { return on ? std::string("-1") : std::string("0"); };
        Run("UPDATE tblVersion SET UseRanking=" + flag(ranking) + ", AllowDuplicate=" + flag(duplicate) +
            ", AllowHighRanking=" + flag(high) + ", SaveAllSelections=" + flag(saveAll));
    }
    // Types characters into the grid as the keyboard does.
    static void Type(Sheet& sheet, const std::string& keys) {
        for (char c : keys)
            win::SendMessageA(sheet.Grid.picGrid.hWnd(), win::WM_CHAR,
                              static_cast<win::WPARAM>(static_cast<unsigned char>(c)), 0);
        // Settling happens once, after the last key has been posted, so every queued character is
        // handled before the caller checks the sheet.
        Settle();
    }
    // Types a rank into the open rank editor and presses Enter there.
    static void TypeRank(Sheet& sheet, const std::string& rank) {
        // Because this is an ASSERT inside a void helper, a closed editor makes the helper return
        // at this point, and the calling test goes on without typing the rank.
        ASSERT_TRUE(sheet.Grid.Editing()) << "the rank editor is not open";
        sheet.Grid.txtEdit.Text(rank);
        // 13 is the Enter key code. EditKeyPress takes the key by reference as a 16-bit value, so
        // it needs a named variable and not a literal.
        int16_t enter = 13;
        sheet.Grid.EditKeyPress(enter);
        Settle();
    }
    // Reads the pick of each game in the sheet's current row order, which Order and Move Up can
    // change. The sheet's in-memory rows are read, not the stored row.
    std::vector<int32_t> Picks(const Sheet& sheet) const {
        std::vector<int32_t> picks;
        for (const SelectionRow& r : sheet.Rows()) picks.push_back(r.Pick);
        return picks;
    }
    // Reads the rank of each row in the same order as Picks. A rank of 0 means the row has no
    // rank.
    std::vector<int32_t> Ranks(const Sheet& sheet) const {
        std::vector<int32_t> ranks;
        for (const SelectionRow& r : sheet.Rows()) ranks.push_back(r.Rank);
        return ranks;
    }
};

// ---- saving ---------------------------------------------------------------------------------

struct SaveCase {
    // Shown by SCOPED_TRACE, so a failing case can be picked out of the table.
    const char* name;
    // The four pool rules, passed to Options in this same order.
    bool ranking, duplicate, high, saveAll;
    std::vector<std::pair<int, int>> picks;   // (pick, rank) per game, in sheet order
    // When this is not null, the save must return false and show exactly this rule text, and the
    // stored row must stay as it was.
    const char* refusal;                      // nullptr: saved
    // Checked only when the save succeeds. The games with a pick above 0 must also match the
    // stored pick count.
    std::vector<std::pair<int, int>> stored;  // what the row then holds
    // 1-based row number. The same row must also be the grid's selected row after the refusal.
    int faultRow = 0;                         // the game a rank refusal names (0: none)
};

// A rank refusal as the save shows it: the rule, then the first game at fault.
std::string NamingGame(const Sheet& sheet, const char* refusal, int row) {
    if (row == 0) return refusal;
    // The row number is turned into a zero-based index into Rows(). The callers only pass 1 to the
    // number of games.
    const SelectionRow& r = sheet.Rows()[static_cast<size_t>(row - 1)];
    return std::string(refusal) + "\n\nGame " + std::to_string(row) + ": " + r.AwayTeam + " at " + r.HomeTeam + ".";
}

TEST_F(frmSelect, SaveCases) {
    // Ranks 5 down to 1 over the five games, with alternating sides. Their sum is 15, the sum of 1
    // to 5, so the sheet passes every rank rule.
    const std::vector<std::pair<int, int>> ranked54321{{1, 5}, {2, 4}, {1, 3}, {2, 2}, {1, 1}};
    // Rank sums worked from the cases: 5+5+3+2+1 is 16 and is refused with duplicates allowed;
    // 5+5+2+2+1 is 15 and is accepted. 6+4+3+2+1 is 16: with duplicates allowed it is refused on
    // the sum, and with high ranks and no duplicates it is saved. Without high ranks, 6 is refused
    // on game 1.
    const SaveCase cases[] = {
        {"5,4,3,2,1", true, false, false, false, ranked54321, nullptr, ranked54321},
        {"5,5,3,2,1 without duplicates",
         true,
         false,
         false,
         false,
         {{1, 5}, {1, 5}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kDuplicateRanks,
         {},
         2},
        {"5,4,3,2,2 without duplicates: the last game",
         true,
         false,
         false,
         false,
         {{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 2}},
         Sheet::kDuplicateRanks,
         {},
         5},
        {"5,5,3,2,1 with duplicates: sum 16",
         true,
         true,
         false,
         false,
         {{1, 5}, {1, 5}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kRankSum,
         {}},
        {"5,5,2,2,1 with duplicates: sum 15",
         true,
         true,
         false,
         false,
         {{2, 5}, {2, 5}, {2, 2}, {2, 2}, {2, 1}},
         nullptr,
         {{2, 5}, {2, 5}, {2, 2}, {2, 2}, {2, 1}}},
        {"6,4,3,2,1 without high ranks",
         true,
         false,
         false,
         false,
         {{1, 6}, {1, 4}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kHighRanks,
         {},
         1},
        {"6,4,3,2,1 high ranks and duplicates: sum",
         true,
         true,
         true,
         false,
         {{1, 6}, {1, 4}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kRankSum,
         {}},
        {"6,4,3,2,1 high ranks, no duplicates",
         true,
         false,
         true,
         false,
         {{1, 6}, {1, 4}, {1, 3}, {1, 2}, {1, 1}},
         nullptr,
         {{1, 6}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}},
        {"a missing pick without a rank",
         true,
         false,
         false,
         false,
         {{1, 5}, {3, 0}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kMissingRanks,
         {},
         2},
        {"missing picks count and keep pick 3",
         true,
         false,
         false,
         true,
         {{3, 5}, {1, 4}, {3, 3}, {2, 2}, {1, 1}},
         nullptr,
         {{3, 5}, {1, 4}, {3, 3}, {2, 2}, {1, 1}}},
        {"a partial sheet where every game must be picked",
         true,
         false,
         false,
         true,
         {{1, 5}, {0, 0}, {1, 3}, {1, 2}, {1, 1}},
         Sheet::kPartialSheet,
         {}},
        {"a partial sheet otherwise",
         true,
         false,
         false,
         false,
         {{1, 5}, {0, 0}, {1, 3}, {1, 2}, {1, 1}},
         nullptr,
         {{1, 5}, {0, 0}, {1, 3}, {1, 2}, {1, 1}}},
        {"no picks where every game must be picked", true, false, false, true, {}, nullptr, {}},
        {"rankings off drop the stored ranks",
         false,
         false,
         false,
         true,
         {{1, 5}, {2, 5}, {1, 9}, {3, 0}, {2, 1}},
         nullptr,
         {{1, 0}, {2, 0}, {1, 0}, {3, 0}, {2, 0}}},
    };
    // Each case changes the shared settings row and Bob's stored row, so every case begins by
    // setting both again.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options(c.ranking, c.duplicate, c.high, c.saveAll);
        // A marker text that none of the cases produces. It is written over the row after the
        // sheet has loaded, so a refused save shows up as this text being left in place.
        const std::string before = "[1=1,1]";
        // The case's picks are stored first so that Open loads them into the sheet. The save then
        // works from the sheet's loaded rows.
        StorePicks(kBob, Text(c.picks));
        log_.messages.clear();
        Sheet& edited = Open(kBob);
        // The row is overwritten after loading, which the open sheet does not notice. From here on
        // the row only changes if the save itself writes it.
        StorePicks(kBob, before);
        // Sets the week's RunningOK flag, so a successful save can be seen clearing it and a
        // refused save can be seen leaving it set.
        Run("UPDATE tblSchedule SET RunningOK=-1 WHERE WeekID=" + W());
        const bool saved = edited.SaveSelections();
        if (c.refusal) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(log_.messages.size(), 1U);
            EXPECT_EQ(log_.messages[0], NamingGame(edited, c.refusal, c.faultRow));
            if (c.faultRow > 0) {
                // On a rank refusal, the selection moves to the first game at fault so that the
                // user lands on it.
                EXPECT_EQ(edited.Grid.RowSelected(), c.faultRow) << "the game at fault is the selected row";
            }
            // A refusal writes nothing to the picks row and does not touch the week's flag.
            EXPECT_EQ(Row(kBob).selections, before) << "a refusal writes nothing";
            EXPECT_TRUE(RunningOK());
        } else {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(log_.messages.empty()) << (log_.messages.empty() ? "" : log_.messages[0]);
            const Stored row = Row(kBob);
            EXPECT_EQ(row.selections, Text(c.stored));
            // Games with pick 3, the missing mark, count as picked. Games with pick 0 do not. For
            // example, {3,5},{1,4},{3,3},{2,2},{1,1} gives a count of 5.
            int count = 0;
            for (const auto& p : c.stored) count += p.first > 0 ? 1 : 0;
            EXPECT_EQ(row.count, count);
            // A successful save clears RunningOK and the sheet's changed mark.
            EXPECT_FALSE(RunningOK());
            EXPECT_FALSE(edited.IsDirty());
        }
        // The next case opens a fresh sheet, so this one is closed without saving.
        Discard(edited);
    }
}

// The sheet and the week's mark that its forecast is stale are one change:
// a save whose mark is refused keeps the row as it was, and the next save
// stores both.
TEST_F(frmSelect, ASaveIsOneChangeWithTheWeeksMark) {
    Options(true, false, false, false);
    const std::string picks = Text({{1, 5}, {2, 4}, {1, 3}, {2, 2}, {1, 1}});
    StorePicks(kBob, picks);
    Sheet& sheet = Open(kBob);
    const std::string before = "[1=1,1]";
    StorePicks(kBob, before);
    // The raw SQL goes to the pool file by name, outside the program's workspace, so the trigger
    // sits in the same database that the save writes to.
    const std::string pool = modBase::Pool().Name();
    // From here on, any update of RunningOK aborts. This makes the mark part of the save fail
    // while the picks update itself would succeed.
    mwtest::RawSql(pool,
                   "CREATE TRIGGER tkFail BEFORE UPDATE OF RunningOK ON tblSchedule "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    log_.messages.clear();
    EXPECT_FALSE(sheet.SaveSelections());
    ASSERT_EQ(log_.messages.size(), 1U);
    // The failure is reported as a single "Error #" message. The row still holding the marker, and
    // no open transaction, show that the picks update was undone along with the mark.
    EXPECT_EQ(log_.messages[0].rfind("Error #", 0), 0U) << log_.messages[0];
    EXPECT_EQ(Row(kBob).selections, before) << "no sheet is kept without the mark";
    EXPECT_TRUE(RunningOK());
    EXPECT_FALSE(modBase::ProgramWorkspace().InTransaction());

    // When the trigger is gone, the same open sheet saves again. It still holds its loaded picks,
    // so both the picks and the cleared mark are written.
    mwtest::RawSql(pool, "DROP TRIGGER tkFail;");
    log_.messages.clear();
    EXPECT_TRUE(sheet.SaveSelections());
    EXPECT_TRUE(log_.messages.empty()) << log_.messages.front();
    EXPECT_EQ(Row(kBob).selections, picks);
    EXPECT_FALSE(RunningOK());
    Discard(sheet);
}

TEST_F(frmSelect, SelectionsTextGolden) {
    Options(true, false, false, false);
    // Games 2 and 4 are unpicked, so they must be left out of the built text.
    StorePicks(kBob, Text({{1, 5}, {0, 0}, {2, 3}, {0, 0}, {3, 1}}));
    Sheet& sheet = Open(kBob);
    const std::string g1 = std::to_string(Game(1)), g3 = std::to_string(Game(3)), g5 = std::to_string(Game(5));
    // BuildSelections gives one "[GameID=pick,rank]" group for each picked game, in sheet order,
    // joined with no separator.
    EXPECT_EQ(sheet.BuildSelections(), "[" + g1 + "=1,5][" + g3 + "=2,3][" + g5 + "=3,1]");
    Options(false, false, false, false);
    // The sheet is opened before Alice's row is emptied. BuildSelections reads the open sheet and
    // not the row, so the empty result is what an unpicked sheet with rankings off builds.
    Sheet& plain = Open(kAlice);
    StorePicks(kAlice, "");
    EXPECT_EQ(plain.BuildSelections(), "");
}

TEST_F(frmSelect, TiePointsReadWithGroupingAndReformattedOnLeaving) {
    Options(false, false, false, false);
    Sheet& sheet = Open(kBob);
    // The tie-points box must be visible, or its text would not count. This holds here because the
    // week has entry games.
    ASSERT_TRUE(sheet.txtPoints.Visible());
    struct Case {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {{"1,000", "1,000", 1000}, {"1500", "1,500", 1500}, {"40", "40", 40}, {"12a", "0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sheet.txtPoints.Text(c.typed);
        ASSERT_TRUE(sheet.SaveSelections());
        // The first save reads the number at the start of the raw text, with grouping commas
        // allowed, so "12a" saves 12 and "1,000" saves 1000.
        EXPECT_EQ(Row(kBob).tiePoints, c.typed == std::string("12a") ? 12 : c.stored)
            << "the number at the start of the text";
        // Leaving the box rewrites its text in grouped form, for example 1500 becomes "1,500".
        // Text that is not a plain number becomes "0", and the second save then stores that.
        sheet.txtPoints_LostFocus();
        EXPECT_EQ(sheet.txtPoints.Text(), c.shown);
        ASSERT_TRUE(sheet.SaveSelections());
        EXPECT_EQ(Row(kBob).tiePoints, c.stored);
    }
}

// Tie points the scoring cannot hold are refused at Save with the range;
// the row keeps what it had. The rest is stored as the box reads.
TEST_F(frmSelect, TiePointsOutOfRangeAreRefusedWithTheRange) {
    Options(false, false, false, false);
    // The row starts with 33 tie points, so a refused save can be seen leaving 33 in place.
    StorePicks(kBob, Text({{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}), 33);
    Sheet& sheet = Open(kBob);
    struct Case {
        const char* typed;
        bool refused;
        double stored;
    } cases[] = {
        {"", false, 0},
        {"abc", false, 0},
        {"-5", true, 33},
        {"12.5", false, 12.5},
        {"99999999999", true, 33},
        {"99,999,999,999", true, 33},
        {"2,147,483,647", false, 2147483647.0},
        {"2147483648", true, 33},
        {"1.500,5", false, 1.5},  // the number at the start, read with the point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        // The row is reset to 33 before each case, so one case's stored value cannot hide a
        // refusal in the next.
        StorePicks(kBob, Text({{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}), 33);
        log_.messages.clear();
        sheet.txtPoints.Text(c.typed);
        EXPECT_EQ(sheet.SaveSelections(), !c.refused);
        if (c.refused) {
            // A refusal shows exactly one message, the range text, and stores nothing.
            EXPECT_EQ(log_.messages, std::vector<std::string>{Sheet::kTiePointsRange});
        } else {
            EXPECT_TRUE(log_.messages.empty()) << log_.messages.front();
        }
        EXPECT_EQ(Row(kBob).tiePoints, c.stored);
    }
}

// A typed rank outside 1 to the pool's limit (the number of games, or the
// largest rank the scoring holds where high ranks are allowed) is refused as
// it is typed, with the range: the editor goes back to the row's rank, so
// every rank the sheet shows is one the row holds and the save takes it.
TEST_F(frmSelect, TypedRanksOutsideThePoolsLimitAreRefusedWhereTyped) {
    struct Pool {
        bool high;
        int32_t limit;
        const char* beyond;  // the limit plus one
    };
    // Without high ranks the limit is the game count, 5. With high ranks allowed it is
    // 2,147,483,647. Each pool also gives the text one above its limit.
    const Pool pools[] = {{false, 5, "6"}, {true, 2147483647, "2147483648"}};
    // The null entry stands for the pool's value one above the limit. The loop below puts the
    // pool's "beyond" text in its place.
    const char* refusedTexts[] = {"abc", "-3", "3.5", "0", nullptr};
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.high ? "high ranks allowed" : "ranks up to the games");
        Options(true, false, pool.high, false);
        // Game 1 has no rank and the others have 4 down to 1, so rank 5 is free for game 1, and
        // the sheet becomes saveable once game 1 gets it.
        StorePicks(kBob, Text({{1, 0}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));
        Sheet& sheet = Open(kBob);
        // Picks the away side of game 1 and puts the rank into the open editor. Setting the
        // editor's text is enough for the sheet to take the rank, so no Enter is needed.
        auto rankFirstGame = [&](const char* rank) {
            sheet.Grid.SelectRow(1);
            Type(sheet, "1");  // the away team, which opens the rank editor
            // This ASSERT is inside the lambda, so a failure only returns from the lambda. The
            // assertion that follows catches the rank not being set.
            ASSERT_TRUE(sheet.Grid.Editing());
            sheet.Grid.txtEdit.Text(rank);
        };
        rankFirstGame("5");
        ASSERT_EQ(sheet.Rows()[0].Rank, 5);
        const std::string range = pool.high ? "from 1 to 2,147,483,647." : "from 1 to 5.";
        for (const char* typed : refusedTexts) {
            const std::string text = typed ? typed : pool.beyond;
            SCOPED_TRACE("'" + text + "'");
            log_.messages.clear();
            // Setting the text checks it straight away. Each refused text gives exactly one
            // message, and the editor goes back to the row's rank of 5.
            sheet.Grid.txtEdit.Text(text);
            ASSERT_EQ(log_.messages.size(), 1U);
            EXPECT_EQ(log_.messages[0], Sheet::RankRangeMessage(pool.limit));
            EXPECT_NE(log_.messages[0].find(range), std::string::npos) << log_.messages[0];
            EXPECT_EQ(sheet.Rows()[0].Rank, 5) << "the row keeps its rank";
            EXPECT_EQ(sheet.Grid.txtEdit.Text(), "5") << "the editor shows the row's rank again";
            // The rank column, column 5, still shows the rank the row holds. The sheet and the row
            // cannot disagree after a refusal.
            EXPECT_EQ(sheet.Grid.CellText(1, 5), "5");
        }
        // An empty editor clears the rank; the save then names the game.
        log_.messages.clear();
        // An empty editor is not refused. It sets the row's rank to 0, which the save then refuses
        // as a missing rank on game 1.
        sheet.Grid.txtEdit.Text("");
        EXPECT_EQ(sheet.Rows()[0].Rank, 0);
        EXPECT_FALSE(sheet.SaveSelections());
        EXPECT_EQ(log_.messages, std::vector<std::string>{NamingGame(sheet, Sheet::kMissingRanks, 1)});
        // The limit itself is taken and saved.
        log_.messages.clear();
        // Sets game 1 back to rank 5, the pool's limit when high ranks are off. The save then
        // stores ranks 5 down to 1.
        rankFirstGame("5");
        EXPECT_TRUE(sheet.SaveSelections()) << (log_.messages.empty() ? "" : log_.messages[0]);
        EXPECT_EQ(Row(kBob).selections, Text({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));
        Discard(sheet);
    }
}

TEST_F(frmSelect, ASheetOfADeletedWeekSaysTheWeekIsGone) {
    Sheet& sheet = Open(kBob);
    sheet.Grid.SelectRow(1);
    // Choosing All Home marks the sheet as changed, so that closing after the save needs it to be
    // saved.
    sheet.mnuEdit(Sheet::kEditHome).Choose();
    // The week is removed while the sheet is still open, so it is only found gone when the save
    // looks the week up.
    Run("DELETE FROM tblSchedule WHERE WeekID=" + W());
    // This is the Save & Close button. After the refusal it must leave the sheet loaded and still
    // marked as changed, so no edits are lost.
    sheet.cmdSave_Click();
    EXPECT_EQ(log_.messages, std::vector<std::string>{Sheet::kWeekGone});
    EXPECT_TRUE(sheet.Loaded());
    EXPECT_TRUE(sheet.IsDirty());
}

TEST_F(frmSelect, LockAfterOpeningRefusesTheSave) {
    StorePicks(kBob, Text({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));
    Sheet& sheet = Open(kBob);
    // The week is open when the sheet loads, so the sheet is editable. The lock below is applied
    // only afterwards.
    ASSERT_FALSE(sheet.IsReadOnly());
    sheet.Grid.SelectRow(1);
    sheet.mnuEdit(Sheet::kEditHome).Choose();
    // Locking the week after opening does not disable the sheet. Only the save finds the lock, and
    // it refuses with the locked message.
    Run("UPDATE tblSchedule SET IsNetworkOpen=0 WHERE WeekID=" + W());
    sheet.cmdSave_Click();
    ASSERT_EQ(log_.messages.size(), 1U);
    EXPECT_EQ(log_.messages[0], Sheet::kLockedSave);
    EXPECT_TRUE(sheet.Loaded()) << "Save && Close stays open";
    EXPECT_TRUE(sheet.IsDirty());
    EXPECT_EQ(Row(kBob).selections, Text({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));
}

TEST_F(frmSelect, MissingRowIsAddedThenWritten) {
    Options(false, false, false, false);
    // With no picks row for Bob, the sheet still lists the week's five entry games, all unpicked.
    Run("DELETE FROM tblPicks WHERE WeekID=" + W() + " AND MemID=" + std::to_string(kBob));
    Sheet& sheet = Open(kBob);
    ASSERT_EQ(sheet.Grid.RowCount(), 5);
    EXPECT_EQ(sheet.Grid.CellText(1, Sheet::kColNumber), "1") << "the rows show their games unpicked";
    sheet.Grid.SelectRow(1);
    // All Away gives all five games pick 1. The save has to create the row and then write the
    // picks, count and tie points into it.
    sheet.mnuEdit(Sheet::kEditAway).Choose();
    sheet.txtPoints.Text("44");
    ASSERT_TRUE(sheet.SaveSelections());
    const Stored row = Row(kBob);
    ASSERT_TRUE(row.exists);
    EXPECT_EQ(row.selections, Text({{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}));
    EXPECT_EQ(row.count, 5);
    EXPECT_EQ(row.tiePoints, 44);
}

TEST_F(frmSelect, PaidIsWrittenOnlyWhenTheBoxWasShown) {
    Options(false, false, false, false);
    // Each case gives who is signed in and at what level, whose sheet is opened, the weekly fee,
    // and whether the Paid box should be shown.
    struct Case {
        const char* name;
        int32_t user;
        int16_t level;
        int32_t member;
        double weekMoney;
        bool boxShown;
    } cases[] = {
        {"administrator, weekly fee", kAdmin, 0, kBob, 5, true},
        {"administrator, free player", kAdmin, 0, kAlice, 5, false},
        {"administrator, no weekly fee", kAdmin, 0, kBob, 0, false},
        {"member's own sheet", kBob, 2, kBob, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run("UPDATE tblVersion SET WeekMoney=" + std::to_string(c.weekMoney));
        modBase::CurrentMemID = c.user;
        modBase::CurrentSecurity = c.level;
        // The row is stored again with its Paid state cleared, so the box opens unticked.
        StorePicks(c.member, "", 0, false);
        Sheet& sheet = Open(c.member);
        EXPECT_EQ(sheet.chkPaid.Visible(), c.boxShown);
        // Meanwhile the administrator records the fee on another copy.
        Run("UPDATE tblPicks SET Paid=-1 WHERE WeekID=" + W() + " AND MemID=" + std::to_string(c.member));
        ASSERT_TRUE(sheet.SaveSelections());
        // Expected Paid values: a shown box saves false, and a hidden box leaves the -1 set above,
        // so the value is the opposite of boxShown.
        EXPECT_EQ(Row(c.member).paid, !c.boxShown) << "a shown box writes its own state, unticked here";
        Discard(sheet);
    }
}

TEST_F(frmSelect, OtherMembersSheetsAreReadOnlyForLevelsTwoAndThree) {
    struct Case {
        int16_t level;
        int32_t user, member;
        bool readOnly;
    } cases[] = {{2, kBob, kAlice, true},
                 {3, kCarol, kBob, true},
                 {2, kBob, kBob, false},
                 {1, kAlice, kBob, false},
                 {0, kAdmin, kCarol, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " user " + std::to_string(c.user) + " sheet " +
                     std::to_string(c.member));
        modBase::CurrentSecurity = c.level;
        modBase::CurrentMemID = c.user;
        Sheet& sheet = Open(c.member);
        // A read-only sheet disables both Save and the grid.
        EXPECT_EQ(sheet.IsReadOnly(), c.readOnly);
        EXPECT_EQ(sheet.cmdSave.Enabled(), !c.readOnly);
        EXPECT_EQ(sheet.Grid.Enabled(), !c.readOnly);
        Discard(sheet);
    }
}

TEST_F(frmSelect, LockedWeekIsReadOnlyForTheAdministrator) {
    // The week is locked before opening. Even a level-0 administrator's own sheet then opens
    // read-only.
    Run("UPDATE tblSchedule SET IsNetworkOpen=0 WHERE WeekID=" + W());
    StorePicks(kAdmin, Text({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}), 40);
    Sheet& sheet = Open(kAdmin);
    ASSERT_TRUE(sheet.IsReadOnly());
    EXPECT_FALSE(sheet.cmdSave.Enabled());
    // Exit stays enabled, so a read-only sheet can still be closed.
    EXPECT_TRUE(sheet.cmdExit.Enabled());
    EXPECT_FALSE(sheet.Grid.Enabled());
    EXPECT_FALSE(sheet.txtPoints.Enabled());
    EXPECT_FALSE(sheet.chkPaid.Enabled());
    std::set<std::string> disabled;
    // Collects the keys of the disabled toolbar buttons. Buttons that do not change picks, such as
    // Order, Move Up and Copy, must stay enabled.
    for (const ToolButton& b : sheet.toolBar.Buttons())
        if (!b.Enabled) disabled.insert(b.Key);
    EXPECT_EQ(disabled, (std::set<std::string>{"sysSave", "sysClear", "sysRandom", "sysAway", "sysHome", "sysFavorite",
                                               "sysCut", "sysPaste", "sysMissing"}));
    std::vector<std::string> disabledMenus;
    // Walks the File menu items up to Close and the Edit menu items up to Mark As Missing, and
    // lists the captions of the disabled ones in menu order.
    for (int16_t i = 0; i <= Sheet::kFileClose; ++i)
        if (!sheet.mnuFile(i).Enabled()) disabledMenus.push_back(sheet.mnuFile(i).Caption());
    for (int16_t i = 0; i <= Sheet::kEditMissing; ++i)
        if (!sheet.mnuEdit(i).Enabled()) disabledMenus.push_back(sheet.mnuEdit(i).Caption());
    EXPECT_EQ(disabledMenus, (std::vector<std::string>{"Save Selections", "Clea&r", "&Random Selections",
                                                       "All &Away Teams...", "All &Home Teams...", "By &Favorite...",
                                                       "Cu&t", "&Paste", "Mark As &Missing..."}));
    // Copy still works on a locked sheet; printing an unchanged sheet goes to the report.
    sheet.mnuEdit(Sheet::kEditCopy).Choose();
    // Copy puts the sheet's selection text and tie points into the program-wide clipboard. Paste
    // in any sheet reads from there.
    EXPECT_EQ(modBase::PickClipboard, Text({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));
    EXPECT_EQ(modBase::PickClipboardTiePoints, 40);
}

// ---- the window --------------------------------------------------------------------------------

TEST_F(frmSelect, WindowShowsWeekMemberAndPoints) {
    // Carol's sheet holds ranks 5, 4 and 0 on picked games, with game 3 unpicked and game 4 marked
    // missing. The status bar therefore counts 5+4+2=11 of 15, the sum of 1 to 5.
    StorePicks(kCarol, Text({{1, 5}, {2, 4}, {0, 0}, {3, 2}, {1, 0}}), 40);
    // The hot keys are read from the settings file when the sheet opens. 65 must come back from
    // AwayKeyCode.
    modBase::WriteIniValue("PickForm", "keyAway", "65", modBase::ProgramIniPath);
    modBase::WriteIniValue("PickForm", "keyHome", "66", modBase::ProgramIniPath);
    Sheet& sheet = Open(kCarol);
    EXPECT_EQ(sheet.Caption(), "Carol & Co Selections - Week #01");
    // The tag is "dbM" followed by the member id. OpenSheet and FindSheet can use it to match a
    // window to a member.
    EXPECT_EQ(sheet.Tag(), "dbM" + std::to_string(kCarol));
    EXPECT_EQ(sheet.lblTieGame.Caption(), "Tie Breaker: (BUF vs NYJ):");
    EXPECT_TRUE(sheet.txtPoints.Visible());
    EXPECT_EQ(sheet.txtPoints.Text(), "40");
    EXPECT_TRUE(sheet.chkPaid.Visible());
    // Five columns appear when rankings are on, including the rank column. Without rankings the
    // grid has four.
    EXPECT_EQ(sheet.Grid.ColumnCount(), 5);
    EXPECT_EQ(sheet.Grid.CellText(1, Sheet::kColRank), "5");
    // Pick 3 shows the missing text with the blocked picture in the selection column.
    EXPECT_EQ(sheet.Grid.CellText(4, Sheet::kColSelection), Sheet::kMissingText);
    EXPECT_EQ(sheet.Grid.CellImage(4, Sheet::kColSelection), "sysBlocked");
    // Game 2 has pick 2, so the home check box is ticked.
    EXPECT_TRUE(sheet.Grid.CellValue(2, Sheet::kColHome));
    EXPECT_EQ(sheet.statusBar.PanelText("keyHelp"), "11 out of 15 points used.");
    EXPECT_EQ(sheet.AwayKeyCode(), 65);
    EXPECT_FALSE(sheet.IsDirty());
}

TEST_F(frmSelect, SixteenGamesSheetCountsPointsOutOf136) {
    // Turning on every game of the week as an entry game gives a 16-game sheet.
    Run("UPDATE tblGames SET IsEntry=-1 WHERE WeekID=" + W());
    std::string text;
    const clsData catalogue;
    auto rs = modBase::OpenQuery(catalogue.qryGamesByWeek(week1_, true));
    int rank = 0;
    // Walks the week's games in query order and ranks only the first nine, 1 to 9, so the ranks
    // used sum to 45. The limit 136 is the sum of 1 to 16.
    for (; !rs->Eof(); rs->MoveNext(), ++rank)
        if (rank < 9) text += "[" + rs->Fields("GameID").Value().ToString() + "=1," + std::to_string(rank + 1) + "]";
    StorePicks(kBob, text);
    Sheet& sheet = Open(kBob);
    EXPECT_EQ(sheet.GameCount(), 16);
    EXPECT_EQ(sheet.statusBar.PanelText("keyHelp"), "45 out of 136 points used.");
}

TEST_F(frmSelect, OpenSheetBringsTheOpenOneForwardAndNeverShowsAFailedOne) {
    // OpenSheet registers and shows the sheet. A second call for the same member must bring that
    // sheet forward and not open another.
    Sheet::OpenSheet(kBob, week1_);
    ASSERT_EQ(Sheet::OpenSheets().size(), 1U);
    Sheet* first = Sheet::FindSheet(kBob);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Visible());
    Sheet::OpenSheet(kBob, week1_);
    EXPECT_EQ(Sheet::OpenSheets().size(), 1U);
    EXPECT_EQ(Sheet::FindSheet(kBob), first);

    // A file without the pool's tables: the load fails at its first query.
    tktest::ScratchDir scratch("tk-nopool");
    // The real pool database is kept so it can be restored once the failed open is done.
    auto pool = modBase::PoolDatabase;
    // A newly created file has none of the pool's tables, so the sheet's first query fails while
    // it is loading.
    modBase::PoolDatabase = modBase::PoolWorkspace->CreateDatabase((scratch.path() / "empty.fdb").string(),
                                                                   std::string(dao::dbLangGeneral) + ";pwd=x");
    Sheet::OpenSheet(kAlice, week1_);
    // The empty file is closed and the real pool put back before the checks, so the next test does
    // not run against it.
    modBase::PoolDatabase->Close();
    modBase::PoolDatabase = pool;
    // The failed sheet is not kept or shown. Only Bob's first sheet stays registered, and the
    // failure is reported as an "Error #" message.
    EXPECT_EQ(Sheet::FindSheet(kAlice), nullptr);
    EXPECT_EQ(Sheet::OpenSheets().size(), 1U);
    ASSERT_FALSE(log_.messages.empty());
    EXPECT_EQ(log_.messages.back().rfind("Error #", 0), 0U) << log_.messages.back();
}

TEST_F(frmSelect, PlacementKeptOnlyInTheNormalState) {
    Sheet& sheet = Open(kBob);
    // Move and the column width are written to the settings file when the sheet closes.
    sheet.Move(1500, 1200, 9000, 6000);
    sheet.Grid.ColumnWidth(2, 150);
    Discard(sheet);
    const std::string ini = modBase::ProgramIniPath;
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Left", "", ini), "1500");
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Width", "", ini), "9000");
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Column2", "", ini), "150");
    // Column 5 was not resized, so its stored width, 64, comes from the sheet as opened.
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Column5", "", ini), "64");
    Sheet& again = Open(kBob);
    EXPECT_EQ(again.Grid.ColumnWidth(2), 150);
    // Once the window is maximized, closing saves no placement. The earlier width and column
    // values must survive the changes made here.
    again.WindowState(forms::vbMaximized);
    Settle();
    again.Grid.ColumnWidth(2, 99);
    Discard(again);
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Width", "", ini), "9000");
    EXPECT_EQ(modBase::ReadIniValue("PickForm", "Column2", "", ini), "150");
}

TEST_F(frmSelect, RankPickerOpensLeftOrAboveAtTheScreenEdges) {
    // Screen and picker sizes are pixel counts multiplied by 15. Only the arguments passed to
    // RankPickerPlace are unscaled pixels.
    const float screenW = 1024 * 15, screenH = 768 * 15;
    // A picker 5 buttons of 28 wide by 4 rows of 24 high: 2100 by 1440 after scaling.
    const Sheet::ScreenPlace picker{0, 0, 5 * 28 * 15, 4 * 24 * 15};
    // In mid-screen, the picker opens at the given point: 400 and 300 become 6000 and 4500.
    const auto mid = Sheet::RankPickerPlace(400, 300, 64, picker, screenW, screenH);
    EXPECT_EQ(mid.left, 400 * 15);
    EXPECT_EQ(mid.top, 300 * 15);
    // Near the right edge, the picker opens to the left of the cell: (1000-64)*15 - 2100 = 11940.
    const auto right = Sheet::RankPickerPlace(1000, 300, 64, picker, screenW, screenH);
    EXPECT_EQ(right.left, (1000 - 64) * 15 - picker.width);
    EXPECT_EQ(right.top, 300 * 15);
    // Near the bottom, the picker opens above the point: 700*15 - 1440 = 9060.
    const auto bottom = Sheet::RankPickerPlace(400, 700, 64, picker, screenW, screenH);
    EXPECT_EQ(bottom.left, 400 * 15);
    EXPECT_EQ(bottom.top, 700 * 15 - picker.height);
}

// ---- the keyboard -------------------------------------------------------------------------------

TEST_F(frmSelect, KeyboardWithoutRanks) {
    Options(false, false, false, false);
    Sheet& sheet = Open(kBob);
    sheet.Grid.SelectRow(1);
    // With the default keys, '1' picks away and '2' picks home. Each pick moves the selection down
    // a row, so after three picks row 4 is selected.
    Type(sheet, "121");
    EXPECT_EQ(Picks(sheet), (std::vector<int32_t>{1, 2, 1, 0, 0}));
    EXPECT_EQ(sheet.Grid.RowSelected(), 4);
    EXPECT_EQ(sheet.statusBar.PanelText("keySelect"), "Game 4 of 5");
    Type(sheet, " ");
    EXPECT_EQ(Picks(sheet), (std::vector<int32_t>{1, 2, 1, 0, 0})) << "space does nothing";
    // On row 4, '3' marks the game missing, and on row 5, '2' picks home. A pick on the last row
    // moves the focus to the tie-points box and not to another row.
    Type(sheet, "32");
    EXPECT_EQ(Picks(sheet), (std::vector<int32_t>{1, 2, 1, 3, 2}));
    EXPECT_TRUE(sheet.txtPoints.HasFocus()) << "the last row hands the focus on";
    // 46 is the Delete key code, with no shift. On the selected row it clears both pick and rank.
    int16_t del = 46, shift = 0;
    sheet.Grid.SelectRow(2);
    sheet.Grid.KeyDown(del, shift);
    ASSERT_TRUE(sheet.SaveSelections());
    // Rankings are off, so every stored rank is 0. Game 2 is left unpicked by the Delete.
    EXPECT_EQ(Row(kBob).selections, Text({{1, 0}, {0, 0}, {1, 0}, {3, 0}, {2, 0}}));
}

TEST_F(frmSelect, KeyboardWithRanks) {
    Options(true, false, false, false);
    Sheet& sheet = Open(kBob);
    sheet.Grid.SelectRow(1);
    // With rankings on, a pick leaves the selection where it is and opens the rank editor.
    // Pressing Enter on a rank then moves down a row.
    Type(sheet, "1");
    EXPECT_TRUE(sheet.Grid.Editing()) << "a pick opens the rank editor on the same row";
    EXPECT_EQ(sheet.Grid.RowSelected(), 1);
    TypeRank(sheet, "4");
    EXPECT_EQ(sheet.Grid.RowSelected(), 2);
    Type(sheet, "2");
    TypeRank(sheet, "2");
    Type(sheet, "2");
    TypeRank(sheet, "3");
    // Ranks 4, 2 and 3 have been given to games 1 to 3, making 9 of the 15 points.
    EXPECT_EQ(sheet.statusBar.PanelText("keyHelp"), "9 out of 15 points used.");
    sheet.Grid.SelectRow(1);
    // Pressing the key of the side already picked keeps that pick and reopens the editor, so the
    // rank can be changed.
    Type(sheet, "1");
    EXPECT_TRUE(sheet.Grid.Editing()) << "the picked side's key again opens the editor";
    EXPECT_EQ(Picks(sheet)[0], 1);
    // Entering an empty rank clears it without any message. The refusal only comes later, at save
    // time.
    TypeRank(sheet, "");
    EXPECT_EQ(Ranks(sheet), (std::vector<int32_t>{0, 2, 3, 0, 0}));
    EXPECT_TRUE(log_.messages.empty()) << log_.messages.front();
    sheet.Grid.SelectRow(1);
    Type(sheet, "1");
    TypeRank(sheet, "5");
    ASSERT_TRUE(sheet.SaveSelections());
    // Game 1 got rank 5 again. Games 4 and 5 were never picked, so they are stored as 0,0.
    EXPECT_EQ(Row(kBob).selections, Text({{1, 5}, {2, 2}, {2, 3}, {0, 0}, {0, 0}}));
}

TEST_F(frmSelect, RankPickerStrikesUsedRanksAndTakesTheClickedOne) {
    Options(true, false, false, false);
    // Ranks 5 and 4 are already used by games 1 and 2. Game 3 is then picked and given a rank
    // through the picker.
    StorePicks(kBob, Text({{1, 5}, {2, 4}, {0, 0}, {0, 0}, {0, 0}}));
    Sheet& sheet = Open(kBob);
    sheet.Grid.SelectRow(3);
    Type(sheet, "2");
    ASSERT_TRUE(sheet.Grid.Editing());
    bool struck = false, bold = false;
    // Queues the answer before the picker opens, because EditButtonPressed does not return while
    // the picker is up. The timer runs from within the picker's loop, finds the visible rank
    // picker and presses a rank button.
    auto answer = [&](int16_t rank) {
        QTimer::singleShot(0, [&, rank] {
            Settle();
            for (forms::Form* f : forms::Forms()) {
                auto* picker = dynamic_cast<::frmRank*>(f);
                if (!picker || !picker->Visible()) continue;
                EXPECT_EQ(picker->ButtonCount(), 5);
                // Records how ranks 5 and 3 are drawn before the press, so the caller can check
                // them once EditButtonPressed returns.
                struck = picker->RankButton(5).Font().Strikethrough();
                bold = picker->RankButton(3).Font().Bold();
                picker->RankButton(rank).Press();
                return;
            }
            // Reached only when no visible picker was found. The test then fails without a button
            // being pressed.
            ADD_FAILURE() << "the rank picker is not shown";
        });
    };
    answer(5);
    sheet.Grid.EditButtonPressed(200, 200);
    EXPECT_TRUE(struck) << "a rank in use shows struck through";
    EXPECT_TRUE(bold);
    // A struck rank can still be chosen, so game 3 takes 5 as well, which makes 5+4+5=14 points
    // used.
    EXPECT_EQ(Ranks(sheet)[2], 5) << "and can still be chosen";
    EXPECT_EQ(sheet.Grid.CellText(3, Sheet::kColRank), "5");
    EXPECT_FALSE(sheet.Grid.Editing());
    EXPECT_EQ(sheet.statusBar.PanelText("keyHelp"), "14 out of 15 points used.");
    // Reopens the rank editor on row 3, because choosing a rank closed it.
    sheet.Grid.ShowTextBox(Sheet::kColRank, 3);
    // Button 0 is the X button. Pressing it closes the picker and leaves the rank as 5.
    answer(0);
    sheet.Grid.EditButtonPressed(200, 200);
    EXPECT_EQ(Ranks(sheet)[2], 5) << "X changes nothing";
}

TEST_F(frmSelect, KeyboardOptionsTakeTheNewKeysAtOnce) {
    Options(false, false, false, false);
    Sheet& sheet = Open(kBob);
    // The key dialog does not return until it is closed, so its answer is queued first. The timer
    // fills in 'a' and 'b' and presses Save.
    QTimer::singleShot(0, [&] {
        Settle();
        for (forms::Form* f : forms::Forms()) {
            auto* dialog = dynamic_cast<::frmKey*>(f);
            if (!dialog || !dialog->Visible()) continue;
            dialog->txtAway.Text("a");
            dialog->txtHome.Text("b");
            dialog->cmdSave.Press();
            return;
        }
        ADD_FAILURE() << "the hot-key dialog is not shown";
    });
    sheet.mnuFile(Sheet::kFileKeys).Choose();
    // The new keys take effect in the open sheet straight away: 97 and 98 are the character codes
    // of 'a' and 'b'.
    EXPECT_EQ(sheet.AwayKeyCode(), 97);
    EXPECT_EQ(sheet.HomeKeyCode(), 98);
    // '1' is no longer a hot key and does nothing. 'b' picks home on row 1.
    Type(sheet, "1b");
    EXPECT_EQ(Picks(sheet), (std::vector<int32_t>{2, 0, 0, 0, 0}));
}

TEST_F(frmSelect, HotKeysAreCaseSensitive) {
    Options(false, false, false, false);
    // Setting the away key to code 97, 'a', means 'A' is a different character.
    modBase::WriteIniValue("PickForm", "keyAway", "97", modBase::ProgramIniPath);
    Sheet& sheet = Open(kBob);
    EXPECT_EQ(sheet.Grid.RowSelected(), 1);
    // The wrong-case key neither picks nor moves the selection.
    Type(sheet, "A");
    EXPECT_EQ(Picks(sheet)[0], 0);
    EXPECT_EQ(sheet.Grid.RowSelected(), 1);
    Type(sheet, "a");
    ASSERT_TRUE(sheet.SaveSelections());
    // After 'a', only game 1 has a pick, the away side with no rank.
    EXPECT_EQ(Row(kBob).selections, Text({{1, 0}}));
}

// A hot key or column width no key can mean (a code beyond a character, a
// width under a pixel) is its default with the one message naming the
// setting: the sheet opens with the default keys and widths, and works by
// those keys.
TEST_F(frmSelect, AHotKeyOrWidthOutOfItsRangeIsItsDefaultAndTheSheetOpens) {
    Options(true, false, false, false);
    namespace Pick = modBase::ProgramIni::PickForm;
    const struct {
        const modBase::IniKey& key;
        int32_t column;  // the width's column; 0 for a hot key
    } keys[] = {{Pick::KeyAway, 0},
                {Pick::KeyHome, 0},
                {Pick::KeyMissing, 0},
                {Pick::Column1, Sheet::kColNumber},
                {Pick::Column2, Sheet::kColAway},
                {Pick::Column3, Sheet::kColHome},
                {Pick::Column4, Sheet::kColSelection},
                {Pick::Column5, Sheet::kColRank}};
    tktest::ScratchDir settings("tk-pickform");
    int run = 0;
    for (const auto& k : keys) {
        // Bad values: for widths, anything below 1 or from 32768 upwards; for hot keys, anything
        // below 1 or above a single byte, such as 300. Both include the largest 32-bit value.
        const std::vector<std::string> bads = k.column ? std::vector<std::string>{"-5", "0", "32768", "2147483647"}
                                                       : std::vector<std::string>{"-5", "0", "300", "2147483647"};
        for (const std::string& bad : bads) {
            const std::string name(k.key.Key);
            SCOPED_TRACE(name + "=" + bad);
            // A settings file of its own: a key already reported is not reported again.
            const auto folder = settings.path() / ("run" + std::to_string(++run));
            std::filesystem::create_directory(folder);
            modBase::ProgramIniPath = (folder / "pkw.ini").string();
            // Only the one bad key is written, so every other setting falls back to its default.
            modBase::WriteIniValue(k.key, bad, modBase::ProgramIniPath);
            log_.messages.clear();
            Sheet& sheet = Open(kBob);
            EXPECT_TRUE(sheet.Visible());
            ASSERT_EQ(sheet.Grid.ColumnCount(), 5);
            // The hot keys must still be the defaults, '1', '2' and '3', whichever key was bad.
            EXPECT_EQ(sheet.AwayKeyCode(), '1');
            EXPECT_EQ(sheet.HomeKeyCode(), '2');
            EXPECT_EQ(sheet.MissingKeyCode(), '3');
            if (k.column) {
                // A bad width falls back to the column's default width from the settings table.
                EXPECT_EQ(sheet.Grid.ColumnWidth(k.column), std::stoi(modBase::DefaultValue(k.key)));
            }
            // Pressing '2' still picks home on row 1, which shows the grid works with the default
            // keys.
            Type(sheet, "2");
            EXPECT_EQ(Picks(sheet)[0], 2);
            // Exactly one message, naming the key, the section and the default used in its place.
            EXPECT_EQ(log_.messages, std::vector<std::string>{"The setting " + name +
                                                              " in [PickForm] of pkw.ini is not understood, "
                                                              "so its default (" +
                                                              modBase::DefaultValue(k.key) + ") is used."});
            Discard(sheet);
        }
    }
}

TEST_F(frmSelect, CopyInOneSheetPasteInAnother) {
    StorePicks(kBob, Text({{1, 5}, {2, 4}, {1, 3}, {3, 2}, {2, 1}}), 41);
    Sheet& bob = Open(kBob);
    Sheet& alice = Open(kAlice);
    // Cut copies Bob's sheet and tie points, then clears the sheet and sets the tie points to "0".
    bob.mnuEdit(Sheet::kEditCut).Choose();
    EXPECT_EQ(Picks(bob), (std::vector<int32_t>{0, 0, 0, 0, 0})) << "Cut leaves the first sheet cleared";
    EXPECT_EQ(bob.txtPoints.Text(), "0");
    // Paste takes the picks, ranks and tie points into Alice's sheet and marks it as changed, so
    // the save writes Bob's sheet to Alice's row.
    alice.mnuEdit(Sheet::kEditPaste).Choose();
    EXPECT_TRUE(alice.IsDirty());
    ASSERT_TRUE(alice.SaveSelections());
    EXPECT_EQ(Row(kAlice).selections, Text({{1, 5}, {2, 4}, {1, 3}, {3, 2}, {2, 1}}));
    EXPECT_EQ(Row(kAlice).tiePoints, 41);
    // A sheet of another week shares no game with the copy.
    const int32_t week2 = Value("SELECT Min(WeekID) FROM tblSchedule WHERE WeekID>" + W()).ToLong();
    Sheet& other = Open(kCarol, week2);
    // Picks are pasted game by game. No game id in the clipboard belongs to week 2, so the sheet
    // stays unpicked.
    other.mnuEdit(Sheet::kEditPaste).Choose();
    EXPECT_EQ(other.BuildSelections(), "");
}

// ---- closing and printing ------------------------------------------------------------------------

TEST_F(frmSelect, ClosingAsksOnlyForAnEditedEditableSheet) {
    Options(false, false, false, false);
    struct Case {
        const char* name;
        int32_t answer;
        bool stillOpen;
        bool saved;
    } cases[] = {{"Cancel", modFile::vbCancel, true, false},
                 {"No", modFile::vbNo, false, false},
                 {"Yes", modFile::vbYes, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorePicks(kBob, "");
        log_.messages.clear();
        log_.styles.clear();
        // Every question the sheet asks is answered with this case's button.
        log_.answer = c.answer;
        auto& answers = log_;
        Sheet& sheet = Open(kBob);
        // All Away marks the sheet as changed. A saved sheet stores five picks, and an unsaved one
        // leaves the emptied row with a count of 0.
        sheet.mnuEdit(Sheet::kEditAway).Choose();
        sheet.cmdExit_Click();
        ASSERT_EQ(answers.messages.size(), 1U);
        EXPECT_EQ(answers.messages[0], Sheet::kAskSave);
        // The question comes with Yes, No and Cancel buttons and the question icon.
        EXPECT_EQ(answers.styles[0], modFile::vbQuestion | modFile::vbYesNoCancel);
        EXPECT_EQ(sheet.Loaded(), c.stillOpen);
        EXPECT_EQ(Row(kBob).count, c.saved ? 5 : 0);
        Discard(sheet);
    }
    // Later questions are answered with OK, so a question here would still close the sheet. An
    // untouched sheet must close without asking at all.
    log_.answer = modFile::vbOK;
    log_.messages.clear();
    Sheet& untouched = Open(kBob);
    untouched.cmdExit_Click();
    EXPECT_TRUE(log_.messages.empty());
    EXPECT_FALSE(untouched.Loaded());
}

TEST_F(frmSelect, PrintRefusedWhileUnsaved) {
    Sheet& sheet = Open(kBob);
    sheet.mnuEdit(Sheet::kEditHome).Choose();
    // The sheet is changed and not saved, so Print refuses and asks for a save first.
    sheet.mnuFile(Sheet::kFilePrint).Choose();
    ASSERT_EQ(log_.messages.size(), 1U);
    EXPECT_EQ(log_.messages[0], Sheet::kSaveToPrint);
    ASSERT_TRUE(sheet.SaveSelections());
    log_.messages.clear();
    // A saved sheet prints at once, as it stands on screen, without the report dialog.
    const tktest::ScratchDir out("tk-sheet-print");
    const auto pdf = out / "sheet.pdf";
    // The PDF printer is chosen so the output can be read back as text.
    forms::Printer().Select(forms::kPdfPrinterName);
    // Answers the next file dialog with the PDF path.
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf.string();
        return reply;
    });
    // Watches for the report dialog. The flag must stay false, because a saved sheet prints
    // directly.
    const auto reportDialog = dlgtest::CloseWhenShown("frmOutput");
    sheet.mnuFile(Sheet::kFilePrint).Choose();
    // The dialog hook is removed again so it does not answer dialogs in later tests.
    shell::testhooks::AnswerDialogs({});
    EXPECT_TRUE(log_.messages.empty());
    EXPECT_FALSE(*reportDialog);
    const std::string text = tktest::PdfText(pdf);
    EXPECT_NE(text.find("Bob"), std::string::npos) << text;
    // The PDF must contain the member's name and the text of row 1, column 3, as the grid shows
    // them.
    EXPECT_NE(text.find(sheet.Grid.CellText(1, 3)), std::string::npos) << text;
}

TEST_F(frmSelect, SaveTellsEnterPicksOnlyThroughTheLink) {
    int calls = 0;
    // Counts calls through the link. With no main window shown the save must not make any, yet it
    // still clears the week's RunningOK.
    picklink::MoveMember = [&](int32_t, int16_t, int16_t) { ++calls; };
    Sheet& sheet = Open(kBob);
    sheet.mnuEdit(Sheet::kEditAway).Choose();
    ASSERT_TRUE(sheet.SaveSelections());
    EXPECT_EQ(calls, 0) << "no main window shows Enter Picks";
    EXPECT_FALSE(RunningOK());
    // The link is reset, so the counter lambda, which refers to this test's local count, is not
    // called after the test ends.
    picklink::MoveMember = nullptr;
}

// ---- the fill commands ------------------------------------------------------------------------------

struct FillCase {
    const char* name;
    bool ranking;
    // Picks stored before the sheet is opened, given as (pick, rank) for each game in order. Games
    // not listed are unpicked.
    std::vector<std::pair<int, int>> stored;
    int selectRow;  // 0 keeps the loaded current row
    // The command the case runs on the freshly opened sheet.
    std::function<void(Sheet&)> command;
    // Checks the sheet after the command. It also gets the week's game ids in their loaded order,
    // so the case can check how rows have been reordered.
    std::function<void(Sheet&, const std::vector<int32_t>& games)> check;
};

TEST_F(frmSelect, FillCommands) {
    // Lines of the five games: home by 3, away by 3, none, home by 3.5, none.
    const int spreads[][2] = {{2, 6}, {1, 6}, {0, 0}, {2, 7}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        Run("UPDATE tblGames SET FavID=" + std::to_string(spreads[i][0]) + ", Spread=" + std::to_string(spreads[i][1]) +
            " WHERE GameID=" + std::to_string(Game(i + 1)));
    auto picks = [this](const Sheet& s) { return Picks(s); };
    auto ranks = [this](const Sheet& s) { return Ranks(s); };
    // Makes a command that chooses the Edit menu item with this index.
    auto edit = [](int16_t index) { return [index](Sheet& s) { s.mnuEdit(index).Choose(); }; };
    // Lists the game ids in the sheet's current row order, so cases can compare it with the loaded
    // order.
    auto order = [](const Sheet& s) {
        std::vector<int32_t> ids;
        for (const SelectionRow& r : s.Rows()) ids.push_back(r.GameID);
        return ids;
    };
    const std::vector<std::pair<int, int>> ranked{{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}};
    const FillCase cases[] = {
        {"random with ranks",
         true,
         {},
         3,
         edit(Sheet::kEditRandom),
         [&](Sheet& s, const std::vector<int32_t>&) {
             // Random picks only away or home, never missing. With ranks on, it hands out each of
             // the ranks 1 to 5 exactly once.
             for (int32_t p : picks(s)) EXPECT_TRUE(p == 1 || p == 2);
             auto r = ranks(s);
             EXPECT_EQ(std::set<int32_t>(r.begin(), r.end()), (std::set<int32_t>{1, 2, 3, 4, 5}));
             const int tie = std::stoi(s.txtPoints.Text());
             // The random tie-points value must lie between 21 and 55.
             EXPECT_TRUE(tie >= 21 && tie <= 55) << tie;
             // The test selected row 3, but after Random the selection is back on row 1.
             EXPECT_EQ(s.Grid.RowSelected(), 1);
             EXPECT_EQ(s.statusBar.PanelText("keyHelp"), "15 out of 15 points used.");
             EXPECT_TRUE(s.IsDirty());
         }},
        {"random without ranks",
         false,
         {},
         0,
         edit(Sheet::kEditRandom),
         [&](Sheet& s, const std::vector<int32_t>&) {
             for (int32_t p : picks(s)) EXPECT_TRUE(p == 1 || p == 2);
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{0, 0, 0, 0, 0}));
             EXPECT_EQ(s.Grid.ColumnCount(), 4);
         }},
        {"all home",
         true,
         {},
         0,
         edit(Sheet::kEditHome),
         [&](Sheet& s, const std::vector<int32_t>&) {
             EXPECT_EQ(picks(s), (std::vector<int32_t>{2, 2, 2, 2, 2}));
             // All Home gives ranks 5 down to 1 in sheet order and sets the tie points to 40, over
             // the stored 33.
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{5, 4, 3, 2, 1}));
             EXPECT_EQ(s.txtPoints.Text(), "40");
         }},
        {"all away without ranks",
         false,
         {},
         0,
         edit(Sheet::kEditAway),
         [&](Sheet& s, const std::vector<int32_t>&) {
             EXPECT_EQ(picks(s), (std::vector<int32_t>{1, 1, 1, 1, 1}));
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{0, 0, 0, 0, 0}));
         }},
        {"by favourite: home 3.25, away 3.0, none 0.25 in sheet order",
         true,
         {},
         0,
         edit(Sheet::kEditFavorite),
         [&](Sheet& s, const std::vector<int32_t>&) {
             // Games without a line are picked home. The picks follow the favourites in games 1, 2
             // and 4.
             EXPECT_EQ(picks(s), (std::vector<int32_t>{2, 1, 2, 2, 2}));
             // Worked from the spreads: game 4, favoured by 3.5, gets rank 5; game 1, home by 3,
             // gets 4; game 2, away by 3, gets 3; the two games without a line get 2 and 1 in
             // sheet order.
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{4, 3, 2, 5, 1}));
             // The cell text for the away favourite shows its line as " (-3)".
             EXPECT_EQ(s.Grid.CellText(2, Sheet::kColSelection).find(" (-3)") != std::string::npos, true)
                 << s.Grid.CellText(2, Sheet::kColSelection);
         }},
        {"order by ranking 3, 0, 5 keeps the changed mark",
         true,
         {{1, 3}, {0, 0}, {1, 5}},
         0,
         [](Sheet& s) {
             // Ordering is chosen twice. The second time must give the same order, so ordering an
             // already ordered sheet changes nothing.
             s.mnuEdit(Sheet::kEditOrder).Choose();
             s.mnuEdit(Sheet::kEditOrder).Choose();
         },
         [&](Sheet& s, const std::vector<int32_t>& g) {
             // Ranked rows go first, highest rank first: game 3 with rank 5, then game 1 with rank
             // 3. The unranked games keep their loaded order after them.
             EXPECT_EQ(order(s), (std::vector<int32_t>{g[2], g[0], g[1], g[3], g[4]}));
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{5, 3, 0, 0, 0}));
             // The number column is filled again by position after the reorder, so the first row
             // still shows 1.
             EXPECT_EQ(s.Grid.CellText(1, Sheet::kColNumber), "1");
             // Reordering rows does not count as a change to the picks.
             EXPECT_FALSE(s.IsDirty());
         }},
        {"move up on row 4", true, ranked, 4, [](Sheet& s) { s.wdToolBar_ButtonPressed("sysMoveUp"); },
         [&](Sheet& s, const std::vector<int32_t>& g) {
             // Move Up on row 4 swaps games 3 and 4. Ranks stay with row positions, so the two
             // games swap ranks, and the selection follows the moved game to row 3.
             EXPECT_EQ(order(s), (std::vector<int32_t>{g[0], g[1], g[3], g[2], g[4]}));
             EXPECT_EQ(ranks(s), (std::vector<int32_t>{5, 4, 3, 2, 1}));
             EXPECT_EQ(s.Grid.RowSelected(), 3);
             EXPECT_TRUE(s.IsDirty());
         }},
        {"move up on the first row, down on the last", true, ranked, 1,
         [](Sheet& s) {
             // Moving the first row up and the last row down both do nothing, so the sheet keeps
             // its order and is not marked as changed.
             s.MoveRanking(-1);
             s.Grid.SelectRow(5);
             s.MoveRanking(+1);
         },
         [&](Sheet& s, const std::vector<int32_t>& g) {
             EXPECT_EQ(order(s), g);
             EXPECT_FALSE(s.IsDirty());
         }},
        {"mark as missing on a rank 5 row", true, ranked, 1, edit(Sheet::kEditMissing),
         [&](Sheet& s, const std::vector<int32_t>&) {
             // Marking as missing sets pick 3, clears the rank of 5 and unticks away. 15 - 5
             // leaves 10 points used, and the rank editor opens.
             EXPECT_EQ(picks(s)[0], 3);
             EXPECT_EQ(ranks(s)[0], 0);
             EXPECT_EQ(s.Grid.CellText(1, Sheet::kColSelection), Sheet::kMissingText);
             EXPECT_FALSE(s.Grid.CellValue(1, Sheet::kColAway));
             EXPECT_TRUE(s.Grid.Editing());
             EXPECT_EQ(s.statusBar.PanelText("keyHelp"), "10 out of 15 points used.");
             int16_t del = 46, shift = 0;
             // The editor is closed first so the Delete key reaches the grid and not the editor.
             s.Grid.HideTextBox();
             // Delete clears the missing mark to pick 0 and empties the selection cell.
             s.Grid.KeyDown(del, shift);
             EXPECT_EQ(picks(s)[0], 0);
             EXPECT_EQ(s.Grid.CellText(1, Sheet::kColSelection), "");
         }},
        {"clear", true, ranked, 0, edit(Sheet::kEditClear),
         [&](Sheet& s, const std::vector<int32_t>&) {
             EXPECT_EQ(picks(s), (std::vector<int32_t>{0, 0, 0, 0, 0}));
             // Clear also sets the tie points back to "0", over the stored 33.
             EXPECT_EQ(s.txtPoints.Text(), "0");
             EXPECT_TRUE(s.IsDirty());
         }},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options(c.ranking, false, false, false);
        // Every case starts from 33 tie points. Cases that read the box see what their command
        // wrote.
        StorePicks(kBob, Text(c.stored), 33);
        log_.messages.clear();
        Sheet& sheet = Open(kBob);
        // A case with selectRow 0 keeps the row the sheet selected when it opened.
        if (c.selectRow) sheet.Grid.SelectRow(c.selectRow);
        c.command(sheet);
        c.check(sheet, Games());
        // No fill command may show a message on this five-game week.
        EXPECT_TRUE(log_.messages.empty()) << (log_.messages.empty() ? "" : log_.messages[0]);
        Discard(sheet);
    }
}

TEST_F(frmSelect, ReadOnlySheetStillOrdersAndMoves) {
    // The week is locked, so the sheet opens read-only, yet Order and Move Up stay usable.
    Run("UPDATE tblSchedule SET IsNetworkOpen=0 WHERE WeekID=" + W());
    StorePicks(kBob, Text({{1, 3}, {1, 5}, {1, 4}, {1, 2}, {1, 1}}));
    Sheet& sheet = Open(kBob);
    ASSERT_TRUE(sheet.IsReadOnly());
    EXPECT_TRUE(sheet.toolBar.Enabled("sysOrder"));
    EXPECT_TRUE(sheet.toolBar.Enabled("sysMoveUp"));
    EXPECT_TRUE(sheet.mnuEdit(Sheet::kEditOrder).Enabled());
    // Stored ranks 3, 5, 4, 2, 1 put in order read 5 down to 1 by row. Ordering does not mark the
    // sheet as changed.
    sheet.wdToolBar_ButtonPressed("sysOrder");
    EXPECT_EQ(Ranks(sheet), (std::vector<int32_t>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(sheet.IsDirty());
    sheet.Grid.SelectRow(2);
    // Moving a row marks the sheet as changed, even though it is read-only, and Print then refuses
    // until a save.
    sheet.wdToolBar_ButtonPressed("sysMoveUp");
    EXPECT_TRUE(sheet.IsDirty());
    sheet.mnuFile(Sheet::kFilePrint).Choose();
    ASSERT_EQ(log_.messages.size(), 1U);
    EXPECT_EQ(log_.messages[0], Sheet::kSaveToPrint);
    log_.messages.clear();
    // The sheet is changed, but a read-only sheet closes without the save question.
    sheet.cmdExit_Click();
    EXPECT_TRUE(log_.messages.empty()) << "a read-only sheet never asks";
    EXPECT_FALSE(sheet.Loaded());
}

TEST_F(frmSelect, CommandsNeedingARowWarnOnAnEmptyWeek) {
    // With no entry games in the week, the sheet has no rows and no tie-points box.
    Run("UPDATE tblGames SET IsEntry=0 WHERE WeekID=" + W());
    Sheet& sheet = Open(kBob);
    EXPECT_EQ(sheet.Grid.RowCount(), 0);
    EXPECT_FALSE(sheet.txtPoints.Visible());
    // Both commands need a selected row. Each shows its own highlight warning, in the order they
    // were called.
    sheet.MoveRanking(-1);
    sheet.mnuEdit(Sheet::kEditMissing).Choose();
    EXPECT_EQ(log_.messages, (std::vector<std::string>{Sheet::kHighlightToMove, Sheet::kHighlightToMiss}));
}

// ---- pictures ---------------------------------------------------------------------------------------

TEST_F(frmSelect, Pictures) {
    struct Shot {
        const char* file;
        bool ranking;
        bool locked;
    } shots[] = {{"frmSelect-ranks.png", true, false},
                 {"frmSelect-noranks.png", false, false},
                 {"frmSelect-readonly.png", true, true}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        Options(s.ranking, false, false, false);
        // Locking or opening the week is set for each shot, because a locked shot would otherwise
        // leave the next one read-only.
        Run(std::string("UPDATE tblSchedule SET IsNetworkOpen=") + (s.locked ? "0" : "-1") + " WHERE WeekID=" + W());
        StorePicks(kCarol, Text({{1, 5}, {2, 4}, {3, 3}, {0, 0}, {2, 1}}), 40);
        Sheet& sheet = Open(kCarol);
        // Settling lets the sheet finish laying out and painting before the window is grabbed.
        Settle();
        // The whole top-level window is grabbed, frame included. The sample points below are
        // therefore mapped into window coordinates.
        const QImage shot = forms::WidgetOf(sheet)->window()->grab().toImage();
        // The strip's button face at its left, the grid's window background
        // right of the last row, the banner's window colour behind the name.
        QWidget* form = forms::WidgetOf(sheet);
        // A point just inside the strip's top left, where its button face shows.
        const QPoint strip = forms::WidgetOf(sheet.picFrame)->mapTo(form->window(), QPoint(2, 2));
        // A point in the grid, 300 across and 200 down, past the last row, where only the window
        // background shows.
        const QPoint grid = forms::WidgetOf(sheet.Grid)->mapTo(form->window(), QPoint(300, 200));
        // Turns a colour constant into the colour the screen uses. The lowest byte and the third
        // byte then swap places, so 0x00BBGGRR becomes 0x00RRGGBB, the order the image pixels are
        // compared in.
        const auto rgb = [](int32_t colour) {
            const auto c = static_cast<uint32_t>(modBase::TranslateColor(colour));
            return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        };
        // Saves the picture under the shot's name and checks that the two sampled pixels have the
        // expected colours.
        tktest::SaveScreenshot(
            shot, s.file,
            {{strip.x(), strip.y(), rgb(forms::vbButtonFace)}, {grid.x(), grid.y(), rgb(forms::vbWindowBackground)}});
        Discard(sheet);
    }
}

}  // namespace picksuite

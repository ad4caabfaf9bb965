// The Games screen in the main window on the 2023 season: week 1's cards
// with and without results, the line, winner and tie-breaker marks, the
// status texts, adding, editing and deleting games (and with them weeks),
// both layouts with the comment panel, a user who may not change games, and
// pictures of both layouts.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "screens/RegisterScreens.h"
#include "screens/frmGame.h"
#include "screens/scrGames.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/GamesPool.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

using gamestest::Season;
using gamestest::TeamResult;

// Insert and Delete as the key codes the card list's KeyDown receives; kEnter is the character its
// KeyPress receives.
constexpr int16_t kInsert = 45;
constexpr int16_t kDelete = 46;
constexpr int16_t kEnter = 13;
constexpr int kMostTabs = 30;  // more stops than the main window has

class scrGamesTest : public mwtest::frmMainTest {
public:  // the delete cases reach the helpers from their table
    void SetUp() override {
        mwtest::frmMainTest::SetUp();
        // Registered so that the main window can create the Games screen that
        // RefreshScreen("keyGames") shows.
        screens::RegisterScreens();
    }

    // The main window on a copy of the season, showing the Games screen for the week.
    scrGames& OpenSeason(Season kind, int weekNumber = 1, const std::string& layout = "0") {
        // The layout is written to the program ini before Show and OpenDB, so the window is built
        // with it.
        modBase::WriteIniValue("Settings", "Layout", layout, modBase::ProgramIniPath);
        const std::string path = (dir_ / "season.fdb").string();
        // Each call copies the template over the same file, so the case and layout loops that
        // reopen the window start from an unchanged season.
        std::filesystem::copy_file(gamestest::SeasonTemplate(kind), path,
                                   std::filesystem::copy_options::overwrite_existing);
        Show();
        EXPECT_TRUE(main->OpenDB(path));
        // The week is chosen before the refresh so the screen loads that week's games.
        main->weekSelector.UpdateWeek(Week(weekNumber));
        main->RefreshScreen("keyGames");
        mwtest::Settle();
        auto* games = dynamic_cast<scrGames*>(main->Screen("scrGames"));
        EXPECT_NE(games, nullptr);
        EXPECT_EQ(main->ShownScreen(), games);
        return *games;
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    // dbFailOnError makes a failing statement raise an error instead of passing unnoticed.
    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }
    int32_t Number(const std::string& sql) {
        auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
        // No row or a NULL value reads as 0, so COUNT, SUM and ID lookups on empty results all
        // give 0.
        return rs->Eof() || rs->Fields(0).Value().IsNull() ? 0 : rs->Fields(0).Value().ToLong();
    }
    static std::string Id(int64_t v) { return std::to_string(v); }
    // The n-th WeekID in ascending ID order, or 0 when there are fewer than n weeks; after a week
    // is deleted and another made, Week(18) is the newest one.
    int32_t Week(int n) {
        auto rs = Db().OpenRecordset("SELECT WeekID FROM tblSchedule ORDER BY WeekID", dao::dbOpenSnapshot);
        for (int i = 1; !rs->Eof(); rs->MoveNext(), ++i)
            if (i == n) return rs->Fields(0).Value().ToLong();
        return 0;
    }
    int32_t Team(const std::string& init) { return Number("SELECT TeamID FROM tblTeams WHERE Init='" + init + "'"); }
    int32_t Game(const std::string& away, const std::string& home) {
        return Number("SELECT GameID FROM tblGames WHERE AwayID=" + Id(Team(away)) + " AND HomeID=" + Id(Team(home)));
    }
    std::string Card(const std::string& away, const std::string& home) { return "key" + Id(Game(away, home)); }
    TeamResult Result(int32_t team, int32_t week) {
        auto rs = Db().OpenRecordset("SELECT Win, Loss, Tie, Scored, Allowed FROM tblResults WHERE TeamID=" + Id(team) +
                                         " AND WeekID=" + Id(week),
                                     dao::dbOpenSnapshot);
        // A missing row gives -1 in every field, so a test can tell it apart from a stored row.
        if (rs->Eof()) return {-1, -1, -1, -1, -1};
        return {rs->Fields(0).Value().ToLong(), rs->Fields(1).Value().ToLong(), rs->Fields(2).Value().ToLong(),
                rs->Fields(3).Value().ToLong(), rs->Fields(4).Value().ToLong()};
    }
    // keyInfo holds the game count text and keySelect the "Game #n" of the selected card.
    std::string Info() { return main->statusBar.PanelText("keyInfo"); }
    std::string Selected() { return main->statusBar.PanelText("keySelect"); }

    // Runs `act` on the game editor the next action opens; cancels it afterwards.
    int editorsShown = 0;
    void AnswerEditor(std::function<void(frmGame&)> act) {
        // The zero-delay shot runs the next time events are processed; the tests check
        // editorsShown right after the action returns, so it must fire while that action still has
        // the editor open. If no visible frmGame exists then, nothing happens and editorsShown
        // stays as it was.
        QTimer::singleShot(0, [this, act] {
            mwtest::Settle();
            for (forms::Form* f : forms::Forms()) {
                auto* dlg = dynamic_cast<frmGame*>(f);
                if (!dlg || !dlg->Visible()) continue;
                ++editorsShown;
                act(*dlg);
                // An editor that act left open is cancelled so the action that opened it can
                // return.
                if (dlg->Visible()) dlg->cmdCancel_Click();
                // Only the first visible editor is handled.
                return;
            }
        });
    }
    // The card keys in view order.
    std::vector<std::string> Cards(scrGames& s) {
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= s.lstGames.IconCount(); ++i) keys.push_back(s.lstGames.IconKey(i));
        return keys;
    }
    std::vector<std::string> Starred(scrGames& s) {
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= s.lstGames.IconCount(); ++i)
            if (s.lstGames.IconText(vb::Variant(i), "keySchedule").find('*') != std::string::npos)
                keys.push_back(s.lstGames.IconKey(i));
        return keys;
    }
};

// ---- week 1's cards ---------------------------------------------------------------------

TEST_F(scrGamesTest, WeekOneShowsSixteenCardsInKickOffOrder) {
    scrGames& s = OpenSeason(Season::Played);
    auto& cards = s.lstGames;
    // Week 1 of the played season holds 16 games.
    ASSERT_EQ(cards.IconCount(), 16);
    EXPECT_EQ(Info(), "16 games");
    EXPECT_EQ(Selected(), "");
    const std::string first = Card("DET", "KC");
    EXPECT_EQ(cards.IconKey(1), first);
    EXPECT_EQ(cards.IconText(vb::Variant(first), "keySchedule"), "Thu 09/07  08:20 pm");
    // The favourite's initials and the spread: KC favoured by 4.
    EXPECT_EQ(cards.IconText(vb::Variant(first), "keyLine"), "KC -4");
    EXPECT_EQ(cards.IconText(vb::Variant(first), "keyAway"), "Detroit Lions");
    EXPECT_EQ(cards.IconImage(vb::Variant(first), "keyAway"), "dbT" + Id(Team("DET")));
    EXPECT_EQ(cards.IconText(vb::Variant(first), "keyAwayScore"), "21");
    EXPECT_EQ(cards.IconText(vb::Variant(first), "keyHomeScore"), "20");
    // DET won 21 to 20, so the away name and score are bold and the home ones are not.
    EXPECT_TRUE(cards.IconBold(vb::Variant(first), "keyAway"));
    EXPECT_TRUE(cards.IconBold(vb::Variant(first), "keyAwayScore"));
    EXPECT_FALSE(cards.IconBold(vb::Variant(first), "keyHome"));
    EXPECT_FALSE(cards.IconBold(vb::Variant(first), "keyHomeScore"));
    EXPECT_EQ(cards.IconKey(16), Card("BUF", "NYJ"));
    EXPECT_EQ(Starred(s), std::vector<std::string>{Card("BUF", "NYJ")}) << "the tie-breaker game";
    // Cards can be addressed by index as well as by key; the tie-breaker's schedule text is
    // prefixed with the star.
    EXPECT_EQ(cards.IconText(16, "keySchedule"), "* Mon 09/11  08:15 pm");
    // Kick-off order: date, time, then game.
    double previous = 0;
    for (int32_t i = 1; i <= 16; ++i) {
        const std::string game = Id(modBase::KeyToID(cards.IconKey(i)));
        auto rs = Db().OpenRecordset("SELECT Date, Time FROM tblGames WHERE GameID=" + game, dao::dbOpenSnapshot);
        // Date and time are added into one number, so equal dates are ordered by time; equal sums
        // are allowed, leaving the order by game unchecked.
        const double when = rs->Fields(0).Value().ToDouble() + rs->Fields(1).Value().ToDouble();
        EXPECT_LE(previous, when) << i;
        previous = when;
    }

    // Selecting a card writes its position into the status bar.
    cards.SelectIcon(3);
    EXPECT_EQ(Selected(), "Game #3");
}

TEST_F(scrGamesTest, AnUnplayedWeekShowsNoScoresAndNoWinner) {
    scrGames& s = OpenSeason(Season::Open);
    const std::string first = Card("DET", "KC");
    EXPECT_EQ(s.lstGames.IconText(vb::Variant(first), "keyAwayScore"), "");
    EXPECT_EQ(s.lstGames.IconText(vb::Variant(first), "keyHomeScore"), "");
    for (int32_t i = 1; i <= s.lstGames.IconCount(); ++i)
        for (const char* cell : {"keyAway", "keyHome", "keyAwayScore", "keyHomeScore"})
            EXPECT_FALSE(s.lstGames.IconBold(i, cell)) << i << cell;
}

TEST_F(scrGamesTest, TheLineCellFollowsTheSpreadAndThePoolOption) {
    scrGames& s = OpenSeason(Season::Played);
    const int32_t week = Week(1);
    // A favourite of 0 has no favoured team, while 1 and 2 pick the away and the home team, as the
    // JAX and MIN prefixes show; spreads of -1 and -2 read Off and Pick 'em, and 0 gives an empty
    // cell.
    struct Case {
        std::string away, home;
        int favourite, spread;
        const char* line;
    };
    const Case cases[] = {{"CAR", "ATL", 0, -1, "Off"},
                          {"HOU", "BAL", 0, -2, "Pick 'em"},
                          {"CIN", "CLE", 0, 0, ""},
                          {"JAX", "IND", 1, 7, "JAX -3\xC2\xBD"},
                          {"TB", "MIN", 2, 1, "MIN -\xC2\xBD"}};
    // The games are changed directly in the pool, hence the LoadScreen that follows.
    for (const auto& c : cases)
        Run("UPDATE tblGames SET FavID=" + Id(c.favourite) + ", Spread=" + Id(c.spread) +
            " WHERE GameID=" + Id(Game(c.away, c.home)));
    // A played tie: neither team bold.
    Run("UPDATE tblGames SET AwayScore=17, HomeScore=17 WHERE GameID=" + Id(Game("GB", "CHI")));
    s.LoadScreen(week, "Week 1");
    for (const auto& c : cases)
        EXPECT_EQ(s.lstGames.IconText(vb::Variant(Card(c.away, c.home)), "keyLine"), c.line) << c.away;
    for (const char* cell : {"keyAway", "keyHome", "keyAwayScore", "keyHomeScore"})
        EXPECT_FALSE(s.lstGames.IconBold(vb::Variant(Card("GB", "CHI")), cell)) << cell;

    // With the pool's spread option off, every line cell is empty whatever the spread.
    Run("UPDATE tblVersion SET ShowSpread=False");
    s.LoadScreen(week, "Week 1");
    for (int32_t i = 1; i <= s.lstGames.IconCount(); ++i) EXPECT_EQ(s.lstGames.IconText(i, "keyLine"), "") << i;
}

TEST_F(scrGamesTest, CountTextsForOneAndNoGames) {
    scrGames& s = OpenSeason(Season::Played);
    const int32_t week = Week(1);
    // With one game left, the count text uses the singular.
    Run("DELETE FROM tblGames WHERE WeekID=" + Id(week) + " AND GameID<>" + Id(Game("DET", "KC")));
    s.LoadScreen(week, "Week 1");
    EXPECT_EQ(Info(), "1 game");
    Run("DELETE FROM tblGames WHERE WeekID=" + Id(week));
    s.LoadScreen(week, "Week 1");
    EXPECT_EQ(s.lstGames.IconCount(), 0);
    // With no games, the plural returns: "0 games".
    EXPECT_EQ(Info(), "0 games");
}

// ---- add and edit -----------------------------------------------------------------------

TEST_F(scrGamesTest, AddingToACompletedWeekMakesANewWeekAndShowsIt) {
    scrGames& s = OpenSeason(Season::Played, 18);
    // The last week is closed, so the new game cannot join it and week 19 is made for it.
    Run("UPDATE tblSchedule SET IsWeekOpen=False WHERE WeekID=" + Id(Week(18)));
    AnswerEditor([this](frmGame& d) {
        EXPECT_FALSE(d.OptWeek0.Enabled());
        d.lstAway.SelectItem("dbT" + Id(Team("DET")));
        d.lstHome.SelectItem("dbT" + Id(Team("KC")));
        d.cmdSave_Click();
    });
    // The editor answer is queued first because AddGame does not return until the editor has
    // closed.
    s.AddGame();
    ASSERT_EQ(editorsShown, 1);
    EXPECT_EQ(main->weekSelector.WeekCount(), 19);
    EXPECT_EQ(main->weekSelector.WeekID(), Week(19)) << "the selector moves to the new week";
    EXPECT_EQ(s.WeekID(), Week(19));
    ASSERT_EQ(s.lstGames.IconCount(), 1);
    const std::string card = "key" + Id(Number("SELECT GameID FROM tblGames WHERE WeekID=" + Id(Week(19))));
    EXPECT_EQ(s.lstGames.IconSelected(), card);
    EXPECT_EQ(Info(), "1 game");
    // The busy pointer is back to default once the add has finished.
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

// A new schedule by hand: the first game makes week 1, the second goes into
// it, then a score is entered.
TEST_F(scrGamesTest, AScheduleEnteredAndScoredByHand) {
    scrGames& s = OpenSeason(Season::Open);
    // An empty schedule with no games and no weeks; the selector is then told there is no week.
    Run("DELETE FROM tblGames");
    Run("DELETE FROM tblSchedule");
    main->weekSelector.UpdateWeek(0);
    EXPECT_EQ(s.WeekID(), 0);
    EXPECT_EQ(Info(), "0 games");
    const auto add = [&](const std::string& away, const std::string& home, const char* date, const char* time) {
        // The inner lambda keeps references to away and home; they stay valid because it runs
        // inside s.AddGame(), before add returns.
        AnswerEditor([&, date, time](frmGame& d) {
            d.lstAway.SelectItem("dbT" + Id(Team(away)));
            d.lstHome.SelectItem("dbT" + Id(Team(home)));
            // The date and time fields are set after switching to the keyGame tab.
            d.tabGame.SelectTab("keyGame");
            d.GameDate.value(date);
            d.GameClock.value(time);
            d.cmdSave_Click();
        });
        s.AddGame();
    };
    add("DET", "KC", "09/07/2023", "08:20 pm");
    ASSERT_EQ(main->weekSelector.WeekCount(), 1);
    const int32_t week1 = main->weekSelector.WeekID();
    EXPECT_NE(week1, 0);
    add("BUF", "NYJ", "09/11/2023", "08:15 pm");
    EXPECT_EQ(main->weekSelector.WeekCount(), 1) << "the second game joins week 1";
    // Cards stay in kick-off order, 09/07 before 09/11, and the game just added is the selected
    // one.
    EXPECT_EQ(Cards(s), (std::vector<std::string>{Card("DET", "KC"), Card("BUF", "NYJ")}));
    EXPECT_EQ(s.lstGames.IconSelected(), Card("BUF", "NYJ"));
    EXPECT_EQ(Info(), "2 games");

    s.lstGames.SelectIcon(vb::Variant(Card("DET", "KC")));
    AnswerEditor([](frmGame& d) {
        d.txtAway.Text("21");
        d.txtHome.Text("20");
        d.cmdSave_Click();
    });
    s.EditGame();
    EXPECT_TRUE(s.lstGames.IconBold(vb::Variant(Card("DET", "KC")), "keyAway"));
    // The 21-20 score gives DET one win, 21 scored and 20 allowed, in week 1's results.
    EXPECT_EQ(Result(Team("DET"), week1), (TeamResult{1, 0, 0, 21, 20}));
    EXPECT_EQ(Number("SELECT NumGamesInWeek FROM tblSchedule WHERE WeekID=" + Id(week1)), 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(scrGamesTest, EditingMovesTheSelectionOnAndTheStar) {
    scrGames& s = OpenSeason(Season::Played);
    const std::string first = Card("DET", "KC");
    s.lstGames.SelectIcon(vb::Variant(first));
    AnswerEditor([](frmGame& d) {
        // Checking chkTie on this game moves the star to it from BUF@NYJ.
        d.chkTie.Value(forms::vbChecked);
        d.txtAway.Text("24");
        d.cmdSave_Click();
    });
    s.EditGame();
    EXPECT_EQ(editorsShown, 1);
    EXPECT_EQ(Starred(s), std::vector<std::string>{first}) << "the star leaves the other card";
    EXPECT_EQ(s.lstGames.IconText(vb::Variant(first), "keyAwayScore"), "24");
    // After a save the selection moves on to the next card.
    EXPECT_EQ(s.lstGames.IconIndex(), 2) << "the next card";
    EXPECT_EQ(Selected(), "Game #2");

    s.lstGames.SelectIcon(16);
    // Saving without changes still moves the selection on, wrapping from card 16 to card 1.
    AnswerEditor([](frmGame& d) { d.cmdSave_Click(); });
    s.EditGame();
    EXPECT_EQ(s.lstGames.IconIndex(), 1) << "after the last card, the first";

    // A cancelled editor changes nothing.
    s.lstGames.SelectIcon(5);
    // act does not save, so the watcher cancels the editor and the selection stays on card 5.
    AnswerEditor([](frmGame& d) { d.txtAway.Text("99"); });
    s.EditGame();
    EXPECT_EQ(s.lstGames.IconIndex(), 5);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(scrGamesTest, EditRefusesALockedWeekAndNoSelection) {
    scrGames& s = OpenSeason(Season::Played);
    // No card is selected yet.
    s.EditGame();
    EXPECT_EQ(messages, std::vector<std::string>{scrGames::kSelectToEdit});
    messages.clear();
    // A closed week refuses the edit before any editor opens.
    Run("UPDATE tblSchedule SET IsWeekOpen=False WHERE WeekID=" + Id(Week(1)));
    s.lstGames.SelectIcon(1);
    s.EditGame();
    EXPECT_EQ(messages, std::vector<std::string>{scrGames::kNoEditWhileLocked});
    EXPECT_EQ(editorsShown, 0);
}

// ---- delete -----------------------------------------------------------------------------

TEST_F(scrGamesTest, DeleteCases) {
    struct Case {
        const char* name;
        // Prepares week 1 (the pool is the played season) and names the card to delete.
        std::function<std::string(scrGamesTest&)> prepare;
        std::function<void(scrGamesTest&, scrGames&)> check;
    };
    const Case cases[] = {
        {"a game off the entry form counts only in the week",
         [](scrGamesTest& t) {
             // With CAR@ATL off the entry form and the list count set to 15, the delete lowers
             // only the week's count: NumGamesInList stays 15 and RunningOK is cleared.
             t.Run("UPDATE tblGames SET IsEntry=False WHERE GameID=" + Id(t.Game("CAR", "ATL")));
             t.Run("UPDATE tblSchedule SET NumGamesInList=15, RunningOK=True WHERE WeekID=" + Id(t.Week(1)));
             return t.Card("CAR", "ATL");
         },
         [](scrGamesTest& t, scrGames& s) {
             const std::string week = "WeekID=" + Id(t.Week(1));
             EXPECT_EQ(t.Number("SELECT NumGamesInWeek FROM tblSchedule WHERE " + week), 15);
             EXPECT_EQ(t.Number("SELECT NumGamesInList FROM tblSchedule WHERE " + week), 15);
             EXPECT_EQ(t.Number("SELECT RunningOK FROM tblSchedule WHERE " + week), 0);
             EXPECT_EQ(s.lstGames.IconCount(), 15);
             EXPECT_FALSE(s.lstGames.KeyExist(t.Card("CAR", "ATL")));
         }},
        {"a played game's result leaves both teams' rows",
         [](scrGamesTest& t) {
             EXPECT_EQ(t.Result(t.Team("DET"), t.Week(1)), (TeamResult{1, 0, 0, 21, 20}));
             return t.Card("DET", "KC");
         },
         [](scrGamesTest& t, scrGames& s) {
             EXPECT_EQ(t.Result(t.Team("DET"), t.Week(1)), TeamResult{});
             EXPECT_EQ(t.Result(t.Team("KC"), t.Week(1)), TeamResult{});
             EXPECT_EQ(t.Result(t.Team("BUF"), t.Week(1)), (TeamResult{0, 1, 0, 16, 22})) << "other teams keep theirs";
             // Fifteen games remain, one win each.
             EXPECT_EQ(t.Number("SELECT SUM(Win) FROM tblResults WHERE WeekID=" + Id(t.Week(1))), 15);
             EXPECT_EQ(t.Number("SELECT NumGamesInList FROM tblSchedule WHERE WeekID=" + Id(t.Week(1))), 15);
             EXPECT_EQ(s.lstGames.IconCount(), 15);
         }},
        {"the last game of the first week: the selector moves to the next week",
         [](scrGamesTest& t) {
             // Week 1 keeps only DET@KC, so deleting that game deletes the week; the old week 2
             // becomes Week(1) with its 16 cards.
             t.Run("DELETE FROM tblGames WHERE WeekID=" + Id(t.Week(1)) + " AND GameID<>" + Id(t.Game("DET", "KC")));
             t.Run("UPDATE tblSchedule SET NumGamesInWeek=1, NumGamesInList=1 WHERE WeekID=" + Id(t.Week(1)));
             return t.Card("DET", "KC");
         },
         [](scrGamesTest& t, scrGames& s) {
             EXPECT_EQ(t.Number("SELECT COUNT(*) FROM tblSchedule"), 17);
             EXPECT_EQ(t.main->weekSelector.WeekCount(), 17);
             EXPECT_EQ(t.main->weekSelector.WeekID(), t.Week(1)) << "the first remaining week";
             EXPECT_EQ(s.WeekID(), t.Week(1));
             EXPECT_EQ(s.lstGames.IconCount(), 16);
         }},
        {"the last game of the only week: no week left",
         [](scrGamesTest& t) {
             // Only week 1 and one game remain, so the delete leaves no week at all, and every
             // table tied to weeks must be empty too.
             t.Run("DELETE FROM tblSchedule WHERE WeekID<>" + Id(t.Week(1)));
             t.Run("DELETE FROM tblGames WHERE GameID<>" + Id(t.Game("DET", "KC")));
             t.Run("UPDATE tblSchedule SET NumGamesInWeek=1, NumGamesInList=1");
             // The selector is refreshed after the direct deletes so it holds only the single
             // week.
             t.main->weekSelector.UpdateWeek(t.Week(1));
             return t.Card("DET", "KC");
         },
         [](scrGamesTest& t, scrGames& s) {
             EXPECT_EQ(t.Number("SELECT COUNT(*) FROM tblSchedule"), 0);
             EXPECT_EQ(t.main->weekSelector.WeekCount(), 0);
             EXPECT_EQ(t.main->weekSelector.WeekID(), 0);
             EXPECT_EQ(s.lstGames.IconCount(), 0);
             for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome", "tblResults"})
                 EXPECT_EQ(t.Number(std::string("SELECT COUNT(*) FROM ") + table), 0)
                     << "a deleted week takes " << table;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh window on a fresh copy, since the case before changed both
        // the pool and the window.
        if (main) {
            main->Unload();
            forms::Release(main);
        }
        scrGames& s = OpenSeason(Season::Played);
        const std::string card = c.prepare(*this);
        // Reloaded after prepare's direct SQL so the cards match the pool.
        s.LoadScreen(Week(1), "Week 1");
        s.lstGames.SelectIcon(vb::Variant(card));
        // Yes confirms the delete question; styles records the icon and buttons it was asked with.
        answer = modFile::vbYes;
        messages.clear();
        s.DeleteGame();
        EXPECT_EQ(messages, std::vector<std::string>{scrGames::kConfirmDelete});
        // The question comes with the question icon and Yes and No buttons.
        EXPECT_EQ(styles.back(), modFile::vbQuestion | modFile::vbYesNo);
        EXPECT_EQ(Number("SELECT COUNT(*) FROM tblGames WHERE GameID=" + Id(modBase::KeyToID(card))), 0);
        c.check(*this, s);
        EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    }
}

// The refusals come in order: no selection, a No answer, then a closed week.
TEST_F(scrGamesTest, DeleteRefusalsChangeNothing) {
    scrGames& s = OpenSeason(Season::Played);
    s.DeleteGame();
    EXPECT_EQ(messages, std::vector<std::string>{scrGames::kSelectToDelete});
    messages.clear();
    s.lstGames.SelectIcon(1);
    answer = modFile::vbNo;
    s.DeleteGame();
    EXPECT_EQ(messages, std::vector<std::string>{scrGames::kConfirmDelete});
    messages.clear();
    Run("UPDATE tblSchedule SET IsWeekOpen=False WHERE WeekID=" + Id(Week(1)));
    s.DeleteGame();
    // Only the locked message is logged, so a closed week is refused without asking for
    // confirmation.
    EXPECT_EQ(messages, std::vector<std::string>{scrGames::kNoDeleteWhileLocked});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblGames WHERE WeekID=" + Id(Week(1))), 16);
    EXPECT_EQ(s.lstGames.IconCount(), 16);
}

TEST_F(scrGamesTest, WeekIDsAreNeverReused) {
    scrGames& s = OpenSeason(Season::Played, 18);
    const int32_t last = Week(18);
    // Week 18 is cut to one game, so deleting that game removes the week with the highest ID.
    Run("DELETE FROM tblGames WHERE WeekID=" + Id(last) + " AND GameID<>" + Id(Game("BUF", "MIA")));
    Run("UPDATE tblSchedule SET NumGamesInWeek=1, NumGamesInList=1 WHERE WeekID=" + Id(last));
    s.LoadScreen(last, "Week 18");
    s.lstGames.SelectIcon(1);
    answer = modFile::vbYes;
    s.DeleteGame();
    ASSERT_EQ(Number("SELECT COUNT(*) FROM tblSchedule WHERE WeekID=" + Id(last)), 0);
    // All weeks are closed, so the added game makes a new week rather than joining one.
    Run("UPDATE tblSchedule SET IsWeekOpen=False");
    AnswerEditor([this](frmGame& d) {
        d.lstAway.SelectItem("dbT" + Id(Team("BUF")));
        d.lstHome.SelectItem("dbT" + Id(Team("MIA")));
        d.cmdSave_Click();
    });
    s.AddGame();
    // With 17 weeks left, Week(18) is the one just made.
    const int32_t made = Week(18);
    EXPECT_GT(made, last) << "the new week gets an ID of its own";
    // The new week gets one picks row per member, and no picks keep the deleted week's ID.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblPicks WHERE WeekID=" + Id(made)),
              Number("SELECT COUNT(*) FROM tblMembers"));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblPicks WHERE WeekID=" + Id(last)), 0);
}

// ---- rights -----------------------------------------------------------------------------

TEST_F(scrGamesTest, AUserBelowAdministratorCannotChangeGames) {
    scrGames& s = OpenSeason(Season::Played);
    // Security 2 is below the administrator; the reload builds the menu for that level.
    modBase::CurrentSecurity = 2;
    s.LoadScreen(Week(1), "Week 1");
    for (const char* key : {"keyAdd", "keyEdit", "keyDelete", "keyComment"})
        EXPECT_FALSE(s.mnuAction.KeyExists(key)) << key;
    EXPECT_TRUE(s.mnuAction.KeyExists("keyPrint"));
    s.lstGames.SelectIcon(1);
    answer = modFile::vbYes;
    // Every way in: the menu's keys, the keys on a card, a double-click.
    AnswerEditor([](frmGame&) {});
    for (const char* key : {"keyAdd", "keyEdit", "keyDelete", "keyComment"}) s.mnuAction.MenuClicked(key);
    for (int16_t code : {kInsert, kDelete}) {
        // KeyDown takes its arguments by reference, so they need variables.
        int16_t keyCode = code, shift = 0;
        s.lstGames.KeyDown(keyCode, shift);
    }
    int16_t enter = kEnter;
    s.lstGames.KeyPress(enter);
    EXPECT_EQ(enter, 0) << "Enter is swallowed";
    s.lstGames.IconDblClicked(s.lstGames.IconSelected());
    mwtest::Settle();
    EXPECT_EQ(editorsShown, 0);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblGames WHERE WeekID=" + Id(Week(1))), 16);
}

TEST_F(scrGamesTest, AnAdministratorReachesTheEditorByKeyAndDoubleClick) {
    scrGames& s = OpenSeason(Season::Played);
    s.lstGames.SelectIcon(1);
    // Insert opens the editor in add mode; Enter and a double-click open the selected game in edit
    // mode.
    AnswerEditor([](frmGame& d) { EXPECT_TRUE(d.AddMode()); });
    int16_t insert = kInsert, shift = 0;
    s.lstGames.KeyDown(insert, shift);
    AnswerEditor([](frmGame& d) { EXPECT_FALSE(d.AddMode()); });
    int16_t enter = kEnter;
    s.lstGames.KeyPress(enter);
    AnswerEditor([](frmGame& d) { EXPECT_FALSE(d.AddMode()); });
    s.lstGames.IconDblClicked(s.lstGames.IconSelected());
    EXPECT_EQ(editorsShown, 3);
}

// Tab onto the cards with none selected: the card the focus marks is the
// selected one (its number in the status bar, as an arrow would put it), and
// Enter or Space opens that game in the editor without an arrow first.
TEST_F(scrGamesTest, TabOntoTheCardsAndEnterOrSpaceOpensTheMarkedGame) {
    scrGames& s = OpenSeason(Season::Played);
    const int32_t first = modBase::KeyToID(s.lstGames.IconKey(1));
    for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}}) {
        SCOPED_TRACE(text);
        // Each pass starts with no card selected, an empty status panel and focus on the menu.
        s.lstGames.SelectIcon(std::string());
        main->statusBar.PanelText("keySelect", "");
        s.mnuAction.SetFocus();
        mwtest::Settle();
        // Tab is pressed until the cards have focus, at most kMostTabs times.
        for (int tab = 0; tab < kMostTabs && !focuskeys::FocusIn(s.lstGames); ++tab) focuskeys::Press(Qt::Key_Tab);
        ASSERT_TRUE(focuskeys::FocusIn(s.lstGames)) << "Tab never reaches the cards";
        // Taking focus alone made card 1 current.
        EXPECT_EQ(s.lstGames.IconIndex(), 1);
        EXPECT_EQ(Selected(), "Game #1");
        int32_t edited = 0;
        AnswerEditor([&](frmGame& d) {
            EXPECT_FALSE(d.AddMode());
            edited = d.GameID();
        });
        focuskeys::Press(key, text);
        // The editor opened on the first card's game.
        EXPECT_EQ(edited, first);
    }
    EXPECT_EQ(editorsShown, 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// ---- layouts ----------------------------------------------------------------------------

TEST_F(scrGamesTest, BothLayoutsPlaceTheListBelowTheCommentPanel) {
    for (const char* layout : {"0", "1"}) {
        SCOPED_TRACE(std::string("Layout ") + layout);
        if (main) {
            main->Unload();
            forms::Release(main);
        }
        scrGames& s = OpenSeason(Season::Played, 1, layout);
        // Three lines joined with CR LF in SQL, so the comment panel opens three lines tall.
        Run("UPDATE tblSchedule SET vwGames='Scores are final.' & Chr(13) & Chr(10) & 'Monday night counts.' & "
            "Chr(13) & Chr(10) & 'Fees are due.' WHERE WeekID=" +
            Id(Week(1)));
        s.LoadScreen(Week(1), "Week 1");
        const bool strip = std::string(layout) == "1";
        const float w = s.ScaleWidth(), h = s.ScaleHeight();
        if (strip) {
            // The strip layout puts the menu across the top at 44 and the tabs below it at 80, 8
            // in from each side.
            EXPECT_EQ(s.picLabel.Left(), 8);
            EXPECT_EQ(s.mnuAction.Top(), 44);
            EXPECT_EQ(s.mnuAction.Height(), 28);
            EXPECT_EQ(s.tabScreen.Top(), 80);
            EXPECT_EQ(s.tabScreen.Width(), w - 16);
        } else {
            // Beside the menu: it is 165 wide with 8 left at top and bottom, and the label starts
            // 8 past it at 181.
            EXPECT_EQ(s.mnuAction.Width(), 165);
            EXPECT_EQ(s.mnuAction.Height(), h - 16);
            EXPECT_EQ(s.picLabel.Left(), 181);
            EXPECT_EQ(s.tabScreen.Top(), 44);
        }
        // The tab strip's client figures are divided by 15 to put them in the units of the other
        // controls.
        const float pageLeft = s.tabScreen.Left() + s.tabScreen.ClientLeft() / 15.0F;
        const float pageTop = s.tabScreen.Top() + s.tabScreen.ClientTop() / 15.0F;
        const float pageBottom = pageTop + s.tabScreen.ClientHeight() / 15.0F;
        EXPECT_EQ(s.lstGames.Left(), pageLeft);
        EXPECT_EQ(s.lstGames.Width(), s.tabScreen.ClientWidth() / 15.0F);
        // The list sits 8 below the comment panel and reaches the page's bottom.
        EXPECT_EQ(s.lstGames.Top(), pageTop + s.Comment.Height() + 8);
        EXPECT_EQ(s.lstGames.Top() + s.lstGames.Height(), pageBottom);

        EXPECT_GT(s.Comment.Height(), 16) << "three lines open";
        const float openTop = s.lstGames.Top();
        // The user closes the panel by its box.
        for (win::UINT msg : {win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP})
            win::SendMessageA(s.Comment.hWnd(), msg, msg == win::WM_MOUSEMOVE ? 0 : win::MK_LBUTTON,
                              win::MAKELONG(7, 8));
        ASSERT_TRUE(s.Comment.Closed());
        // Closing shrinks the panel, so the list moves up while its bottom stays, and it grows.
        EXPECT_LT(s.lstGames.Top(), openTop) << "the list follows the panel";
        EXPECT_EQ(s.lstGames.Top(), pageTop + s.Comment.Height() + 8);
        EXPECT_EQ(s.lstGames.Top() + s.lstGames.Height(), pageBottom) << "the bottom stays";
    }
}

TEST_F(scrGamesTest, PicturesOfBothLayoutsWithWeekOnePlayed) {
    for (const char* layout : {"0", "1"}) {
        if (main) {
            main->Unload();
            forms::Release(main);
        }
        scrGames& s = OpenSeason(Season::Played, 1, layout);
        s.lstGames.SelectIcon(1);
        mwtest::Settle();
        const QImage shot = forms::WidgetOf(s)->grab().toImage();
        const std::string name = std::string("scrGames-") + (std::string(layout) == "1" ? "strip" : "panel") + ".png";
        // The first card's header band sits at the list's corner; a card's white field below it.
        const int x = static_cast<int>(s.lstGames.Left()) + 4 + 8, y = static_cast<int>(s.lstGames.Top()) + 8 + 3;
        tktest::SaveScreenshot(shot, name, {{x, y + 30, 0xFFFFFF}});
    }
}

// The card list shows where the focus is, with and without a current card:
// Tab onto it changes what the first card looks like.
TEST_F(scrGamesTest, TheFocusedCardListShowsItsFocus) {
    scrGames& s = OpenSeason(Season::Played, 1, "0");
    mwtest::Settle();
    QWidget* list = forms::WidgetOf(s.lstGames);
    // The first card is taken as 212 by 68 at the list's own origin.
    const QRect firstCard(0, 0, 212, 68);
    for (bool current : {false, true}) {
        SCOPED_TRACE(current ? "a current card" : "no current card");
        // One pass with no current card and one with card 1 current, since both states must show
        // focus.
        s.lstGames.SelectIcon(current ? vb::Variant(1) : vb::Variant(std::string()));
        s.mnuAction.SetFocus();
        mwtest::Settle();
        const QImage unfocused = list->grab(firstCard).toImage();
        s.lstGames.SetFocus();
        mwtest::Settle();
        const QImage focused = list->grab(firstCard).toImage();
        EXPECT_NE(focused, unfocused) << "the focused card list looks unfocused";
        tktest::SaveScreenshot(forms::WidgetOf(s)->grab().toImage(),
                               std::string("scrGames-focused-") + (current ? "current" : "none") + ".png");
    }
}

}  // namespace

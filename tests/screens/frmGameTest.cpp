// The game editor on the 2023 season: what Save stores for each kind of
// entry (the row, the week's counters and forecast flag, both teams' results),
// the checks that refuse a Save and keep the entries, Saves after a failure
// part way, new weeks with their per-week rows, the team lists, the score
// boxes and the keypad, the line list, the remembered date and time, and the
// two pages as pictures.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "core/modBase.h"
#include "platform/forms/Host.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/frmGame.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/GamesPool.h"
#include "tests/support/Screenshot.h"
#include "tests/support/CipherKeyStatements.h"

namespace {

using dlgtest::AnswerPad;
using dlgtest::Settle;
using dlgtest::WhenShown;
using gamestest::Season;
using gamestest::TeamResult;

using Act = std::function<void(frmGame&)>;

// Fixture over the games pool that drives the modal editor from callbacks. Add and Edit register
// what to do once the dialog is shown, then make the blocking call. The other helpers set controls
// the way a user would. Read and ExpectStored then compare the pool's rows with an expected
// Stored.
class frmGameTest : public gamestest::GamesPool {
protected:
    // week goes into AddGame as the shown week and game starts at 0. After a Save the tests read
    // back the week that took the game (a new week's ID when one was made) and the new game's ID.
    struct Added {
        bool saved = false;
        int32_t week = 0, game = 0;
    };
    // AddGame for the week, with `act` run while the dialog is up; what
    // stays shown afterwards is cancelled.
    Added Add(int32_t week, const Act& act) {
        auto dlg = std::make_unique<frmGame>();
        // Registered before AddGame, because the act can only run while that call has the dialog
        // up. The second callback cancels whatever the act left showing, so the modal call returns
        // even when a Save was refused.
        WhenShown<frmGame>(*dlg, act, [](frmGame& d) { d.cmdCancel_Click(); });
        Added a;
        a.week = week;
        // saved is false when the dialog closed by cancelling; a refused Save followed by the
        // closing cancel also gives false.
        a.saved = dlg->AddGame(a.week, a.game);
        forms::Release(dlg);
        return a;
    }
    bool Edit(int32_t game, const Act& act) {
        auto dlg = std::make_unique<frmGame>();
        WhenShown<frmGame>(*dlg, act, [](frmGame& d) { d.cmdCancel_Click(); });
        const bool saved = dlg->EditGame(game);
        dlg->Unload();
        forms::Release(dlg);
        return saved;
    }

    // An empty name leaves that side unchosen, which is how the refusal cases leave out one team
    // or both.
    void Teams(frmGame& d, const std::string& away, const std::string& home) {
        if (!away.empty()) d.lstAway.SelectItem(TeamKey(away));
        if (!home.empty()) d.lstHome.SelectItem(TeamKey(home));
    }
    // In add mode the scores and line sit on a second page and must be reached through this tab
    // first. An edit dialog has only one tab.
    static void Details(frmGame& d) { d.tabGame.SelectTab("keyGame"); }
    // The boxes rewrite what is set at once: "-7" is shown as "7" and "abc" as empty, before any
    // Save.
    static void Scores(frmGame& d, const std::string& away, const std::string& home) {
        d.txtAway.Text(away);
        d.txtHome.Text(home);
    }
    // The line entry of a stored value, then the favourite (0: none).
    static void Line(frmGame& d, int32_t spread, int favourite) {
        // Picks the entry whose ItemData equals the stored value. 0 is No Line, -1 Off, -2 Pick
        // 'em, and n is n half points. Stored 8 is the entry shown "-4".
        for (int32_t i = 0; i < d.LineList.ListCount(); ++i)
            if (d.LineList.ItemData(i) == spread) d.LineList.ListIndex(i);
        // 1 ticks the away option and 2 the home one. It comes after the line because choosing No
        // Line, Off or Pick 'em clears both options.
        if (favourite) d.OptLine(favourite).Value(true);
    }
    static void Tie(frmGame& d, bool on) { d.chkTie.Value(on ? forms::vbChecked : forms::vbUnchecked); }

    // What Save left: the game's row, its week's counters and flag, both results.
    struct Stored {
        int32_t week = 0;
        std::string away, home;
        int awayScore = 0, homeScore = 0;
        bool played = false;
        int favourite = 0, spread = 0;
        bool tie = false;
        int inWeek = 0, inList = 0;
        bool runningOK = false;
        TeamResult awayResult, homeResult;
        int32_t tieGame = 0;  // the week's tie-breaker game, 0 for none
    };
    // Results are looked up by team and week, so a change to one game shows up in the season
    // totals of both teams for that week.
    Stored Read(int32_t game) {
        Stored s;
        const std::string where = "GameID=" + Id(game);
        s.week = Column("tblGames", "WeekID", where);
        const int32_t away = Column("tblGames", "AwayID", where), home = Column("tblGames", "HomeID", where);
        s.away = Value("SELECT Init FROM tblTeams WHERE TeamID=" + Id(away)).Text();
        s.home = Value("SELECT Init FROM tblTeams WHERE TeamID=" + Id(home)).Text();
        s.awayScore = Column("tblGames", "AwayScore", where);
        s.homeScore = Column("tblGames", "HomeScore", where);
        s.played = Flag("tblGames", "IsPlayed", where);
        s.favourite = Column("tblGames", "FavID", where);
        s.spread = Column("tblGames", "Spread", where);
        s.tie = Flag("tblGames", "TieGame", where);
        const std::string week = "WeekID=" + Id(s.week);
        s.inWeek = Column("tblSchedule", "NumGamesInWeek", week);
        s.inList = Column("tblSchedule", "NumGamesInList", week);
        s.runningOK = Flag("tblSchedule", "RunningOK", week);
        s.awayResult = Result(away, s.week);
        s.homeResult = Result(home, s.week);
        // Looks across the whole week rather than at this game, so it also shows a tie-breaker
        // flag left on another game.
        s.tieGame = Number("SELECT GameID FROM tblGames WHERE TieGame<>0 AND " + week);
        return s;
    }
    void ExpectStored(const Stored& got, const Stored& want) {
        EXPECT_EQ(got.week, want.week);
        // Teams are compared as one text, so a swapped pair shows both names in the failure.
        EXPECT_EQ(got.away + "@" + got.home, want.away + "@" + want.home);
        EXPECT_EQ(got.awayScore, want.awayScore);
        EXPECT_EQ(got.homeScore, want.homeScore);
        EXPECT_EQ(got.played, want.played);
        EXPECT_EQ(got.favourite, want.favourite);
        EXPECT_EQ(got.spread, want.spread);
        EXPECT_EQ(got.tie, want.tie);
        EXPECT_EQ(got.inWeek, want.inWeek);
        EXPECT_EQ(got.inList, want.inList);
        EXPECT_EQ(got.runningOK, want.runningOK);
        EXPECT_EQ(got.awayResult, want.awayResult);
        EXPECT_EQ(got.homeResult, want.homeResult);
        EXPECT_EQ(got.tieGame, want.tieGame);
    }
};

// ---- Save, case by case -----------------------------------------------------------

// Week 1's opening game as the played season has it: DET won 21-20 at KC,
// KC favoured by 4; the Monday game BUF at NYJ is the week's tie-breaker.
TEST_F(frmGameTest, EditSavesTheRowTheCountersAndBothResults) {
    struct Case {
        const char* name;
        std::function<void(frmGameTest&, frmGame&)> act;
        std::function<void(Stored&)> expect;  // changes to the stored game as it was
        // False runs the case with ShowSpread turned off in tblVersion before the dialog opens.
        bool showSpread = true;
    };
    // A team whose only game of the week is unplayed has no wins, losses, ties or points.
    const TeamResult none{};
    const Case cases[] = {
        {"scores changed", [](auto&, frmGame& d) { Scores(d, "10", "27"); },
         [&](Stored& s) {
             // Fields run wins, losses, ties, scored, allowed. 10-27 turns the away win into a
             // loss, and each side's points are the other side's allowed.
             s.awayScore = 10, s.homeScore = 27;
             s.awayResult = {0, 1, 0, 10, 27}, s.homeResult = {1, 0, 0, 27, 10};
         }},
        {"0-0 is a played tie", [](auto&, frmGame& d) { Scores(d, "0", "0"); },
         [&](Stored& s) {
             s.awayScore = s.homeScore = 0;
             // Both 0 still counts as played, so each team gets one tie and nothing scored.
             s.awayResult = s.homeResult = {0, 0, 1, 0, 0};
         }},
        {"both boxes empty: not played", [](auto&, frmGame& d) { Scores(d, "", ""); },
         [&](Stored& s) {
             // Blank boxes store 0-0 but unplayed. With the week's one game unplayed, both results
             // go back to empty.
             s.awayScore = s.homeScore = 0, s.played = false;
             s.awayResult = s.homeResult = none;
         }},
        {"one box empty: not played, the other score kept", [](auto&, frmGame& d) { Scores(d, "21", " "); },
         [&](Stored& s) {
             // A single blank box makes the whole game unplayed. The away score keeps its typed
             // 21, and the home score is stored as 0.
             s.homeScore = 0, s.played = false;
             s.awayResult = s.homeResult = none;
         }},
        {"Off", [](auto&, frmGame& d) { Line(d, -1, 0); }, [](Stored& s) { s.favourite = 0, s.spread = -1; }},
        {"Pick 'em", [](auto&, frmGame& d) { Line(d, -2, 0); }, [](Stored& s) { s.favourite = 0, s.spread = -2; }},
        {"No Line", [](auto&, frmGame& d) { Line(d, 0, 0); }, [](Stored& s) { s.favourite = 0, s.spread = 0; }},
        {"3½ to the away team", [](auto&, frmGame& d) { Line(d, 7, 1); },
         [](Stored& s) { s.favourite = 1, s.spread = 7; }},
        {"the tie-breaker moves here", [](auto&, frmGame& d) { Tie(d, true); },
         [](Stored& s) {
             s.tie = true;
             // The game's ID is known only inside the loop, so it is set after expect runs.
             s.tieGame = 0;  // filled in below: this game
         }},
        {"without ShowSpread no line is written",
         [](auto&, frmGame& d) {
             EXPECT_FALSE(d.LineInUse());
             EXPECT_FALSE(d.LineList.Visible());
             Scores(d, "30", "10");
         },
         [](Stored& s) {
             s.awayScore = 30, s.homeScore = 10;
             s.awayResult = {1, 0, 0, 30, 10}, s.homeResult = {0, 1, 0, 10, 30};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the played season, so one case's Save cannot shape the next.
        Open(Season::Played);
        if (!c.showSpread) Run("UPDATE tblVersion SET ShowSpread=False");
        const int32_t game = Game("DET", "KC");
        Stored want = Read(game);
        ASSERT_EQ(want.away + "@" + want.home, "DET@KC");
        ASSERT_EQ(want.awayResult, (TeamResult{1, 0, 0, 21, 20}));
        ASSERT_EQ(want.tieGame, Game("BUF", "NYJ"));
        // 8 half points, the "-4" entry, with the home team favoured.
        ASSERT_EQ(want.spread, 8);
        // Set beforehand so the expected false shows that Save clears the week's RunningOK flag.
        Run("UPDATE tblSchedule SET RunningOK=True WHERE WeekID=" + Id(want.week));
        c.expect(want);
        if (want.tie) want.tieGame = game;
        want.runningOK = false;

        EXPECT_TRUE(Edit(game, [&](frmGame& d) {
            EXPECT_FALSE(d.AddMode());
            EXPECT_EQ(d.tabGame.TabCount(), 1);
            c.act(*this, d);
            d.cmdSave_Click();
        }));
        ExpectStored(Read(game), want);
        // No message box of any kind came up during the Save.
        EXPECT_EQ(log.messages, std::vector<std::string>{});
        log.messages.clear();
    }
}

// Once the only flagged game is unticked, the week-wide lookup finds none and Read reports 0.
TEST_F(frmGameTest, UntickingTheTieBreakerLeavesTheWeekWithoutOne) {
    Open(Season::Played);
    const int32_t game = Game("BUF", "NYJ");
    ASSERT_TRUE(Read(game).tie);
    EXPECT_TRUE(Edit(game, [](frmGame& d) {
        EXPECT_EQ(d.chkTie.Value(), forms::vbChecked);
        Tie(d, false);
        d.cmdSave_Click();
    }));
    EXPECT_EQ(Read(game).tieGame, 0);
}

TEST_F(frmGameTest, AddSavesIntoTheOpenWeekOrANewOne) {
    struct Case {
        const char* name;
        bool completeShownWeek;
        int shownWeek;
        std::string away, home, awayScore, homeScore;
        int favourite, spread;
        Stored want;  // week as a season week number; counters before the add
    };
    // In the open week 14 games become 15 on both counters. The new game's results are its teams'
    // only results, since they had a bye. A completed week instead gets a new season week 19
    // holding one unplayed game.
    const Case cases[] = {
        // Week 5 has 14 games; CLE, LAC, SEA and TB have their bye.
        {"a new game in an open week",
         false,
         5,
         "CLE",
         "TB",
         "24",
         "17",
         2,
         7,
         {5, "CLE", "TB", 24, 17, true, 2, 7, false, 15, 15, false, {1, 0, 0, 24, 17}, {0, 1, 0, 17, 24}, 0}},
        {"a new week when the shown one is completed",
         true,
         1,
         "DET",
         "KC",
         "",
         "",
         0,
         0,
         {19, "DET", "KC", 0, 0, false, 0, 0, false, 1, 1, false, {}, {}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Season::Played);
        const int32_t shown = Week(c.shownWeek);
        // Marking the shown week completed is what makes the dialog offer only a new week.
        if (c.completeShownWeek) SetWeekOpen(shown, false);
        Run("UPDATE tblSchedule SET RunningOK=True");
        // The week's tie-breaker game stays where it was (a new week has none).
        const int32_t tieGame =
            Number("SELECT GameID FROM tblGames WHERE TieGame<>0 AND WeekID=" + Id(Week(c.want.week)));
        const Added a = Add(shown, [&](frmGame& d) {
            EXPECT_TRUE(d.AddMode());
            // The current-week option is disabled when its week is completed, and the new-week
            // option is then chosen from the start.
            EXPECT_EQ(d.OptWeek0.Enabled(), !c.completeShownWeek);
            EXPECT_EQ(d.OptWeek1.Value(), c.completeShownWeek);
            // The open week lists only the four bye teams; a new week lists every team.
            EXPECT_EQ(d.lstAway.ItemCount(), c.completeShownWeek ? 32 : 4);
            Teams(d, c.away, c.home);
            Details(d);
            Scores(d, c.awayScore, c.homeScore);
            Line(d, c.spread, c.favourite);
            d.cmdSave_Click();
        });
        ASSERT_TRUE(a.saved);
        Stored want = c.want;
        want.week = Week(c.want.week);
        want.tieGame = tieGame;
        EXPECT_EQ(a.week, want.week);
        EXPECT_EQ(Weeks(), c.completeShownWeek ? 19 : 18);
        ExpectStored(Read(a.game), want);
        // A game added through the dialog lands on the entry form.
        EXPECT_TRUE(Flag("tblGames", "IsEntry", "GameID=" + Id(a.game))) << "a new game is on the entry form";
        if (c.completeShownWeek) {
            // A new week is opened both for entry and on the network.
            EXPECT_TRUE(Flag("tblSchedule", "IsWeekOpen", "WeekID=" + Id(a.week)));
            EXPECT_TRUE(Flag("tblSchedule", "IsNetworkOpen", "WeekID=" + Id(a.week)));
        }
        EXPECT_EQ(log.messages, std::vector<std::string>{});
    }
}

// ---- refused Saves ------------------------------------------------------------------

TEST_F(frmGameTest, SaveChecksInOrderAndKeepsTheEntries) {
    struct Case {
        const char* name;
        std::string away, home;
        int32_t spread;  // the line entry chosen
        int favourite;   // chosen after the line
        const char* message;
    };
    const Case cases[] = {
        {"no team", "", "", 0, 0, frmGame::kNeedTeams},
        {"only the away team", "CLE", "", 0, 0, frmGame::kNeedTeams},
        {"only the home team", "", "TB", 7, 2, frmGame::kNeedTeams},
        {"the same team twice, before a bad line", "TB", "TB", 7, 0, frmGame::kSameTeam},
        {"a favourite with No Line", "CLE", "TB", 0, 1, frmGame::kFavouriteWithoutLine},
        {"a favourite with Off", "CLE", "TB", -1, 2, frmGame::kFavouriteWithoutLine},
        {"a favourite with Pick 'em", "CLE", "TB", -2, 1, frmGame::kFavouriteWithoutLine},
        {"3½ without a favourite", "CLE", "TB", 7, 0, frmGame::kLineWithoutFavourite},
    };
    Open(Season::Played);
    const int32_t week = Week(5);
    const int32_t games = GamesIn(week);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.messages.clear();
        const Added a = Add(week, [&](frmGame& d) {
            Teams(d, c.away, c.home);
            Details(d);
            // Typed values that the boxes correct rather than refuse, so the checks below see the
            // corrected text kept after the refusal.
            Scores(d, "-7", "abc");
            Line(d, c.spread, c.favourite);
            d.cmdSave_Click();
            EXPECT_TRUE(d.Visible()) << "a refused Save leaves the dialog open";
            EXPECT_EQ(d.AwayKey(), c.away.empty() ? "" : TeamKey(c.away));
            EXPECT_EQ(d.txtAway.Text(), "7") << "the score box's own correction";
            EXPECT_EQ(d.txtHome.Text(), "");
            EXPECT_EQ(d.LineList.ItemData(d.LineList.ListIndex()), c.spread);
        });
        EXPECT_FALSE(a.saved);
        EXPECT_EQ(log.messages, std::vector<std::string>{c.message});
        // One exclamation style for each message shown; the styles are cleared here because only
        // messages are cleared at the loop's start.
        EXPECT_EQ(log.styles, std::vector<int32_t>(log.messages.size(), modFile::vbExclamation));
        log.styles.clear();
        EXPECT_EQ(GamesIn(week), games) << "nothing written";
    }
}

TEST_F(frmGameTest, ChoosingNoProperLineClearsTheFavourite) {
    Open(Season::Played);
    Edit(Game("DET", "KC"), [](frmGame& d) {
        EXPECT_TRUE(d.OptLine2.Value());
        // The home option starts ticked because the stored favourite is 2, and the list lines up
        // with that team's picture.
        EXPECT_EQ(d.LineList.Top(), d.picHome.Top()) << "the line stands beside the favoured team";
        Line(d, -1, 0);
        EXPECT_FALSE(d.OptLine1.Value());
        EXPECT_FALSE(d.OptLine2.Value());
        // With no favourite the list sits between the two options, then follows the away picture
        // once that option is ticked.
        EXPECT_GT(d.LineList.Top(), d.OptLine1.Top());
        EXPECT_LT(d.LineList.Top(), d.OptLine2.Top());
        d.OptLine1.Value(true);
        EXPECT_EQ(d.LineList.Top(), d.picAway.Top());
    });
}

TEST_F(frmGameTest, AGameDeletedMeanwhileIsReportedAndTheDialogStays) {
    Open(Season::Played);
    const int32_t game = Game("DET", "KC");
    log.messages.clear();
    EXPECT_FALSE(Edit(game, [&](frmGame& d) {
        // The row goes away while the dialog is open, so only Save can find it gone.
        Run("DELETE FROM tblGames WHERE GameID=" + Id(game));
        Scores(d, "3", "0");
        d.cmdSave_Click();
        EXPECT_TRUE(d.Visible());
    }));
    EXPECT_EQ(log.messages, std::vector<std::string>{frmGame::kGameGone});
    // The refused Save must not write the game's row back.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblGames WHERE GameID=" + Id(game)), 0);

    log.messages.clear();
    auto dlg = std::make_unique<frmGame>();
    // With no row to load, EditGame returns false before any dialog is shown, so no WhenShown
    // callback is needed.
    EXPECT_FALSE(dlg->EditGame(game));
    forms::Release(dlg);
    EXPECT_EQ(log.messages, std::vector<std::string>{frmGame::kGameNotFound});
}

// Runs SQLite's own SQL on the pool file from a second connection, as
// another copy or a damaged schema would meet the editor.
void RawSql(const std::string& path, const std::string& sql) {
    // A connection separate from the fixture's. Anything it creates, such as triggers, lives in
    // the file, so the editor's own connection meets it on its next statement.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The key statements with the pool's password go first, so the encrypted file can be read
    // before the given SQL runs.
    const std::string statements = tktest::CipherKeyStatements(modBase::DatabasePassword) + sql;
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text in turn and stops at the first failure, whose
    // message is printed here.
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every row a Save may touch, each as text, sorted: the pool "as it was" to compare with.
std::vector<std::string> SavedRows(dao::Database& db) {
    std::vector<std::string> rows;
    for (const char* table :
         {"tblSchedule", "tblGames", "tblResults", "tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"}) {
        auto rs = db.OpenRecordset(std::string("SELECT * FROM ") + table, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string row = table;
            // Each row becomes the table name and every field's text joined by "|", so any changed
            // value changes the whole text.
            for (int32_t i = 0; i < rs->Fields.Count(); ++i) row += "|" + rs->Fields(i).Value().Text();
            rows.push_back(row);
        }
    }
    // Sorted because Missing's set_difference needs both lists in order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of `a` that `b` lacks.
std::vector<std::string> Missing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out;
    // Works as a multiset: a row held twice in a and once in b comes out once.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// A Save that stops anywhere after it began writing (the game's row, the
// week's counts, the teams' results: the last of them) leaves the pool as
// it was, new week and counters included, and keeps the dialog with what was
// typed; the next Save stores the game once, with its week and counts once.
TEST_F(frmGameTest, ASaveThatStopsPartWayLeavesThePoolAsItWasAndCanBeSavedAgain) {
    enum class Kind { Edit, AddToOpenWeek, AddToNewWeek };
    struct Fault {
        const char* name;
        // Appended after "CREATE TRIGGER tkFail ", so one text can also add a second trigger named
        // tkFail2.
        const char* trigger;  // SQLite's own trigger body: when it raises, the Save stops there
    };
    const Fault faults[] = {
        {"the game's row",
         "BEFORE INSERT ON tblGames BEGIN SELECT RAISE(ABORT, 'refused'); END; "
         "CREATE TRIGGER tkFail2 BEFORE UPDATE OF AwayScore ON tblGames BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END;"},
        {"the week's counts, after the row", "BEFORE UPDATE ON tblSchedule BEGIN SELECT RAISE(ABORT, 'refused'); END;"},
        {"the home team's result, after all else",
         "BEFORE UPDATE ON tblResults WHEN NEW.Scored=17 AND NEW.Allowed=31 BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END;"},
    };
    for (const Kind kind : {Kind::Edit, Kind::AddToOpenWeek, Kind::AddToNewWeek}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(kind == Kind::Edit            ? "edit"
                                     : kind == Kind::AddToOpenWeek ? "add"
                                                                   : "new week") +
                         ", stopped at " + fault.name);
            Open(Season::Played);
            // A completed week 18 makes the Add create a new week.
            if (kind == Kind::AddToNewWeek) SetWeekOpen(Week(18), false);
            const int32_t shown = kind == Kind::AddToNewWeek ? Week(18) : Week(5);
            const int32_t edited = Game("DET", "KC");
            const int32_t tieGame = Game("BUF", "NYJ");
            // Taken before the trigger exists and before the dialog opens: the pool as it was.
            const std::vector<std::string> before = SavedRows(Db());
            const int32_t weeks = Weeks();
            RawSql(PoolPath(), std::string("CREATE TRIGGER tkFail ") + fault.trigger);
            log.messages.clear();

            // 31-17, the tie-breaker moved here: every follow-up has something to write.
            const auto enter = [&](frmGame& d) {
                if (kind != Kind::Edit) {
                    Teams(d, "SEA", "LAC");
                    Details(d);
                }
                Scores(d, "31", "17");
                Tie(d, true);
            };
            const auto stopsThenSaves = [&](frmGame& d) {
                // Read before the Save, so a week ID taken from a rolled-back insert would show as
                // a difference.
                const int32_t weekShown = d.WeekID();
                enter(d);
                d.cmdSave_Click();
                EXPECT_TRUE(d.Visible()) << "the error keeps the dialog";
                ASSERT_EQ(log.messages.size(), 1U);
                // rfind from 0 equals 0 only when the message starts with "Error #".
                EXPECT_EQ(log.messages[0].rfind("Error #", 0), 0U) << log.messages[0];
                EXPECT_EQ(d.txtAway.Text(), "31") << "the typed values stay";
                EXPECT_EQ(d.GameID(), kind == Kind::Edit ? edited : 0) << "no game the pool does not hold";
                EXPECT_EQ(d.WeekID(), weekShown) << "no week the pool does not hold";
                const std::vector<std::string> after = SavedRows(Db());
                EXPECT_EQ(Missing(before, after), std::vector<std::string>{}) << "rows changed or gone";
                EXPECT_EQ(Missing(after, before), std::vector<std::string>{}) << "rows changed or added";
                EXPECT_EQ(Weeks(), weeks);
                // IF EXISTS because only the first trigger case makes tkFail2; the second Save
                // then meets no trigger.
                RawSql(PoolPath(), "DROP TRIGGER tkFail; DROP TRIGGER IF EXISTS tkFail2;");
                d.cmdSave_Click();
            };

            // Defaults for Edit: the edited game in week 1 with its count unchanged.
            int32_t game = edited;
            int32_t week = Week(1);
            int32_t countedBefore = Column("tblSchedule", "NumGamesInWeek", "WeekID=" + Id(week));
            if (kind == Kind::Edit) {
                EXPECT_TRUE(Edit(edited, stopsThenSaves));
            } else {
                // For a new week the ID is unknown until the Save, and the count starts at 0.
                week = kind == Kind::AddToNewWeek ? 0 : shown;
                countedBefore =
                    kind == Kind::AddToNewWeek ? 0 : Column("tblSchedule", "NumGamesInWeek", "WeekID=" + Id(week));
                const Added a = Add(shown, stopsThenSaves);
                ASSERT_TRUE(a.saved);
                game = a.game;
                if (kind == Kind::AddToNewWeek) {
                    // The stopped Save left no week behind, so exactly one was added across both
                    // Saves.
                    EXPECT_EQ(Weeks(), weeks + 1) << "one new week for the two Saves";
                    week = a.week;
                    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblRunHome WHERE WeekID=" + Id(week)),
                              Number("SELECT COUNT(*) FROM tblMembers"));
                }
                EXPECT_EQ(a.week, week);
                EXPECT_EQ(Number("SELECT COUNT(*) FROM tblGames WHERE AwayID=" + Id(Team("SEA")) +
                                 " AND HomeID=" + Id(Team("LAC")) + " AND WeekID=" + Id(week)),
                          1)
                    << "one game for the two Saves";
            }
            // The successful second Save added no message to the one from the first.
            EXPECT_EQ(log.messages.size(), 1U) << "the message once";
            const Stored s = Read(game);
            EXPECT_EQ(s.week, week);
            EXPECT_EQ(s.awayScore, 31);
            EXPECT_EQ(s.inWeek, countedBefore + (kind == Kind::Edit ? 0 : 1)) << "the game counted once";
            EXPECT_EQ(s.awayResult, (TeamResult{1, 0, 0, 31, 17}));
            EXPECT_EQ(s.homeResult, (TeamResult{0, 1, 0, 17, 31}));
            EXPECT_EQ(s.tieGame, game);
            if (kind == Kind::Edit) {
                // Edit is the only kind in the same week as the earlier tie-breaker, so only there
                // must the flag move off it.
                EXPECT_FALSE(Flag("tblGames", "TieGame", "GameID=" + Id(tieGame))) << "the week's one tie-breaker";
            }
        }
    }
}

// ---- new weeks ------------------------------------------------------------------------

TEST_F(frmGameTest, AWeekThatCannotGetAllItsRowsIsNotMade) {
    Open(Season::Played);
    SetWeekOpen(Week(18), false);
    // Blocks the new week's per-member rows after other writes of that week may already have
    // begun.
    RawSql(PoolPath(), "CREATE TRIGGER tkFail BEFORE INSERT ON tblRunHome BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    log.messages.clear();
    const Added a = Add(Week(18), [&](frmGame& d) {
        Teams(d, "DET", "KC");
        d.cmdSave_Click();
        EXPECT_TRUE(d.Visible());
        // The database error is followed by the editor's own message that the new week could not
        // be made.
        ASSERT_EQ(log.messages.size(), 2U);
        EXPECT_EQ(log.messages[0].rfind("Error #", 0), 0U) << log.messages[0];
        EXPECT_EQ(log.messages[1], frmGame::kNoNewWeek);
        EXPECT_EQ(Weeks(), 18) << "no week short of its rows";
        // No week and none of its picks outlast the stopped Save.
        EXPECT_EQ(Number("SELECT COUNT(*) FROM tblPicks WHERE WeekID>" + Id(Week(18))), 0);
        RawSql(PoolPath(), "DROP TRIGGER tkFail;");
        d.cmdSave_Click();
    });
    ASSERT_TRUE(a.saved);
    EXPECT_EQ(Weeks(), 19);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblRunHome WHERE WeekID=" + Id(a.week)),
              Number("SELECT COUNT(*) FROM tblMembers"));
}

TEST_F(frmGameTest, ANewWeekGetsOneRowPerMemberAndPerTeam) {
    // The open season holds one member already. After the three inserts there are four, one of
    // them inactive.
    Open(Season::Open);
    for (const char* member : {"Ann", "Ben", "Cid"})
        Run(std::string("INSERT INTO tblMembers (Member) VALUES ('") + member + "')");
    Run("UPDATE tblMembers SET Active=False WHERE Member='Cid'");
    const int32_t members = Number("SELECT COUNT(*) FROM tblMembers");
    ASSERT_EQ(members, 4);
    SetWeekOpen(Week(18), false);
    const int32_t lastBefore = Week(18);
    const Added a = Add(lastBefore, [&](frmGame& d) {
        Teams(d, "MIA", "BUF");
        d.cmdSave_Click();
    });
    ASSERT_TRUE(a.saved);
    EXPECT_GT(a.week, lastBefore);
    EXPECT_EQ(Week(19), a.week) << "the new week is the season's last";
    for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"}) {
        SCOPED_TRACE(table);
        // Every per-member table gets one row per member for the new week.
        EXPECT_EQ(Number(std::string("SELECT COUNT(*) FROM ") + table + " WHERE WeekID=" + Id(a.week)), members);
        // GROUP BY ... HAVING finds members with more than one row, and Number gives 0 when the
        // query returns no row.
        EXPECT_EQ(Number(std::string("SELECT MemID FROM ") + table + " WHERE WeekID=" + Id(a.week) +
                         " GROUP BY MemID HAVING COUNT(*)>1"),
                  0)
            << "one row per member";
    }
    // One result row per team for the new week.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblResults WHERE WeekID=" + Id(a.week)), 32);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblPicks WHERE WeekID=" + Id(a.week) +
                     " AND MemID=(SELECT MemID FROM tblMembers WHERE Member='Cid')"),
              1)
        << "an inactive member too";
}

// ---- the team lists -------------------------------------------------------------------

TEST_F(frmGameTest, TheCurrentWeekListsOnlyTeamsWithoutAGameByCity) {
    Open(Season::Open);
    const int32_t week = Week(7);
    // Items are keyed from 1, and each key is turned back into its shown name.
    auto listed = [](wdList& list) {
        std::vector<std::string> texts;
        for (int32_t i = 1; i <= list.ItemCount(); ++i) texts.push_back(list.ItemText(list.ItemKey(i)));
        return texts;
    };
    const std::vector<std::string> byes = {"Carolina Panthers", "Cincinnati Bengals", "Dallas Cowboys",
                                           "Houston Texans",    "New York Jets",      "Tennessee Titans"};
    const Added a = Add(week, [&](frmGame& d) {
        EXPECT_EQ(listed(d.lstAway), byes);
        EXPECT_EQ(listed(d.lstHome), byes);
        // The new-week option widens the lists to every team, and going back to the current week
        // narrows them again.
        d.OptWeek1.Value(true);
        EXPECT_EQ(d.lstAway.ItemCount(), 32) << "a new week offers every team";
        d.OptWeek0.Value(true);
        Teams(d, "NYJ", "DAL");
        EXPECT_TRUE(d.lstAway.ItemValue(TeamKey("NYJ")));
        d.cmdSave_Click();
    });
    ASSERT_TRUE(a.saved);
    EXPECT_EQ(a.week, week);
    // The two teams just scheduled drop out of the next Add's list, leaving four.
    Add(week, [&](frmGame& d) {
        EXPECT_EQ(listed(d.lstAway), (std::vector<std::string>{"Carolina Panthers", "Cincinnati Bengals",
                                                               "Houston Texans", "Tennessee Titans"}));
    });
}

// ---- score boxes, keypad, line list ---------------------------------------------------

TEST_F(frmGameTest, ScoreBoxesKeepWholeNonNegativeNumbers) {
    // Each pair is the typed text and what the box keeps. A stray letter or empty text leaves
    // nothing, and a leading minus is dropped.
    const std::pair<const char*, const char*> left[] = {{"-7", "7"},    {"3.7", "3"}, {"-3.5", "4"}, {"12", "12"},
                                                        {" 21 ", "21"}, {"abc", ""},  {"", ""},      {"7a", ""}};
    for (const auto& [typed, shown] : left) EXPECT_EQ(frmGame::LeftScore(typed), shown) << typed;

    Open(Season::Played);
    struct Pad {
        const char* typed;  // nullptr: the pad is cancelled
        const char* shown;
    };
    // Keypad halves go to the even whole number: 12.5 gives 12 and 13.5 gives 14. Above 255, or a
    // cancelled pad, leaves the box's earlier 5.
    const Pad pads[] = {{"12.5", "12"}, {"13.5", "14"}, {"300", "5"}, {"255", "255"}, {"0", "0"}, {nullptr, "5"}};
    for (const auto& p : pads) {
        SCOPED_TRACE(p.typed ? p.typed : "cancelled");
        Edit(Game("DET", "KC"), [&](frmGame& d) {
            d.txtAway.Text("5");
            // Queued before the click, so the pad finds its answer as soon as it opens.
            AnswerPad(p.typed);
            d.txtScore_ButtonClicked(d.txtAway);
            EXPECT_EQ(d.txtAway.Text(), p.shown);
        });
    }
}

TEST_F(frmGameTest, TheLineListHolds202EntriesWithTheirStoredValues) {
    Open(Season::Played);
    Edit(Game("DET", "KC"), [](frmGame& d) {
        // 202 entries: three special ones, then 199 steps of half a point.
        ASSERT_EQ(d.LineList.ListCount(), frmGame::kLineEntries);
        const std::pair<int32_t, const char*> entries[] = {{0, "No Line"}, {1, "Off"},      {2, "Pick 'em"},
                                                           {3, "-\xBD"},   {4, "-1"},       {5, "-1\xBD"},
                                                           {10, "-4"},     {201, "-99\xBD"}};
        for (const auto& [index, ansi] : entries) {
            // Compared after ToAnsi, so the expected texts can be written as single-byte strings.
            EXPECT_EQ(vb::ToAnsi(d.LineList.List(index)), ansi) << index;
        }
        EXPECT_EQ(d.LineList.ItemData(0), 0);
        EXPECT_EQ(d.LineList.ItemData(1), -1);
        EXPECT_EQ(d.LineList.ItemData(2), -2);
        // From index 3 on, the stored value is the index less 2: index 10 holds 8 and shows "-4".
        for (int32_t n = 1; n <= 199; ++n) EXPECT_EQ(d.LineList.ItemData(n + 2), n);
        EXPECT_EQ(d.LineList.List(d.LineList.ListIndex()), "-4") << "the stored line is chosen";
    });
}

// ---- date and time --------------------------------------------------------------------

TEST_F(frmGameTest, TheLastSavedDateAndTimeBecomeTheNextDefaults) {
    Open(Season::Played);
    Add(Week(5), [](frmGame& d) {
        // The first Add is cancelled, so nothing has been remembered yet and the clock shows its
        // default.
        EXPECT_EQ(d.GameClock.value(), "12:00 pm") << "no game saved yet";
        d.cmdCancel_Click();
    });
    EXPECT_TRUE(Edit(Game("DET", "KC"), [](frmGame& d) {
        EXPECT_EQ(d.GameDate.value(), "09/07/2023");
        EXPECT_EQ(d.GameClock.value(), "08:20 pm");
        d.GameDate.value("09/08/2023");
        d.GameClock.value("07:15 pm");
        d.cmdSave_Click();
    }));
    const int32_t game = Game("DET", "KC");
    // The row keeps the edited date and time, read back through the same masks the dialog shows.
    EXPECT_EQ(vb::Format(Value("SELECT Date FROM tblGames WHERE GameID=" + Id(game)), "mm/dd/yyyy"), "09/08/2023");
    EXPECT_EQ(vb::Format(Value("SELECT Time FROM tblGames WHERE GameID=" + Id(game)), "hh:nn am/pm"), "07:15 pm");
    // Save also writes them to the pool's ini file, where the next Add reads its defaults.
    EXPECT_EQ(modBase::ReadIniValue("Settings", "LastDate", "", modBase::PoolIniPath), "09/08/2023");
    EXPECT_EQ(modBase::ReadIniValue("Settings", "LastTime", "", modBase::PoolIniPath), "07:15 pm");
    Add(Week(5), [](frmGame& d) {
        EXPECT_EQ(d.GameDate.value(), "09/08/2023");
        EXPECT_EQ(d.GameClock.value(), "07:15 pm");
        // The current-week option's caption is built from the same remembered date and time.
        EXPECT_EQ(d.OptWeek0.Caption(), " &Week #00 - Current Schedule: Fri 09/08/2023 07:15 pm");
    });
}

// ---- pictures -------------------------------------------------------------------------

TEST_F(frmGameTest, BothPagesArePictured) {
    Open(Season::Played);
    QImage teams, details;
    Add(Week(5), [&](frmGame& d) {
        Teams(d, "CLE", "TB");
        // Lets pending layout and painting finish, so the grab shows the chosen teams.
        Settle();
        teams = forms::WidgetOf(d)->grab().toImage();
        Details(d);
        Scores(d, "24", "17");
        Line(d, 7, 2);
        Settle();
        details = forms::WidgetOf(d)->grab().toImage();
    });
    // The help panel's pale yellow at the left, under its text.
    tktest::SaveScreenshot(teams, "frmGame-teams.png", {{20, 290, 0xFFFFE0}});
    tktest::SaveScreenshot(details, "frmGame-details.png", {{20, 290, 0xFFFFE0}});
}

}  // namespace

// Whatever is typed into a score box: kept as the box rewrites it, or refused
// at Save with a message naming the box while the stored game stays as it was.
TEST_F(frmGameTest, EveryTypedScoreIsStoredAsShownOrRefusedNamingItsBox) {
    Open(Season::Played);
    const int32_t game = Game("DET", "KC");
    const Stored before = Read(game);
    struct Case {
        const char* typed;
        const char* refusal;  // nullptr: saved
        int stored;           // the away score then stored
        bool played;
    };
    const Case cases[] = {
        {"", nullptr, 0, false},
        {"abc", nullptr, 0, false},
        {"-7", nullptr, 7, true},
        {"3.7", nullptr, 3, true},
        {"255", nullptr, 255, true},
        {"256", frmGame::kAwayScoreRange, 0, false},
        {"99999999999", frmGame::kAwayScoreRange, 0, false},
        {"1,000", frmGame::kAwayScoreRange, 0, false},
        {"1e3", frmGame::kAwayScoreRange, 0, false},
        {"1.000,5", nullptr, 0, false},  // another locale's grouping is no number here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        log.messages.clear();
        const bool saved = Edit(game, [&](frmGame& d) {
            Details(d);
            Scores(d, c.typed, "20");
            d.cmdSave_Click();
        });
        EXPECT_EQ(saved, c.refusal == nullptr);
        const Stored now = Read(game);
        if (c.refusal) {
            EXPECT_EQ(log.messages, std::vector<std::string>{c.refusal});
            ExpectStored(now, before);
            continue;
        }
        // gtest streams the message only when the check fails, so front() is read only from a
        // non-empty list.
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
        EXPECT_EQ(now.awayScore, c.stored);
        EXPECT_EQ(now.homeScore, 20);
        EXPECT_EQ(now.played, c.played);
        // Back to the season's score for the next case.
        Edit(game, [](frmGame& d) {
            Scores(d, "21", "20");
            d.cmdSave_Click();
        });
    }
    // The home box is named in its own refusal.
    log.messages.clear();
    // Over 255 in the home box gives the home box's own message, while the away box's 21 is fine.
    EXPECT_FALSE(Edit(game, [](frmGame& d) {
        Scores(d, "21", "300");
        d.cmdSave_Click();
    }));
    EXPECT_EQ(log.messages, std::vector<std::string>{frmGame::kHomeScoreRange});
    ExpectStored(Read(game), before);
}

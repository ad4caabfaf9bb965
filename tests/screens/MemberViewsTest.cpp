// The Season Statistics and Pick Analysis screens on the 2023 pool of
// tests/screens/StandingsPool.h: the member chosen and remembered across
// loads and screens, the banner, the chooser in both layouts, a member's
// season against the engine's stored rows, the analysis of a completed week
// (marks, totals, missing picks, a tie the pool scores as neither, games not
// played or off the entry form, the line), an open week, printing, pictures.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "reports/frmOutput.h"
#include "screens/RegisterScreens.h"
#include "screens/scrAnalysis.h"
#include "screens/scrStatistics.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/SeasonInMainWindow.h"
#include "tests/screens/SeasonScreens.h"
#include "tests/screens/StandingsPool.h"
#include "tests/screens/StandingsTestSupport.h"
#include "tests/support/Screenshot.h"

namespace {

using standingstest::Rows;
using Lines = std::vector<std::string>;

constexpr int kWidth = 820;
constexpr int kHeight = 520;

// The report dialog's title when the next action opens it ("" when it does
// not), the dialog closed as soon as it shows.
std::shared_ptr<std::string> ReportTitleWhenShown() {
    auto title = std::make_shared<std::string>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, title, until] {
        bool shown = false;
        for (forms::Form* f : forms::Forms()) {
            auto* output = dynamic_cast<frmOutput*>(f);
            if (!output || !output->Visible()) continue;
            *title = output->lblTitle.Caption();
            output->Hide();
            shown = true;
        }
        if (shown || std::chrono::steady_clock::now() > until) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return title;
}

class MemberViews : public standingstest::StandingsPool {
protected:
    void SetUp() override {
        StandingsPool::SetUp();
        savedPoolIni_ = modBase::PoolIniPath;
        modBase::PoolIniPath = (ini_.path() / "pool.ini").string();
        // Logos for some teams; the Jets have none and show their name alone.
        for (const char* team : {"KC", "ATL", "DEN", "MIN"}) AddLogo(team);
    }
    void TearDown() override {
        stats_.reset();
        analysis_.reset();
        modBase::PoolIniPath = savedPoolIni_;
        StandingsPool::TearDown();
    }

    template <class Screen>
    Screen& Load(std::unique_ptr<standingstest::ScreenOnForm<Screen>>& on, const char* name, int weekNumber,
                 int32_t useMember = 0) {
        if (!on) on = std::make_unique<standingstest::ScreenOnForm<Screen>>(kWidth, kHeight, name);
        on->screen->LoadScreen(Week(weekNumber), "Week #0" + std::to_string(weekNumber), useMember);
        dlgtest::Settle();
        return *on->screen;
    }
    scrStatistics& Stats(int weekNumber = 2, int32_t useMember = 0) {
        return Load(stats_, "scrStatistics", weekNumber, useMember);
    }
    scrAnalysis& Analysis(int weekNumber = 1, int32_t useMember = 0) {
        return Load(analysis_, "scrAnalysis", weekNumber, useMember);
    }
    std::string Remembered() {
        return modBase::ReadIniValue("Settings", "LastMemberSelected", "", modBase::PoolIniPath);
    }
    std::string M(const char* name) { return "dbM" + std::to_string(Member(name)); }
    void Print(MemberView& screen) { screen.mnuAction.MenuClicked("keyPrint"); }
    QImage Shot(MemberView& screen) {
        dlgtest::Settle();
        return forms::WidgetOf(screen)->grab().toImage();
    }

    // The rows of the analysis, each game's row by its first cell's text.
    std::map<std::string, std::string> GameRows(const wdTable& table) {
        std::map<std::string, std::string> games;
        for (const std::string& row : Rows(table)) {
            const size_t start = row.find("[sysGame]");
            if (start == std::string::npos) continue;
            const size_t end = row.find(" |", start);
            games[row.substr(start + 9, end - start - 9)] = row.substr(end + 3);
        }
        return games;
    }
    std::string Team(const char* init) {
        return std::string(init) == "NYJ" ? std::string() : "[dbT" + std::to_string(TeamID(init)) + "]";
    }
    // A plain square as the team's logo.
    void AddLogo(const char* init) {
        auto square = [](uint32_t colour) {
            const gdi::HDC dc = gdi::CreateCompatibleDC(0);
            gdi::SelectObject(dc, gdi::CreateCompatibleBitmap(dc, 16, 16));
            const gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
            const win::RECT rc{0, 0, 16, 16};
            gdi::FillRect(dc, &rc, brush);
            gdi::DeleteObject(brush);
            return dc;
        };
        const gdi::HDC image = square(gdi::RGB(255, 0, 0));
        const gdi::HDC mask = square(gdi::RGB(0, 0, 0));
        EXPECT_TRUE(modBase::ImageLibrary->AddImage("dbT" + std::to_string(TeamID(init)), image, mask));
        gdi::DeleteDC(image);
        gdi::DeleteDC(mask);
    }
    int32_t TeamID(const char* init) {
        return ValueOf(std::string("SELECT TeamID FROM tblTeams WHERE Init='") + init + "'").ToLong();
    }
    void SetGame(const char* away, const char* home, const std::string& assignments) {
        Run("UPDATE tblGames SET " + assignments + " WHERE GameID=" + std::to_string(GameID(away, home)));
    }
    int EntryGames(int weekNumber) {
        return ValueOf("SELECT Count(*) FROM tblGames WHERE IsEntry<>0 AND WeekID=" + std::to_string(Week(weekNumber)))
            .ToLong();
    }

    std::unique_ptr<standingstest::ScreenOnForm<scrStatistics>> stats_;
    std::unique_ptr<standingstest::ScreenOnForm<scrAnalysis>> analysis_;

private:
    tktest::ScratchDir ini_{"tk-member-views"};
    std::string savedPoolIni_;
};

// ---- the chooser, the banner and the remembered member --------------------------------------------

TEST_F(MemberViews, AMemberChosenOnOneScreenIsShownOnTheOtherAndAfterAWeekChange) {
    CompleteWeeksOneAndTwo();
    scrStatistics& stats = Stats();
    // First use: nobody chosen, an empty table, and print needs a member.
    EXPECT_EQ(stats.MemberID(), 0);
    EXPECT_EQ(stats.MemberName(), "");
    EXPECT_EQ(stats.lstStats.RowCount(), 0);
    EXPECT_EQ(stats.lstMembers.ItemCount(), ValueOf("SELECT Count(*) FROM tblMembers").ToLong());
    EXPECT_EQ(stats.lstMembers.ItemText(M("Carol")), "Carol");
    EXPECT_EQ(stats.lstMembers.ItemImage(M("Carol")), "sysAssist");
    Print(stats);
    EXPECT_EQ(Messages(), (Lines{"Pickwarden: A member needs to be selected."}));

    // Down the menu panel a member is chosen by becoming current, also from
    // the Help page, which gives way to the Form page.
    stats.tabScreen.SelectTab("keyHelp");
    stats.lstMembers.SelectItem(M("Bob"));
    EXPECT_EQ(stats.MemberID(), Member("Bob"));
    EXPECT_EQ(stats.MemberName(), "Bob");
    EXPECT_EQ(stats.MemberImage(), "sysGeneric");
    EXPECT_EQ(stats.tabScreen.TabSelected(), "keyForm");
    EXPECT_TRUE(stats.lstStats.Visible());
    EXPECT_EQ(Remembered(), std::to_string(Member("Bob")));
    EXPECT_EQ(stats.lstStats.RowCount(), 2 + 18);

    // The other screen shows the same member; a choice there comes back here.
    scrAnalysis& analysis = Analysis(1);
    EXPECT_EQ(analysis.MemberName(), "Bob");
    EXPECT_EQ(analysis.lstMembers.CurrentItem(), M("Bob"));
    EXPECT_GT(analysis.lstGames.RowCount(), 2);
    analysis.lstMembers.SelectItem(M("Erin"));
    EXPECT_EQ(Stats(1).MemberName(), "Erin");
    EXPECT_EQ(stats.MemberImage(), "sysNetuser");

    // A member given to the load is shown and remembered.
    Stats(2, Member("Dave"));
    EXPECT_EQ(stats.MemberName(), "Dave");
    EXPECT_EQ(Remembered(), std::to_string(Member("Dave")));
    EXPECT_EQ(Messages().size(), 1u) << Messages().back();
}

TEST_F(MemberViews, ARememberedMemberThatIsGoneShowsNoNameAndStaysChosen) {
    for (const char* stored : {"abc", "1.5", "0", "-4"}) {
        SCOPED_TRACE(stored);
        modBase::WriteIniValue("Settings", "LastMemberSelected", stored, modBase::PoolIniPath);
        EXPECT_EQ(Stats().MemberID(), 0);
    }
    // In the strip the table is filled for the missing member: its two headers.
    SetLayout("1");
    stats_.reset();
    modBase::WriteIniValue("Settings", "LastMemberSelected", "9999", modBase::PoolIniPath);
    scrStatistics& stats = Stats();
    EXPECT_EQ(stats.MemberID(), 9999);
    EXPECT_EQ(stats.MemberName(), "");
    EXPECT_EQ(stats.lstMembers.CurrentItem(), "");
    EXPECT_EQ(Rows(stats.lstStats).size(), 2u);
    const QImage banner = forms::WidgetOf(stats.picMember)->grab().toImage();
    tktest::CheckPicture(banner, "the banner of no member");
}

TEST_F(MemberViews, TheChooserInTheMenuPanel) {
    scrStatistics& s = Stats();
    EXPECT_TRUE(s.lstMembers.Visible());
    EXPECT_FALSE(s.selMembers.Visible());
    EXPECT_EQ(s.lstMembers.Left(), s.mnuAction.Left() + 4);
    EXPECT_EQ(s.lstMembers.Top() + s.lstMembers.Height(), s.mnuAction.Top() + s.mnuAction.Height() - 4);
    EXPECT_EQ(standingstest::MenuKeys(s.mnuAction), (Lines{"-", "keyPrint", "-", "keyList", "-"}));
    EXPECT_EQ(standingstest::HelpTopics(s.Help), (Lines{"Overview", "Print Statistics"}));
    // The drop-down's handlers do nothing here.
    s.lstMembers.SelectItem(M("Bob"));
    int16_t enter = 13;
    s.lstMembers_KeyPress(enter);
    EXPECT_EQ(enter, 13);
    s.selMembers_ButtonClicked();
    EXPECT_TRUE(s.lstMembers.Visible());
    EXPECT_EQ(s.MemberName(), "Bob");
}

TEST_F(MemberViews, TheDropDownInTheMenuStrip) {
    Complete(1);
    SetLayout("1");
    modBase::WriteIniValue("Settings", "LastMemberSelected", std::to_string(Member("Bob")), modBase::PoolIniPath);
    scrAnalysis& s = Analysis(1);
    EXPECT_TRUE(s.selMembers.Visible());
    EXPECT_FALSE(s.lstMembers.Visible());
    EXPECT_EQ(s.selMembers.Text(), "Bob");
    EXPECT_EQ(s.selMembers.Image(), "sysGeneric");
    EXPECT_EQ(s.selMembers.Width(), 182);
    EXPECT_EQ(s.selMembers.Height(), 20);
    EXPECT_EQ(s.selMembers.Top(), s.mnuAction.Top() + 4);
    EXPECT_GT(s.lstGames.RowCount(), 2) << "filled for the remembered member";

    // The Help page stays across a load in the strip.
    s.tabScreen.SelectTab("keyHelp");
    Analysis(1);
    EXPECT_EQ(s.tabScreen.TabSelected(), "keyHelp");

    // Opening: under the box, 3 pixels in, the chosen member highlighted.
    s.selMembers_ButtonClicked();
    ASSERT_TRUE(s.DropDownOpen());
    EXPECT_EQ(s.lstMembers.Left(), s.selMembers.Left() + 3);
    EXPECT_EQ(s.lstMembers.Top(), s.selMembers.Top() + s.selMembers.Height());
    EXPECT_EQ(s.lstMembers.Height(), 18 * s.lstMembers.ItemCount() + 4);
    EXPECT_EQ(s.lstMembers.CurrentItem(), M("Bob"));
    tktest::SaveScreenshot(Shot(s), "scrAnalysis-dropdown.png");
    s.selMembers_ButtonClicked();  // open already: nothing changes
    EXPECT_TRUE(s.DropDownOpen());
    int16_t escape = 27;
    s.lstMembers_KeyDown(escape);
    EXPECT_FALSE(s.DropDownOpen());
    EXPECT_EQ(s.MemberName(), "Bob");

    // The Down key opens it; moving the highlight chooses nobody; Enter does.
    int16_t down = 40;
    s.selMembers_KeyDown(down);
    ASSERT_TRUE(s.DropDownOpen());
    s.lstMembers.SelectItem(M("Carol"));
    EXPECT_EQ(s.MemberName(), "Bob");
    int16_t enter = 13;
    s.lstMembers_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(s.DropDownOpen());
    EXPECT_EQ(s.MemberName(), "Carol");
    EXPECT_EQ(s.selMembers.Text(), "Carol");
    EXPECT_EQ(s.selMembers.Image(), "sysAssist");
    EXPECT_EQ(Remembered(), std::to_string(Member("Carol")));
    EXPECT_EQ(s.tabScreen.TabSelected(), "keyForm") << "a choice brings the Form page forward";

    // Leaving the list closes it without a choice.
    s.selMembers_ButtonClicked();
    s.lstMembers.SelectItem(M("Dave"));
    s.lstMembers_LostFocus();
    EXPECT_FALSE(s.DropDownOpen());
    EXPECT_EQ(s.MemberName(), "Carol");

    // On a short screen the list ends 8 pixels above the screen's foot.
    s.Move(0, 0, kWidth, 140);
    s.Layout();
    s.selMembers_ButtonClicked();
    EXPECT_EQ(s.lstMembers.Top() + s.lstMembers.Height(), s.ScaleHeight() - 8);
}

// ---- the season statistics ------------------------------------------------------------------------

TEST_F(MemberViews, TheSeasonWeekByWeekAsTheEngineStoredIt) {
    CompleteWeeksOneAndTwo();
    scrStatistics& s = Stats(2, Member("Bob"));
    const Lines rows = Rows(s.lstStats);
    ASSERT_EQ(rows.size(), 2u + 18u);
    EXPECT_EQ(rows[0], "gap1:  |  | Week Statistics |  | Season Statistics |");
    EXPECT_EQ(rows[1], "gap2: Schedule |  | Rank | Trail | Points | Games |  | Rank | Trail | Points | Games |");
    // Bob's second week by hand: 3-1 in the week, 6-2 in the season, second both times.
    EXPECT_EQ(rows[3],
              "key2: [sysDate]Week #02 |  | 2 | 1 | 3-1  75.000% | 3-1  75.000% |  | 2 | 2 | 6-2  75.000% | "
              "6-2  75.000% |");
    // Both weeks against the engine's rows.
    auto record = [](int won, int lost, double perc) { return scrStatistics::RecordText(won, lost, perc); };
    for (int week : {1, 2}) {
        SCOPED_TRACE(week);
        const auto w = Row("tblWeek", week, "Bob");
        const auto z = Row("tblSeason", week, "Bob");
        const std::string key = "key" + std::to_string(week);
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 3), std::to_string(w.rank));
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 4), w.trail);
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 5), record(w.pointsWon, w.pointsLost, w.pointsPerc));
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 6), record(w.gamesWon, w.gamesLost, w.gamesPerc));
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 8), std::to_string(z.rank));
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 9), z.trail);
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 10), record(z.pointsWon, z.pointsLost, z.pointsPerc));
        EXPECT_EQ(s.lstStats.CellText(vb::Variant(key), 11), record(z.gamesWon, z.gamesLost, z.gamesPerc));
    }
    // An open week: its label and one blank cell of 628 pixels.
    EXPECT_EQ(rows[4], "key3: [sysDate]Week #03 |  |");
    EXPECT_EQ(rows[19], "key18: [sysDate]Week #18 |  |");
    EXPECT_EQ(s.lstStats.TableWidth(), 712);
    EXPECT_EQ(s.lstStats.CellAlignment("key2", 4), wdTable::AlignCenter);
    EXPECT_EQ(s.lstStats.CellAlignment("key2", 11), wdTable::AlignRight);
    // The headers never become the current row.
    s.lstStats.SelectRow(vb::Variant("key2"));
    EXPECT_EQ(s.lstStats.CurrentKey(), "key2");

    // Erin had no picks in week 1: unranked in the week and the season.
    s.lstMembers.SelectItem(M("Erin"));
    EXPECT_EQ(Rows(s.lstStats)[2], "key1: [sysDate]Week #01 |  |  |  |  |  |  |  |  |  |  |");
    EXPECT_EQ(Rows(s.lstStats)[3].substr(0, 40), "key2: [sysDate]Week #02 |  | 4 | 2 | 2-2");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    tktest::SaveScreenshot(
        Shot(s), "scrStatistics.png",
        {{static_cast<int>(s.lstStats.Left()) + 3, static_cast<int>(s.lstStats.Top()) + 3, 0x000000u},
         {static_cast<int>(s.lstStats.Left()) + 3, static_cast<int>(s.lstStats.Top()) + 21, 0x0000FFu}});
}

TEST(MemberViewTexts, StatisticsRecordsArePercentagesOfAHundred) {
    EXPECT_EQ(scrStatistics::RecordText(45, 12, 0.7894), "45-12  78.940%");
    EXPECT_EQ(scrStatistics::RecordText(0, 0, 0), "0-0  0.000%");
    EXPECT_EQ(scrStatistics::RecordText(1000, 1, 0.999), "1,000-1  99.900%");
}

// ---- the pick analysis ------------------------------------------------------------------------------

TEST_F(MemberViews, ACompletedWeekStraightUp) {
    SetOption("ShowSpread", "0");
    CompleteWeeksOneAndTwo();
    scrAnalysis& s = Analysis(1, Member("Bob"));
    const Lines rows = Rows(s.lstGames);
    ASSERT_EQ(rows.size(), static_cast<size_t>(1 + EntryGames(1) + 2));
    EXPECT_EQ(rows.front(), "gap1: Game |  | Score | Selection | Won | Lost |");
    EXPECT_EQ(rows[1].substr(0, 5), "key1:");
    auto games = GameRows(s.lstGames);
    EXPECT_EQ(games["Detroit @ Kansas City"], " | 21-20 | " + Team("KC") + "Kansas City Chiefs |  | x |");
    EXPECT_EQ(games["Carolina @ Atlanta"], " | 10-24 | " + Team("ATL") + "Atlanta Falcons | x |  |");
    EXPECT_EQ(games["Buffalo @ New York"], " | 16-22 | " + Team("NYJ") + "New York Jets | x |  |");
    EXPECT_EQ(games["Tennessee @ New Orleans"].substr(0, 10), " | 15-16 |") << "a game Bob did not pick";
    EXPECT_EQ(games["Tennessee @ New Orleans"].substr(10), "  |  |  |");
    // Without confidence ranks no points total: the games follow the spacer.
    const auto w = Row("tblWeek", 1, "Bob");
    EXPECT_EQ(rows[rows.size() - 2], "gap2:  |");
    EXPECT_EQ(rows.back(),
              "gap4: Total Games: | " + std::to_string(w.gamesWon) + " | " + std::to_string(w.gamesLost) + " |");
    EXPECT_EQ(rows.back(), "gap4: Total Games: | 3 | 1 |");
    EXPECT_EQ(s.lstGames.TableWidth(), 600);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    tktest::SaveScreenshot(
        Shot(s), "scrAnalysis.png",
        {{static_cast<int>(s.lstGames.Left()) + 3, static_cast<int>(s.lstGames.Top()) + 3, 0x808000u}});
}

// Bob's first week with confidence values: a lost pick, a won one worth a
// thousand, a missing pick on a played game, the tie-breaker won, a tie the
// pool scores as neither, two games not played (one a missing pick) and a
// game taken off the entry form; the lines shown.
TEST_F(MemberViews, ConfidenceValuesMissingPicksTiesAndTheLine) {
    SetOption("UseRanking", "-1");
    SetOption("ShowSpread", "-1");
    SetOption("TieOption", "0");
    SetGame("TB", "MIN", "AwayScore=17, HomeScore=17");
    SetGame("LV", "DEN", "IsPlayed=0, FavID=0, Spread=0");
    SetGame("GB", "CHI", "IsPlayed=0, FavID=0, Spread=0");
    SetGame("PHI", "NE", "IsEntry=0");
    SetGame("DET", "KC", "FavID=2, Spread=13");
    SetGame("CAR", "ATL", "FavID=1, Spread=6");
    SetGame("HOU", "BAL", "FavID=0, Spread=-2");
    SetGame("BUF", "NYJ", "FavID=0, Spread=-1");
    SetGame("TB", "MIN", "FavID=7, Spread=3");
    SetPicks(1, "Bob",
             {{"DET", "KC", 2, 4},
              {"CAR", "ATL", 2, 1000},
              {"HOU", "BAL", 3, 2},
              {"BUF", "NYJ", 2, 1},
              {"TB", "MIN", 2, 5},
              {"LV", "DEN", 2, 6},
              {"GB", "CHI", 3, 7},
              {"PHI", "NE", 1, 8}},
             40);
    Complete(1);
    scrAnalysis& s = Analysis(1, Member("Bob"));
    auto games = GameRows(s.lstGames);
    const std::map<std::string, std::string> expected = {
        {"Detroit @ Kansas City", "KC -6½ | 21-20 | " + Team("KC") + "Kansas City Chiefs |  | 4 |"},
        {"Carolina @ Atlanta", "CAR -3 | 10-24 | " + Team("ATL") + "Atlanta Falcons | 1000 |  |"},
        {"Houston @ Baltimore", "Pick 'em | 9-25 | [sysBlocked]Missing Pick |  | 2 |"},
        {"Buffalo @ New York", "Off | 16-22 | " + Team("NYJ") + "New York Jets | 1 |  |"},
        {"Tampa Bay @ Minnesota", " | 17-17 | " + Team("MIN") + "Minnesota Vikings |  |  |"},
        {"Las Vegas @ Denver", " |  | " + Team("DEN") + "Denver Broncos |  |  |"},
        {"Green Bay @ Chicago", " |  | [sysBlocked]Missing Pick |  |  |"},
    };
    for (const auto& [game, row] : expected) {
        SCOPED_TRACE(game);
        EXPECT_EQ(games[game], row);
    }
    EXPECT_EQ(games.count("Philadelphia @ New England"), 0u) << "off the entry form";
    EXPECT_EQ(s.lstGames.CellImage(vb::Variant("gap1"), 2), "");
    // The totals agree with what the engine stored for the week.
    const auto w = Row("tblWeek", 1, "Bob");
    EXPECT_EQ(w.pointsWon, 1001);
    EXPECT_EQ(w.pointsLost, 6);
    const Lines rows = Rows(s.lstGames);
    EXPECT_EQ(rows[rows.size() - 2], "gap3: Total Points: | 1,001 | 6 |");
    EXPECT_EQ(rows.back(),
              "gap4: Total Games: | " + std::to_string(w.gamesWon) + " | " + std::to_string(w.gamesLost) + " |");
    EXPECT_EQ(rows.back(), "gap4: Total Games: | 2 | 2 |");
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // A member without a pick sheet row: no picks, no marks, totals of 0.
    Run("DELETE FROM tblPicks WHERE WeekID=" + std::to_string(Week(1)) + " AND MemID=" + std::to_string(Member("Bob")));
    s.lstMembers.SelectItem(M("Alice"));
    s.lstMembers.SelectItem(M("Bob"));
    EXPECT_EQ(Rows(s.lstGames).back(), "gap4: Total Games: | 0 | 0 |");
    EXPECT_EQ(GameRows(s.lstGames)["Carolina @ Atlanta"], "CAR -3 | 10-24 |  |  |  |");
}

TEST_F(MemberViews, ACounterPastItsRangeEndsTheFillWithTheOverflowError) {
    SetOption("UseRanking", "-1");
    SetPicks(1, "Bob", {{"CAR", "ATL", 2, 2147483647}, {"HOU", "BAL", 2, 2147483647}}, 40);
    CompleteWeekFlags(1);
    Run("UPDATE tblPicks SET Analysis='[" + std::to_string(GameID("CAR", "ATL")) + "=Y][" +
        std::to_string(GameID("HOU", "BAL")) + "=Y]' WHERE MemID=" + std::to_string(Member("Bob")));
    scrAnalysis& s = Analysis(1, Member("Bob"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Pickwarden: Error #6: Overflow");
    EXPECT_GT(s.lstGames.RowCount(), 1) << "the rows so far stay";
    EXPECT_FALSE(s.lstGames.KeyExist("gap4"));
}

TEST_F(MemberViews, AnOpenWeekShowsOnlyTheWarningAndRefusesThePrint) {
    scrAnalysis& s = Analysis(3);
    // Printing an open week is refused even with nobody chosen.
    Print(s);
    EXPECT_EQ(
        Messages(),
        (Lines{"Pickwarden: The Pool Administrator needs to close the week before this information is viewable."}));
    s.lstMembers.SelectItem(M("Bob"));
    EXPECT_EQ(Rows(s.lstGames), (Lines{"gap1:",
                                       "keyWarning:  | [sysWarning]The Pool Administrator needs to close the "
                                       "week. |"}));
    EXPECT_EQ(s.lstGames.CellForeColor(vb::Variant("keyWarning"), 2), 0x0000C0);
    EXPECT_EQ(standingstest::HelpTopics(s.Help), (Lines{"Overview", "Print Analysis"}));
    tktest::SaveScreenshot(Shot(s), "scrAnalysis-open.png");
}

TEST_F(MemberViews, PrintOpensTheMembersReport) {
    Complete(1);
    struct Case {
        bool analysis;
        std::string title;
    };
    for (const Case& c :
         {Case{false, "Report: Member Statistics - Carol"}, Case{true, "Report: Member Analysis - Carol"}}) {
        SCOPED_TRACE(c.title);
        MemberView& s = c.analysis ? static_cast<MemberView&>(Analysis(1, Member("Carol")))
                                   : static_cast<MemberView&>(Stats(1, Member("Carol")));
        const auto title = ReportTitleWhenShown();
        Print(s);
        EXPECT_EQ(*title, c.title);
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// ---- in the main window ----------------------------------------------------------------------------

// The main window's menu shows both screens; they count the members in the
// status bar and name the one chosen down the menu panel.
class MemberViewsInMainWindow : public seasonscreens::SeasonInMainWindow {
protected:
    std::string Panel(const char* key) { return main->statusBar.PanelText(key); }
};

TEST_F(MemberViewsInMainWindow, TheMenuShowsBothScreensAndTheStatusBarFollows) {
    main->RefreshScreen("keyStatistics");
    auto* stats = dynamic_cast<scrStatistics*>(main->Screen("scrStatistics"));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(main->ShownScreen(), stats);
    EXPECT_EQ(Panel("keyInfo"), "1 member") << "the pool administrator alone";
    EXPECT_EQ(Panel("keySelect"), "");
    stats->lstMembers.SelectItem("dbM1");
    EXPECT_EQ(Panel("keySelect"), stats->MemberName());
    EXPECT_FALSE(stats->MemberName().empty());

    modBase::Pool().Execute("INSERT INTO tblMembers (Member, Security) VALUES ('Zed', 3)", dao::dbFailOnError);
    main->RefreshScreen("keyAnalysis");
    auto* analysis = dynamic_cast<scrAnalysis*>(main->Screen("scrAnalysis"));
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(main->ShownScreen(), analysis);
    EXPECT_EQ(Panel("keyInfo"), "2 members");
    EXPECT_EQ(analysis->MemberID(), 1) << "the member chosen on the other screen";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace

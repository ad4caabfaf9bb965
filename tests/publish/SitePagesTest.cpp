// The pages of a completed and of an open week of the 2023 season, read back
// through a real HTML parser and checked against what the pool holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "tests/publish/PublishPool.h"
#include "tests/support/SmallDisk.h"

namespace {

using publishtest::kOddMember;
using publishtest::Page;
using publishtest::ParsePage;
using Cells = std::vector<std::string>;
namespace fs = std::filesystem;

// Every page opens with the four rows of its title bar and ends with the two of its footer.
constexpr size_t kTitleRows = 4;
constexpr size_t kFooterRows = 2;
constexpr size_t kFirstBodyRow = kTitleRows;

std::string fraction(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f%%", value);
    return buffer;
}

class SitePages : public publishtest::PublishPool {
protected:
    int32_t CountOf(const std::string& sql) { return ValueOf(sql).ToLong(); }
    std::string Trim(const std::string& s) { return vb::Trim(s); }
};

TEST_F(SitePages, CompletedWeekStandingsAndSelectionsShowThePool) {
    Publish(1, false, true, false, true, true);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // Week standings: one row per ranked member, as the pool ranked them.
    const Page week = SitePage("pkwWeek", 1);
    EXPECT_EQ(week.title, "Pickwarden");
    EXPECT_EQ(week.rows.at(kFirstBodyRow), (Cells{"#", "Member", "Lead", "", "Games", "TB"}));
    auto rs = modBase::OpenQuery(clsData().qryWeekStandings(Week(1)));
    int ranked = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++ranked) {
        const std::string member = rs->Fields("Member").Value().ToString();
        const auto rows = week.RowsWith(1, member);
        ASSERT_EQ(rows.size(), 1U) << member;
        const int tieDiff = rs->Fields("TieDiff").Value().ToLong();
        const std::string tie =
            tieDiff == 0 ? "--" : (rs->Fields("TieUnder").Value().ToBool() ? "-" : "+") + std::to_string(tieDiff);
        EXPECT_EQ(
            rows[0],
            (Cells{rs->Fields("Rank").Value().ToString(), member, rs->Fields("Trail").Value().ToString(), "",
                   rs->Fields("GamesWon").Value().ToString() + " - " + rs->Fields("GamesLost").Value().ToString() +
                       "    " + fraction(rs->Fields("GamesPerc").Value().ToDouble()),
                   tie}));
    }
    EXPECT_EQ(ranked, 3);
    // Alice picked all four: first, level with the leader, tie-breaker guessed exactly.
    EXPECT_EQ(week.RowsWith(1, "Alice").at(0), (Cells{"1", "Alice", "---", "", "4 - 0    1.000%", "--"}));

    // Season standings after the first week: nobody has a last week's rank.
    const Page season = SitePage("pkwSeason", 1);
    EXPECT_EQ(season.rows.at(kFirstBodyRow), (Cells{"Rank", "LW", "Member", "Lead", "", "Games", "TB"}));
    EXPECT_EQ(season.RowsWith(2, "Alice").at(0).at(1), "---");
    EXPECT_EQ(season.rows.size(), kTitleRows + 1 + 3 + kFooterRows);

    // Selections: Carol's four picks, each an X on the picked side, and her tie points.
    const Page picks = SitePage("pkwPicks", 1);
    const auto carol = picks.RowsWith(1, "Carol");
    ASSERT_EQ(carol.size(), 1U);
    const int games = CountOf("SELECT Count(*) FROM tblGames WHERE IsEntry<>0 AND WeekID=" + std::to_string(Week(1)));
    ASSERT_EQ(carol[0].size(), 2U + games + 1U);
    EXPECT_EQ(std::count(carol[0].begin(), carol[0].end(), "X"), 4);
    EXPECT_EQ(carol[0].back(), "36");

    // The home page lists every week and links only the pages that exist.
    const Page home = ParsePage(SiteFile("pkwHome.htm"));
    EXPECT_EQ(home.title, "Football Pool Home Page");
    const int weeks = CountOf("SELECT Count(*) FROM tblSchedule");
    const auto schedule = home.RowsWith(0, "Schedule");
    ASSERT_EQ(schedule.size(), 1U);
    size_t first = 0;
    while (home.rows[first][0] != "Schedule") ++first;
    EXPECT_EQ(home.rows.size() - first - 1 - kFooterRows, static_cast<size_t>(weeks));
    const Cells weekOne = home.rows.at(first + 1);
    EXPECT_EQ(weekOne.at(0).rfind("Week #01: ", 0), 0U) << weekOne.at(0);
    EXPECT_EQ(Cells(weekOne.begin() + 1, weekOne.end()), (Cells{"", "Selections", "", "Week", "Season"}));
    const Cells weekTwo = home.rows.at(first + 2);
    EXPECT_EQ(Cells(weekTwo.begin() + 1, weekTwo.end()), (Cells{"", "", "", "", ""}));
    EXPECT_NE(std::find(home.links.begin(), home.links.end(), clsWeb::PageName("pkwWeek", Week(1))), home.links.end());
    // Lines end with CR LF throughout.
    EXPECT_EQ(home.raw.find("\n"), home.raw.find("\r\n") + 1);
}

TEST_F(SitePages, OpenWeekEntryFormAndForecast) {
    Publish(2, true, false, true, false, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    const Page entry = SitePage("pkwEntry", 2);
    const int games = CountOf("SELECT Count(*) FROM tblGames WHERE IsEntry<>0 AND WeekID=" + std::to_string(Week(2)));
    ASSERT_GT(games, 0);
    EXPECT_NE(entry.raw.find("<i>2023 Office Pool Entry Form - Week #02: "), std::string::npos);
    EXPECT_EQ(entry.RowsWith(1, "Schedule").size(), 1U);
    // Game rows are numbered 1..n in their first cell.
    for (int n = 1; n <= games; ++n) EXPECT_EQ(entry.RowsWith(0, std::to_string(n)).size(), 1U) << n;
    EXPECT_EQ(entry.RowsWith(0, std::to_string(games + 1)).size(), 0U);
    EXPECT_NE(entry.raw.find("Member Name:____________________________________"), std::string::npos);

    // The forecast is headed by the tie-breaker game's teams and lists the
    // ranked members of both outcomes.
    const Page forecast = SitePage("pkwRunning", 2);
    auto tie = modBase::OpenQuery("SELECT AwayID, HomeID FROM tblGames WHERE TieGame<>0 AND WeekID=" +
                                  std::to_string(Week(2)));
    ASSERT_FALSE(tie->Eof());
    const std::string away = modBase::GetTeamName(tie->Fields("AwayID").Value().ToLong(), false);
    const std::string home = modBase::GetTeamName(tie->Fields("HomeID").Value().ToLong(), false);
    const auto titles = forecast.RowsWith(0, "If " + away + " wins...");
    ASSERT_EQ(titles.size(), 1U);
    EXPECT_EQ(titles[0], (Cells{"If " + away + " wins...", "", "If " + home + " wins..."}));
    const int awayRanked =
        CountOf("SELECT Count(*) FROM tblRunAway WHERE Rank>0 AND WeekID=" + std::to_string(Week(2)));
    const int homeRanked =
        CountOf("SELECT Count(*) FROM tblRunHome WHERE Rank>0 AND WeekID=" + std::to_string(Week(2)));
    ASSERT_GT(awayRanked, 0);
    const auto header = forecast.RowsWith(0, "Rank");
    ASSERT_EQ(header.size(), 1U);
    EXPECT_EQ(header[0],
              (Cells{"Rank", "Member", "Lead", "Games", "Tie #", "", "Rank", "Member", "Lead", "Games", "Tie #"}));
    // Paired by position down to the end of the longer forecast.
    EXPECT_EQ(forecast.rows.size() - kTitleRows - 2 - kFooterRows,
              static_cast<size_t>(std::max(awayRanked, homeRanked)));

    // Only this run's pages of the open week are linked.
    const Page homePage = ParsePage(SiteFile("pkwHome.htm"));
    EXPECT_NE(std::find(homePage.links.begin(), homePage.links.end(), clsWeb::PageName("pkwRunning", Week(2))),
              homePage.links.end());
    EXPECT_EQ(homePage.links.size(), 3U);  // entry form, forecast and the footer's link
}

// A tie-breaker flag on a game taken off the entry form: the page names the
// game the forecast screen names, the latest game of the entry form.
TEST_F(SitePages, TheForecastIsHeadedByTheForecastScreensGame) {
    const std::string week = std::to_string(Week(2));
    Run("UPDATE tblGames SET IsEntry=0 WHERE TieGame<>0 AND WeekID=" + week);
    auto latest = modBase::OpenQuery("SELECT AwayID, HomeID FROM tblGames WHERE IsEntry<>0 AND WeekID=" + week +
                                     " ORDER BY Date DESC, Time DESC");
    ASSERT_FALSE(latest->Eof());
    const std::string away = modBase::GetTeamName(latest->Fields("AwayID").Value().ToLong(), false);
    const std::string home = modBase::GetTeamName(latest->Fields("HomeID").Value().ToLong(), false);
    Publish(2, false, false, true, false, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const auto titles = SitePage("pkwRunning", 2).RowsWith(0, "If " + away + " wins...");
    ASSERT_EQ(titles.size(), 1U);
    EXPECT_EQ(titles[0], (Cells{"If " + away + " wins...", "", "If " + home + " wins..."}));
}

TEST_F(SitePages, NamesTitlesAndCommentsAreEscaped) {
    Run("UPDATE tblTeams SET Name='Chiefs <&\"''>' WHERE Init='KC'");
    Run("UPDATE tblVersion SET Title='A & B <Pool>'");
    Run("UPDATE tblSchedule SET vwStandings='Line one & <two>\r\nLine two' WHERE WeekID=" + std::to_string(Week(1)));
    // Favourites first writes the home team in capitals, which must not touch the escapes.
    modBase::WriteIniValue(modBase::ProgramIni::Settings::FavoritesFirst, "1", modBase::ProgramIniPath);
    Publish(1, true, true, false, true, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    const Page week = SitePage("pkwWeek", 1);
    EXPECT_EQ(week.RowsWith(1, kOddMember).size(), 1U);
    EXPECT_EQ(week.raw.find(kOddMember), std::string::npos);
    EXPECT_NE(week.raw.find("&lt;b&gt;Bob &amp; &quot;Co&quot; &#39;x&#39;&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(week.raw.find("Line one &amp; &lt;two&gt;<br>Line two"), std::string::npos);
    EXPECT_NE(week.raw.find("<i>A &amp; B &lt;Pool&gt; Week Standings"), std::string::npos);
    EXPECT_EQ(std::count(week.tags.begin(), week.tags.end(), "b"), 2);  // the title and "Comment:"

    const Page picks = SitePage("pkwPicks", 1);
    EXPECT_EQ(picks.RowsWith(1, kOddMember).size(), 1U);

    const Page entry = SitePage("pkwEntry", 1);
    bool found = false;
    for (const auto& row : entry.rows)
        found = found || std::find(row.begin(), row.end(), "KANSAS CITY CHIEFS <&\"'>") != row.end();
    EXPECT_TRUE(found) << entry.raw;
}

// ---- a pool with confidence ranks and the line shown ---------------------------------------

class RankedSitePages : public SitePages {
protected:
    bool Ranked() const override { return true; }
    // "won - lost", the gap, the fraction with three decimals and "%".
    static std::string Record(dao::Recordset& rs, const char* kind, const char* gap) {
        const std::string k(kind);
        return vb::Format(rs.Fields(k + "Won").Value().ToDouble(), "#,##0") + " - " +
               vb::Format(rs.Fields(k + "Lost").Value().ToDouble(), "#,##0") + gap +
               fraction(rs.Fields(k + "Perc").Value().ToDouble());
    }
    // The line as the entry form shows it: the favourite's initials and the points.
    static std::string Line(dao::Recordset& rs) {
        const std::string points = modBase::FormatSpread(rs.Fields("Spread").Value().ToLong(), false);
        switch (rs.Fields("FavID").Value().ToLong()) {
            case 1: return vb::Trim(rs.Fields("AwayInit").Value().ToString()) + " " + points;
            case 2: return vb::Trim(rs.Fields("HomeInit").Value().ToString()) + " " + points;
            default: return vb::Trim(points);
        }
    }
};

TEST_F(RankedSitePages, EveryPageShowsTheRanksAndTheLineAsThePoolHasThem) {
    // Kansas City favoured by 3½ at home; Carolina at Atlanta a pick 'em.
    Run("UPDATE tblGames SET FavID=2, Spread=7 WHERE GameID=" + std::to_string(GameID("DET", "KC")));
    Run("UPDATE tblGames SET FavID=0, Spread=-2 WHERE GameID=" + std::to_string(GameID("CAR", "ATL")));
    Publish(1, true, true, false, true, true);
    Publish(2, false, false, true, false, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // Entry form: a line and a rank blank for every game, in the pool's order.
    const Page entry = SitePage("pkwEntry", 1);
    EXPECT_EQ(entry.RowsWith(0, "#").at(0), (Cells{"#", "Schedule", "Away Team", "Home Team", "Line", "Rank"}));
    auto games = modBase::OpenQuery(clsData().qryGamesByWeek(Week(1), true));
    std::vector<std::string> lines;
    std::vector<std::string> matchups;  // "AWAY@HOME" of each game, in the page's order
    Cells lineRow{"", ""};              // the selections page's line row: the points alone over the favourite
    for (int n = 1; !games->Eof(); games->MoveNext(), ++n) {
        matchups.push_back(vb::Trim(games->Fields("AwayInit").Value().ToString()) + "@" +
                           vb::Trim(games->Fields("HomeInit").Value().ToString()));
        lines.push_back(Line(*games));
        const std::string points = modBase::FormatSpread(games->Fields("Spread").Value().ToLong(), false);
        lineRow.push_back(games->Fields("FavID").Value().ToLong() == 0 ? vb::Trim(vb::Left(points, 4)) : points);
        EXPECT_EQ(entry.RowsWith(0, std::to_string(n)).at(0),
                  (Cells{std::to_string(n), Trim(games->Fields("DateInfo").Value().ToString()),
                         games->Fields("AwayTeam").Value().ToString(), games->Fields("HomeTeam").Value().ToString(),
                         lines.back(), "____"}));
    }
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(entry.RowsWith(4, "KC -3\xC2\xBD").size(), 1U);
    EXPECT_EQ(entry.RowsWith(4, "Pick 'em").size(), 1U);

    // Selections: the line row, then each member's confidence values on the picked side.
    const Page picks = SitePage("pkwPicks", 1);
    EXPECT_EQ(picks.rows.at(kTitleRows + 3), lineRow);
    EXPECT_NE(std::find(lineRow.begin(), lineRow.end(), "-3\xC2\xBD"), lineRow.end());
    EXPECT_NE(std::find(lineRow.begin(), lineRow.end(), "Pick"), lineRow.end());
    // The confidence values of each member's four picks, by game.
    const std::vector<std::string> pickedGames = {"DET@KC", "CAR@ATL", "HOU@BAL", "BUF@NYJ"};
    const std::vector<std::pair<std::string, Cells>> sheets = {{"Alice", {"4", "3", "2", "1", "38"}},
                                                               {kOddMember, {"1", "2", "3", "4", "40"}},
                                                               {"Carol", {"2", "1", "4", "3", "36"}}};
    for (const auto& [member, values] : sheets) {
        const auto rows = picks.RowsWith(1, member);
        ASSERT_EQ(rows.size(), 1U) << member;
        Cells expected{"-", member};
        for (const auto& game : matchups) {
            const auto at = std::find(pickedGames.begin(), pickedGames.end(), game);
            expected.push_back(at == pickedGames.end() ? "" : values[static_cast<size_t>(at - pickedGames.begin())]);
        }
        expected.push_back(values[4]);
        EXPECT_EQ(rows[0], expected) << member;
    }

    // Week and season standings: the points column filled from the pool.
    const Page week = SitePage("pkwWeek", 1);
    EXPECT_EQ(week.rows.at(kFirstBodyRow), (Cells{"#", "Member", "Lead", "Points", "Games", "TB"}));
    auto rs = modBase::OpenQuery(clsData().qryWeekStandings(Week(1)));
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string member = rs->Fields("Member").Value().ToString();
        const auto row = week.RowsWith(1, member).at(0);
        EXPECT_EQ(row.at(0), rs->Fields("Rank").Value().ToString());
        EXPECT_EQ(row.at(3), Record(*rs, "Points", "    ")) << member;
        EXPECT_EQ(row.at(4), Record(*rs, "Games", "    ")) << member;
    }
    // Alice won all four games with 4 + 3 + 2 + 1 points.
    EXPECT_EQ(week.RowsWith(1, "Alice").at(0).at(3), "10 - 0    1.000%");
    const Page season = SitePage("pkwSeason", 1);
    EXPECT_EQ(season.rows.at(kFirstBodyRow), (Cells{"Rank", "LW", "Member", "Lead", "Points", "Games", "TB"}));
    EXPECT_EQ(season.RowsWith(2, "Alice").at(0).at(4), "10 - 0    1.000%");

    // Forecast: both halves with their points, paired by position.
    const Page forecast = SitePage("pkwRunning", 2);
    const auto header = forecast.RowsWith(0, "Rank");
    ASSERT_EQ(header.size(), 1U);
    EXPECT_EQ(header[0], (Cells{"Rank", "Member", "Lead", "Points", "Games", "Tie #", "", "Rank", "Member", "Lead",
                                "Points", "Games", "Tie #"}));
    auto away = modBase::OpenQuery(clsData().qryRunAway(Week(2)));
    auto home = modBase::OpenQuery(clsData().qryRunHome(Week(2)));
    size_t at = 0;
    while (forecast.rows.at(at).empty() || forecast.rows.at(at)[0] != "Rank") ++at;
    for (++at; !away->Eof(); away->MoveNext(), ++at) {
        const Cells& row = forecast.rows.at(at);
        ASSERT_GE(row.size(), 6U);
        EXPECT_EQ(row[1], away->Fields("Member").Value().ToString());
        EXPECT_EQ(row[3], Record(*away, "Points", "  "));
        EXPECT_EQ(row[4], Record(*away, "Games", "  "));
        if (home->Eof()) continue;
        ASSERT_EQ(row.size(), 13U);
        EXPECT_EQ(row[8], home->Fields("Member").Value().ToString());
        EXPECT_EQ(row[10], Record(*home, "Points", "  "));
        home->MoveNext();
    }
    EXPECT_EQ(at, forecast.rows.size() - kFooterRows);
}

// Every page names its character set where a browser looks for it, so
// accented names and "½" show as written whatever the browser's own default.
TEST_F(SitePages, EveryPageDeclaresTheCharacterSetItsBytesAreIn) {
    Publish(1, false, true, false, true, true);
    Publish(2, true, false, true, false, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(site_.path()))
        if (entry.path().extension() == ".htm") pages.push_back(entry.path().filename().string());
    std::sort(pages.begin(), pages.end());
    ASSERT_EQ(pages.size(), 6U) << "home, entry, selections, forecast, week and season";
    for (const auto& name : pages) {
        const Page page = ParsePage(SiteFile(name));
        EXPECT_EQ(page.encoding, "windows-1252") << name;
    }
}

// Members' names in any script: what windows-1252 cannot hold goes into the
// page as numeric character references, so the bytes stay in the declared
// character set and a browser shows every name whole, never a "?".
TEST_F(SitePages, NamesInAnyScriptArriveWholeInTheDeclaredCharacterSet) {
    const std::vector<std::pair<std::string, std::string>> renamed = {
        {"Alice",
         "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 "
         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0"},                      // Жанна Иванова
        {"Carol", "\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82 Zo\xC3\xAB"},  // Γιώργος Zoë
        {kOddMember, "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E \xF0\x9F\x98\x80"},             // 王小明 😀
    };
    for (const auto& [from, to] : renamed) {
        const std::string quoted = vb::Replace(from, "'", "''");
        Run("UPDATE tblMembers SET Member='" + to + "' WHERE Member='" + quoted + "'");
    }
    Publish(1, false, true, false, true, true);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    // The page and the column its members' names are in.
    for (const auto& [prefix, column] :
         {std::pair{"pkwWeek", 1}, std::pair{"pkwSeason", 2}, std::pair{"pkwPicks", 1}}) {
        const Page page = SitePage(prefix, 1);
        EXPECT_EQ(page.encoding, "windows-1252") << prefix;
        for (const auto& [from, to] : renamed) EXPECT_EQ(page.RowsWith(column, to).size(), 1U) << prefix << " " << to;
        // The bytes: references for what the code page lacks, its own byte for "ë".
        EXPECT_NE(page.raw.find("&#1046;&#1072;&#1085;&#1085;&#1072;"), std::string::npos) << prefix;
        EXPECT_NE(page.raw.find("&#29579;&#23567;&#26126; &#128512;"), std::string::npos) << prefix;
        EXPECT_NE(page.raw.find("Zo\xEB"), std::string::npos) << prefix;
        EXPECT_EQ(page.raw.find('?'), std::string::npos) << prefix;
    }
}

// A week of no games and no standings still gives whole pages.
TEST_F(SitePages, EmptyWeekGivesWholePages) {
    Run("DELETE FROM tblGames WHERE WeekID=" + std::to_string(Week(3)));
    Publish(3, true, true, false, true, true);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    for (const char* prefix : {"pkwEntry", "pkwPicks", "pkwWeek", "pkwSeason"}) {
        const Page page = SitePage(prefix, 3);
        EXPECT_NE(page.raw.find("</body></html>\r\n"), std::string::npos) << prefix;
    }
    EXPECT_EQ(SitePage("pkwWeek", 3).rows.size(), kTitleRows + 1 + kFooterRows);
    // No game columns and nobody with picks: the three heading rows alone.
    EXPECT_EQ(SitePage("pkwPicks", 3).rows.size(), kTitleRows + 3 + kFooterRows);
}

TEST_F(SitePages, LinksPlantedBesideThePagesAreNeverWrittenThrough) {
    // Another account may own the web folder too and guess the names a
    // page could be written through; every one of them points at a victim.
    const fs::path victim = SiteFile("victim.txt");
    std::ofstream(victim) << "precious";
    const std::string page = clsWeb::PageName("pkwWeek", Week(1));
    for (const std::string& name : {"." + page + ".part", "." + page + ".tmp", page + ".tmp", page + ".lck"})
        fs::create_symlink(victim, SiteFile(name));
    Publish(1, false, false, false, true, false);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(SitePage("pkwWeek", 1).title, "Pickwarden");
    for (const auto& entry : fs::directory_iterator(SiteFile("")))
        EXPECT_FALSE(entry.path().filename().string().find(".building-") != std::string::npos)
            << "no temporary file left: " << entry.path();
}

// Publishing into a folder on a disk with no room left, or on one that may
// not be written: one message for the whole run, with the product's title,
// naming the folder, the pages and what to do; the pages published before
// stay as they were, and nothing is left beside them.
TEST_F(SitePages, AFullOrReadOnlyFolderIsOneMessageNamingTheFolder) {
    const auto ReadAll = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    tktest::SmallDisk disk(SiteFile("web"));
    if (!disk.Mounted()) GTEST_SKIP() << tktest::SmallDisk::kSkipReason;
    const std::string folder = disk.path().string();
    Publish(1, true, true, false, true, true, disk.path());
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    std::vector<std::string> pages;
    for (const char* prefix : {"pkwEntry", "pkwPicks", "pkwWeek", "pkwSeason"})
        pages.push_back(clsWeb::PageName(prefix, Week(1)));
    pages.push_back("pkwHome.htm");
    std::vector<std::string> published;
    for (const std::string& page : pages) published.push_back(ReadAll(disk / page));
    const std::string inFolder = " into the folder '" + folder + "'.\r\n\r\n";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string message;
    } cases[] = {
        // Each page is begun and finds no room; the home page, written
        // around them, last.
        {"a full disk", [&] { disk.Fill(); },
         "Unable to write the " + vb::Join(pages, ", ") + " files" + inFolder +
             "There is no room left on the disk for '" + folder + "/" + pages[0] +
             "'.  Make room on that disk, or choose a folder on another one, and try again."},
        // The home page cannot even be begun, so no page of the week is.
        {"a read-only disk",
         [&] {
             disk.Unfill();
             ASSERT_TRUE(disk.ReadOnly());
         },
         "Unable to write the pkwHome.htm file" + inFolder + "'" + folder +
             "/pkwHome.htm' cannot be written: the file or its folder is read-only or belongs to another account.  "
             "Choose a folder you may write to, or ask its owner for permission."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ClearMessages();
        Publish(1, true, true, false, true, true, disk.path());
        ASSERT_EQ(Messages().size(), 1U) << Messages().front();
        EXPECT_EQ(Messages()[0], "Pickwarden: " + c.message);
        for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(ReadAll(disk / pages[i]), published[i]) << pages[i];
        for (const auto& entry : fs::directory_iterator(disk.path()))
            EXPECT_EQ(entry.path().filename().string().find(".building-"), std::string::npos) << entry.path();
    }
}

}  // namespace

// The pages of a completed and of an open week of the 2023 season, read back
// through a real HTML parser and checked against what the pool holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "tests/publish/PublishPool.h"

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

}  // namespace

// The standings and forecast reports on the 2023 season: the week and the
// season side by side (straight up in portrait, with points in landscape),
// the forecast's halves headed by the tie-breaker game's teams, and the
// caption rows on every page of a long list.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reports/rptBuilders.h"
#include "tests/reports/SeasonReports.h"

namespace {

using reporttest::Lines;

class StandingsReport : public reporttest::SeasonReports {
protected:
    Lines Standings(int weekNumber) {
        return TextOf([&](clsReports& r) {
            return reports::CreateStandings(r, Week(weekNumber), "Week #0" + std::to_string(weekNumber), "");
        });
    }
};

TEST_F(StandingsReport, TheWeekAndTheSeasonStandSideBySide) {
    CompleteBothWeeks();
    SetOption("UseRanking", "0");
    // Straight up: portrait, no points; a guess on the total "--", over "+2", under "-8".
    EXPECT_EQ(
        Standings(1),
        (Lines{
            "Office Pool Standings - Week #01",
            "",
            "",
            " Week Standings                                                     Season Standings                 "
            "                                     ",
            "       Rank         Member    Lead        Games        TB                  Rank          LW    Member "
            "   Lead        Games        TB AVG  ",
            "         1        Alice        ---     4 - 0  1.000%    --                   1               Alice    "
            "    ---     4 - 0  1.000%      0.00 ",
            "         2        Bob           1      3 - 1  0.750%    +2                   2               Bob      "
            "     1      3 - 1  0.750%      2.00 ",
            "         2        Carol         1      3 - 1  0.750%    +2                   2               Carol    "
            "     1      3 - 1  0.750%      2.00 ",
            "         4        Dave          3      1 - 2  0.333%    -8                   4               Dave     "
            "     3      1 - 2  0.333%      8.00 ",
            "",
            "Pickwarden",
            "By Vantrel",
        }));
    // With ranks: landscape with points; the season side has last week's rank,
    // and Erin, who plays no season, stands only on the week side.
    SetOption("UseRanking", "-1");
    const Lines week2 = Standings(2);
    ASSERT_GE(week2.size(), 9U);
    EXPECT_EQ(week2[4],
              "       Rank         Member    Lead        Points            Games        TB                             "
              "Rank    LW    Member    Lead        Points            Games        TB AVG  ");
    EXPECT_EQ(
        week2[5],
        "         1        Alice        ---     14 - 0  1.000%    4 - 0  1.000%     --                             "
        "1      1  Alice        ---     18 - 0  1.000%    8 - 0  1.000%      0.00 ");
    EXPECT_EQ(
        week2[7],
        "         3        Erin          4      10 - 0  1.000%    1 - 0  1.000%    -48                             "
        "3      2  Bob          15      3 - 15  0.167%    3 - 5  0.375%      2.00 ");
    EXPECT_EQ(
        week2[8],
        "         4        Bob          14      0 - 14  0.000%    0 - 4  0.000%     +2                             "
        "4      4  Dave         17       1 - 2  0.333%    1 - 2  0.333%      8.00 ");
}

// Names in CJK, with an emoji and with a combining mark: in the text file
// every row of the standings has its columns where the others have them, as
// Python's Unicode tables count the columns a terminal gives each character.
TEST_F(StandingsReport, ColumnsLineUpWhateverTheScriptOfTheNames) {
    CompleteBothWeeks();
    SetOption("UseRanking", "-1");
    Run("UPDATE tblMembers SET Member='\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E' WHERE Member='Alice'");  // 王小明
    Run("UPDATE tblMembers SET Member='Bob \xF0\x9F\x8F\x88' WHERE Member='Bob'");                    // Bob 🏈
    Run("UPDATE tblMembers SET Member='Zoe\xCC\x88' WHERE Member='Dave'");                            // Zoë
    const Lines lines = Standings(2);
    ASSERT_GE(lines.size(), 10U);
    const auto file = Dir() / "rows.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (size_t i = 4; i < lines.size() && !lines[i].empty(); ++i) out << lines[i] << "\n";
    }
    // Per row: its width, then the column of every "%" (the points and the
    // games of each side).
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, unicodedata as u\n"
        "w = lambda c: 0 if u.combining(c) else 2 if u.east_asian_width(c) in \"WF\" else 1\n"
        "for row in open(sys.argv[1], encoding=\"utf-8\").read().splitlines()[1:]:\n"
        "    cols, at = [], 0\n"
        "    for c in row:\n"
        "        at += w(c)\n"
        "        if c == \"%\": cols.append(at)\n"
        "    print(at, *cols)' '" +
        file.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_TRUE(pipe && ::pclose(pipe) == 0);
    std::istringstream in(out);
    std::set<int> widths;
    std::set<int> percents;
    int rows = 0;
    for (std::string row; std::getline(in, row); ++rows) {
        std::istringstream fields(row);
        int column = 0;
        fields >> column;
        widths.insert(column);
        while (fields >> column) percents.insert(column);
    }
    EXPECT_EQ(rows, 4) << out;
    EXPECT_EQ(widths.size(), 1U) << out << reporttest::Dump(lines);
    EXPECT_EQ(percents.size(), 4U) << out << reporttest::Dump(lines);
    const std::string all = reporttest::Dump(lines);
    for (const char* name : {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "Bob \xF0\x9F\x8F\x88", "Zoe\xCC\x88"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST_F(StandingsReport, LayoutsAndEmptyListsInThePageModel) {
    struct Case {
        const char* useRanking;
        int weekNumber;
        int16_t orientation, columns, rows, seasonSeparator;
    } cases[] = {{"0", 1, 1, 13, 2, 7}, {"-1", 1, 2, 15, 2, 8}};
    for (const Case& c : cases) {
        // Nobody ranked in either list: the two caption rows only.
        SetOption("UseRanking", c.useRanking);
        clsReports report;
        ASSERT_TRUE(reports::CreateStandings(report, Week(c.weekNumber), "Week #01", ""));
        const frmPage& page = report.Page();
        EXPECT_EQ(page.Orientation(), c.orientation);
        EXPECT_EQ(page.Body().Columns(), c.columns);
        EXPECT_EQ(page.Body().Rows(), c.rows);
        EXPECT_EQ(page.Body().At(8, 1).Text, " Season Standings") << c.useRanking;
        EXPECT_EQ(page.Body().At(c.seasonSeparator, 2).LeftBorder, 1) << c.useRanking;
        EXPECT_EQ(page.Body().At(static_cast<int16_t>(c.seasonSeparator - 1), 2).RightBorder, 1) << c.useRanking;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StandingsReport, ALongListRepeatsTheCaptionsOnEveryPage) {
    CompleteBothWeeks();
    SetOption("UseRanking", "0");
    // 80 more members ranked in the week: 84 rows of 0.15 in do not fit 9.2 in.
    Run("UPDATE tblWeek SET Rank=0 WHERE WeekID=" + std::to_string(Week(1)) + " AND Rank>4");
    for (int i = 1; i <= 80; ++i) {
        const std::string name = "Extra" + std::to_string(100 + i);
        Run("INSERT INTO tblMembers (Member, Security) VALUES ('" + name + "', 3)");
        Run("INSERT INTO tblWeek (WeekID, MemID, Rank, Trail) SELECT " + std::to_string(Week(1)) +
            ", MemID, 5, '9' FROM tblMembers WHERE Member='" + name + "'");
    }
    clsReports report;
    ASSERT_TRUE(reports::CreateStandings(report, Week(1), "Week #01", ""));
    frmPage& page = report.Page();
    EXPECT_EQ(page.Body().Rows(), 86);
    page.SetupInformation(1);
    EXPECT_EQ(page.PageRows(), 2);
    EXPECT_EQ(page.PageCount(), 2);
    // Both pages start with the two caption rows.
    EXPECT_EQ(page.Body().At(1, 1).PageRow, 0);
    EXPECT_EQ(page.Body().At(1, 2).PageRow, 0);
    EXPECT_EQ(page.Body().At(1, 3).PageRow, 1);
    EXPECT_EQ(page.Body().At(1, 86).PageRow, 2);
}

TEST_F(StandingsReport, TheForecastIsHeadedByTheTieBreakerGamesTeams) {
    CompleteBothWeeks();
    // The forecast is about the tie-breaker game, here not the week's last game.
    TieGame(2, "MIN", "PHI");
    ASSERT_TRUE(clsResults().CalculateRunners(Week(2)));
    const Lines lines = TextOf([&](clsReports& r) { return reports::CreateRunning(r, Week(2), "Week #02", ""); });
    ASSERT_GE(lines.size(), 9U);
    EXPECT_EQ(lines[0], "Office Pool Forecast Winners - Week #02");
    EXPECT_EQ(lines[3].substr(0, 24), " If Vikings Team Wins...");
    EXPECT_NE(lines[3].find(" If Eagles Team Wins..."), std::string::npos);
    // Each half ranked on its own: Alice's 5 on the Eagles is lost when the Vikings win.
    EXPECT_EQ(lines[7],
              "             3             Alice         4       9 - 5  0.643%    3 - 1  0.750%    48                   "
              "      3            Erin           4      10 - 0  1.000%    1 - 0  1.000%     0    ");

    SetOption("UseRanking", "0");
    clsReports report;
    ASSERT_TRUE(reports::CreateRunning(report, Week(2), "Week #02", ""));
    EXPECT_EQ(report.Page().Orientation(), 1);
    EXPECT_EQ(report.Page().Body().Columns(), 12);
    EXPECT_EQ(report.Page().Body().At(8, 1).Text, " If Eagles Team Wins...");
    EXPECT_EQ(report.Page().Body().At(9, 2).Text, "Members");
}

}  // namespace

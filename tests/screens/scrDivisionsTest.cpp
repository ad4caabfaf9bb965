// The division standings screen on the 2023 season: week 18's AFC East with
// BUF above MIA on the point difference, the percentage as a fraction with
// "%", spacer and header rows, teams without a division first, a team
// without results, the menu by level.
#include <gtest/gtest.h>

#include <string>

#include "screens/scrDivisions.h"
#include "tests/screens/ScreenHost.h"
#include "tests/support/Screenshot.h"

namespace {

class scrDivisionsTest : public screenhost::ScreenTest<scrDivisions> {
protected:
    std::string ScreenName() const override { return "scrDivisions"; }
    std::string Cell(const std::string& key, int cell) { return screen->lstDivisions.CellText(vb::Variant(key), cell); }
    // Team rows are keyed "dbT" plus the team's ID.
    std::string Key(const std::string& init) { return "dbT" + std::to_string(TeamID(init)); }
    // The row's position in the list; the test asserts it is above zero before comparing
    // positions.
    int32_t Row(const std::string& init) { return screen->lstDivisions.ReturnIndex(Key(init)); }
};

TEST_F(scrDivisionsTest, WeekEighteensAfcEastPutsBuffaloAboveMiami) {
    screen->LoadScreen(Week(18), "Week #18");
    auto& t = screen->lstDivisions;
    // 32 teams, 8 headers, 7 spacers.
    EXPECT_EQ(t.RowCount(), 47);
    EXPECT_EQ(t.ReturnKey(1), "div1");
    EXPECT_EQ(Cell("div1", 1), "AFC East");
    EXPECT_EQ(Cell("div1", 2), "Record");
    EXPECT_EQ(Cell("div1", 6), "Division");
    // A spacer is named after the team that follows it: four teams fill rows 2 to 5, so the spacer
    // at row 6 comes before the fifth team and is "gap5".
    EXPECT_EQ(t.ReturnKey(6), "gap5") << "the fifth team opens the second division";
    EXPECT_EQ(t.ReturnKey(7), "div2");
    ASSERT_GT(Row("BUF"), 0);
    EXPECT_LT(Row("BUF"), Row("MIA"));
    EXPECT_EQ(Row("BUF"), 2);
    for (const char* team : {"BUF", "MIA"}) {
        SCOPED_TRACE(team);
        // Both teams have the same record and the same division record, so these cells cannot
        // decide the order.
        EXPECT_EQ(Cell(Key(team), 2), "11-6");
        EXPECT_EQ(Cell(Key(team), 3), "0.647%");
        EXPECT_EQ(Cell(Key(team), 7), "4-2");
    }
    EXPECT_EQ(Cell(Key("BUF"), 1), "Buffalo Bills");
}

TEST_F(scrDivisionsTest, PercentagesAreTheFractionWithAPercentSign) {
    // The fraction is shown to three decimals and is not multiplied by 100; 11 / 17 rounds to
    // 0.647.
    EXPECT_EQ(scrDivisions::PercentText(0.75), "0.750%");
    EXPECT_EQ(scrDivisions::PercentText(0), "0.000%");
    EXPECT_EQ(scrDivisions::PercentText(1), "1.000%");
    EXPECT_EQ(scrDivisions::PercentText(11.0 / 17), "0.647%");
}

TEST_F(scrDivisionsTest, TeamsWithoutADivisionComeFirstAndTeamsWithoutResultsShowDashes) {
    Run("UPDATE tblTeams SET Division='' WHERE Init='KC';");
    Run("INSERT INTO tblTeams (City, Name, Init, Division) VALUES ('Oslo', 'Otters', 'OTT', 'AFC West');");
    screen->LoadScreen(Week(1), "Week #01");
    auto& t = screen->lstDivisions;
    // KC, with an empty division, is team 1, so the spacer that follows it is "gap2" and the first
    // header comes third.
    EXPECT_EQ(t.ReturnKey(1), Key("KC")) << "no header of its own";
    EXPECT_EQ(t.ReturnKey(2), "gap2");
    EXPECT_EQ(t.ReturnKey(3), "div1");
    // A team with no games shows "-" in its record, in cell 4 and in its division record, and
    // 0.000% as its percentage.
    EXPECT_EQ(Cell(Key("OTT"), 2), "-");
    EXPECT_EQ(Cell(Key("OTT"), 3), "0.000%");
    EXPECT_EQ(Cell(Key("OTT"), 4), "-");
    EXPECT_EQ(Cell(Key("OTT"), 7), "-");
}

TEST_F(scrDivisionsTest, TheMenuByLevelAndShowScheduleNeedsATeam) {
    screen->LoadScreen(Week(1), "Week #01");
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyComment", "keyPrint", "keySelect"}));
    // With no team row selected, keySelect only shows kNoTeam.
    screen->mnuAction.MenuSelected("keySelect");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], scrDivisions::kNoTeam);
    // Level 2 loses keyComment; a reload is needed for the menu to change.
    modBase::CurrentSecurity = 2;
    screen->LoadScreen(Week(1), "Week #01");
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyPrint", "keySelect"}));
}

TEST_F(scrDivisionsTest, Picture) {
    screen->LoadScreen(Week(18), "Week #18");
    tktest::SaveScreenshot(Shot(), "scrDivisions.png", {{160, 14, 0x404040}});
}

}  // namespace

// The team schedule screen on the 2023 season: KC's 18 rows with the bye in
// week 10, results and record only up to the shown week, a tie's third part,
// the jump to an opponent, the remembered team, the picker in both layouts.
#include <gtest/gtest.h>

#include <string>

#include "screens/scrSchedule.h"
#include "tests/screens/ScreenHost.h"
#include "tests/support/Screenshot.h"

namespace {

class scrScheduleTest : public screenhost::ScreenTest<scrSchedule> {
protected:
    std::string ScreenName() const override { return "scrSchedule"; }
    std::string Cell(int row, int cell) { return screen->lstSchedule.CellText(vb::Variant(row), cell); }
    std::string Remembered() { return modBase::ReadIniValue("Settings", "LastTeamSelected", "", modBase::PoolIniPath); }
};

// KC loaded at week 4. Weeks 1 to 4 show result, score and running record, week 5 onward shows
// only date and opponent, and week 10 is a bye row.
TEST_F(scrScheduleTest, KansasCityUpToWeekFour) {
    const int32_t kc = TeamID("KC");
    screen->LoadScreen(Week(4), "Week #04", kc);
    EXPECT_EQ(Remembered(), std::to_string(kc));
    EXPECT_EQ(screen->SelectedTeamName(), "Kansas City Chiefs");
    auto& t = screen->lstSchedule;
    // 19 rows are the header plus one row for each of the 18 weeks, the bye week included.
    ASSERT_EQ(t.RowCount(), 19) << "the header and 18 weeks";
    // The header row is keyed "top1", apart from the week rows' keys.
    EXPECT_EQ(t.ReturnKey(1), "top1");
    EXPECT_EQ(Cell(1, 1), "Schedule");
    // One expected row: the cell texts of columns 1 to 6, which are the schedule line, "@" for an
    // away game, the opponent, W/L/T, the score and the running record.
    struct Row {
        int row;
        const char* schedule;
        const char* at;
        const char* opponent;
        const char* result;
        const char* score;
        const char* record;
    };
    // Week 1 is a 20-21 loss, so the record starts at 0-1, and each win adds one: 1-1, 2-1, 3-1.
    // Week 5 lies after the shown week, so its result cells stay empty although the game is
    // listed.
    const Row rows[] = {
        {2, "Week #01: 09/07 08:20 pm", "", "Detroit Lions", "L", "20-21", "0-1"},
        {3, "Week #02: 09/17 01:00 pm", "@", "Jacksonville Jaguars", "W", "17-9", "1-1"},
        {4, "Week #03: 09/24 04:25 pm", "", "Chicago Bears", "W", "41-10", "2-1"},
        {5, "Week #04: 10/01 08:20 pm", "@", "New York Jets", "W", "23-20", "3-1"},
        {6, "Week #05: 10/08 04:25 pm", "@", "Minnesota Vikings", "", "", ""},
        {11, "Week #10: No Game Scheduled", "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        // Labels any failure inside the loop with its row number, so a mismatch names its week.
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Cell(r.row, 1), r.schedule);
        EXPECT_EQ(Cell(r.row, 2), r.at);
        EXPECT_EQ(Cell(r.row, 3), r.opponent);
        EXPECT_EQ(Cell(r.row, 4), r.result);
        EXPECT_EQ(Cell(r.row, 5), r.score);
        EXPECT_EQ(Cell(r.row, 6), r.record);
    }
    // A bye row is keyed "gap" plus the week number, with no opponent in the key.
    EXPECT_EQ(t.ReturnKey(11), "gap10");
    // Row 2's key decodes back to the week-1 opponent's team id.
    EXPECT_EQ(scrSchedule::OpponentOfKey(t.ReturnKey(2)), TeamID("DET"));
}

// A 20-20 tie in week 5 shows "T" and adds a third part to the record from that row on; the rows
// before it keep two parts.
TEST_F(scrScheduleTest, ATieAddsAThirdPartFromThenOn) {
    const int32_t kc = TeamID("KC");
    // Sets both scores of KC's week-5 away game to 20, turning that game into a tie.
    Run("UPDATE tblGames SET HomeScore=20, AwayScore=20 WHERE WeekID=" + std::to_string(Week(5)) +
        " AND AwayID=" + std::to_string(kc));
    screen->LoadScreen(Week(6), "Week #06", kc);
    // Row 5 is week 4, before the tie, so it keeps the two-part record.
    EXPECT_EQ(Cell(5, 6), "3-1");
    EXPECT_EQ(Cell(6, 4), "T");
    EXPECT_EQ(Cell(6, 6), "3-1-1");
    // A week-6 win after the tie gives 4-1-1, and the tie count stays as the third part.
    EXPECT_EQ(Cell(7, 6), "4-1-1");
    // Week 7 lies after the shown week 6, so its record stays empty.
    EXPECT_EQ(Cell(8, 6), "");
}

// Double-clicking a game row loads the opponent at the same shown week and remembers it, and the
// rows are then read from the opponent's side.
TEST_F(scrScheduleTest, DoubleClickJumpsToTheOpponentUpToTheSameWeek) {
    screen->LoadScreen(Week(4), "Week #04", TeamID("KC"));
    const int32_t det = TeamID("DET");
    screen->lstSchedule_RowDblClicked(screen->lstSchedule.ReturnKey(2));
    EXPECT_EQ(screen->SelectedTeamID(), det);
    EXPECT_EQ(screen->SelectedTeamName(), "Detroit Lions");
    EXPECT_EQ(Remembered(), std::to_string(det));
    // Week 1 seen from DET: KC is the opponent, the game is away, and DET's 21-20 win reads "W".
    EXPECT_EQ(Cell(2, 3), "Kansas City Chiefs");
    EXPECT_EQ(Cell(2, 2), "@");
    EXPECT_EQ(Cell(2, 4), "W");
    EXPECT_EQ(Cell(6, 4), "") << "week 5 lies after the shown week";
    // A bye row does nothing.
    screen->lstSchedule_RowDblClicked("gap6");
    // The bye key decodes to no opponent, so DET stays selected.
    EXPECT_EQ(screen->SelectedTeamID(), det);
}

// The opponent is read after the dash of "key<week>-<opponent>", so a zero-padded or four-digit
// week never runs into the id, and a "gap" key gives 0.
TEST_F(scrScheduleTest, RowKeysKeepLargeWeeksApartFromTheOpponent) {
    EXPECT_EQ(scrSchedule::OpponentOfKey("key007-12"), 12);
    EXPECT_EQ(scrSchedule::OpponentOfKey("key1234-5"), 5);
    EXPECT_EQ(scrSchedule::OpponentOfKey("gap5"), 0);
    // Weeks renumbered past 999 still name the right opponents.
    Run("UPDATE tblSchedule SET WeekID=WeekID+2000;");
    Run("UPDATE tblGames SET WeekID=WeekID+2000;");
    screen->LoadScreen(Week(18), "Week #18", TeamID("KC"));
    // Row 2 is week 1, whose opponent DET must come back out of the four-digit key.
    screen->lstSchedule_RowDblClicked(screen->lstSchedule.ReturnKey(2));
    EXPECT_EQ(screen->SelectedTeamID(), TeamID("DET"));
}

// Stored values that are not a positive whole number (letters, a fraction, empty, zero, negative)
// all leave no team chosen: an empty schedule, but the full picker of 32 teams.
TEST_F(scrScheduleTest, ARememberedTeamThatIsNoWholeNumberMeansNone) {
    for (const char* stored : {"abc", "12.5", "", "0", "-3"}) {
        SCOPED_TRACE(stored);
        modBase::WriteIniValue("Settings", "LastTeamSelected", stored, modBase::PoolIniPath);
        // No team argument is passed, so the screen falls back to the stored value.
        screen->LoadScreen(Week(1), "Week #01");
        EXPECT_EQ(screen->SelectedTeamID(), 0);
        EXPECT_EQ(screen->lstSchedule.RowCount(), 0);
        EXPECT_EQ(screen->lstTeams.ItemCount(), 32);
    }
    // A valid stored id is taken, and BUF loads with its 19 rows.
    modBase::WriteIniValue("Settings", "LastTeamSelected", std::to_string(TeamID("BUF")), modBase::PoolIniPath);
    screen->LoadScreen(Week(1), "Week #01");
    EXPECT_EQ(screen->SelectedTeamName(), "Buffalo Bills");
    EXPECT_EQ(screen->lstSchedule.RowCount(), 19);
}

TEST_F(scrScheduleTest, BothLayoutsPickTeamsAndThePrintNeedsOne) {
    screen->LoadScreen(Week(1), "Week #01");
    // Printing with no team chosen shows kNoTeamToPrint as the only message.
    screen->mnuAction.MenuSelected("keyPrint");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], scrSchedule::kNoTeamToPrint);
    // This picture with no team is compared against its reference at the end.
    const QImage none = Shot();
    // Layout 0: the list down the menu panel loads a team when an item is chosen.
    EXPECT_TRUE(screen->lstTeams.Visible());
    EXPECT_FALSE(screen->selTeams.Visible());
    // In layout 0, choosing a list item, keyed "dbT" plus the team id, loads that team at once.
    screen->lstTeams.SelectItem("dbT" + std::to_string(TeamID("KC")));
    EXPECT_EQ(screen->SelectedTeamName(), "Kansas City Chiefs");
    EXPECT_EQ(screen->lstSchedule.RowCount(), 19);
    // The team banner is the screen's own 21 pixels, with the table 4 pixels under it.
    EXPECT_EQ(forms::WidgetOf(screen->picTeam)->height(), 21);
    // The table top is the banner top plus 21 plus 4, so a banner at 10 puts the table at 35.
    EXPECT_EQ(screen->lstSchedule.Top(), screen->picTeam.Top() + 21 + 4);
    tktest::SaveScreenshot(Shot(), "scrSchedule-vertical.png");

    // Layout 1: the picker box opens a list cut 8 pixels above the screen's foot.
    SetLayout(1);
    // Make rebuilds the screen for layout 1, and KC, stored by the earlier pick, is loaded again.
    Make();
    screen->LoadScreen(Week(1), "Week #01");
    EXPECT_EQ(screen->SelectedTeamName(), "Kansas City Chiefs") << "remembered";
    EXPECT_TRUE(screen->selTeams.Visible());
    EXPECT_FALSE(screen->lstTeams.Visible());
    EXPECT_EQ(screen->selTeams.Text(), "Kansas City Chiefs");
    screen->selTeams_ButtonClicked();
    ASSERT_TRUE(screen->DropDownOpen());
    // The open list's bottom edge is ScaleHeight minus 8, so a 480-high screen ends the list at
    // 472.
    EXPECT_EQ(static_cast<int>(screen->lstTeams.Top() + screen->lstTeams.Height()),
              static_cast<int>(screen->ScaleHeight()) - 8);
    tktest::SaveScreenshot(Shot(), "scrSchedule-horizontal-open.png");
    // 27 is Escape, which closes the list without changing the team.
    int16_t esc = 27;
    screen->lstTeams_KeyDown(esc);
    EXPECT_FALSE(screen->DropDownOpen());
    EXPECT_EQ(screen->SelectedTeamName(), "Kansas City Chiefs");
    // 40 is the Down key; pressed on the picker box, it opens the list again.
    int16_t down = 40;
    screen->selTeams_KeyDown(down);
    ASSERT_TRUE(screen->DropDownOpen());
    screen->lstTeams.SelectItem("dbT" + std::to_string(TeamID("MIA")));
    EXPECT_EQ(screen->SelectedTeamName(), "Kansas City Chiefs") << "moving the highlight takes nothing";
    int16_t enter = 13;
    // 13 is Enter, which takes the highlighted item, closes the list and sets the key argument to
    // 0, as the next check reads.
    screen->lstTeams_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(screen->DropDownOpen());
    EXPECT_EQ(screen->SelectedTeamName(), "Miami Dolphins");
    EXPECT_EQ(screen->selTeams.Text(), "Miami Dolphins");
    EXPECT_EQ(Remembered(), std::to_string(TeamID("MIA")));
    // The picture taken before any team was chosen must match the reference named "scrSchedule
    // without a team".
    tktest::CheckPicture(none, "scrSchedule without a team");
}

}  // namespace

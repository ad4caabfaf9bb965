#pragma once
// "Game Information": the game editor. Adding a game offers two pages, the
// teams (the week the game goes into, and an away and a home team) and the
// details (scores, latest line with its favourite, date and time, the
// tie-breaker mark); editing a game offers the details only, so an edited
// game keeps its teams and its week.
//
// Save writes, in one transaction, a new week when asked for (CreateWeek: its
// row and one per-week row for every member and every team), the tblGames
// row, the week's counters and forecast flag, the game as the week's only
// tie-breaker when asked, and both teams' tblResults rows of the week
// rewritten from the game; a failure leaves none of it. After the commit it
// remembers the date and time as the next new game's.
//
// Entry: construct, AddGame or EditGame, release. AddGame unloads the dialog
// itself; after EditGame the caller unloads it.
//
// Implementation, by topic:
//   frmGame.cpp       the window: load, pages, team lists, line, scores, entry methods
//   frmGameSave.cpp   Save: the checks, the row, the follow-up statements, new weeks
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdClock.h"
#include "controls/wdDate.h"
#include "controls/wdList.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

class frmGame : public forms::Form {
public:
    frmGame();
    ~frmGame() override;

    // WeekID in: the week the Games screen shows. True after a Save, with
    // WeekID the game's week (a week Save created, when it did) and GameID
    // the new game; false with both unchanged otherwise.
    bool AddGame(int32_t& WeekID, int32_t& GameID);
    // True after a Save of the game; false when cancelled or not found.
    bool EditGame(int32_t GameID);

    // ---- the frame ----
    usrHelp Help{*this, "usrHelp"};
    wdTabs tabGame{*this, "wdTabs"};
    forms::PictureBox picWeek{*this, "picWeek"};
    forms::PictureBox picGame{*this, "picGame"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    // ---- the teams page ----
    forms::Frame grpWeek{picWeek, "grpWeek"};
    forms::OptionButton OptWeek0{grpWeek, "OptWeek", 0};  // the shown week
    forms::OptionButton OptWeek1{grpWeek, "OptWeek", 1};  // a new week
    forms::OptionButton& OptWeek(int Index) { return Index == 0 ? OptWeek0 : OptWeek1; }
    forms::Label lblName0{picWeek, "lblName", 0};
    wdList lstAway{picWeek, "lstAway"};
    forms::Label lblName1{picWeek, "lblName", 1};
    wdList lstHome{picWeek, "lstHome"};

    // ---- the details page ----
    forms::Label lblName2{picGame, "lblName", 2};
    forms::Label lblName3{picGame, "lblName", 3};
    forms::Label lblName4{picGame, "lblName", 4};
    forms::PictureBox picAway{picGame, "picAway"};
    forms::PictureBox picHome{picGame, "picHome"};
    wdText txtAway{picGame, "txtAway"};
    wdText txtHome{picGame, "txtHome"};
    forms::OptionButton OptLine1{picGame, "OptLine", 1};  // the away team favoured
    forms::OptionButton OptLine2{picGame, "OptLine", 2};  // the home team favoured
    forms::OptionButton& OptLine(int Index) { return Index == 1 ? OptLine1 : OptLine2; }
    forms::ComboBox LineList{picGame, "LineList"};
    wdDate GameDate{picGame, "wdDate"};
    wdClock GameClock{picGame, "wdClock"};
    forms::CheckBox chkTie{picGame, "chkTie"};

    // ---- handlers ----
    void cmdSave_Click();
    void cmdCancel_Click();
    void tabGame_TabClicked(const std::string& Key);
    void OptWeek_Click(int Index);
    void OptLine_Click(int Index);
    void LineList_Click();
    void lstTeam_ItemSelected(wdList& List, const std::string& ItemKey);
    void lstTeam_ItemValueChanged(wdList& List, const std::string& ItemKey);
    void txtScore_ButtonClicked(wdText& Box);
    void txtScore_LostFocus(wdText& Box);

    // ---- what the dialog holds (for the caller's checks) ----
    bool AddMode() const { return addMode_; }
    int32_t WeekID() const { return weekID_; }
    int32_t GameID() const { return gameID_; }
    const std::string& AwayKey() const { return awayKey_; }
    const std::string& HomeKey() const { return homeKey_; }
    bool LineInUse() const { return lineInUse_; }

    // A score box's text as it stands after leaving the box: the absolute
    // value of the whole part of a number, "" for anything else.
    static std::string LeftScore(const std::string& Text);
    // A keypad result as the box takes it: a number from 0 to 255 rounded
    // (halves to even); "" when the result is refused and the box stays.
    static std::string PadScore(const std::string& Typed);
    // The latest-line entry for half points n (1 to 199): "-" then the points.
    static std::string LineText(int32_t HalfPoints);

    static constexpr int32_t kLineEntries = 202;
    static constexpr int32_t kMaxHalfPoints = 199;

    // Messages of Save.
    static constexpr const char* kNeedTeams =
        "An away team and a home team need to be selected before you can continue.";
    static constexpr const char* kSameTeam = "A team cannot play against itself.";
    // The most a score column holds.
    static constexpr double kMaxScore = 255;
    static constexpr const char* kAwayScoreRange = "The Away Team's score needs to be a number from 0 to 255.";
    static constexpr const char* kHomeScoreRange = "The Home Team's score needs to be a number from 0 to 255.";
    static constexpr const char* kFavouriteWithoutLine =
        "You have selected a favored team, but have not selected a proper latest line.";
    static constexpr const char* kLineWithoutFavourite =
        "You have selected a latest line, but have not selected which team is favored by that amount.";
    static constexpr const char* kNoNewWeek = "Unable to create a new week in the database.";
    static constexpr const char* kGameGone = "Unable to location information for update operation.";
    static constexpr const char* kGameNotFound = "Unable to locate that information in the database.";

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

private:
    // frmGame.cpp
    void SetUpFrame();
    void SetUpWeekPage();
    void SetUpGamePage();
    void PlacePages();
    void FillLineList();
    void HideLine();
    void ReadLastDateAndTime();
    void ShowPageHelp(const std::string& Key);
    std::string CurrentWeekCaption() const;
    void LoadTeamLists(int32_t WeekID);
    void PaintTeam(forms::PictureBox& Strip, const std::string& Key, const std::string& Text);
    void CentreLineList();
    bool ReadGame(int32_t GameID);
    void ChooseLine(int32_t Spread);
    template <class Step>
    void LoadStep(Step&& step);

    // frmGameSave.cpp
    const char* FailedCheck() const;
    bool ScoresFit();
    int32_t SaveWeek();
    int32_t WriteGame(int32_t Week);
    void RunFollowUps(int32_t Week, int32_t Game, bool Added);
    void RememberDateAndTime();
    int32_t CreateWeek();
    int32_t SelectedSpread() const;

    bool addMode_ = false;
    // The shown or edited week and the edited game (0 while adding); a Save
    // changes them only once committed, so after a failure they still name
    // what the pool holds.
    int32_t weekID_ = 0;
    int32_t gameID_ = 0;
    std::string awayKey_, awayText_;
    std::string homeKey_, homeText_;
    bool saved_ = false;
    bool lineInUse_ = false;
};

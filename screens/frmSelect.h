#pragma once
// The pick sheet: one member's picks for one week, one row per game on the
// week's entry form, with a winner per game, a confidence value per pick in
// a pool with rankings, and the guess of the tie-breaker game's total points.
// Unlike the dialogs it is modeless: one sheet per member, several side by
// side, each tagged "dbM" and the member's ID.
//
// Callers go through OpenSheet, which brings an open sheet of the member to
// the front or loads a new one, fills it (EditSelections) and shows it only
// when the fill succeeded, so a failed sheet never flashes up.
//
// Sections of the implementation: frmSelect.cpp (window, loading, display),
// frmSelectSave.cpp (the Selections text, the checks and the save),
// frmSelectEdit.cpp (keys, editor, menus, toolbar, copy, print, closing) and
// frmSelectFill.cpp (the commands that fill or reorder a whole sheet).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/wdSelect.h"
#include "controls/wdStatus.h"
#include "controls/wdText.h"
#include "controls/wdToolBar.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"

// One game of the sheet.
struct SelectionRow {
    int32_t GameID = 0;
    int32_t AwayID = 0;
    std::string AwayTeam;
    int32_t HomeID = 0;
    std::string HomeTeam;
    int32_t FavID = 0;  // 0 none, 1 away, 2 home
    std::string SpreadText;
    double Spread = 0;  // the line in points, 0 without a positive line
    int32_t Pick = 0;   // 0 none, 1 away, 2 home, 3 marked missing
    int32_t Rank = 0;
    double SortKey = 0;  // work value of By Favorite
};

class frmSelect : public forms::Form {
public:
    // Picks.
    static constexpr int32_t kNoPick = 0;
    static constexpr int32_t kAwayPick = 1;
    static constexpr int32_t kHomePick = 2;
    static constexpr int32_t kMissingPick = 3;
    // Grid columns.
    static constexpr int32_t kColNumber = 1;
    static constexpr int32_t kColAway = 2;
    static constexpr int32_t kColHome = 3;
    static constexpr int32_t kColSelection = 4;
    static constexpr int32_t kColRank = 5;
    // Menu indexes.
    enum FileMenu : int16_t { kFileKeys = 0, kFileSave = 1, kFilePrint = 3, kFileClose = 5 };
    enum EditMenu : int16_t {
        kEditClear = 0,
        kEditRandom = 1,
        kEditAway = 3,
        kEditHome = 4,
        kEditFavorite = 5,
        kEditOrder = 7,
        kEditOrderGap = 8,
        kEditCut = 9,
        kEditCopy = 10,
        kEditPaste = 11,
        kEditMissing = 13,
    };

    // The texts the sheet shows.
    static constexpr const char* kLockedSave =
        "These selections have not been saved because the pool administrator has locked the pick selections for the "
        "week.";
    static constexpr const char* kWeekGone =
        "These selections have not been saved because their week no longer exists in the pool.";
    // The largest tie points and rank the scoring can hold.
    static constexpr double kMaxTiePoints = 2147483647.0;
    static constexpr double kMaxRank = 2147483647.0;
    static constexpr const char* kTiePointsRange =
        "The tie breaker points need to be a number from 0 to 2,147,483,647.";
    // The refusal of a typed rank outside 1 to the pool's limit, naming the range.
    static std::string RankRangeMessage(int32_t Limit);
    static constexpr const char* kMissingRanks = "Not all of the confidence rankings have been entered.";
    static constexpr const char* kHighRanks =
        "The pool is not configured to allow a ranking value to be higher than the total number of games being "
        "played.";
    static constexpr const char* kRankSum =
        "Although the pool is configured to allow duplicate rankings, the sum of the rankings cannot exceed the total "
        "number of points possible.";
    static constexpr const char* kDuplicateRanks = "The pool is not configured to allow duplicates rankings.";
    static constexpr const char* kPartialSheet =
        "The Pool Administrator does not allow forms to be partially complete.  Some of the games have not been "
        "picked.";
    static constexpr const char* kSaveToPrint = "The selections need to be saved in order to print them.";
    static constexpr const char* kAskSave = "The current selections have not been saved.  Do you want to save them?";
    static constexpr const char* kHighlightToMove = "Highlight a game in order to move the ranking.";
    static constexpr const char* kHighlightToMiss = "Highlight a game in order to mark the pick as missing";
    static constexpr const char* kMissingText = "Missing Pick";

    frmSelect();
    ~frmSelect() override;

    // The one way into a member's sheet: an open sheet of the member comes
    // to the front; otherwise a new one is loaded, filled and shown
    // modeless, or unloaded again when the fill failed. The callers decide
    // beforehand whether the user may open the member's sheet.
    static void OpenSheet(int32_t MemID, int32_t WeekID);
    // The open sheet of a member for a week (any week for 0), nullptr when none.
    static frmSelect* FindSheet(int32_t MemID, int32_t WeekID = 0);
    // Every sheet OpenSheet made that is still loaded.
    static std::vector<frmSelect*> OpenSheets();
    // Releases every sheet OpenSheet made; unsaved edits are dropped without
    // a question. The program's end calls it while the window runtime still
    // exists; so do the tests.
    static void ReleaseAll();

    // Fills a freshly loaded sheet; True when it is ready to be shown.
    bool EditSelections(int32_t MemberID, int32_t WeekID);

    // ---- state ----
    const std::vector<SelectionRow>& Rows() const { return SheetRows; }
    int32_t GameCount() const { return static_cast<int32_t>(SheetRows.size()); }
    int32_t MemID() const { return memID_; }
    int32_t WeekID() const { return weekID_; }
    const std::string& MemberName() const { return memberName_; }
    bool IsDirty() const { return isDirty_; }
    bool IsReadOnly() const { return readOnly_; }
    bool UseRanking() const { return useRanking_; }
    int32_t AwayKeyCode() const { return awayKeyCode_; }
    int32_t HomeKeyCode() const { return homeKeyCode_; }
    int32_t MissingKeyCode() const { return missingKeyCode_; }

    // ---- controls ----
    wdToolBar toolBar{*this, "wdToolBar"};
    forms::PictureBox picMember{toolBar, "picMember"};
    wdSelect Grid{*this, "wdSelect"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblTieGame{picFrame, "lblTieGame"};
    wdText txtPoints{picFrame, "txtPoints"};
    forms::CheckBox chkPaid{picFrame, "chkPaid"};
    forms::CommandButton cmdSave{picFrame, "cmdSave"};
    forms::CommandButton cmdExit{picFrame, "cmdExit"};
    wdStatus statusBar{*this, "wdStatus"};
    forms::Menu mnuFileTop{*this, "mnuFileTop", "&File"};
    forms::Menu mnuEditTop{*this, "mnuEditTop", "S&elections"};
    forms::Menu& mnuFile(int16_t Index) { return *fileItems_.at(static_cast<size_t>(Index)); }
    forms::Menu& mnuEdit(int16_t Index) { return *editItems_.at(static_cast<size_t>(Index)); }

    // ---- handlers (public so that a test can act as the user does) ----
    void UpdatePointsStatus();
    bool SaveSelections();
    std::string BuildSelections() const;
    void mnuFile_Click(int16_t Index);
    void mnuEdit_Click(int16_t Index);
    void wdToolBar_ButtonPressed(const std::string& Key);
    void cmdSave_Click();
    void cmdExit_Click();
    void MoveRanking(int32_t Direction);
    void txtPoints_LostFocus();

    // Where the rank picker opens, in twips: at the editor's button (X, Y in
    // pixels), left of the rank column when it would pass the screen's right
    // edge, above when it would come within 32 pixels of the bottom.
    struct ScreenPlace {
        float left, top, width, height;
    };
    static ScreenPlace RankPickerPlace(int32_t X, int32_t Y, int32_t RankColumnWidth, ScreenPlace Picker,
                                       float ScreenWidth, float ScreenHeight);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // frmSelect.cpp
    void BringForward();
    static const forms::Form* OwnerWindow();
    static std::string WeekName(int32_t WeekID);
    void BuildMenus();
    void BuildToolbar();
    void WidenToShowTheToolbar();
    void ReadColumns(int32_t widths[5]) const;
    void LoadGames();
    void LoadMember();
    void LoadPicks();
    void MakeReadOnly();
    void ShowSelections(const std::string& Selections, bool Refresh);
    void ShowRow(int32_t Row, const std::string& Selections);
    void FormatPick(int32_t Row);
    std::string PickedTeamText(const SelectionRow& Row, int32_t Pick) const;
    void wdSelect_ValueChanged(int32_t RowNum);
    void picMember_Paint();
    void SaveLayout();

    // frmSelectSave.cpp
    // The first row that breaks a rank rule (0 when none does).
    int32_t MissingRankRow() const;
    int32_t HighRankRow() const;
    int32_t DuplicateRankRow() const;
    bool HasRankSumOverflow() const;
    bool CheckFormComplete() const;
    bool IsRankUsed(int32_t Rank) const;
    // The first rank rule the sheet breaks: its message and the first row at
    // fault (0 when the rule is about the whole sheet); no message when none.
    struct RankRefusal {
        const char* message = nullptr;
        int32_t row = 0;
    };
    RankRefusal FailedRankCheck() const;
    std::string RefusalNamingRow(const RankRefusal& Refusal) const;
    // The highest rank the pool takes: the number of games, unless high
    // ranks are allowed.
    int32_t RankLimit() const;
    int32_t PickCount() const;
    double TiePointsValue() const;
    bool WeekExists() const;
    bool TiePointsFit() const;
    void WritePicksRow(const std::string& Selections, int32_t Count);
    void TellPicksScreen(int32_t Count) const;

    // frmSelectEdit.cpp
    void ConnectHandlers();
    void wdSelect_CellDblClicked(int32_t CellNum, int32_t RowNum);
    void wdSelect_RowSelected(int32_t RowNum);
    void wdSelect_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void wdSelect_KeyPress(int16_t& KeyAscii);
    void wdSelect_EditButtonPressed(int32_t X, int32_t Y);
    void wdSelect_EditKeyDown(int16_t& KeyCode, int16_t& Shift);
    void wdSelect_EditKeyPress(int16_t& KeyAscii);
    void wdSelect_EditTextChanged();
    void txtPoints_ButtonClicked();
    void txtPoints_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void txtPoints_KeyPress(int16_t& KeyAscii);
    void chkPaid_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void chkPaid_KeyPress(int16_t& KeyAscii);
    void ClearRow(int32_t Row);
    void NextRowOrLeave(int32_t Row);
    void LeaveGrid();
    void FocusFirst(std::initializer_list<forms::Control*> Chain);
    void OpenRankEditor(int32_t Row);
    void ShowKeyOptions();
    void PrintSelections();
    void StoreSheet(bool ForCut);
    void PasteSheet();
    void SetColumnCaptions();

    // frmSelectFill.cpp
    void Redisplay();
    void ClearSelections(bool Redisplay);
    void RandomSelections();
    void SelectAll(int32_t Pick);
    void SelectByFavorite();
    void OrderByRanking();
    void MarkAsMissing();

    std::vector<SelectionRow> SheetRows;  // row i of the grid is SheetRows[i - 1]
    SelectionRow& At(int32_t Row) { return SheetRows[static_cast<size_t>(Row - 1)]; }
    const SelectionRow& At(int32_t Row) const { return SheetRows[static_cast<size_t>(Row - 1)]; }

    std::vector<std::unique_ptr<forms::Menu>> fileItems_;
    std::vector<std::unique_ptr<forms::Menu>> editItems_;
    int32_t memID_ = 0;
    int32_t weekID_ = 0;
    std::string memberName_;
    std::string memberImage_;
    int32_t awayKeyCode_ = 49;
    int32_t homeKeyCode_ = 50;
    int32_t missingKeyCode_ = 51;
    bool useRanking_ = false;
    bool allowHighRanking_ = false;
    bool allowDuplicate_ = false;
    bool showSpread_ = false;
    bool isDirty_ = false;
    bool isLoading_ = false;
    bool readOnly_ = false;
    bool firstActivation_ = true;
    // Whether Paid was shown to this user: a hidden box leaves the stored flag alone.
    bool paidShown_ = false;
};

#pragma once
// The Enter Picks screen: for the week shown, which active members have
// handed in a complete pick sheet ("Completed Selections") and which have
// not ("Open Selections"), as two card lists side by side in the content box
// picFrame. From either list a user opens a member's pick sheet; levels 2
// and 3 only their own. A saved sheet reports back through MoveMember, which
// moves the member's card across without reading the lists again.
//
// Its check item "View All Picks" swaps the two lists for the table of
// everybody's picks (lstPicks), once the week's picks are locked. The pool
// administrator may also export the week's picks to a comma-delimited file
// and mail the members whose sheets are not complete.
//
// Sections of the implementation: loading and the menu; the member lists;
// MoveMember; selection, focus and opening a sheet; layout and pages (here);
// the all-picks table (scrPicksAll.cpp); the export file (scrPicksExport.cpp);
// the reminder mail (scrPicksMail.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/wdIcons.h"
#include "controls/wdTable.h"
#include "platform/forms/Label.h"
#include "screens/ScreenFrame.h"

class scrPicks : public ScreenFrame {
public:
    scrPicks(forms::ControlContainer& container, std::string name);
    ~scrPicks() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;
    // A pick sheet of this screen's week was saved with NumSelections picks
    // out of NumGames rows: the member's card follows. Fails silently.
    void MoveMember(int32_t MemberID, int16_t NumSelections, int16_t NumGames);

    // Opens (or brings forward) a member's pick sheet for a week. Tests
    // replace it to see which sheet the screen asks for.
    static std::function<void(int32_t MemID, int32_t WeekID)> OpenSheet;

    forms::PictureBox& picFrame;
    forms::Label lblOpen;
    wdIcons lstOpen;
    forms::Label lblComplete;
    wdIcons lstComplete;
    wdTable lstPicks;

    // The card keys remembered by the lists and by the screen ("" for none).
    const std::string& SelectedMemberKey() const { return selectedMemberKey_; }
    const std::string& OpenListKey() const { return openListKey_; }
    const std::string& CompleteListKey() const { return completeListKey_; }

    // The menu keys and the card template's cells.
    static constexpr const char* kEnterKey = "keyPicks";
    static constexpr const char* kPrintKey = "keyPrint";
    static constexpr const char* kCommentKey = "keyComment";
    // The check item that swaps the member lists for the all-picks table; the
    // screen's comment column and report type is "vwAllPicks".
    static constexpr const char* kViewAllKey = "keyView";
    static constexpr const char* kExportKey = "keyExport";
    static constexpr const char* kMailKey = "keyMail";
    static constexpr const char* kBorderCell = "keyBorder";
    static constexpr const char* kStatusCell = "keyStatus";
    static constexpr const char* kMemberCell = "keyMember";

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void ShowContent(bool Visible) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    void ConnectEvents();
    void ConnectList(wdIcons& List, std::string& ListKey, wdIcons& Other, std::string& OtherKey);
    void LoadMemberLists();
    void FillMemberLists();
    void CountCards();
    void EnterSelection();
    void HandOverFocus(wdIcons& List, const std::string& ListKey, wdIcons& Other, std::string& OtherKey);
    void MoveCard(wdIcons& From, wdIcons& To, const std::string& Key, const std::string& StatusImage,
                  const std::string& Text);
    void picFrame_Resize();

    // The all-picks table: the warning row while the week's picks are open,
    // otherwise a header of four rows and one row per member with picks.
    void LoadAllPicks();
    void ShowLockWarning();
    // Header rows "top1" to "top4"; the entry games' IDs in column order.
    std::vector<int32_t> AddGameHeaders();
    // One row per member with picks; the number of rows added.
    int32_t AddMemberRows(const std::vector<int32_t>& GameIDs, bool UseRanking);

    // The week's picks as a comma-delimited file, for the administrator.
    void ExportData();
    // The file's bytes for the week shown (core/TextFile.h): the header line and
    // one line per member with picks and entry game.
    std::string ExportText(bool UseRanking, bool UseSpread) const;

    // Opens the mail form addressed to the active members whose sheets are
    // not complete.
    void EmailMissing();
    std::vector<std::string> MissingAddresses() const;

    std::string selectedMemberKey_;
    std::string openListKey_;
    std::string completeListKey_;
    // What the status panel "keySelect" shows, kept when the count changes.
    std::string selectStatus_;
};

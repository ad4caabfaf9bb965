#pragma once
// The Enter Picks screen: for the week shown, which active members have
// handed in a complete pick sheet ("Completed Selections") and which have
// not ("Open Selections"), as two card lists side by side in the content box
// picFrame. From either list a user opens a member's pick sheet; levels 2
// and 3 only their own. A saved sheet reports back through MoveMember, which
// moves the member's card across without reading the lists again.
//
// Sections of the implementation: loading and the menu; the member lists;
// MoveMember; selection, focus and opening a sheet; layout and pages.
#include <cstdint>
#include <functional>
#include <string>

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

    std::string selectedMemberKey_;
    std::string openListKey_;
    std::string completeListKey_;
    // What the status panel "keySelect" shows, kept when the count changes.
    std::string selectStatus_;
};

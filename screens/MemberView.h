#pragma once
// What the two member screens (Season Statistics and Pick Analysis) share:
// the member chooser in the action menu, the member banner over the table,
// the loading of the screen, and printing the member's report.
//
// The chooser takes the form the menu's layout gives it: down the menu panel
// a list, where a member is chosen the moment it becomes the current item;
// in the menu strip a locked box whose drop arrow (or the Down key) opens the
// list below it, where a click or Enter chooses and Escape or leaving closes.
// The member last chosen on either screen, or on the member finances screen,
// is kept in the pool settings file and shown again at the next load.
//
// A screen gives its texts, fills its table for a member and may refuse to
// print. Sections of the implementation: set-up; loading; the member list and
// the choice; the drop-down; the banner; print.
#include <cstdint>
#include <string>

#include "controls/wdTable.h"
#include "screens/ScreenFrame.h"

class MemberView : public ScreenFrame {
public:
    // The texts that tell the twins apart.
    struct Texts {
        const char* Title;         // the title banner's
        const char* PrintCaption;  // the print item's, also the second help topic
        const char* ReportSubType;
        const char* Overview;   // the first help topic's text
        const char* PrintHelp;  // the second help topic's text
    };

    MemberView(forms::ControlContainer& container, std::string name, const Texts& texts, const std::string& TableName);
    ~MemberView() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;
    // UseMemberID other than 0 shows that member and remembers it.
    void LoadScreen(int32_t WeekID, const std::string& WeekDescription, int32_t UseMemberID);

    static constexpr const char* kNoMember = "A member needs to be selected.";
    static constexpr const char* kNoMemberBanner = "No Member Selected";
    static constexpr const char* kMemberPrefix = "dbM";
    static constexpr const char* kPrintKey = "keyPrint";

    // The chosen member: 0, and an empty name, when none; a member deleted
    // since it was remembered keeps its ID with an empty name.
    int32_t MemberID() const { return memID_; }
    const std::string& MemberName() const { return memberName_; }
    const std::string& MemberImage() const { return memberImage_; }
    bool DropDownOpen() const { return StripLayout() && lstMembers.Visible(); }

    // The handlers, as the controls' events run them.
    void lstMembers_ItemSelected(const std::string& ItemKey);
    void lstMembers_KeyDown(int16_t& KeyCode);
    void lstMembers_KeyPress(int16_t& KeyAscii);
    void lstMembers_LostFocus();
    void lstMembers_MouseDown();
    void selMembers_ButtonClicked();
    void selMembers_KeyDown(int16_t& KeyCode);
    void picMember_Paint();

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void ShowContent(bool Visible) override;
    void OnMenuClicked(const std::string& Key) override;

    // The screen's table for a member (the analysis: of the shown week).
    virtual void FillTable(int32_t MemID) = 0;
    // Shows why the report cannot be printed now and says true; false lets
    // the print go on to the member check.
    virtual bool PrintRefused() { return false; }

    wdTable table_;

private:
    bool StripLayout() const;
    void SetUpMenu();
    void FillMembers();
    void ShowMember(int32_t UseMemberID);
    void Choose(const std::string& ItemKey);
    void SelectFormTab();
    void CloseDropDown();
    void TakeDropDownItem();
    void PrintMember();
    static int32_t RememberedMember();
    static void RememberMember(int32_t MemID);

    const Texts texts_;
    int32_t memID_ = 0;
    std::string memberImage_;
    std::string memberName_;
};

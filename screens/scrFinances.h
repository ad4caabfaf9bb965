#pragma once
// "Member Finances": one member's money for the season. A row per week says
// whether the member paid the weekly fee and what the member won, then the
// season's fee and winnings, then the member's total winnings. The
// administrator edits a row through the amount dialog, which writes it at
// once, or marks every week paid. The member last chosen is remembered per
// pool and shared with the other member views.
//
// The screen belongs to the pool it chose its member in: after another pool
// was opened it starts without a member, so no edit meant for the earlier
// pool's member reaches the new one.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/wdTable.h"
#include "screens/ScreenFrame.h"

namespace dao {
class Database;
}  // namespace dao

class scrFinances : public ScreenFrame {
public:
    scrFinances(forms::ControlContainer& container, std::string name);
    ~scrFinances() override;

    // The week is not used: the screen shows the whole season.
    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;
    // A member not 0 is shown and remembered; 0 shows the remembered one.
    void LoadMember(int32_t UseMemberID);

    void LoadMemberList();
    // Rebuilds the table of the member; sets MemberPlaysFree when found.
    void LoadMemberFinances(int32_t MemberID);
    void EditSelectedItem();
    void PayAllWeeks();
    void PrintFinances();

    int32_t SelectedMemberID() const { return selectedMemberID_; }
    const std::string& MemberName() const { return memberName_; }
    const std::string& MemberImageKey() const { return memberImageKey_; }
    bool MemberPlaysFree() const { return memberPlaysFree_; }
    double WeekMoney() const { return weekMoney_; }
    double SeasonMoney() const { return seasonMoney_; }
    // The text the member banner shows.
    std::string BannerText() const;

    wdTable lstPayouts;

    static constexpr const char* kNoMember = "A member needs to be selected.";
    static constexpr const char* kNoRow = "A row needs to be highlighted.";
    static constexpr const char* kNoAuthority = "You do not have the authority to perform this action.";
    static constexpr const char* kPlaysFree =
        "That player is currently playing for free.  Their weekly payment status cannot be updated.";
    static constexpr const char* kNoWeekFee =
        "The pool isn't setup with a weekly payment amount.  See Accounting in Pool Setup";
    static constexpr const char* kPayAllQuestion =
        "Are you sure you want to pay off every week in the season for this member?";
    static constexpr const char* kSeasonRow = "season";
    static constexpr const char* kTotalRow = "total";

protected:
    void UserControl_Initialize() override;
    void OnMenuClicked(const std::string& Key) override;

private:
    void ForgetOtherPool();
    void ChooseMember(const std::string& ItemKey, const std::string& Name, const std::string& Image);
    void ShowFormTab();
    void lstMembers_ItemSelected(const std::string& ItemKey);
    void OpenDropDown();
    void CloseDropDown();
    void PickFromDropDown();
    void picMember_Paint();
    bool StripLayout() const;
    bool HasMember() const;
    // Table pieces.
    void AddRowCells(const std::string& Key, bool Selectable);
    void WriteFee(const std::string& Key, bool Paid, bool Unpaid);
    void WriteWinnings(const std::string& Key, double Amount);
    void WriteTotal(double Total);
    double CellAmount(const std::string& Key) const;
    void WriteEdit(const std::string& Key, int32_t WeekID, bool Paid, double Amount);

    int32_t selectedMemberID_ = 0;
    std::string memberName_;
    std::string memberImageKey_;
    bool memberPlaysFree_ = false;
    double weekMoney_ = 0;
    double seasonMoney_ = 0;
    // The pool the member was chosen in.
    std::weak_ptr<dao::Database> pool_;
};

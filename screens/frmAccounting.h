#pragma once
// "Accounting...": one row of the pool accounting ledger in detail. A week
// or the season lists every member's rank, fee state and payout, each edited
// through the member finances dialog; the miscellaneous fees list the
// pool's own expenses, added, edited and deleted through the fee dialog.
// Nothing is written before OK, and OK writes the whole list in one
// transaction, so a failure leaves the pool as it was.
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdMenu.h"
#include "controls/wdTable.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "screens/scrAccounting.h"

class frmAccounting : public forms::Form, public scrAccounting::FinanceDialogs {
public:
    frmAccounting();
    ~frmAccounting() override;

    bool CheckMiscFees(int32_t WeekID, const std::string& WeekDescription, double& Amount) override;
    bool CheckWeekFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid, int32_t& Unpaid,
                           double& Payout) override;
    bool CheckSeasonFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid, int32_t& Unpaid,
                             double& Payout) override;

    wdMenu mnuAction{*this, "mnuAction"};
    usrHelp Help{*this, "usrHelp"};
    forms::Label lblWeek{*this, "lblWeek"};
    forms::PictureBox picTitle{*this, "picTitle"};
    wdTable lstTable{*this, "lstTable"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    const std::string& Mode() const { return mode_; }
    const std::string& TitleImage() const { return titleImage_; }
    const std::string& TitleText() const { return titleText_; }

    void cmdSave_Click();
    void cmdCancel_Click();
    void mnuAction_MenuClicked(const std::string& Key);

    static constexpr const char* kNoRow = "A row needs to be highlighted.";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete that fee?";

protected:
    void Form_Load() override;

private:
    // Week and season share everything but their query, fee rules and write-back.
    bool CheckMembers(bool Season, int32_t WeekID, const std::string& WeekDescription, int32_t& Paid, int32_t& Unpaid,
                      double& Payout);
    void SetTitle(int32_t WeekID, bool Season);
    void AddMemberHeader();
    void LoadMembers(bool Season);
    void WriteMembers(bool Season, int32_t& Paid, int32_t& Unpaid, double& Payout);
    void EditMember(bool Season);
    void ShowFee(const std::string& Key, const std::string& Tag, bool Bold);
    void ShowPayout(const std::string& Key, double Amount);

    void LoadFees();
    double WriteFees();
    void AddFeeRow(const std::string& Key, const std::string& Description, double Amount, const std::string& Tag);
    void ShowFeeRow(const std::string& Key, const std::string& Description, double Amount, bool Deleted);
    void AddFee();
    void EditFee();
    void DeleteFee();

    void FinishMenu();
    bool ShowModal();
    void picTitle_Paint();

    std::string mode_;
    int32_t weekID_ = 0;
    std::string weekDescription_;
    double fee_ = 0;
    int32_t memberWidth_ = 0;
    std::string titleImage_;
    std::string titleText_;
    bool confirmed_ = false;
    int32_t addedFees_ = 0;
};

#pragma once
// "Pool Options": the pool setup dialog. A help panel at the left and four
// pages in a tab strip: the pool's title, time zone and rules; the order of
// the tie-breaker criteria; the fees and the payout table; the program-wide
// mail route and SMTP settings. Only the Pool Administrator gets the
// accounting page and can change the pool; every user can change the mail
// settings, with or without a pool open.
//
// Entry: construct, SetupPool(WeekID), release. ForMainWindow does that for
// the main window and shows the saved title in its header.
//
// Implementation, by topic:
//   frmOptions.cpp           the frame: load and save order, tabs, help texts,
//                            the maintenance controls
//   frmOptionsRules.cpp      the Options page: title, time zone, rules tree,
//                            the game-time shift
//   frmOptionsStandings.cpp  the Standings page: the two criteria lists
//   frmOptionsPayouts.cpp    the Accounting page: fees and payouts
//   frmOptionsMail.cpp       the eMail page
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/usrHelp.h"
#include "controls/wdStatus.h"
#include "controls/wdTable.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "controls/wdTree.h"
#include "core/modBase.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Event.h"

namespace dao {
class Recordset;
}  // namespace dao
class frmMain;

class frmOptions : public forms::Form {
public:
    frmOptions();
    ~frmOptions() override;

    // Shows the dialog modally over the main window; WeekID names the week
    // whose forecast a save marks stale (0: none). True after a completed
    // save, false after Cancel or the close box. The dialog is unloaded again.
    bool SetupPool(int32_t WeekID);

    // A fresh dialog over the main window for the week, the saved title shown
    // in the window's header; true after a save. The program's frmMain::SetupPool.
    static bool ForMainWindow(frmMain& Main, int32_t WeekID);

    // A completed save of the pool's options, with the trimmed title.
    vb::Event<const std::string&> TitleSaved;
    // A saved zone change moved the games' kickoffs (and so maybe their
    // dates): whoever shows the weeks' date ranges reads them again.
    vb::Event<> GameTimesShifted;

    // ---- the frame ----
    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::PictureBox picStandings{*this, "picStandings"};
    forms::PictureBox picAccount{*this, "picAccount"};
    forms::PictureBox picMail{*this, "picMail"};

    // ---- Options page ----
    forms::Label lblTitle{picFrame, "lblTitle"};
    forms::TextBox txtTitle{picFrame, "txtTitle"};
    forms::Label lblZones{picFrame, "lblZones"};
    forms::ComboBox lstZones{picFrame, "lstZones"};
    wdTree wdRules{picFrame, "wdRules"};

    // ---- Standings page ----
    wdTree wdStandings{picStandings, "wdStandings"};
    forms::CommandButton cmdUp{picStandings, "cmdUp"};
    forms::CommandButton cmdDown{picStandings, "cmdDown"};

    // ---- Accounting page ----
    forms::Frame grpFees{picAccount, "grpFees"};
    forms::Label lblPayWeek{grpFees, "lblPayWeek"};
    wdText txtPayWeek{grpFees, "txtPayWeek"};
    forms::Label lblPaySeason{grpFees, "lblPaySeason"};
    wdText txtPaySeason{grpFees, "txtPaySeason"};
    forms::CommandButton cmdAddPayout{picAccount, "cmdAddPayout"};
    forms::CommandButton cmdEditPayout{picAccount, "cmdEditPayout"};
    forms::CommandButton cmdDeletePayout{picAccount, "cmdDeletePayout"};
    wdTable lstPayouts{picAccount, "lstPayouts"};

    // ---- eMail page ----
    forms::Label lblMailSystem{picMail, "lblMailSystem"};
    forms::ComboBox lstMail{picMail, "lstMail"};
    forms::Label lblMail{picMail, "lblMail"};
    forms::Frame grpMail{picMail, "grpMail"};
    forms::Label lblSMTP{grpMail, "lblSMTP"};
    forms::TextBox txtSMTP{grpMail, "txtSMTP"};
    forms::Label lblSMTPHint{grpMail, "lblSMTPHint"};
    forms::Label lblName{grpMail, "lblName"};
    forms::TextBox txtName{grpMail, "txtName"};
    forms::Label lblAddress{grpMail, "lblAddress"};
    forms::TextBox txtAddress{grpMail, "txtAddress"};
    forms::Frame grpAdvanced{picMail, "grpAdvanced"};
    forms::CheckBox chkAdvanced{grpAdvanced, "chkAdvanced"};
    forms::Label lblConnectOut{grpAdvanced, "lblConnectOut"};
    forms::TextBox txtConnectOut{grpAdvanced, "txtConnectOut"};
    forms::Label lblMessageOut{grpAdvanced, "lblMessageOut"};
    forms::TextBox txtMessageOut{grpAdvanced, "txtMessageOut"};
    forms::Label lblRetry{grpAdvanced, "lblRetry"};
    forms::TextBox txtRetry{grpAdvanced, "txtRetry"};
    forms::Label lblPort{grpAdvanced, "lblPort"};
    forms::TextBox txtPort{grpAdvanced, "txtPort"};
    forms::OptionButton optEncode0{grpAdvanced, "optEncode", 0};  // "MIME Encoding"
    forms::OptionButton optEncode1{grpAdvanced, "optEncode", 1};  // "UUEncoding"
    forms::OptionButton& optEncode(int Index) { return Index == 0 ? optEncode0 : optEncode1; }
    forms::Frame grpLogin{picMail, "grpLogin"};
    forms::CheckBox chkLogin{grpLogin, "chkLogin"};
    forms::Label lblUser{grpLogin, "lblUser"};
    forms::TextBox txtUser{grpLogin, "txtUser"};
    forms::Label lblPassword{grpLogin, "lblPassword"};
    forms::TextBox txtPassword{grpLogin, "txtPassword"};
    forms::CommandButton cmdTest{picMail, "cmdTest"};

    // ---- the frame's controls below the pages ----
    // Made after the pages' controls: Tab takes controls in the order they
    // were made, so from the tab strip it reaches the page first, and the
    // buttons last.
    forms::CheckBox chkClear{*this, "chkClear"};
    forms::CommandButton cmdINI{*this, "cmdINI"};
    forms::TextBox PathTextBox{*this, "PathTextBox"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    wdStatus wdStatus1{*this, "wdStatus1"};

    // ---- handlers ----
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdINI_Click();
    void wdTabs_TabClicked(const std::string& Key);
    void wdRules_NodeValueChanged(const std::string& NodeKey);
    void wdStandings_NodeValueChanged(const std::string& NodeKey);
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdAddPayout_Click();
    void cmdEditPayout_Click();
    void cmdDeletePayout_Click();
    void txtPayWeek_ButtonClicked() { FeeKeypad(txtPayWeek); }
    void txtPaySeason_ButtonClicked() { FeeKeypad(txtPaySeason); }
    void txtPayWeek_LostFocus() { FeeLeft(txtPayWeek); }
    void txtPaySeason_LostFocus() { FeeLeft(txtPaySeason); }
    void lstMail_Click();
    void chkLogin_Click();
    void chkAdvanced_Click();
    void cmdTest_Click();

    // One position of a criteria list.
    struct CriterionEntry {
        bool IsActive = false;
        int32_t Criterion = 0;
    };
    std::array<CriterionEntry, modBase::WeekTieRuleCount> WeekCriteria{};
    std::array<CriterionEntry, modBase::SeasonTieRuleCount> SeasonCriteria{};
    // The list texts Save writes.
    std::string WeekStandingsText() const;
    std::string SeasonStandingsText() const;

    // The help panel's topics, in order (for checks).
    const std::vector<std::string>& HelpTopics() const { return helpTopics_; }

    // Messages of the save's checks.
    static constexpr const char* kMissingTitle = "The pool is missing an appropriate title.";
    static constexpr const char* kBadWeekFee = "Missing a valid number for the Weekly Monetary Fee.";
    static constexpr const char* kBadSeasonFee = "Missing a valid number for the Season Monetary Fee.";
    static constexpr const char* kWeekFeeName = "Weekly Monetary Fee";
    static constexpr const char* kSeasonFeeName = "Season Monetary Fee";
    static constexpr const char* kSecurityWithoutPassword =
        "Network security cannot be turned on while a Pool Administrator has no password.  Give every Pool "
        "Administrator a password in the member's profile first.";
    static constexpr const char* kSelectRanking = "A rankings needs to be selected.";
    static constexpr const char* kOnlyLastRanking = "Only the last ranking can be removed.";
    static constexpr const char* kRemoveRanking = "Are you sure you want to remove that ranking payout?";
    // INI File's failures, followed by the settings file's path.
    static constexpr const char* kNoEditor = "No editor could be started for the program settings file: ";
    static constexpr const char* kIniNotOpened = "The program settings file could not be opened: ";
    static constexpr int32_t kLastLaunchFailure = 32;

    static constexpr int32_t kTitleLength = 32;
    static constexpr int32_t kZoneCount = 25;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // frmOptions.cpp
    void SetUpFrame();
    void AddTabs();
    void LayOutPages();
    void ShowTabHelp();
    void AddHelp(const std::string& Topic, const std::string& Description);
    void AddOptionsHelp();
    void AddStandingsHelp();
    // Brings Page forward, tells Message and puts the focus on AtFault; false.
    bool RefuseOn(const char* Page, forms::Control& AtFault, const std::string& Message);
    bool PoolChecksPass();
    bool SecurityNewlyWithoutPassword();
    // True when the save moved the kickoffs to another zone.
    bool SavePool();
    template <class Step>
    void LoadStep(Step&& step);

    // frmOptionsRules.cpp
    void SetUpOptionsPage();
    void LoadTitleAndZone();
    void BuildRulesTree();
    void LayOutOptionsPage();
    void WriteRules(dao::Recordset& rs);
    // True when the kickoffs moved.
    bool ShiftGameTimes(int32_t OldZone, int32_t NewZone);

    // frmOptionsStandings.cpp
    void SetUpStandingsPage();
    void BuildStandingsTree();
    template <size_t N>
    void LoadCriteria(std::array<CriterionEntry, N>& Table, std::string_view Stored, const char* Prefix,
                      const char* Parent, std::string (*Name)(int32_t));
    template <size_t N>
    void MoveCriterion(std::array<CriterionEntry, N>& Table, const char* Prefix, std::string (*Name)(int32_t),
                       int32_t Step);
    template <size_t N>
    void ShowCriteria(const std::array<CriterionEntry, N>& Table, const char* Prefix, std::string (*Name)(int32_t));
    void LayOutStandingsPage();

    // frmOptionsPayouts.cpp
    void SetUpAccountPage();
    void FillFees();
    void LoadPayouts();
    void SavePayouts();
    void AddPayoutRow(int32_t Rank, const std::string& Money);
    void LayOutAccountPage();
    void FeeKeypad(wdText& Box);
    void FeeLeft(wdText& Box);
    // The refusal of a fee box's text at Save; "" when it can be stored.
    static std::string FeeRefusal(const wdText& Box, const char* NotANumber, const char* FieldName);

    // frmOptionsMail.cpp
    void SetUpMailPage();
    void LoadMailSettings();
    // A box whose text Save would not store, with the message that says why.
    struct Refusal {
        forms::Control* AtFault = nullptr;  // none: every box can be stored
        std::string Message;
    };
    // The first of the mail page's number boxes whose text a read of its
    // setting would pass over for the default.
    Refusal MailRefusal();
    bool MailNumbersRefused();
    void WriteMailSettings();
    void SendTestMail();

    int32_t weekID_ = 0;
    bool saved_ = false;
    modBase::PoolOptions options_;
    bool administrator_ = false;
    // While the dialog loads, the trees repaint once at the end instead of at every tick.
    bool loading_ = false;
    std::vector<std::string> helpTopics_;
};

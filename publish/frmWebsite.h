#pragma once
// The publishing dialog: the pool's web site for the week shown in the main
// window, written into a folder or uploaded to an FTP server, with the pages
// of the week to regenerate, a test of the FTP settings and the address of
// the home page the run produces. OK publishes; only the Pool Administrator
// may press it.
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmWebsite : public forms::Form {
public:
    frmWebsite();
    ~frmWebsite() override;

    // The week to publish: the main window's, unless a caller sets them before loading.
    int32_t WeekID = 0;
    std::string WeekDescription;

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label WeekLbl{picFrame, "WeekLbl"};
    forms::Label lblPage{picFrame, "lblName", 1};
    forms::TextBox txtPage{picFrame, "txtPage"};
    forms::Frame grpFolder{picFrame, "grpMode", 0};
    forms::OptionButton optFolder{grpFolder, "optMode", 0};
    forms::Label lblHome{grpFolder, "lblName", 0};
    wdText txtHome{grpFolder, "txtHome"};
    forms::Frame grpFTP{picFrame, "grpMode", 1};
    forms::OptionButton optFTP{grpFTP, "optMode", 1};
    forms::Label lblAddress{grpFTP, "lblName", 3};
    forms::TextBox txtAddress{grpFTP, "txtAddress"};
    forms::Label lblUser{grpFTP, "lblName", 4};
    forms::TextBox txtUser{grpFTP, "txtUser"};
    forms::Label lblPass{grpFTP, "lblName", 5};
    forms::TextBox txtPass{grpFTP, "txtPass"};
    forms::Label lblPath{grpFTP, "lblName", 6};
    forms::TextBox txtPath{grpFTP, "txtPath"};
    forms::CommandButton cmdTest{grpFTP, "cmdTest"};
    forms::Frame grpPages{picFrame, "grpMode", 2};
    forms::Label lblPages{grpPages, "lblName", 2};
    forms::CheckBox chkEntry{grpPages, "chkEntry"};
    forms::CheckBox chkPicks{grpPages, "chkPicks"};
    forms::CheckBox chkRunning{grpPages, "chkRunning"};
    forms::CheckBox chkWeek{grpPages, "chkWeek"};
    forms::CheckBox chkSeason{grpPages, "chkSeason"};
    forms::CheckBox chkLaunch{grpPages, "chkLaunch"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    // 0 a folder, 1 FTP: enables that mode's boxes. The choice is kept with
    // the other settings, by an OK that reached the place it names; Cancel
    // and Escape leave the stored mode as it was.
    void optMode_Click(int16_t Index);
    void cmdTest_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void txtHome_ButtonClicked();

    // The home page's address for the chosen mode and the texts typed.
    std::string HomeAddress() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LayOut();
    void SetPageBoxes();
    void FillFromSettings();
    void ShowAddress();
    bool FolderMode() const { return optFolder.Value(); }
};

// The Pool Center's entry: the dialog, modal over Owner, for the main window's week.
void ShowWebsiteDialog(forms::Form* Owner);

#pragma once
// The mail dialog "Mail Report...": recipients (chosen with the recipient
// picker or added by the caller), subject, body and an optional attached file.
// Send hands the message to the route of [Mail] Setting: 1 the desktop's mail
// program, which opens it for the user; 2 the system's own SMTP client through
// the sending-status window; any other value sends nothing.
//
// Callers load it, set its members, show it modal, and unload it when the
// showing returns; the dialog only hides itself.
#include <string>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

class frmMail : public forms::Form {
public:
    frmMail();
    ~frmMail() override;

    void HideSavedList(bool v) { HideSavedList_ = v; }
    // The file to attach; the dialog shows "Report File", not the path.
    void FileName(const std::string& v);
    void Subject(const std::string& v) { txtSubject.Text(v); }
    void Body(const std::string& v) { txtBody.Text(v); }
    // Rebuilds the recipients from the pool's remembered list.
    void PreloadAddresses();
    // Appends a recipient as given (no trimming, no test for duplicates).
    void AddAddress(const std::string& UserName, const std::string& UserMail);

    struct Recipient {
        std::string Name;
        std::string Address;
    };
    const std::vector<Recipient>& Recipients() const { return Recipients_; }

    forms::CommandButton cmdList{*this, "cmdList"};
    forms::TextBox txtSend{*this, "txtSend", -1, forms::TextBox::Lines::Multi};
    forms::Label lblName0{*this, "lblName", 0};
    forms::TextBox txtSubject{*this, "txtSubject"};
    forms::Label lblName2{*this, "lblName", 2};
    forms::TextBox txtFile{*this, "txtFile"};
    forms::Label lblName3{*this, "lblName", 3};
    forms::Label lblName1{*this, "lblName", 1};
    forms::TextBox txtBody{*this, "txtBody", -1, forms::TextBox::Lines::Multi};
    forms::CommandButton cmdSend{*this, "cmdSend"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;

private:
    void LayOut();
    void LoadRecipients();
    void ShowAddresses();
    void SendThroughMailProgram();
    void SendThroughStatusWindow();
    void cmdList_Click();
    void cmdSend_Click();
    void cmdCancel_Click();

    bool HideSavedList_ = false;
    std::string FileName_;
    std::vector<std::string> ChosenIDs_;
    std::vector<Recipient> Recipients_;
};

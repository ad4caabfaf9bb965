#pragma once
// The sending-status window "Status...": every SMTP send of the system runs
// through it. It owns one mail sender, takes recipients, attachments, server
// settings, subject and body from its caller, starts the send when it is
// first shown, lists the sender's status texts and the percentage sent, and
// can be closed only once the sender has reported success or failure.
//
// Callers: load, Settings (explicit values, or empty / -1 for the stored
// ones), Sender when not the saved one, AddRecipient per recipient, Subject, Message, AddAttachment per
// file, Send (returns when the user has closed the window), then unload.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mail/clsMail.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"

class frmStatus : public forms::Form {
public:
    frmStatus();
    ~frmStatus() override;

    void AddRecipient(const std::string& DisplayName, const std::string& MailAddress);
    void AddAttachment(const std::string& FileName);
    void Settings(const std::string& SMTPServer, int32_t Encoding, bool RequireLogin, const std::string& UserName,
                  const std::string& Password, int32_t ConnectTimeout, int32_t RetryCount, int32_t MessageTimeout,
                  int32_t SMTPPort);
    // The sender to send from instead of the saved [SMTP] Display and
    // Address: the test of settings not yet saved sends from the ones typed.
    void Sender(const std::string& DisplayName, const std::string& Address);
    void Subject(const std::string& v) { Subject_ = v; }
    void Message(const std::string& v) { Message_ = v; }
    void Send();

    // The sender of this window (while it is loaded), for callers and tests.
    clsMail* Mailer() const { return Mailer_.get(); }
    bool Sending() const { return Sending_; }

    forms::Label lblName0{*this, "lblName", 0};
    forms::Label lblProgress{*this, "lblProgress"};
    forms::ListBox lstStatus{*this, "lstStatus"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

    // What Settings stored (the stored values already read in).
    struct Values {
        std::string Server;
        int32_t Encoding = 0;
        bool RequireLogin = false;
        std::string UserName;
        std::string Password;
        int32_t ConnectTimeout = 0;
        int32_t RetryCount = 0;
        int32_t MessageTimeout = 0;
        int32_t Port = 0;
    };
    const Values& SettingsValues() const { return Values_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void LayOut();
    void HandOver();
    void SendEnded();
    void Mailer_Progress(int32_t PercentComplete);
    void Mailer_SendFailed(const std::string& Explanation);
    void Mailer_SendSuccesful();
    void Mailer_Status(const std::string& Status);
    void lstStatus_DblClick();
    void cmdClose_Click();

    std::unique_ptr<clsMail> Mailer_;
    std::vector<std::string> DisplayNames_;
    std::vector<std::string> Addresses_;
    std::vector<std::string> Attachments_;
    Values Values_;
    struct SenderValues {
        std::string DisplayName;
        std::string Address;
    };
    std::optional<SenderValues> Sender_;
    std::string Subject_;
    std::string Message_;
    bool Sending_ = false;
    bool Started_ = false;
};

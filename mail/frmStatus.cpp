#include "mail/frmStatus.h"

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

namespace SMTP = modBase::ProgramIni::SMTP;

// Window and controls, in twips.
constexpr float kWidth = 4680;
constexpr float kHeight = 3105;
constexpr float kCaptionBox[] = {120, 60, 1755, 195};
constexpr float kProgressBox[] = {3720, 60, 735, 195};
constexpr float kStatusBox[] = {120, 360, 4395, 2160};
constexpr float kCloseBox[] = {3540, 2640, 975, 375};
constexpr int32_t kStoredNumber = -1;
constexpr const char* kFailedPrefix = "Operation failed: ";

template <class C>
void place(C& control, const float (&box)[4]) {
    control.Move(box[0], box[1], box[2], box[3]);
}

std::string programIni(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::ProgramIniPath); }

// A stored number; a word there is the key's default, said once.
int32_t storedNumber(const modBase::IniKey& key) { return modBase::ReadIniLong(key, modBase::ProgramIniPath); }

std::string storedPassword() {
    try {
        return modBase::DecodeText(programIni(SMTP::Password));
    } catch (const vb::Error&) {
        return {};  // a damaged entry logs in with no password rather than stop the window
    }
}

}  // namespace

frmStatus::frmStatus() : forms::Form("frmStatus") {
    lstStatus.DblClick.Connect([this] { lstStatus_DblClick(); });
    cmdClose.Click.Connect([this] { cmdClose_Click(); });
}

frmStatus::~frmStatus() = default;

void frmStatus::Form_Load() {
    Icon(nullptr);
    Caption("Status...");
    BorderStyle(forms::vbFixedDialog);
    ControlBox(false);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    Mailer_ = std::make_unique<clsMail>();
    Mailer_->Status.Connect([this](const std::string& s) { Mailer_Status(s); });
    Mailer_->Progress.Connect([this](int32_t p) { Mailer_Progress(p); });
    Mailer_->SendFailed.Connect([this](const std::string& e) { Mailer_SendFailed(e); });
    Mailer_->SendSuccesful.Connect([this] { Mailer_SendSuccesful(); });
    LayOut();
    // Read in this order, so that settings not understood are named left first.
    const auto left = static_cast<float>(storedNumber(SMTP::FormLeft));
    const auto top = static_cast<float>(storedNumber(SMTP::FormTop));
    Move(left, top, kWidth, kHeight);
}

void frmStatus::LayOut() {
    lblName0.Caption("Mail System Progress:");
    place(lblName0, kCaptionBox);
    lblProgress.Caption("0%");
    lblProgress.Alignment(forms::vbRightJustify);
    place(lblProgress, kProgressBox);
    lstStatus.IntegralHeight(false);
    // A server's reason is often wider than the list: it wraps, and reads whole.
    lstStatus.WordWrap(true);
    place(lstStatus, kStatusBox);
    cmdClose.Caption("&Close");
    cmdClose.Enabled(false);
    place(cmdClose, kCloseBox);
}

void frmStatus::AddRecipient(const std::string& DisplayName, const std::string& MailAddress) {
    DisplayNames_.push_back(DisplayName);
    Addresses_.push_back(MailAddress);
}

void frmStatus::AddAttachment(const std::string& FileName) { Attachments_.push_back(FileName); }

void frmStatus::Settings(const std::string& SMTPServer, int32_t Encoding, bool RequireLogin,
                         const std::string& UserName, const std::string& Password, int32_t ConnectTimeout,
                         int32_t RetryCount, int32_t MessageTimeout, int32_t SMTPPort) {
    const auto number = [](int32_t given, const modBase::IniKey& key) {
        return given == kStoredNumber ? storedNumber(key) : given;
    };
    Values_.Server = SMTPServer.empty() ? programIni(SMTP::Server) : SMTPServer;
    Values_.Encoding = number(Encoding, SMTP::Encoding);
    Values_.RequireLogin = RequireLogin;
    Values_.UserName = UserName.empty() ? programIni(SMTP::LoginUser) : UserName;
    Values_.Password = Password.empty() ? storedPassword() : Password;
    Values_.ConnectTimeout = number(ConnectTimeout, SMTP::ConnectTimeout);
    Values_.RetryCount = number(RetryCount, SMTP::ConnectRetry);
    Values_.MessageTimeout = number(MessageTimeout, SMTP::MessageTimeout);
    Values_.Port = number(SMTPPort, SMTP::Port);
}

void frmStatus::Sender(const std::string& DisplayName, const std::string& Address) {
    Sender_ = SenderValues{DisplayName, Address};
}

void frmStatus::HandOver() {
    clsMail& m = *Mailer_;
    m.SMTPHost(Values_.Server);
    m.EncodeType(Values_.Encoding);
    if (Values_.RequireLogin) {
        m.UseAuthentication(true);
        m.UserName(Values_.UserName);
        m.Password(Values_.Password);
        m.ClearTextLogin(modBase::ReadIniFlag(SMTP::ClearTextLogin, modBase::ProgramIniPath));
    }
    m.ConnectTimeout(Values_.ConnectTimeout);
    m.ConnectRetry(Values_.RetryCount);
    m.MessageTimeout(Values_.MessageTimeout);
    m.SMTPPort(Values_.Port);
    m.FromDisplayName(Sender_ ? Sender_->DisplayName : programIni(SMTP::Display));
    m.From(Sender_ ? Sender_->Address : programIni(SMTP::Address));
    // As lists: a name holding ";" or "," reaches its own address whole.
    m.Recipient(Addresses_);
    m.RecipientDisplayName(DisplayNames_);
    m.Attachment(Attachments_);
    m.Subject(Subject_);
    m.Message(Message_);
}

void frmStatus::Send() {
    Load();
    HandOver();
    Sending_ = true;
    Started_ = false;
    Show(forms::vbModal);
    cmdClose.Enabled(true);
    forms::Screen.MousePointer(forms::vbDefault);
}

// The send starts the first time the window becomes active in this Send, and
// only then: coming back to the window later starts nothing.
void frmStatus::Form_Activate() {
    if (!Sending_ || Started_) return;
    Started_ = true;
    Mailer_->Send();
}

void frmStatus::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    if (Sending_) Cancel = 1;
}

void frmStatus::Form_Unload(int16_t& Cancel) {
    if (Sending_) {
        Cancel = 1;
        return;
    }
    modBase::WriteIniValue(SMTP::FormLeft, std::to_string(static_cast<int32_t>(Left())), modBase::ProgramIniPath);
    modBase::WriteIniValue(SMTP::FormTop, std::to_string(static_cast<int32_t>(Top())), modBase::ProgramIniPath);
    Mailer_.reset();
}

void frmStatus::Mailer_Status(const std::string& Status) { lstStatus.AddItem(Status); }

// A percentage arriving once the send has ended would stand as if it were still running.
void frmStatus::Mailer_Progress(int32_t PercentComplete) {
    if (!Sending_) return;
    lblProgress.Caption(std::to_string(PercentComplete) + "%");
}

void frmStatus::SendEnded() {
    Sending_ = false;
    cmdClose.Enabled(true);
    forms::Screen.MousePointer(forms::vbDefault);
}

void frmStatus::Mailer_SendSuccesful() {
    lstStatus.AddItem("Operation completed successfully.");
    SendEnded();
}

// The last line says that the send failed, and why, so that a list of
// ordinary steps ending in a server's terse reply does not pass for a success.
void frmStatus::Mailer_SendFailed(const std::string& Explanation) {
    lstStatus.AddItem(std::string(kFailedPrefix) + vb::Replace(Explanation, "\r\n", "..."));
    lblProgress.Caption("");
    SendEnded();
}

void frmStatus::lstStatus_DblClick() {
    try {
        if (lstStatus.ListIndex() < 0) return;
        modFile::ShowMessage(lstStatus.List(lstStatus.ListIndex()), modFile::vbInformation, modFile::ProductTitle);
    } catch (...) {}
}

void frmStatus::cmdClose_Click() { Hide(); }

// Properties, the deferred error list, creation and destruction.
#include "mail/clsMail.h"

#include <filesystem>
#include <optional>

#include "core/modBase.h"
#include "platform/net/ZoneBias.h"
#include "platform/vb/Strings.h"

namespace {

namespace SMTP = modBase::ProgramIni::SMTP;

// The EmailAddressValidation_ value at which address lists are checked; with any other value,
// ValidateAddressList files nothing.
constexpr int32_t kValidateAddresses = 1;
// The SMTPHostValidation_ modes that SMTPHost obeys: 1 checks syntax, 2 sends an echo and 3 looks
// the name up; any other value takes the host unchecked.
constexpr int32_t kHostSyntax = 1;
constexpr int32_t kHostEcho = 2;
constexpr int32_t kHostLookup = 3;

constexpr const char* kInvalidHost = "Invalid Host Name";
constexpr const char* kInvalidPort = "Invalid Remote Port";
constexpr const char* kMissingFile = "The file you tried to attach does not exist";

bool sameText(const std::string& a, const std::string& b) { return vb::StrComp(a, b, true) == 0; }

// A file's length in bytes, or nothing when no file of that path can be read.
std::optional<int64_t> fileLength(const std::string& path) {
    // The error_code overloads make a missing or unreadable path give nullopt instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(size);
}

}  // namespace

// Each socket event is forwarded to its member handler through a lambda holding this. The
// time-zone text is worked out once, here, from the bias at construction.
clsMail::clsMail() : NowClock(vb::Now), SecondsClock(vb::Timer) {
    sckMail.ConnectEvent.Connect([this] { sckMail_Connect(); });
    sckMail.CloseEvent.Connect([this] { sckMail_Close(); });
    sckMail.DataArrival.Connect([this](int32_t n) { sckMail_DataArrival(n); });
    sckMail.SendProgress.Connect([this](int32_t sent, int32_t left) { sckMail_SendProgress(sent, left); });
    sckMail.ErrorEvent.Connect([this](int32_t n, const std::string& d) { sckMail_Error(n, d); });
    sckMail.EncryptedEvent.Connect([this] { sckMail_Encrypted(); });
    TimeZoneText_ = TimeZoneTextOf(net::ZoneBias());
}

clsMail::~clsMail() {
    // A destructor must not throw, so any failure while closing an open session is swallowed.
    try {
        if (sckMail.State() != net::sckClosed) CloseSession();
    } catch (...) {}
}

// ---- error list -------------------------------------------------------------

void clsMail::AddError(const std::string& text) {
    // A text already filed is not filed again, so a property set wrongly twice adds one line to
    // SendFailed's explanation.
    for (const auto& e : ErrorList_)
        if (sameText(e, text)) return;
    ErrorList_.push_back(text);
}

void clsMail::RemoveError(const std::string& text) {
    std::erase_if(ErrorList_, [&](const std::string& e) { return sameText(e, text); });
}

void clsMail::RaiseErrors() {
    // Each message is followed by CR LF; for example, two filed messages A and B give
    // "A\r\nB\r\n".
    std::string explanation;
    for (const auto& e : ErrorList_) explanation += e + "\r\n";
    // One ending event per send: a failure met after the send ended (an
    // answer to the closing QUIT, a late socket error) is not a second one.
    const bool first = !Ended_;
    Ended_ = true;
    ErrorList_.clear();
    // The session ends before the failure is told, so that the failure is
    // the last thing the caller's status list shows.
    if (sckMail.State() != net::sckClosed) CloseSession();
    Aborted_ = true;
    if (first) SendFailed.Raise(explanation);
}

// ---- lists --------------------------------------------------------------------

std::vector<std::string> clsMail::SplitList(const std::string& value) const {
    // An empty text gives an empty list rather than one empty item, so setting "" clears a list,
    // and the address check then has nothing to fail.
    if (value.empty()) return {};
    return vb::Split(value, Delimiter_, vb::CompareMethod::Text);
}

std::string clsMail::JoinList(const std::vector<std::string>& items) const { return vb::Join(items, Delimiter_); }

void clsMail::ValidateAddressList(const std::vector<std::string>& items, const std::string& message) {
    // The message is removed first, so a valid value clears an earlier failure, and switching
    // validation off clears it too. The first bad item files the message once and stops the loop.
    RemoveError(message);
    if (EmailAddressValidation_ != kValidateAddresses) return;
    for (const auto& item : items) {
        if (!IsValidEmailAddress(item)) {
            AddError(message);
            return;
        }
    }
}

std::string clsMail::Recipient() const { return JoinList(ToAddresses_); }
void clsMail::Recipient(const std::string& v) { Recipient(SplitList(v)); }
void clsMail::Recipient(const std::vector<std::string>& v) {
    ToAddresses_ = v;
    ValidateAddressList(ToAddresses_, kInvalidRecipient);
}

std::string clsMail::CcRecipient() const { return JoinList(CcAddresses_); }
void clsMail::CcRecipient(const std::string& v) { CcRecipient(SplitList(v)); }
void clsMail::CcRecipient(const std::vector<std::string>& v) {
    CcAddresses_ = v;
    ValidateAddressList(CcAddresses_, kInvalidCc);
}

std::string clsMail::BccRecipient() const { return JoinList(BccAddresses_); }
void clsMail::BccRecipient(const std::string& v) { BccRecipient(SplitList(v)); }
void clsMail::BccRecipient(const std::vector<std::string>& v) {
    BccAddresses_ = v;
    ValidateAddressList(BccAddresses_, kInvalidBcc);
}

void clsMail::From(const std::string& v) {
    From_ = v;
    // The sender is checked as a list split at the Delimiter, while From_ keeps the whole text.
    ValidateAddressList(SplitList(v), kInvalidSender);
}

std::string clsMail::RecipientDisplayName() const { return JoinList(ToNames_); }
void clsMail::RecipientDisplayName(const std::string& v) { ToNames_ = SplitList(v); }
void clsMail::RecipientDisplayName(const std::vector<std::string>& v) { ToNames_ = v; }

std::string clsMail::CcDisplayName() const { return JoinList(CcNames_); }
void clsMail::CcDisplayName(const std::string& v) { CcNames_ = SplitList(v); }
void clsMail::CcDisplayName(const std::vector<std::string>& v) { CcNames_ = v; }

std::string clsMail::Attachment() const { return JoinList(AttachmentPaths_); }
void clsMail::Attachment(const std::string& v) { Attachment(SplitList(v)); }
void clsMail::Attachment(const std::vector<std::string>& v) {
    AttachmentPaths_ = v;
    // The names start as copies of the paths. Each readable file's name becomes the text after its
    // last "/": "/tmp/a.pdf" gives "a.pdf", and a path without "/" stays whole, because npos + 1
    // is 0. On a missing file the loop stops, so later names stay full paths and the size counts
    // only earlier files, while AttachmentCount_ still counts every path.
    AttachmentNames_ = AttachmentPaths_;
    AttachmentCount_ = static_cast<int32_t>(AttachmentPaths_.size());
    AttachmentSize_ = 0;
    AttachmentNameLength_ = 0;
    RemoveError(kMissingFile);
    for (size_t i = 0; i < AttachmentPaths_.size(); ++i) {
        const auto length = fileLength(AttachmentPaths_[i]);
        if (!length) {
            AddError(kMissingFile);
            return;
        }
        const auto& path = AttachmentPaths_[i];
        AttachmentNames_[i] = path.substr(path.find_last_of('/') + 1);
        AttachmentSize_ += *length;
        AttachmentNameLength_ += vb::Len(AttachmentNames_[i]);
    }
}

// ---- plain values -----------------------------------------------------------

// The numbers the settings in pkw.ini may hold are the ones taken here; any
// other leaves the value as it was.
void clsMail::ConnectRetry(int32_t v) {
    if (modBase::IniTakes(SMTP::ConnectRetry, v)) ConnectRetry_ = v;
}

void clsMail::ConnectTimeout(int32_t v) {
    if (modBase::IniTakes(SMTP::ConnectTimeout, v)) ConnectTimeout_ = v;
}

// A negative time-out waits as long as its size.
void clsMail::MessageTimeout(int32_t v) {
    // The check runs on the value as given; once taken, -30 is stored as 30.
    if (modBase::IniTakes(SMTP::MessageTimeout, v)) MessageTimeout_ = v < 0 ? -v : v;
}

// Only the first character is kept, and an empty text leaves no delimiter.
void clsMail::Delimiter(const std::string& v) { Delimiter_ = vb::Left(v, 1); }

void clsMail::Priority(int32_t v) {
    Priority_ = v;
    // Any other value is stored, but PriorityText_ keeps its previous text.
    if (v == 1) PriorityText_ = "High";
    if (v == 3) PriorityText_ = "Normal";
    if (v == 5) PriorityText_ = "Low";
}

void clsMail::SMTPPort(int32_t v) {
    // A refused port keeps the old one and files the message; a taken port clears it.
    if (modBase::IniTakes(SMTP::Port, v)) {
        SMTPPort_ = v;
        RemoveError(kInvalidPort);
    } else {
        AddError(kInvalidPort);
    }
}

void clsMail::ContentBase(const std::string& v) {
    if (v.empty()) {
        ContentBase_.clear();
        return;
    }
    std::string base = vb::Replace(v, "\\", "/");
    if (vb::InStr(1, base, "http://", vb::CompareMethod::Text) == 0) base = "http://" + base;
    if (base.back() != '/') base += "/";
    ContentBase_ = base;
}

void clsMail::SMTPHostValidation(int32_t v) {
    SMTPHostValidation_ = v;
    // Changing the mode checks the current host again, so kInvalidHost is filed or cleared under
    // the new rule.
    if (!SMTPHost_.empty()) SMTPHost(SMTPHost_);
}

void clsMail::SMTPHost(const std::string& v) {
    // A copy is made because Ping and GetIPAddress take the host by non-const reference. What they
    // leave in it is what gets stored.
    std::string value = v;
    bool passed = true;
    if (SMTPHostValidation_ == kHostSyntax) {
        passed = IsValidHost(value);
    } else if (SMTPHostValidation_ == kHostEcho) {
        std::string rtt, size;
        bool match = false;
        passed = Ping(value, rtt, size, match);
    } else if (SMTPHostValidation_ == kHostLookup) {
        passed = !GetIPAddress(value).empty();
    }
    if (passed) {
        RemoveError(kInvalidHost);
        SMTPHost_ = value;
    } else {
        // A host that fails keeps the previous SMTPHost_ value.
        AddError(kInvalidHost);
    }
}

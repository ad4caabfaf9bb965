// The SMTP conversation: connecting with retries, the greeting, STARTTLS,
// the login, the envelope, the data and QUIT; the replies as they arrive;
// the waits, which let the event loop run; progress and the size estimate.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>

#include "mail/clsMail.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr uint32_t kPollMs = 10;
constexpr double kLoginWait = 5.0;
constexpr double kQuitWait = 2.0;
constexpr int32_t kImplicitTlsPort = 465;
constexpr size_t kMaxRecipients = 100;
constexpr int32_t kEncodeMIME = 0;
constexpr int32_t kFullPercent = 100;

constexpr const char* kTimeout = "Timeout occurred: The SMTP Host did not respond to the request";
constexpr const char* kNeedsMIME = "Sending HTML requires MIME encoding";
constexpr const char* kNoRecipient = "No Recipient E-mail Address Specified";
constexpr const char* kTooMany = "Too many recipients";
constexpr const char* kLoginFailed = "Host Login Failed!";
constexpr const char* kNoEncryption =
    "The server offers no encryption, so the password was not sent (see [SMTP] ClearTextLogin in pkw.ini)";
constexpr const char* kHungUp = "The SMTP Host closed the connection";

// Reply codes.
constexpr int kAuthSucceeded = 235;
constexpr int kAuthPrompt = 334;
constexpr int kStartInput = 354;
constexpr int kSystemStatus = 211;
constexpr int kHelp = 214;
// Any permanent refusal of EHLO (500, 501, 502, ...) is met with HELO.
constexpr int kPermanentRefusal = 5;
constexpr size_t kMaxHostNameLength = 253;
// The greeting's name when the connection's own address cannot be read.
constexpr const char* kLoopbackLiteral = "[127.0.0.1]";

// Marks a conversation with the server for as long as it lives.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = was_; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Seconds elapsed on the sender's clock of seconds since midnight, counting
// on across midnight, when that clock falls back from 86400 to 0.
class Stopwatch {
public:
    explicit Stopwatch(const std::function<float()>& clock) : clock_(clock), start_(clock()), last_(start_) {}
    double Elapsed() {
        const double now = clock_();
        if (now < last_) wrapped_ += kSecondsPerDay;
        last_ = now;
        return now + wrapped_ - start_;
    }

private:
    const std::function<float()>& clock_;
    double start_;
    double last_;
    double wrapped_ = 0.0;
};

void yieldOnce() {
    forms::DoEvents();
    win::Sleep(kPollMs);
}

// Characters that would let a value end a command line or an address early.
bool hasUnsafeCharacter(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>') return true;
    return false;
}

bool anyUnsafe(const std::vector<std::string>& items) {
    for (const auto& item : items)
        if (hasUnsafeCharacter(item)) return true;
    return false;
}

// The text after the first "@" (all of it without one), up to any character
// that would end the command line early.
std::string domainOf(const std::string& address) {
    const auto at = address.find('@');
    std::string domain = at == std::string::npos ? address : address.substr(at + 1);
    const auto bad = std::find_if(domain.begin(), domain.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    domain.erase(bad, domain.end());
    return domain;
}

bool isContinuationLine(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
           line[3] == '-';
}

// The words of a reply, without its codes: each line's text after "ddd-" or
// "ddd ", trimmed, the lines joined by blanks.
std::string replyWords(const std::string& reply) {
    std::string text;
    for (std::string line : vb::Split(reply, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool coded = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                           std::isdigit(static_cast<unsigned char>(line[1])) &&
                           std::isdigit(static_cast<unsigned char>(line[2])) &&
                           (line.size() == 3 || line[3] == '-' || line[3] == ' ');
        line = vb::Trim(coded ? line.substr(std::min<size_t>(line.size(), 4)) : line);
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

// A line of the reply announces the extension (STARTTLS, 8BITMIME).
bool offersExtension(const std::string& reply, const char* keyword) {
    for (const auto& line : vb::Split(reply, "\n")) {
        if (line.size() < 4) continue;
        if (vb::StrComp(vb::Trim(vb::Replace(line.substr(4), "\r", "")), keyword, true) == 0) return true;
    }
    return false;
}

// Letters, digits and hyphens in dot-separated labels, none empty.
bool isHostName(const std::string& text) {
    if (text.empty() || text.size() > kMaxHostNameLength) return false;
    for (const auto& label : vb::Split(text, ".")) {
        if (label.empty()) return false;
        for (const unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
    }
    return true;
}

// The address literal of an IP address: "[192.0.2.7]", "[IPv6:::1]".
std::string addressLiteral(const std::string& ip) {
    if (ip.empty()) return kLoopbackLiteral;
    return ip.find(':') == std::string::npos ? "[" + ip + "]" : "[IPv6:" + ip + "]";
}

int32_t characters(const std::string& s) { return vb::Len(s); }

}  // namespace

// ---- waits --------------------------------------------------------------------

bool clsMail::WaitForFlag(const bool& flag, double seconds, bool raiseOnTimeout) {
    if (seconds < 1) return false;
    Stopwatch watch(SecondsClock);
    for (;;) {
        if (Aborted_) return false;
        if (flag) return true;
        if (watch.Elapsed() >= seconds) {
            if (raiseOnTimeout) RaiseTimeout();
            return false;
        }
        yieldOnce();
    }
}

void clsMail::RaiseTimeout() {
    AddError(kTimeout);
    RaiseErrors();
}

bool clsMail::WaitForSocketToDrain() {
    while (BytesRemaining_ != 0) {
        const int32_t seen = BytesRemaining_;
        Stopwatch watch(SecondsClock);
        while (BytesRemaining_ == seen) {
            if (Aborted_) return false;
            if (watch.Elapsed() >= MessageTimeout_) {
                RaiseTimeout();
                return false;
            }
            yieldOnce();
        }
        if (Aborted_) return false;
    }
    return true;
}

// ---- opening and closing ------------------------------------------------------------

bool clsMail::Connect() {
    KeepOpen_ = true;
    const BusyFlag busy(SessionBusy_);
    return OpenSession();
}

void clsMail::Disconnect() {
    KeepOpen_ = false;
    CloseSession();
}

bool clsMail::OpenSession() {
    ReplyOK_ = DataReady_ = LoginOffered_ = AuthParameter_ = LoginAccepted_ = Aborted_ = false;
    GreetingAnswered_ = TlsOffered_ = TlsReady_ = false;
    try {
        const int16_t state = sckMail.State();
        if (state == net::sckConnected) return true;
        if (state == net::sckClosed) {
            sckMail.RemoteHost(SMTPHost_);
            sckMail.RemotePort(SMTPPort_);
            sckMail.ImplicitTLS(SMTPPort_ == kImplicitTlsPort);
            Connected_ = false;
        }
        RaiseStatus("Connecting to Server...");
        for (int32_t attempt = 0; attempt < ConnectRetry_; ++attempt) {
            if (sckMail.State() == net::sckConnected) {
                Connected_ = true;
                break;
            }
            if (sckMail.State() == net::sckClosed) {
                // Each connection has its own greeting to wait for.
                ServerGreeted_ = false;
                ReplyBuffer_.clear();
                sckMail.Connect();
            }
            if (WaitForFlag(Connected_, ConnectTimeout_, false)) break;
            if (Aborted_) return false;
            if (sckMail.State() == net::sckError) sckMail.Close();
        }
        if (!Connected_) {
            RaiseTimeout();
            return false;
        }
        RaiseStatus("Initializing Communications...");
        if (!AwaitGreeting() || !Greet()) return false;
        // Whatever follows, a login or the message itself, goes over TLS
        // whenever the server offers it.
        if (TlsOffered_ && !sckMail.Encrypted() && !StartSecureSession()) return false;
        if (!UseAuthentication_) return true;
        return LogIn();
    } catch (const std::exception&) {
        return false;
    }
}

// The name the greeting gives: the sender's domain, as it always was, when it
// is a host name; else this computer's name; else the address literal of the
// connection's own end. Servers refuse a greeting without one, and before the
// first save of the settings there is no sender to take it from.
std::string clsMail::GreetingDomain() const {
    const std::string sender = domainOf(From_);
    if (isHostName(sender)) return sender;
    return LocalDomain();
}

// The domain a message's Message-ID is named under: the sender's, when the
// sender's address has one that is a host name; else this computer's name;
// else the address literal of the connection's own end.
std::string clsMail::MessageIdDomain() const {
    return From_.find('@') == std::string::npos ? LocalDomain() : GreetingDomain();
}

// This computer's name, or the address literal of the connection's own end
// where it has none that is a host name.
std::string clsMail::LocalDomain() const {
    const std::string host = GetIPHost();
    if (isHostName(host)) return host;
    return addressLiteral(sckMail.LocalIP());
}

// Nothing is said before the server's greeting: servers that enforce the
// order of the conversation drop a client that speaks first. A greeting that
// refuses the session (554) fails the send with the server's own words,
// through the reply handler. On port 465 the greeting follows the handshake.
bool clsMail::AwaitGreeting() { return WaitForFlag(ServerGreeted_, ConnectTimeout_, true); }

// EHLO, so that the server says whether it offers TLS and 8-bit text; HELO
// after all when the server refuses EHLO. Any positive answer to it (not the
// server's opening 220) ends the wait.
bool clsMail::Greet() {
    const std::string domain = GreetingDomain();
    ReplyOK_ = false;
    GreetingAnswered_ = false;
    EhloRefused_ = false;
    EightBitMimeOffered_ = false;
    AwaitingEhlo_ = true;
    SendLine("EHLO " + domain);
    const bool answered = WaitForFlag(GreetingAnswered_, ConnectTimeout_, true);
    AwaitingEhlo_ = false;
    if (!answered || !EhloRefused_) return answered;
    ReplyOK_ = false;
    GreetingAnswered_ = false;
    SendLine("HELO " + domain);
    return WaitForFlag(GreetingAnswered_, ConnectTimeout_, true);
}

// STARTTLS, the handshake with the certificate check, and the greeting again:
// what the server said before does not count over the secure channel.
bool clsMail::StartSecureSession() {
    ReplyOK_ = false;
    SendLine("STARTTLS");
    if (!WaitForFlag(ReplyOK_, ConnectTimeout_, true)) return false;
    TlsReady_ = false;
    ReplyBuffer_.clear();
    sckMail.StartTLS();
    if (!WaitForFlag(TlsReady_, ConnectTimeout_, true)) return false;
    LoginOffered_ = AuthParameter_ = TlsOffered_ = false;
    return Greet();
}

bool clsMail::LogIn() {
    if (!WaitForFlag(LoginOffered_, kLoginWait, false)) {
        if (Aborted_) return false;
        RaiseStatus("Login Not Supported by Host, Continuing...");
        return true;
    }
    // The password never crosses the network in the clear unless the user allowed it.
    if (!sckMail.Encrypted() && !ClearTextLogin_) {
        RaiseStatus(kLoginFailed);
        AddError(kNoEncryption);
        RaiseErrors();
        return false;
    }
    RaiseStatus("Sending Login Authentication...");
    LoginInProgress_ = true;
    SendLine("AUTH LOGIN");
    const bool accepted = WaitForFlag(LoginAccepted_, kLoginWait, false);
    LoginInProgress_ = false;
    if (!accepted) {
        RaiseStatus(kLoginFailed);
        return false;
    }
    RaiseStatus("Host Login OK!");
    return !Aborted_;
}

void clsMail::CloseSession() {
    const BusyFlag closing(ClosingSession_);
    if (sckMail.State() != net::sckClosed) RaiseStatus("Closing Connection...");
    if (sckMail.State() == net::sckConnected) {
        ReplyOK_ = false;
        SendLine("QUIT");
        WaitForFlag(ReplyOK_, kQuitWait, false);
    }
    sckMail.Close();
}

// ---- the send ------------------------------------------------------------------------

void clsMail::Send() {
    Ended_ = false;
    const BusyFlag busy(SessionBusy_);
    try {
        const bool multipart = EncodeType_ == kEncodeMIME && AttachmentCount_ > 0;
        // Every encoding but MIME sends the body without MIME headers.
        if (AsHTML_ && EncodeType_ != kEncodeMIME) AddError(kNeedsMIME);
        if (ToAddresses_.empty()) AddError(kNoRecipient);
        if (ToAddresses_.size() + CcAddresses_.size() + BccAddresses_.size() > kMaxRecipients) AddError(kTooMany);
        // Whatever the validation level, nothing may end a command or a header early.
        if (anyUnsafe(ToAddresses_)) AddError(kInvalidRecipient);
        if (anyUnsafe(CcAddresses_)) AddError(kInvalidCc);
        if (anyUnsafe(BccAddresses_)) AddError(kInvalidBcc);
        if (hasUnsafeCharacter(From_)) AddError(kInvalidSender);
        if (!ErrorList_.empty()) {
            RaiseErrors();
            return;
        }
        SizeEstimate_ = EstimateSize();
        Aborted_ = false;
        if (sckMail.State() != net::sckConnected && !OpenSession()) {
            EndWithoutEvent();
            return;
        }
        if (SendEnvelope() && SendData(multipart)) {
            Progress.Raise(kFullPercent);
            RaiseStatus("Transmission Complete...");
            Ended_ = true;
            SendSuccesful.Raise();
            if (!KeepOpen_) CloseSession();
            return;
        }
    } catch (const std::exception& e) {
        AddError(vb::FromException(e).Description());
        RaiseErrors();
        return;
    }
    EndWithoutEvent();
}

// A send that stopped without SendSuccesful or SendFailed (a login not
// confirmed, no time to wait) fails with the last status text, so whoever
// waits for the outcome is told.
void clsMail::EndWithoutEvent() {
    if (Ended_) return;
    AddError(LastStatus_);
    RaiseErrors();
}

bool clsMail::SendEnvelope() {
    BytesSent_ = 0;
    RaiseStatus("Sending Sender Information...");
    ReplyOK_ = false;
    SendLine("MAIL FROM: <" + From_ + ">" + (AuthParameter_ ? " AUTH=" + From_ : std::string()) +
             (SendsEightBit() ? " BODY=8BITMIME" : ""));
    if (!WaitForFlag(ReplyOK_, MessageTimeout_, true)) return false;
    RaiseStatus("Sending Recipient Information...");
    for (const auto* list : {&ToAddresses_, &CcAddresses_, &BccAddresses_}) {
        for (const auto& address : *list) {
            ReplyOK_ = false;
            SendLine("RCPT TO: <" + vb::Trim(address) + ">");
            if (!WaitForFlag(ReplyOK_, MessageTimeout_, true)) return false;
        }
    }
    RaiseStatus("Sending Message...");
    DataReady_ = false;
    SendLine("DATA");
    return WaitForFlag(DataReady_, MessageTimeout_, true);
}

bool clsMail::SendData(bool multipart) {
    ReplyOK_ = false;
    CurrentBoundary_ = Boundary();
    SendHeaders(multipart);
    if (!SendAttachments(multipart)) return false;
    ReplyOK_ = false;
    SendLine(".");
    return WaitForFlag(ReplyOK_, MessageTimeout_, true);
}

void clsMail::RaiseStatus(const std::string& text) {
    LastStatus_ = text;
    Status.Raise(text);
}

// ---- socket events ------------------------------------------------------------------

void clsMail::sckMail_Connect() { Connected_ = true; }
// The server hanging up in the middle of a conversation fails it at once,
// with the reason, instead of after the reply's time-out.
void clsMail::sckMail_Close() {
    Connected_ = false;
    if (SessionBusy_ && !ClosingSession_ && !Ended_) {
        AddError(kHungUp);
        RaiseErrors();
    } else if (!ClosingSession_) {
        sckMail.Close();  // an idle session the server ended: the next send connects anew
    }
}
void clsMail::sckMail_Encrypted() { TlsReady_ = true; }

void clsMail::sckMail_Error(int32_t number, const std::string& description) {
    AddError(description);
    RaiseErrors();
}

void clsMail::sckMail_SendProgress(int32_t bytesSent, int32_t bytesRemaining) {
    BytesRemaining_ = bytesRemaining;
    // Bytes still leaving after a send has ended change no percentage.
    if (Ended_ || Aborted_) return;
    BytesSent_ += bytesSent;
    int32_t percent = 0;
    if (SizeEstimate_ > 0) {
        const auto fraction = static_cast<float>(static_cast<double>(BytesSent_) / SizeEstimate_);
        percent = static_cast<int32_t>(vb::RoundHalfEven(fraction * static_cast<float>(kFullPercent)));
        if (percent > kFullPercent) percent = kFullPercent;
    }
    if (percent != LastPercent_) {
        LastPercent_ = percent;
        Progress.Raise(percent);
    }
    BytesRemaining_ = bytesRemaining;
}

// Replies are gathered until complete: a reply ends with its first line that
// is not a "ddd-" continuation, however the network cut or joined them.
void clsMail::sckMail_DataArrival(int32_t bytesTotal) {
    std::string data;
    sckMail.GetData(data);
    ReplyBuffer_ += data;
    for (;;) {
        size_t start = 0;
        std::optional<size_t> end;
        for (size_t nl; (nl = ReplyBuffer_.find('\n', start)) != std::string::npos; start = nl + 1) {
            if (!isContinuationLine(ReplyBuffer_.substr(start, nl + 1 - start))) {
                end = nl + 1;
                break;
            }
        }
        if (!end) return;
        const std::string reply = ReplyBuffer_.substr(0, *end);
        ReplyBuffer_.erase(0, *end);
        HandleReply(reply);
        if (sckMail.State() == net::sckClosed) {
            ReplyBuffer_.clear();
            return;
        }
    }
}

void clsMail::HandleReply(const std::string& reply) {
    const int code = static_cast<int>(vb::Val(vb::Left(reply, 3)));
    const std::string text = replyWords(reply);
    switch (code) {
        case kAuthSucceeded: LoginAccepted_ = true; break;
        case kAuthPrompt: AnswerLoginPrompt(text); break;
        case kStartInput: DataReady_ = true; break;
        case kSystemStatus:
        case kHelp: break;
        default:
            if (code / 100 == 2) {
                AcceptReply(code, reply);
            } else if (AwaitingEhlo_ && code / 100 == kPermanentRefusal) {
                EhloRefused_ = true;
                GreetingAnswered_ = true;
            } else {
                AddError(text);
                RaiseErrors();
            }
    }
}

// A positive completion reply (2xx) accepts the command awaited; the first
// one of a connection is the server's own greeting, not an answer.
void clsMail::AcceptReply(int code, const std::string& reply) {
    ReplyOK_ = true;
    if (!ServerGreeted_)
        ServerGreeted_ = true;
    else
        GreetingAnswered_ = true;
    const std::string lower = vb::LCase(reply);
    if (lower.find("auth login") != std::string::npos) LoginOffered_ = true;
    if (lower.find("auth=login") != std::string::npos) AuthParameter_ = true;
    if (offersExtension(reply, "STARTTLS")) TlsOffered_ = true;
    if (AwaitingEhlo_ && offersExtension(reply, "8BITMIME")) EightBitMimeOffered_ = true;
}

// A prompt is answered with the user name or the password only during a
// login this sender started, and the password only over TLS (or when the
// user allowed a clear-text login); any other prompt gets "*".
void clsMail::AnswerLoginPrompt(const std::string& replyText) {
    // Blanks do not count: some servers ask for the "User Name".
    const std::string prompt = vb::Replace(vb::LCase(DecodeBase64(replyText)), " ", "");
    std::string answer = "*";
    if (LoginInProgress_ && (sckMail.Encrypted() || ClearTextLogin_)) {
        if (prompt.find("username") != std::string::npos)
            answer = EncodeBase64String(UserName_);
        else if (prompt.find("password") != std::string::npos)
            answer = EncodeBase64String(Password_);
    }
    if (answer.size() < 2 || answer.compare(answer.size() - 2, 2, "\r\n") != 0) answer += "\r\n";
    sckMail.SendData(answer);
}

// ---- size estimate ----------------------------------------------------------------------

int32_t clsMail::EstimateSize() const {
    int64_t n = characters(From_) + 93;
    if (UseAuthentication_) {
        n += characters(From_) + 25;
        if (!UserName_.empty()) n += characters(UserName_) * 4 / 3;
        if (!Password_.empty()) n += characters(Password_) * 4 / 3;
    }
    const auto addAddresses = [&n](const std::vector<std::string>& list, int64_t perAddress) {
        for (size_t i = 0; i < list.size(); ++i) n += perAddress * characters(list[i]) + 15 + (i > 0 ? 6 : 0);
    };
    const auto addNames = [&n](const std::vector<std::string>& list) {
        for (const auto& name : list) n += characters(name) + 11;
    };
    addAddresses(ToAddresses_, 2);
    addNames(ToNames_);
    addAddresses(CcAddresses_, 2);
    addNames(CcNames_);
    addAddresses(BccAddresses_, 1);
    if (!FromDisplayName_.empty()) n += characters(FromDisplayName_) + 3;
    n += characters(From_) + characters(Subject_) + characters(Message_);
    n += characters(From_) + 48;  // the Message-ID line, under the sender's domain
    if (!ReplyToAddress_.empty()) n += characters(ReplyToAddress_) + 14;
    if (EncodeType_ == kEncodeMIME) {
        n += 64;
        if (!ContentBase_.empty() && AsHTML_) n += characters(ContentBase_) + 18;
        if (Receipt_) n += characters(FromDisplayName_) + characters(From_) + 36;
    }
    if (AttachmentCount_ > 0) {
        const int64_t size = AttachmentSize_;
        if (EncodeType_ == kEncodeMIME)
            n += size * 4 / 3 + 2 * (size / 57) + 2 * AttachmentNameLength_ + 182 * AttachmentCount_ + 332;
        else
            n += size * 4 / 3 + 3 * (size / 45) + AttachmentNameLength_ + 20 * AttachmentCount_;
    }
    return static_cast<int32_t>(n);
}

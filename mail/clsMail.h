#pragma once
// The SMTP mail sender: one object per message. The caller sets the server,
// sender, recipients, subject, body and attachments, calls Send, and learns
// the outcome through the events. A value that fails its check is not
// refused when set: its message is filed, and Send reports every filed
// message at once through SendFailed instead of sending.
//
// Each sender owns its socket. Waits for the server let the event loop run.
//
// Sections of the implementation:
//   clsMail.cpp         properties, the error list, creation and destruction
//   clsMailSession.cpp  the SMTP conversation, waits, replies, progress
//   clsMailMessage.cpp  the message text, encoders, attachments, content types
//   clsMailChecks.cpp   address and host checks, look-ups, the echo
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/Winsock.h"
#include "platform/vb/Date.h"
#include "platform/vb/Event.h"

class clsMail {
public:
    clsMail();
    ~clsMail();
    clsMail(const clsMail&) = delete;
    clsMail& operator=(const clsMail&) = delete;

    // ---- properties ----
    // A list property set from a text splits it at the Delimiter; set from a
    // list, it takes each item whole, so that a name or a path holding the
    // Delimiter stays one item at its own place. Read back, a list is its
    // items joined with the Delimiter.
    bool AsHTML() const { return AsHTML_; }
    void AsHTML(bool v) { AsHTML_ = v; }
    std::string Attachment() const;
    void Attachment(const std::string& v);
    void Attachment(const std::vector<std::string>& v);
    std::string BccRecipient() const;
    void BccRecipient(const std::string& v);
    void BccRecipient(const std::vector<std::string>& v);
    std::string CcDisplayName() const;
    void CcDisplayName(const std::string& v);
    void CcDisplayName(const std::vector<std::string>& v);
    std::string CcRecipient() const;
    void CcRecipient(const std::string& v);
    void CcRecipient(const std::vector<std::string>& v);
    int32_t ConnectRetry() const { return ConnectRetry_; }
    void ConnectRetry(int32_t v);
    int32_t ConnectTimeout() const { return ConnectTimeout_; }
    void ConnectTimeout(int32_t v);
    const std::string& ContentBase() const { return ContentBase_; }
    void ContentBase(const std::string& v);
    const std::string& Delimiter() const { return Delimiter_; }
    void Delimiter(const std::string& v);
    int32_t EmailAddressValidation() const { return EmailAddressValidation_; }
    void EmailAddressValidation(int32_t v) { EmailAddressValidation_ = v; }
    int32_t EncodeType() const { return EncodeType_; }
    void EncodeType(int32_t v) { EncodeType_ = v; }
    const std::string& From() const { return From_; }
    void From(const std::string& v);
    const std::string& FromDisplayName() const { return FromDisplayName_; }
    void FromDisplayName(const std::string& v) { FromDisplayName_ = v; }
    const std::string& Message() const { return Message_; }
    void Message(const std::string& v);
    int32_t MessageTimeout() const { return MessageTimeout_; }
    void MessageTimeout(int32_t v);
    const std::string& Password() const { return Password_; }
    void Password(const std::string& v) { Password_ = v; }
    int32_t Priority() const { return Priority_; }
    void Priority(int32_t v);
    bool Receipt() const { return Receipt_; }
    void Receipt(bool v) { Receipt_ = v; }
    std::string Recipient() const;
    void Recipient(const std::string& v);
    void Recipient(const std::vector<std::string>& v);
    std::string RecipientDisplayName() const;
    void RecipientDisplayName(const std::string& v);
    void RecipientDisplayName(const std::vector<std::string>& v);
    const std::string& ReplyToAddress() const { return ReplyToAddress_; }
    void ReplyToAddress(const std::string& v) { ReplyToAddress_ = v; }
    const std::string& SMTPHost() const { return SMTPHost_; }
    void SMTPHost(const std::string& v);
    int32_t SMTPHostValidation() const { return SMTPHostValidation_; }
    void SMTPHostValidation(int32_t v);
    int32_t SMTPPort() const { return SMTPPort_; }
    void SMTPPort(int32_t v);
    const std::string& Subject() const { return Subject_; }
    void Subject(const std::string& v) { Subject_ = v; }
    bool UseAuthentication() const { return UseAuthentication_; }
    void UseAuthentication(bool v) { UseAuthentication_ = v; }
    const std::string& UserName() const { return UserName_; }
    void UserName(const std::string& v) { UserName_ = v; }
    // Whether a password may be sent over a connection without TLS (off: the
    // login then fails rather than show the password to the network).
    bool ClearTextLogin() const { return ClearTextLogin_; }
    void ClearTextLogin(bool v) { ClearTextLogin_ = v; }

    int32_t AttachmentCount() const { return AttachmentCount_; }
    // True when the body holds a letter beyond ASCII.
    bool EightBit() const;

    // ---- methods ----
    bool Connect();
    void Disconnect();
    std::string GetContentType(const std::string& strFile, const std::string& strDefault) const;
    std::string GetIPAddress(std::string& sHostName) const;
    std::string GetIPHost() const;
    bool IsValidEmailAddress(const std::string& AddressString) const;
    bool Ping(std::string& Address, std::string& RoundTripTime, std::string& DataSize, bool& DataMatch) const;
    void Send();

    // ---- events ----
    vb::Event<> SendSuccesful;
    vb::Event<const std::string&> SendFailed;
    vb::Event<const std::string&> Status;
    vb::Event<int32_t> Progress;

    // ---- the message format's pieces, usable on their own ----
    static std::string PrepareMessage(const std::string& text);
    static std::vector<uint8_t> EncodeBase64(const std::vector<uint8_t>& bytes);
    static std::string EncodeBase64String(const std::string& text);
    static std::string DecodeBase64(const std::string& text);
    static std::string UUEncodeLine(const std::string& text);
    // "+0100" and the like from a bias in minutes (UTC = local time + bias).
    static std::string TimeZoneTextOf(int32_t bias);
    static bool IsValidHost(const std::string& text);
    static bool IsDottedAddress(const std::string& text);
    static uint32_t DottedToAddress(const std::string& text);

    // The clocks the sender reads: the moment of sending (Date header and
    // boundary) and the seconds since midnight its waits count. Tests may
    // replace them.
    std::function<vb::Date()> NowClock;
    std::function<float()> SecondsClock;

private:
    // Messages filed both when a value is set and again by Send's own checks.
    static constexpr const char* kInvalidRecipient = "Missing or Invalid Recipient E-mail Address";
    static constexpr const char* kInvalidCc = "Invalid Cc: Recipient E-mail Address";
    static constexpr const char* kInvalidBcc = "Invalid Bcc: Recipient E-mail Address";
    static constexpr const char* kInvalidSender = "Missing or Invalid Sender E-mail Address";

    // Error list.
    void AddError(const std::string& text);
    void RemoveError(const std::string& text);
    void RaiseErrors();
    void ValidateAddressList(const std::vector<std::string>& items, const std::string& message);
    std::vector<std::string> SplitList(const std::string& value) const;
    std::string JoinList(const std::vector<std::string>& items) const;

    // Session.
    bool OpenSession();
    bool AwaitGreeting();
    bool Greet();
    bool StartSecureSession();
    bool LogIn();
    void CloseSession();
    bool WaitForFlag(const bool& flag, double seconds, bool raiseOnTimeout);
    void RaiseTimeout();
    int32_t EstimateSize() const;
    bool SendEnvelope();
    bool SendData(bool multipart);
    void EndWithoutEvent();
    bool SendAttachments(bool multipart);
    bool WaitForSocketToDrain();
    void SendLine(const std::string& line);
    void RaiseStatus(const std::string& text);

    void sckMail_Connect();
    void sckMail_Close();
    void AcceptReply(int code, const std::string& reply);
    void sckMail_DataArrival(int32_t bytesTotal);
    void sckMail_SendProgress(int32_t bytesSent, int32_t bytesRemaining);
    void sckMail_Error(int32_t number, const std::string& description);
    void sckMail_Encrypted();
    void HandleReply(const std::string& reply);
    void AnswerLoginPrompt(const std::string& replyText);

    std::string GreetingDomain() const;
    std::string MessageIdDomain() const;
    std::string LocalDomain() const;
    bool SendsEightBit() const;
    bool BodyQuotedPrintable() const;
    bool BodyIsUtf8() const;
    void SendHeaderLine(const std::string& line);

    // Message.
    void SendHeaders(bool multipart);
    void SendBody();
    std::string AddressHeader(const std::string& field, const std::vector<std::string>& addresses,
                              const std::vector<std::string>& names) const;
    std::string SenderHeader(const std::string& field) const;
    std::string DateLine() const;
    std::string MessageIdLine() const;
    std::string Boundary() const;
    void SendFile(const std::string& path, int32_t mode);
    static std::string UULine(const std::string& line, bool quoted);
    void SendAttachmentHeaders(size_t index);

    // Property values.
    bool AsHTML_ = false;
    int32_t ConnectRetry_ = 5;
    int32_t ConnectTimeout_ = 10;
    std::string ContentBase_;
    std::string Delimiter_ = ";";
    int32_t EmailAddressValidation_ = 1;
    int32_t EncodeType_ = 0;
    std::string From_;
    std::string FromDisplayName_;
    std::string Message_;
    int32_t MessageTimeout_ = 60;
    std::string Password_;
    int32_t Priority_ = 3;
    bool Receipt_ = false;
    std::string ReplyToAddress_;
    std::string SMTPHost_;
    int32_t SMTPHostValidation_ = 3;
    int32_t SMTPPort_ = 25;
    std::string Subject_;
    bool UseAuthentication_ = false;
    std::string UserName_;
    bool ClearTextLogin_ = false;

    // Lists and derived values.
    std::vector<std::string> ToAddresses_, ToNames_, CcAddresses_, CcNames_, BccAddresses_;
    std::vector<std::string> AttachmentPaths_, AttachmentNames_;
    int32_t AttachmentCount_ = 0;
    int64_t AttachmentSize_ = 0;
    int32_t AttachmentNameLength_ = 0;
    std::string PriorityText_ = "Normal";
    std::string TimeZoneText_;
    std::vector<std::string> ErrorList_;
    // The charset the body is written in: "iso-8859-1" for plain ASCII (the
    // label it has always had), "windows-1252" when that holds every letter,
    // else "utf-8".
    std::string BodyCharset_ = "iso-8859-1";
    std::string MessageText_;  // the body with CR LF line ends, before the dots are doubled and long lines cut

    // Session state.
    net::Winsock sckMail;
    bool Connected_ = false;
    bool Aborted_ = false;
    bool KeepOpen_ = false;
    bool ReplyOK_ = false;
    bool DataReady_ = false;
    bool LoginOffered_ = false;
    bool AuthParameter_ = false;
    bool LoginAccepted_ = false;
    bool GreetingAnswered_ = false;  // a positive reply to HELO or EHLO (not the server's own greeting)
    bool ServerGreeted_ = false;     // the server's opening 220 has come
    bool AwaitingEhlo_ = false;
    bool EhloRefused_ = false;  // a server without extensions: HELO instead
    bool SessionBusy_ = false;  // a send or a Connect is talking to the server
    bool ClosingSession_ = false;
    bool TlsOffered_ = false;
    bool TlsReady_ = false;
    bool EightBitMimeOffered_ = false;  // the server's EHLO reply lists 8BITMIME
    bool LoginInProgress_ = false;
    int32_t BytesSent_ = 0;
    int32_t BytesRemaining_ = 0;
    int32_t SizeEstimate_ = 0;
    int32_t LastPercent_ = 0;
    std::string ReplyBuffer_;
    std::string LastStatus_;
    std::string CurrentBoundary_;
    bool Ended_ = false;  // SendSuccesful or SendFailed was raised for this Send
};

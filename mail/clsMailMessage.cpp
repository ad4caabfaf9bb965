// The message text between DATA and the final ".": headers, MIME structure,
// the prepared body, base64 and uuencoded attachments; the encoders, the
// decoder of login prompts, content types and the zone text.
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "mail/clsMail.h"
#include "platform/forms/Globals.h"
#include "platform/net/ContentTypes.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr const char* kQuote = "\"";
constexpr const char* kBoundaryPrefix = "----_=_NextPart_000_";
constexpr const char* kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kDecodeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr const char* kDefaultContentType = "application/octet-stream";
constexpr int32_t kMaxLineLength = 998;
constexpr size_t kGroupsPerLine = 19;
constexpr int32_t kMaxUULine = 63;
constexpr size_t kUULineBytes = 45;
constexpr int kUULinesPerYield = 50;
constexpr size_t kBase64Piece = 11400;
constexpr int kMinutesPerHour = 60;
constexpr int kBoundaryIntegerDigits = 8;
constexpr int kBoundaryFractionDigits = 8;
constexpr int32_t kEncodeMIME = 0;
constexpr int32_t kModeBase64 = 0;

constexpr const char* kDayNames[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char uuChar(int value) { return value == 0 ? '`' : static_cast<char>(32 + value); }

std::string twoDigits(int n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    return (n < 0 ? "-" : "") + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

// CR and LF of a header value become blanks: a value cannot start a header of its own.
std::string headerValue(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// A display name or file name between quotes: blanks for CR and LF, and a
// backslash before every backslash and quote.
std::string quotedValue(const std::string& text) {
    std::string out;
    for (const char c : headerValue(text)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return kQuote + out + kQuote;
}

// Every line end becomes CR LF: a bare line feed and a bare carriage return
// alike, so that no lone CR or LF reaches the server inside DATA.
std::string withCRLF(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<uint8_t> bytesOf(const std::string& ansi) { return {ansi.begin(), ansi.end()}; }

std::string uuEncodeBytes(const uint8_t* data, size_t size) {
    std::string line(1, uuChar(static_cast<int>(size)));
    for (size_t i = 0; i < size; i += 3) {
        const size_t left = size - i;
        const uint8_t b0 = data[i];
        const uint8_t b1 = left > 1 ? data[i + 1] : 0;
        const uint8_t b2 = left > 2 ? data[i + 2] : 0;
        const int values[] = {b0 >> 2, (b0 & 0x03) << 4 | b1 >> 4, (b1 & 0x0F) << 2 | b2 >> 6, b2 & 0x3F};
        const size_t count = left >= 3 ? 4 : left + 1;
        for (size_t k = 0; k < count; ++k) line += uuChar(values[k]);
    }
    if (size % 3 == 1) line += "==";
    if (size % 3 == 2) line += "=";
    return line;
}

}  // namespace

// ---- body ---------------------------------------------------------------------

std::string clsMail::PrepareMessage(const std::string& text) {
    if (text.empty()) return {};
    std::string br = vb::InStr(text, "\r\n") > 0 ? "\r\n" : (vb::InStr(text, "\r") > 0 ? "\r" : "");
    const std::vector<std::string> lines = br.empty() ? std::vector<std::string>{text} : vb::Split(text, br);
    std::vector<std::string> prepared;
    for (std::string line : lines) {
        if (!line.empty() && line[0] == '.') line = "." + line;
        if (vb::Len(line) > kMaxLineLength) {
            if (br.empty()) br = kCRLF;
            std::string wrapped;
            std::string rest = line;
            while (vb::Len(rest) > kMaxLineLength) {
                const int32_t space = vb::InStrRev(rest, " ", kMaxLineLength);
                const int32_t cut = space > 0 ? space : kMaxLineLength;
                wrapped += vb::Left(rest, cut) + br;
                rest = vb::Mid(rest, cut + 1);
                // Doubled before it is measured, so no piece grows past the limit.
                if (!rest.empty() && rest[0] == '.') rest = "." + rest;
            }
            line = wrapped + rest;
        }
        prepared.push_back(line);
    }
    return vb::Join(prepared, br);
}

// ---- encoders -------------------------------------------------------------------

std::vector<uint8_t> clsMail::EncodeBase64(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> padded = bytes;
    const size_t added = (3 - padded.size() % 3) % 3;
    padded.resize(padded.size() + added, 0);
    std::vector<uint8_t> out;
    out.reserve(padded.size() / 3 * 4 + padded.size() / 57 * 2 + 2);
    for (size_t g = 0; g < padded.size() / 3; ++g) {
        if (g > 0 && g % kGroupsPerLine == 0) {
            out.push_back('\r');
            out.push_back('\n');
        }
        const uint8_t b0 = padded[3 * g], b1 = padded[3 * g + 1], b2 = padded[3 * g + 2];
        out.push_back(kBase64Alphabet[b0 >> 2]);
        out.push_back(kBase64Alphabet[(b0 & 0x03) << 4 | b1 >> 4]);
        out.push_back(kBase64Alphabet[(b1 & 0x0F) << 2 | b2 >> 6]);
        out.push_back(kBase64Alphabet[b2 & 0x3F]);
    }
    for (size_t i = 0; i < added; ++i) out[out.size() - 1 - i] = '=';
    out.push_back('\r');
    out.push_back('\n');
    return out;
}

std::string clsMail::EncodeBase64String(const std::string& text) {
    if (text.empty()) return {};
    const auto encoded = EncodeBase64(bytesOf(vb::ToAnsi(text)));
    return std::string(encoded.begin(), encoded.end());
}

std::string clsMail::DecodeBase64(const std::string& text) {
    std::string out;
    for (size_t start = 0; start < text.size(); start += 4) {
        int values[4] = {0, 0, 0, 0};
        int valid = 0;
        for (int k = 0; k < 4 && start + k < text.size(); ++k) {
            const size_t p = kDecodeAlphabet.find(text[start + k]);
            if (p == std::string_view::npos) return {};
            if (text[start + k] == '=') break;
            values[k] = static_cast<int>(p);
            ++valid;
        }
        const int decoded[] = {values[0] * 4 + values[1] / 16, (values[1] % 16) * 16 + values[2] / 4,
                               (values[2] % 4) * 64 + values[3]};
        for (int k = 0; k < valid - 1; ++k) out += vb::Chr(decoded[k]);
        if (valid < 4) break;
    }
    return out;
}

std::string clsMail::UUEncodeLine(const std::string& text) {
    if (vb::Len(text) > kMaxUULine) return {};
    const std::string ansi = vb::ToAnsi(text);
    return uuEncodeBytes(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size());
}

std::string clsMail::TimeZoneTextOf(int32_t bias) {
    const int hours = -bias / kMinutesPerHour;
    const int minutes = std::abs(bias % kMinutesPerHour);
    std::string text = twoDigits(hours) + twoDigits(minutes);
    if (text.find('-') == std::string::npos) text = "+" + text;
    return text;
}

std::string clsMail::GetContentType(const std::string& strFile, const std::string& strDefault) const {
    const auto dot = strFile.find_last_of('.');
    if (dot == std::string::npos) return strDefault;
    return net::ContentTypeOf(strFile.substr(dot)).value_or(strDefault);
}

// ---- headers ----------------------------------------------------------------------

std::string clsMail::DateLine() const {
    const vb::Date now = NowClock();
    return "Date: " + std::string(kDayNames[vb::Weekday(now)]) + ", " + std::to_string(vb::Day(now)) + " " +
           kMonthNames[vb::Month(now)] + " " + std::to_string(vb::Year(now)) + " " + twoDigits(vb::Hour(now)) + ":" +
           twoDigits(vb::Minute(now)) + ":" + twoDigits(vb::Second(now)) + " " + TimeZoneText_;
}

// The moment of sending as a date serial, eight digits, ".", eight digits,
// whatever the locale.
std::string clsMail::Boundary() const {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, NowClock().serial, std::chars_format::fixed,
                                      kBoundaryFractionDigits);
    std::string number(buffer, result.ptr);
    const size_t point = number.find('.');
    const int pad = kBoundaryIntegerDigits - static_cast<int>(point);
    if (pad > 0) number.insert(0, static_cast<size_t>(pad), '0');
    return kBoundaryPrefix + number;
}

std::string clsMail::SenderText() const {
    std::string text;
    if (!vb::Trim(FromDisplayName_).empty()) text = quotedValue(FromDisplayName_) + " ";
    return text + "<" + From_ + ">";
}

std::string clsMail::AddressHeaderText(const std::vector<std::string>& addresses,
                                       const std::vector<std::string>& names) const {
    std::string text;
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i < names.size()) {
            const std::string name = vb::Trim(names[i]);
            if (!name.empty()) text += quotedValue(name);
            if (!text.empty()) text += " ";
        }
        text += "<" + addresses[i] + ">";
        if (i + 1 < addresses.size()) text += std::string(", ") + kCRLF + "    ";
    }
    return text;
}

void clsMail::SendHeaders(bool multipart) {
    SendLine(DateLine());
    SendLine("From: " + SenderText());
    SendLine("To: " + AddressHeaderText(ToAddresses_, ToNames_));
    const std::string cc = AddressHeaderText(CcAddresses_, CcNames_);
    if (!cc.empty()) SendLine("Cc: " + cc);
    if (!ReplyToAddress_.empty()) SendLine("Reply-to: <" + headerValue(ReplyToAddress_) + ">");
    SendLine("Subject: " + headerValue(Subject_));
    if (EncodeType_ == kEncodeMIME) {
        SendLine("MIME-Version: 1.0");
        SendLine("X-Priority: " + std::to_string(Priority_));
        SendLine("X-MSMail-Priority: " + PriorityText_);
        SendLine("X-Mailer: Mailsprout " + std::to_string(forms::App.Major()) + "." +
                 std::to_string(forms::App.Minor()));
        if (Receipt_) SendLine("Disposition-Notification-To: " + SenderText());
        if (multipart) {
            SendLine("Content-Type: multipart/mixed;");
            SendLine(std::string("\tboundary=") + kQuote + CurrentBoundary_ + kQuote + kCRLF);
            SendLine(std::string("This is a multi-part message in MIME format.") + kCRLF);
            SendLine("--" + CurrentBoundary_);
        }
        SendLine(std::string("Content-Type: ") + (AsHTML_ ? "text/html;" : "text/plain;"));
        SendLine(std::string("\tcharset=") + kQuote + "iso-8859-1" + kQuote);
        SendLine(std::string("Content-Transfer-Encoding: ") + (EightBit_ ? "8bit" : "7bit"));
        if (AsHTML_ && !ContentBase_.empty()) SendLine("Content-Base: " + quotedValue(ContentBase_));
    }
    sckMail.SendData(std::string(kCRLF));
    sckMail.SendData(Message_ + kCRLF + kCRLF);
}

// ---- attachments ------------------------------------------------------------------

bool clsMail::SendAttachments(bool multipart) {
    for (size_t i = 0; i < AttachmentPaths_.size(); ++i) {
        const std::string& name = AttachmentNames_[i];
        RaiseStatus("Sending Attachment, " + name + "...");
        if (EncodeType_ == kEncodeMIME) {
            SendLine("--" + CurrentBoundary_);
            SendLine("Content-Type: " + GetContentType(name, kDefaultContentType) + ";");
            SendLine("\tname=" + quotedValue(name));
            SendLine("Content-Transfer-Encoding: base64");
            SendLine("Content-Disposition: attachment;");
            SendLine("\tfilename=" + quotedValue(name) + kCRLF);
            SendFile(AttachmentPaths_[i], kModeBase64);
            if (!Aborted_) SendLine("");
        } else {
            SendLine("begin 600 " + headerValue(name));
            SendFile(AttachmentPaths_[i], 1);
            if (!Aborted_) SendLine("end");
        }
        if (Aborted_) return false;
        if (!WaitForSocketToDrain()) return false;
    }
    if (multipart) SendLine("--" + CurrentBoundary_ + "--");
    return true;
}

void clsMail::SendFile(const std::string& path, int32_t mode) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AddError(vb::ErrorText(vb::err::FileNotFound));
        RaiseErrors();
        return;
    }
    if (mode == kModeBase64) {
        std::vector<uint8_t> piece(kBase64Piece);
        while (in) {
            in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
            const auto got = static_cast<size_t>(in.gcount());
            if (got == 0) break;
            sckMail.SendData(EncodeBase64({piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got)}));
            forms::DoEvents();
        }
    } else {
        uint8_t line[kUULineBytes];
        int lines = 0;
        while (in) {
            in.read(reinterpret_cast<char*>(line), kUULineBytes);
            const auto got = static_cast<size_t>(in.gcount());
            if (got == 0) break;
            sckMail.SendData(uuEncodeBytes(line, got) + kCRLF);
            if (++lines % kUULinesPerYield == 0) forms::DoEvents();
        }
    }
    if (in.bad()) {
        AddError(vb::ErrorText(vb::err::PathFileAccess));
        RaiseErrors();
    }
}

void clsMail::SendLine(const std::string& line) { sckMail.SendData(line + kCRLF); }

// ---- the body as stored -----------------------------------------------------------

void clsMail::Message(const std::string& v) {
    Message_ = PrepareMessage(withCRLF(v));
    EightBit_ = false;
    for (const unsigned char c : vb::ToAnsi(Message_))
        if (c >= 128) EightBit_ = true;
}

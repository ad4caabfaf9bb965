// The message text between DATA and the final ".": headers, MIME structure,
// the prepared body, base64 and uuencoded attachments; the encoders, the
// decoder of login prompts, content types and the zone text.
//
// Sections: helpers (header words, file name parameters, quoted-printable),
// body, encoders, headers, attachments, the body as stored.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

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

// Header lines that carry encoded words stay within 76 characters.
constexpr size_t kHeaderLineLimit = 76;
constexpr std::string_view kWordStart = "=?utf-8?Q?";
constexpr std::string_view kWordEnd = "?=";
constexpr std::string_view kParameterCharset = "utf-8''";
// An encoded word of one character of four bytes, each written as =XX.
constexpr size_t kMinWordRoom = kWordStart.size() + kWordEnd.size() + 4 * 3;
// The body's bytes are in the ANSI code page; a body of plain ASCII keeps the
// label it has always had, which is just as true of it.
constexpr const char* kAnsiCharset = "windows-1252";
constexpr const char* kAsciiCharset = "iso-8859-1";
// Quoted-printable lines hold at most 76 characters, the "=" of a soft break included.
constexpr size_t kQuotedPrintableLimit = 76;
constexpr const char* kHexDigits = "0123456789ABCDEF";
constexpr unsigned char kFirstNonAscii = 0x80;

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

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < kFirstNonAscii; });
}

std::string escaped(char marker, unsigned char c) { return {marker, kHexDigits[c >> 4], kHexDigits[c & 0x0F]}; }

bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of the UTF-8 character that starts with `lead`.
size_t utf8Length(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// Characters past the last line break of a header being built.
size_t column(const std::string& line) {
    const size_t lineFeed = line.rfind('\n');
    return lineFeed == std::string::npos ? line.size() : line.size() - lineFeed - 1;
}

// A word added after a blank, on a new folded line when it would pass the limit.
void addFolded(std::string& line, const std::string& word) {
    if (column(line) + 1 + word.size() > kHeaderLineLimit) line += kCRLF;
    line += " " + word;
}

// One character in the Q encoding of an encoded word. Only letters, digits
// and "!*+-/" stand as themselves, which is safe in a display name as well
// as in a subject.
std::string qEncoded(std::string_view character) {
    std::string out;
    for (const unsigned char c : character) {
        if (c == ' ')
            out += '_';
        else if (isAsciiAlphanumeric(c) ||
                 std::string_view("!*+-/").find(static_cast<char>(c)) != std::string_view::npos)
            out += static_cast<char>(c);
        else
            out += escaped('=', c);
    }
    return out;
}

// The UTF-8 text as encoded words (RFC 2047), the first within `firstRoom`
// characters and the others within a folded line, never splitting a
// character: a reader shows the letters instead of raw bytes.
std::vector<std::string> encodedWords(std::string_view text, size_t firstRoom) {
    const size_t frame = kWordStart.size() + kWordEnd.size();
    const auto framed = [](const std::string& q) { return std::string(kWordStart) + q + std::string(kWordEnd); };
    std::vector<std::string> words;
    std::string word;
    // Too little room for a word of any one character: it starts a folded line.
    size_t room = firstRoom < kMinWordRoom ? kHeaderLineLimit - 1 : firstRoom;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string piece = qEncoded(text.substr(i, n));
        if (!word.empty() && frame + word.size() + piece.size() > room) {
            words.push_back(framed(word));
            word.clear();
            room = kHeaderLineLimit - 1;
        }
        word += piece;
        i += n;
    }
    if (!word.empty()) words.push_back(framed(word));
    return words;
}

// A word of a display name that may stand as itself: letters, digits and
// the other characters of an atom, all ASCII.
bool isAtom(std::string_view word) {
    if (word.empty() || word.substr(0, 2) == "=?") return false;
    return std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return isAsciiAlphanumeric(c) ||
               std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// A piece of a display name added to a header line: straight after the
// field's name or the previous address's separator, else after a blank.
void addPiece(std::string& line, const std::string& piece, bool first) {
    if (first)
        line += piece;
    else
        addFolded(line, piece);
}

// A display name added to a header line: between quotes when it is plain
// ASCII, as it has always been written; otherwise each run of words that
// are not plain atoms becomes encoded words and the atoms between stay as
// they are. An encoded word then always meets an atom or the address across
// a blank, which every reader keeps, where some readers would keep and
// others drop a blank between two encoded words. True when it was encoded.
bool addDisplayName(std::string& line, const std::string& name) {
    if (isAscii(name)) {
        line += quotedValue(name);
        return false;
    }
    const std::vector<std::string> words = vb::Split(headerValue(name), " ");
    bool first = true;
    for (size_t i = 0; i < words.size();) {
        if (isAtom(words[i])) {
            addPiece(line, words[i++], first);
            first = false;
            continue;
        }
        std::string run = words[i++];
        while (i < words.size() && !isAtom(words[i])) run += " " + words[i++];
        const size_t used = column(line) + (first ? 0 : 1);
        for (const auto& word : encodedWords(run, used < kHeaderLineLimit ? kHeaderLineLimit - used : 0)) {
            addPiece(line, word, first);
            first = false;
        }
    }
    return true;
}

// "Subject: " and the subject, as encoded words when it is not plain ASCII.
std::string subjectLine(const std::string& subject) {
    if (isAscii(subject)) return "Subject: " + headerValue(subject);
    std::string line = "Subject:";
    for (const auto& word : encodedWords(headerValue(subject), kHeaderLineLimit - column(line) - 1))
        addFolded(line, word);
    return line;
}

// A MIME parameter holding a file name, on its own line(s) after a tab:
// between quotes when the name is plain ASCII, as it has always been written;
// otherwise in UTF-8 with percent escapes as RFC 2231 has it, cut into
// numbered pieces where one line would pass the limit.
std::string parameterLines(const std::string& attribute, const std::string& value) {
    if (isAscii(value)) return "\t" + attribute + "=" + quotedValue(value);
    std::vector<std::string> tokens;
    for (const unsigned char c : value) {
        const bool plain = isAsciiAlphanumeric(c) ||
                           std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
        tokens.push_back(plain ? std::string(1, static_cast<char>(c)) : escaped('%', c));
    }
    std::string whole = "\t" + attribute + "*=" + std::string(kParameterCharset);
    for (const auto& t : tokens) whole += t;
    if (whole.size() <= kHeaderLineLimit) return whole;
    std::string lines;
    std::string line;
    int piece = 0;
    const auto start = [&] {
        line =
            "\t" + attribute + "*" + std::to_string(piece) + "*=" + (piece == 0 ? std::string(kParameterCharset) : "");
        ++piece;
    };
    start();
    for (const auto& t : tokens) {
        // Room for the ";" that ends every piece but the last.
        if (line.size() + t.size() + 1 > kHeaderLineLimit) {
            lines += line + ";" + kCRLF;
            start();
        }
        line += t;
    }
    return lines + line;
}

// Quoted-printable (RFC 2045) of the ANSI body, whose lines end in CR LF:
// "=", bytes outside printable ASCII and a blank before a line end as =XX,
// soft breaks within the line limit, and a dot that would open a line as
// =2E, so that no line needs its dot doubled.
std::string quotedPrintable(const std::string& ansi) {
    std::string out;
    const std::vector<std::string> lines = vb::Split(ansi, kCRLF);
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string& text = lines[l];
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const bool blank = c == ' ' || c == '\t';
            const bool printable = c >= '!' && c <= '~' && c != '=';
            std::string token =
                (printable || (blank && i + 1 < text.size())) ? std::string(1, static_cast<char>(c)) : escaped('=', c);
            if (line.size() + token.size() + 1 > kQuotedPrintableLimit) {
                out += line + "=" + kCRLF;
                line.clear();
            }
            if (line.empty() && token == ".") token = escaped('=', c);
            line += token;
        }
        out += line;
        if (l + 1 < lines.size()) out += kCRLF;
    }
    return out;
}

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

// The sender's display name and address after the field's name. The address
// stays as it is; only the name is ever encoded.
std::string clsMail::SenderHeader(const std::string& field) const {
    std::string line = field + ": ";
    const std::string mailbox = "<" + From_ + ">";
    if (vb::Trim(FromDisplayName_).empty()) return line + mailbox;
    if (addDisplayName(line, FromDisplayName_))
        addFolded(line, mailbox);
    else
        line += " " + mailbox;
    return line;
}

std::string clsMail::AddressHeader(const std::string& field, const std::vector<std::string>& addresses,
                                   const std::vector<std::string>& names) const {
    const std::string start = field + ": ";
    std::string line = start;
    for (size_t i = 0; i < addresses.size(); ++i) {
        const std::string mailbox = "<" + addresses[i] + ">";
        bool encoded = false;
        if (i < names.size()) {
            const std::string name = vb::Trim(names[i]);
            if (!name.empty()) encoded = addDisplayName(line, name);
            // A blank before the address once the header holds anything, as it always has.
            if (!encoded && line.size() > start.size()) line += " ";
        }
        if (encoded)
            addFolded(line, mailbox);
        else
            line += mailbox;
        if (i + 1 < addresses.size()) line += std::string(", ") + kCRLF + "    ";
    }
    return line;
}

void clsMail::SendHeaders(bool multipart) {
    SendLine(DateLine());
    SendLine(SenderHeader("From"));
    SendLine(AddressHeader("To", ToAddresses_, ToNames_));
    if (!CcAddresses_.empty()) SendLine(AddressHeader("Cc", CcAddresses_, CcNames_));
    if (!ReplyToAddress_.empty()) SendLine("Reply-to: <" + headerValue(ReplyToAddress_) + ">");
    SendLine(subjectLine(Subject_));
    if (EncodeType_ == kEncodeMIME) {
        SendLine("MIME-Version: 1.0");
        SendLine("X-Priority: " + std::to_string(Priority_));
        SendLine("X-MSMail-Priority: " + PriorityText_);
        SendLine("X-Mailer: Mailsprout " + std::to_string(forms::App.Major()) + "." +
                 std::to_string(forms::App.Minor()));
        if (Receipt_) SendLine(SenderHeader("Disposition-Notification-To"));
        if (multipart) {
            SendLine("Content-Type: multipart/mixed;");
            SendLine(std::string("\tboundary=") + kQuote + CurrentBoundary_ + kQuote + kCRLF);
            SendLine(std::string("This is a multi-part message in MIME format.") + kCRLF);
            SendLine("--" + CurrentBoundary_);
        }
        SendLine(std::string("Content-Type: ") + (AsHTML_ ? "text/html;" : "text/plain;"));
        SendLine(std::string("\tcharset=") + kQuote + (EightBit_ ? kAnsiCharset : kAsciiCharset) + kQuote);
        const char* transfer = !EightBit_ ? "7bit" : SendsEightBit() ? "8bit" : "quoted-printable";
        SendLine(std::string("Content-Transfer-Encoding: ") + transfer);
        if (AsHTML_ && !ContentBase_.empty()) SendLine("Content-Base: " + quotedValue(ContentBase_));
    }
    sckMail.SendData(std::string(kCRLF));
    SendBody();
}

// 8-bit text goes out as it is only to a server that takes it (8BITMIME);
// any other server gets it quoted-printable, which passes every relay
// unchanged. Without MIME there is no way to say so, and the text goes as it is.
void clsMail::SendBody() {
    if (EncodeType_ == kEncodeMIME && EightBit_ && !SendsEightBit())
        sckMail.SendData(quotedPrintable(vb::ToAnsi(MessageText_)) + kCRLF + kCRLF);
    else
        sckMail.SendData(Message_ + kCRLF + kCRLF);
}

bool clsMail::SendsEightBit() const { return EightBit_ && EightBitMimeOffered_; }

// ---- attachments ------------------------------------------------------------------

bool clsMail::SendAttachments(bool multipart) {
    for (size_t i = 0; i < AttachmentPaths_.size(); ++i) {
        const std::string& name = AttachmentNames_[i];
        RaiseStatus("Sending Attachment, " + name + "...");
        if (EncodeType_ == kEncodeMIME) {
            SendLine("--" + CurrentBoundary_);
            SendLine("Content-Type: " + GetContentType(name, kDefaultContentType) + ";");
            SendLine(parameterLines("name", name));
            SendLine("Content-Transfer-Encoding: base64");
            SendLine("Content-Disposition: attachment;");
            SendLine(parameterLines("filename", name) + kCRLF);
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
    MessageText_ = withCRLF(v);
    Message_ = PrepareMessage(MessageText_);
    EightBit_ = false;
    for (const unsigned char c : vb::ToAnsi(Message_))
        if (c >= 128) EightBit_ = true;
}

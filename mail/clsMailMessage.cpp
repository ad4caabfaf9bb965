// The message text between DATA and the final ".": headers, MIME structure,
// the prepared body, base64 and uuencoded attachments; the encoders, the
// decoder of login prompts, content types and the zone text.
//
// Sections: helpers (header words, folding, file name parameters,
// quoted-printable, charsets), body, encoders, headers, attachments, the body
// as stored.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>

#include "core/TextFile.h"
#include "mail/clsMail.h"
#include "platform/forms/Globals.h"
#include "platform/net/ContentTypes.h"
#include "platform/vb/Ascii.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr const char* kQuote = "\"";
// What ends an address of a list but the last, before its line break.
constexpr std::string_view kAddressSeparator = ", ";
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
// Every other header line is folded at a blank to stay within 78 characters
// where it can (RFC 5322 2.1.1). A subject's word longer than a line goes as
// encoded words, which readers join again. In a display name readers differ on
// the blank between two encoded words, so a long word stays as it is and
// only one too long for the 998 characters servers take is encoded.
constexpr size_t kFoldWidth = 78;
constexpr size_t kLongestNameWord = 900;
constexpr std::string_view kWordStart = "=?utf-8?Q?";
constexpr std::string_view kWordEnd = "?=";
constexpr std::string_view kParameterCharset = "utf-8''";
// An encoded word of one character of four bytes, each written as =XX.
constexpr size_t kMinWordRoom = kWordStart.size() + kWordEnd.size() + 4 * 3;
// The body's bytes are in the ANSI code page when it holds every letter of
// the text, else in UTF-8; a body of plain ASCII keeps the label it has always
// had, which is just as true of it.
constexpr const char* kAnsiCharset = "windows-1252";
constexpr const char* kAsciiCharset = "iso-8859-1";
constexpr const char* kUtf8Charset = "utf-8";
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// No blank-separated word of the text is longer than `longest`.
bool foldsAtBlanks(std::string_view text, size_t longest) {
    size_t run = 0;
    for (const char c : text) {
        run = isBlank(c) ? 0 : run + 1;
        if (run > longest) return false;
    }
    return true;
}

// One line of a header, folded: a line break goes in before the last blank
// that keeps the line within the width, or before the first blank after it
// when a word is longer. A break needs a word before it on its line and one
// after it, so that no folded line is blank.
std::string foldLine(const std::string& line) {
    std::string out;
    std::string_view rest = line;
    while (rest.size() > kFoldWidth) {
        const size_t lastWord = rest.find_last_not_of(" \t");
        size_t cut = std::string_view::npos;
        bool wordBefore = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (!isBlank(rest[i])) {
                wordBefore = true;
                continue;
            }
            if (!wordBefore || lastWord == std::string_view::npos || i > lastWord) continue;
            if (i > kFoldWidth && cut != std::string_view::npos) break;
            cut = i;
            if (i > kFoldWidth) break;
        }
        if (cut == std::string_view::npos) break;
        out += std::string(rest.substr(0, cut)) + kCRLF;
        rest.remove_prefix(cut);
    }
    return out + std::string(rest);
}

// A header, each of its lines folded (RFC 5322 2.1.1). The line breaks go in
// only before blanks, so a reader that unfolds it reads the same text.
std::string foldHeader(const std::string& header) {
    const std::vector<std::string> lines = vb::Split(header, kCRLF);
    std::vector<std::string> folded;
    folded.reserve(lines.size());
    for (const auto& line : lines) folded.push_back(foldLine(line));
    return vb::Join(folded, kCRLF);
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

// A word added after a blank, on a new folded line when it would pass the
// limit; `then` characters more (an address list's separator) are to follow
// it on its line.
void addFolded(std::string& line, const std::string& word, size_t then = 0) {
    if (column(line) + 1 + word.size() + then > kHeaderLineLimit) line += kCRLF;
    line += " " + word;
}

// Text in the Q encoding of an encoded word, byte by byte. Only letters,
// digits and "!*+-/" stand as themselves, which is safe in a display name as
// well as in a subject.
std::string qEncoded(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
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

// Text a reader could take for encoded words: "=?" with "?=" after it.
// Readers decode such text even between quotes, so a name or subject of
// plain ASCII that holds it goes as encoded words itself, and reads back as
// typed.
bool looksEncoded(std::string_view text) {
    const size_t start = text.find("=?");
    return start != std::string_view::npos && text.find(kWordEnd, start + 2) != std::string_view::npos;
}

// A word of a display name that may stand as itself: letters, digits and
// the other characters of an atom, all ASCII, and nothing a reader could
// take for part of an encoded word.
bool isAtom(std::string_view word) {
    if (word.empty() || word.size() > kLongestNameWord) return false;
    if (word.find("=?") != std::string_view::npos || word.find(kWordEnd) != std::string_view::npos) return false;
    return std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return isAsciiAlphanumeric(c) ||
               std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// The longest encoded word RFC 2047 allows: one on a folded line of its own
// after its blank then fills the line's 76 characters.
constexpr size_t kLongestEncodedWord = kHeaderLineLimit - 1;
constexpr std::string_view kBase64WordStart = "=?utf-8?B?";
// Less room than this left on a line, a display name's encoded words start
// on a folded line of their own rather than spend a word on a few letters:
// every place two encoded words meet is one more a faulty reader shows a
// blank at.
constexpr size_t kLeastWordRoomOnLine = kLongestEncodedWord / 2;

std::string base64Text(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0U;
        const auto b2 = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0U;
        out += kBase64Alphabet[b0 >> 2];
        out += kBase64Alphabet[(b0 & 0x03) << 4 | b1 >> 4];
        out += left > 1 ? kBase64Alphabet[(b1 & 0x0F) << 2 | b2 >> 6] : '=';
        out += left > 2 ? kBase64Alphabet[b2 & 0x3F] : '=';
    }
    return out;
}

size_t base64Size(size_t bytes) { return (bytes + 2) / 3 * 4; }

// One encoded word of a display name and the bytes of the text it holds.
struct NameWord {
    std::string word;
    size_t used = 0;
};

// The heads of the text one encoded word of at most `room` characters
// holds, in whole characters (a character cut in two would reach a strict
// reader as two broken halves): the longest in the Q form, the longest in
// the B form, and the longest of either that ends after a blank; in bytes.
struct WordHeads {
    size_t q = 0, b = 0, afterBlank = 0;
    size_t Longest() const { return std::max(q, b); }
};

WordHeads wordHeads(std::string_view text, size_t room) {
    const size_t frame = kWordStart.size() + kWordEnd.size();
    WordHeads heads;
    size_t qSize = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const size_t piece = qEncoded(text.substr(i, n)).size();
        const bool qFits = heads.q == i && frame + qSize + piece <= room;
        const bool bFits = heads.b == i && frame + base64Size(i + n) <= room;
        if (!qFits && !bFits) break;
        if (qFits) {
            qSize += piece;
            heads.q = i + n;
        }
        if (bFits) heads.b = i + n;
        i += n;
        if (text[i - 1] == ' ' && i < text.size()) heads.afterBlank = i;
    }
    return heads;
}

// The encoded words the text takes, each the longest a folded line holds.
size_t wordsNeeded(std::string_view text) {
    size_t words = 0;
    for (; !text.empty(); ++words) text.remove_prefix(wordHeads(text, kLongestEncodedWord).Longest());
    return words;
}

// The first encoded word of the text within `room` characters: the longest
// head, in the Q form, which keeps Latin letters readable, where it holds as
// much as the shorter B form. A head that leaves text over ends after the
// last blank it holds where the rest takes no more words that way: a reader
// that keeps a blank between two encoded words then shows it beside the
// name's own blank rather than inside a word. Nothing is used when not even
// one character fits.
NameWord nameWord(std::string_view text, size_t room) {
    const WordHeads heads = wordHeads(text, room);
    size_t used = heads.Longest();
    if (used == 0) return {};
    if (used < text.size() && heads.afterBlank > 0 &&
        wordsNeeded(text.substr(heads.afterBlank)) <= wordsNeeded(text.substr(used)))
        used = heads.afterBlank;
    const std::string_view head = text.substr(0, used);
    if (used <= heads.q) return {std::string(kWordStart) + qEncoded(head) + std::string(kWordEnd), used};
    return {std::string(kBase64WordStart) + base64Text(head) + std::string(kWordEnd), used};
}

// A line break before what comes next on a header line, its trailing blanks
// dropped; none where the line has just been broken (an address list's
// continuation).
void breakLine(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty() || line.back() != '\n') line += kCRLF;
}

// A run of a display name's words as encoded words (RFC 2047): the first
// where the run stands, straight after the field's name or the previous
// address's separator (`first`) or after a blank, each later one on a folded
// line of its own. Readers drop the folding white space between two encoded
// words, so the run reads back as one text, its own blanks carried inside
// the words. No word passes 75 characters and no line 76.
void addEncodedRun(std::string& line, std::string_view run, bool first) {
    const size_t taken = column(line) + (first ? 0 : 1);
    const size_t room = taken < kHeaderLineLimit ? std::min(kHeaderLineLimit - taken, kLongestEncodedWord) : 0;
    const NameWord here = nameWord(run, room);
    if (here.used == run.size() || (here.used > 0 && room >= kLeastWordRoomOnLine)) {
        line += (first ? "" : " ") + here.word;
        run.remove_prefix(here.used);
    }
    while (!run.empty()) {
        const NameWord next = nameWord(run, kLongestEncodedWord);
        breakLine(line);
        line += " " + next.word;
        run.remove_prefix(next.used);
    }
}

// A display name added to a header line: between quotes when it is plain
// ASCII that looks like no encoded word, as it has always been written;
// otherwise each run of words that
// are not plain atoms becomes encoded words and the atoms between stay as
// they are. An encoded word then meets an atom or the address across a
// blank, which every reader keeps. True when it was encoded.
bool addDisplayName(std::string& line, const std::string& name) {
    if (isAscii(name) && foldsAtBlanks(name, kLongestNameWord) && !looksEncoded(name)) {
        line += quotedValue(name);
        return false;
    }
    const std::vector<std::string> words = vb::Split(headerValue(name), " ");
    bool first = true;
    for (size_t i = 0; i < words.size();) {
        if (isAtom(words[i])) {
            if (first)
                line += words[i++];
            else
                addFolded(line, words[i++]);
            first = false;
            continue;
        }
        std::string run = words[i++];
        while (i < words.size() && !isAtom(words[i])) run += " " + words[i++];
        addEncodedRun(line, run, first);
        first = false;
    }
    return true;
}

// "Subject: " and the subject, as encoded words when it is not plain ASCII,
// holds a word too long to fold or looks like encoded words.
std::string subjectLine(const std::string& subject) {
    if (isAscii(subject) && foldsAtBlanks(subject, kHeaderLineLimit) && !looksEncoded(subject))
        return "Subject: " + headerValue(subject);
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
    const std::string quoted = "\t" + attribute + "=" + quotedValue(value);
    if (isAscii(value) && quoted.size() <= kHeaderLineLimit) return quoted;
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

// The charset a text file is written in, from its bytes: "utf-8" after a
// UTF-8 byte order mark or when every byte belongs to a whole UTF-8
// character, "windows-1252" for any other byte above 127, and nothing for
// plain ASCII, which needs no label. Read in pieces, like the sending.
class CharsetOfBytes {
public:
    void Add(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) Take(data[i]);
    }
    std::string Result() const {
        if (bom_ == textfile::kByteOrderMark.size()) return kUtf8Charset;
        if (ascii_) return {};
        return utf8_ && pending_ == 0 ? kUtf8Charset : kAnsiCharset;
    }

private:
    void Take(uint8_t c) {
        if (seen_ < textfile::kByteOrderMark.size() && bom_ == seen_ &&
            c == static_cast<uint8_t>(textfile::kByteOrderMark[seen_]))
            ++bom_;
        ++seen_;
        if (c >= kFirstNonAscii) ascii_ = false;
        if (!utf8_) return;
        if (pending_ > 0) {
            if (c < low_ || c > high_) utf8_ = false;
            --pending_;
            low_ = 0x80;
            high_ = 0xBF;
            return;
        }
        if (c < 0x80) return;
        // Lead bytes, with the range of the byte after them that keeps the
        // character neither overlong nor a surrogate nor past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            Expect(1, 0x80, 0xBF);
        } else if (c >= 0xE0 && c <= 0xEF) {
            Expect(2, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF);
        } else if (c >= 0xF0 && c <= 0xF4) {
            Expect(3, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF);
        } else {
            utf8_ = false;
        }
    }
    void Expect(int count, uint8_t low, uint8_t high) {
        pending_ = count;
        low_ = low;
        high_ = high;
    }
    size_t seen_ = 0;
    size_t bom_ = 0;
    bool ascii_ = true;
    bool utf8_ = true;
    int pending_ = 0;
    uint8_t low_ = 0x80;
    uint8_t high_ = 0xBF;
};

std::string charsetOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    CharsetOfBytes charset;
    std::vector<uint8_t> piece(kBase64Piece);
    while (in) {
        in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        charset.Add(piece.data(), got);
    }
    return charset.Result();
}

// The longest line of a text whose lines end in CR LF, in bytes.
size_t longestLine(std::string_view text) {
    size_t longest = 0;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(kCRLF, start), text.size());
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

std::vector<uint8_t> rawBytes(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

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

// A message's own name, unique the world over (RFC 5322 3.6.4): the moment
// of sending and 64 random bits, under the sender's domain (else this
// computer's), so that no two senders' names meet. A relay that finds none
// adds its own, and filters count its absence against the message.
std::string clsMail::MessageIdLine() const {
    const vb::Date now = NowClock();
    std::random_device random;
    const uint64_t bits = (static_cast<uint64_t>(random()) << 32) | random();
    std::string unique;
    for (int shift = 60; shift >= 0; shift -= 4) unique += kHexDigits[(bits >> shift) & 0x0F];
    return "Message-ID: <" + std::to_string(vb::Year(now)) + twoDigits(vb::Month(now)) + twoDigits(vb::Day(now)) +
           twoDigits(vb::Hour(now)) + twoDigits(vb::Minute(now)) + twoDigits(vb::Second(now)) + "." + unique + "@" +
           MessageIdDomain() + ">";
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
        const bool more = i + 1 < addresses.size();
        if (encoded)
            addFolded(line, mailbox, more ? kAddressSeparator.size() : 0);
        else
            line += mailbox;
        if (more) line += std::string(kAddressSeparator) + kCRLF + "    ";
    }
    return line;
}

void clsMail::SendHeaderLine(const std::string& line) { SendLine(foldHeader(line)); }

void clsMail::SendHeaders(bool multipart) {
    SendHeaderLine(DateLine());
    SendHeaderLine(SenderHeader("From"));
    SendHeaderLine(AddressHeader("To", ToAddresses_, ToNames_));
    if (!CcAddresses_.empty()) SendHeaderLine(AddressHeader("Cc", CcAddresses_, CcNames_));
    if (!ReplyToAddress_.empty()) SendHeaderLine("Reply-to: <" + headerValue(ReplyToAddress_) + ">");
    SendHeaderLine(subjectLine(Subject_));
    SendLine(MessageIdLine());
    if (EncodeType_ != kEncodeMIME && EightBit()) {
        // Without these a reader would take the bytes for its own code page,
        // and a server that takes only 7-bit text would get 8-bit bytes.
        SendLine("MIME-Version: 1.0");
        SendLine(std::string("Content-Type: text/plain; charset=") + kQuote + BodyCharset_ + kQuote);
        SendLine(std::string("Content-Transfer-Encoding: ") + (SendsEightBit() ? "8bit" : "quoted-printable"));
    }
    if (EncodeType_ == kEncodeMIME) {
        SendLine("MIME-Version: 1.0");
        SendLine("X-Priority: " + std::to_string(Priority_));
        SendLine("X-MSMail-Priority: " + PriorityText_);
        SendLine("X-Mailer: Mailsprout " + std::to_string(forms::App.Major()) + "." +
                 std::to_string(forms::App.Minor()));
        if (Receipt_) SendHeaderLine(SenderHeader("Disposition-Notification-To"));
        if (multipart) {
            SendLine("Content-Type: multipart/mixed;");
            SendLine(std::string("\tboundary=") + kQuote + CurrentBoundary_ + kQuote + kCRLF);
            SendLine(std::string("This is a multi-part message in MIME format.") + kCRLF);
            SendLine("--" + CurrentBoundary_);
        }
        SendLine(std::string("Content-Type: ") + (AsHTML_ ? "text/html;" : "text/plain;"));
        SendLine(std::string("\tcharset=") + kQuote + BodyCharset_ + kQuote);
        const char* transfer = !EightBit() ? "7bit" : SendsEightBit() ? "8bit" : "quoted-printable";
        SendLine(std::string("Content-Transfer-Encoding: ") + transfer);
        if (AsHTML_ && !ContentBase_.empty()) SendHeaderLine("Content-Base: " + quotedValue(ContentBase_));
    }
    sckMail.SendData(std::string(kCRLF));
    SendBody();
}

// 8-bit text goes out as it is only to a server that takes it (8BITMIME);
// any other server gets it quoted-printable, which passes every relay
// unchanged, with or without MIME parts. The bytes are those of the charset
// the headers declared.
void clsMail::SendBody() {
    const bool utf8 = BodyIsUtf8();
    if (BodyQuotedPrintable())
        sckMail.SendData(rawBytes(quotedPrintable(utf8 ? MessageText_ : vb::ToAnsi(MessageText_)) + kCRLF + kCRLF));
    else
        sckMail.SendData(rawBytes((utf8 ? Message_ : vb::ToAnsi(Message_)) + kCRLF + kCRLF));
}

// A line longer than 998 bytes (a UTF-8 line of 998 characters may be) goes
// quoted-printable, which no server refuses and which gives the reader the
// line as it was written, not broken.
bool clsMail::SendsEightBit() const {
    if (!EightBit() || !EightBitMimeOffered_) return false;
    const std::string bytes = BodyIsUtf8() ? MessageText_ : vb::ToAnsi(MessageText_);
    return longestLine(bytes) <= static_cast<size_t>(kMaxLineLength);
}

bool clsMail::BodyQuotedPrintable() const { return EightBit() && !SendsEightBit(); }

bool clsMail::EightBit() const { return BodyCharset_ != kAsciiCharset; }

bool clsMail::BodyIsUtf8() const { return BodyCharset_ == kUtf8Charset; }

// ---- attachments ------------------------------------------------------------------

bool clsMail::SendAttachments(bool multipart) {
    for (size_t i = 0; i < AttachmentPaths_.size(); ++i) {
        const std::string& name = AttachmentNames_[i];
        RaiseStatus("Sending Attachment, " + name + "...");
        if (EncodeType_ == kEncodeMIME) {
            SendAttachmentHeaders(i);
            SendFile(AttachmentPaths_[i], kModeBase64);
            if (!Aborted_) SendLine("");
        } else {
            const bool quoted = BodyQuotedPrintable();
            SendLine(UULine("begin 600 " + headerValue(name), quoted));
            SendFile(AttachmentPaths_[i], 1);
            if (!Aborted_) SendLine(UULine("end", quoted));
        }
        if (Aborted_) return false;
        if (!WaitForSocketToDrain()) return false;
    }
    if (multipart) SendLine("--" + CurrentBoundary_ + "--");
    return true;
}

// A text file says which charset it is written in, so that a reader shows
// every letter of it, whichever the program that wrote it chose.
void clsMail::SendAttachmentHeaders(size_t index) {
    const std::string& name = AttachmentNames_[index];
    const std::string type = GetContentType(name, kDefaultContentType);
    SendLine("--" + CurrentBoundary_);
    SendLine("Content-Type: " + type + ";");
    if (vb::AsciiLower(type).rfind("text/", 0) == 0) {
        const std::string charset = charsetOfFile(AttachmentPaths_[index]);
        if (!charset.empty()) SendLine(std::string("\tcharset=") + kQuote + charset + kQuote + ";");
    }
    SendLine(parameterLines("name", name));
    SendLine("Content-Transfer-Encoding: base64");
    SendLine("Content-Disposition: attachment;");
    SendLine(parameterLines("filename", name) + kCRLF);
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
        const bool quoted = BodyQuotedPrintable();
        while (in) {
            in.read(reinterpret_cast<char*>(line), kUULineBytes);
            const auto got = static_cast<size_t>(in.gcount());
            if (got == 0) break;
            sckMail.SendData(UULine(uuEncodeBytes(line, got), quoted) + kCRLF);
            if (++lines % kUULinesPerYield == 0) forms::DoEvents();
        }
    }
    if (in.bad()) {
        AddError(vb::ErrorText(vb::err::PathFileAccess));
        RaiseErrors();
    }
}

void clsMail::SendLine(const std::string& line) { sckMail.SendData(line + kCRLF); }

// A line of a uuencoded file as it crosses: after a quoted-printable body
// (`quoted`) it is quoted-printable too (its "=" would otherwise be read as
// escapes and soft breaks); otherwise a dot that opens it is doubled, which
// the server takes off again (a last group of 14 bytes starts with one).
std::string clsMail::UULine(const std::string& line, bool quoted) {
    if (quoted) return quotedPrintable(line);
    return !line.empty() && line[0] == '.' ? "." + line : line;
}

// ---- the body as stored -----------------------------------------------------------

void clsMail::Message(const std::string& v) {
    MessageText_ = withCRLF(v);
    Message_ = PrepareMessage(MessageText_);
    if (isAscii(Message_))
        BodyCharset_ = kAsciiCharset;
    else
        BodyCharset_ = vb::FromAnsi(vb::ToAnsi(Message_)) == Message_ ? kAnsiCharset : kUtf8Charset;
}

// Globals, settings files, the recent-file list and the text scrambler.
#include "core/modBase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "platform/forms/Constants.h"
#include "platform/ini/Profile.h"
#include "platform/vb/Ascii.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

// Private-profile values are read into a buffer of this many characters.
constexpr int32_t kIniBufferSize = 1024;

// The scrambler's addends, used in turn by the characters of the text. Each
// keeps code + addend within three digits (at most 255 + 744).
constexpr std::array<int32_t, 4> kScramblerAddends = {137, 58, 211, 94};
constexpr int32_t kScrambledMinimumChars = 10;
constexpr int32_t kScrambledGroupDigits = 3;
constexpr int32_t kAnsiMax = 255;

int32_t addendAt(size_t index) { return kScramblerAddends[index % kScramblerAddends.size()]; }

void report(const vb::Error& e) {
    if (ReportError)
        ReportError(e);
    else
        std::cerr << vb::ErrorMessage(e) << '\n';
}

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%02d/%02d/%04d", local->tm_mon + 1, local->tm_mday, local->tm_year + 1900);
    return text.data();
}

// Settings a write could not store (a full disk, a read-only file): kept
// here for the rest of the run, so that what the user chose holds until the
// program ends, and written with the next write to their file that goes
// through. By file, then by section and key as the file finds them (blanks
// trimmed, ASCII letters in any case).
struct UnwrittenValue {
    std::string Section;
    std::string Key;
    std::string Value;
};
using UnwrittenValues = std::map<std::string, UnwrittenValue>;
std::map<std::string, UnwrittenValues>& unwritten() {
    static std::map<std::string, UnwrittenValues> values;
    return values;
}

std::string iniName(std::string_view name) {
    constexpr std::string_view kBlanks = " \t";
    const size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return vb::AsciiLower(name.substr(first, name.find_last_not_of(kBlanks) - first + 1));
}

std::string unwrittenId(std::string_view Section, std::string_view Key) {
    return iniName(Section) + '\n' + iniName(Key);
}

const std::string* unwrittenValue(const std::string& FilePath, std::string_view Section, std::string_view Key) {
    const auto file = unwritten().find(FilePath);
    if (file == unwritten().end()) return nullptr;
    const auto value = file->second.find(unwrittenId(Section, Key));
    return value == file->second.end() ? nullptr : &value->second.Value;
}

// The keys of Section kept for FilePath.
std::vector<std::string> unwrittenKeys(std::string_view Section, const std::string& FilePath) {
    std::vector<std::string> keys;
    const auto file = unwritten().find(FilePath);
    if (file == unwritten().end()) return keys;
    const std::string section = iniName(Section);
    for (const auto& [id, v] : file->second)
        if (iniName(v.Section) == section) keys.push_back(v.Key);
    return keys;
}

// The number n of a key "File<n>" written as the list writes it, 0 otherwise.
int32_t fileKeyNumber(std::string_view key) {
    constexpr std::string_view kPrefix = "file";
    if (key.size() <= kPrefix.size() || vb::LCase(key.substr(0, kPrefix.size())) != kPrefix) return 0;
    const auto digits = key.substr(kPrefix.size());
    if (digits[0] == '0') return 0;
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return (ec == std::errc() && end == digits.data() + digits.size()) ? n : 0;
}

// The entries File<n> the list holds, each numbered, in the order of their numbers.
std::vector<std::pair<int32_t, std::string>> fileKeys(const std::string& iniPath) {
    std::vector<std::pair<int32_t, std::string>> keys;
    for (auto& key : ini::GetPrivateProfileKeyNames(ProgramIni::FileList::Name, iniPath))
        if (const int32_t n = fileKeyNumber(key); n > 0) keys.emplace_back(n, std::move(key));
    for (auto& key : unwrittenKeys(ProgramIni::FileList::Name, iniPath))
        if (const int32_t n = fileKeyNumber(key); n > 0) keys.emplace_back(n, std::move(key));
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A number written twice (in two letter cases) is the first one's.
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    return keys;
}

std::vector<std::string> recentFilesWithout(const std::string& lowered, const std::string& iniPath) {
    std::vector<std::string> files;
    for (auto& entry : RecentFiles(iniPath))
        if (vb::LCase(entry.Path) != lowered) files.push_back(std::move(entry.Path));
    return files;
}

// The first group of a scrambled text kept in UTF-8 bytes: no ANSI text can
// begin with it, as no character code plus its addend reaches it.
constexpr std::string_view kUtf8Marker = "999";

// Whether Text is well-formed UTF-8 (shortest forms, no surrogates).
bool validUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        constexpr uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kShortest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string scrambledGroup(int32_t value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%03d", value);
    return text.data();
}

// A group of the scrambled text: one to three decimal digits.
int32_t groupValue(std::string_view group) {
    if (group.empty() || !std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; }))
        vb::Raise(vb::err::InvalidCall);
    int32_t value = 0;
    std::from_chars(group.data(), group.data() + group.size(), value);
    return value;
}

// The groups after the marker: UTF-8 bytes, each with its addend.
std::string decodeUtf8(std::string_view digits) {
    std::string text;
    size_t index = 0;
    for (size_t pos = 0; pos < digits.size(); pos += kScrambledGroupDigits, ++index) {
        const int32_t code = groupValue(digits.substr(pos, kScrambledGroupDigits)) - addendAt(index);
        if (code < 0 || code > kAnsiMax) vb::Raise(vb::err::InvalidCall);
        text += static_cast<char>(code);
    }
    if (!validUtf8(text)) vb::Raise(vb::err::InvalidCall);
    return text;
}

}  // namespace

std::string_view DefaultDatabasePassword() { return "QMVRTK"; }

// ---- Settings files ----------------------------------------------------------

namespace {

// The one message of a settings file that cannot be written: what stands in
// the way, the file by its whole path, and that the change holds for this run.
std::string unwrittenMessage(vb::WriteCause cause, const std::string& FilePath) {
    const std::string file = "'" + FilePath + "'";
    const std::string held =
        "  The settings you change hold until the program ends, but are not kept for its next start";
    switch (cause) {
        case vb::WriteCause::DiskFull:
            return "There is no room left on the disk for the settings file " + file + "." + held +
                   ": make room on that disk to keep them.";
        case vb::WriteCause::NoWriting:
            return "The settings file " + file +
                   " cannot be written: it is read-only, or it or its folder belongs to another account." + held +
                   ": make the file and its folder writable for you to keep them.";
        case vb::WriteCause::Folder:
        case vb::WriteCause::Link:
        case vb::WriteCause::Other: break;
    }
    return "The settings file " + file + " cannot be written." + held + ".";
}

// Tells the user, once per run and file, that the file cannot be written.
void reportUnwritten(vb::WriteCause cause, const std::string& FilePath) {
    static std::set<std::string> reported;
    if (reported.insert(FilePath).second)
        modFile::ShowMessage(unwrittenMessage(cause, FilePath), modFile::vbExclamation, modFile::ProductTitle);
}

// Writes the values kept for FilePath while its file takes them.
void writeUnwritten(const std::string& FilePath) {
    const auto file = unwritten().find(FilePath);
    if (file == unwritten().end()) return;
    auto& values = file->second;
    for (auto it = values.begin(); it != values.end();) {
        const auto& v = it->second;
        if (ini::WriteProfileString(v.Section, v.Key, v.Value, FilePath).Result != ini::ProfileWrite::Outcome::Written)
            return;
        it = values.erase(it);
    }
    unwritten().erase(file);
}

}  // namespace

std::string ReadIniValue(std::string_view Section, std::string_view Key, std::string_view Default,
                         const std::string& FilePath) {
    std::string buffer;
    if (const std::string* kept = unwrittenValue(FilePath, Section, Key))
        buffer = kept->substr(0, kIniBufferSize - 1);
    else
        ini::GetPrivateProfileStringA(Section, Key, Default, buffer, kIniBufferSize, FilePath);
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\0'), buffer.end());
    return vb::Trim(buffer);
}

void WriteIniValue(std::string_view Section, std::string_view Key, std::string_view Value,
                   const std::string& FilePath) {
    const ini::ProfileWrite write = ini::WriteProfileString(Section, Key, Value, FilePath);
    using Outcome = ini::ProfileWrite::Outcome;
    if (write.Result == Outcome::Refused) return;
    if (write.Result == Outcome::Written) {
        if (const auto file = unwritten().find(FilePath); file != unwritten().end()) {
            file->second.erase(unwrittenId(Section, Key));
            writeUnwritten(FilePath);
        }
        return;
    }
    unwritten()[FilePath][unwrittenId(Section, Key)] = {std::string(Section), std::string(Key), std::string(Value)};
    reportUnwritten(write.Cause, FilePath);
}

std::string SettingsFileRefusal(const std::string& FilePath) {
    const std::string kind = ini::NotRegularFileKind(FilePath);
    if (kind.empty()) return {};
    return "The settings file '" + FilePath + "' is " + kind +
           ", not a regular file.  Only a regular file is used as a settings file, so remove or rename what is at "
           "that name, and try again.";
}

std::string SectionName(const IniKey& Key) {
    return Key.Section == kPoolIDSection ? CurrentPoolID : std::string(Key.Section);
}

std::string DefaultValue(const IniKey& Key) {
    switch (Key.From) {
        case DefaultFrom::DataFolder: return DataFolder;
        case DefaultFrom::Today: return todayText();
        case DefaultFrom::Text:
        case DefaultFrom::CurrentPrinter: break;
    }
    return std::string(Key.Default);
}

namespace {

// The settings already reported this run, by file, section and key.
std::set<std::string>& reportedSettings() {
    static std::set<std::string> reported;
    return reported;
}

// Whether Value is what a key of that kind holds; a conversion that raises
// (a word, a number beyond the range) is a no.
template <typename Accepts>
bool holds(std::string_view value, Accepts accepts) {
    try {
        return accepts(value);
    } catch (const vb::Error&) {
        return false;
    }
}

bool holdsSwitch(std::string_view value) {
    const std::string word = vb::LCase(vb::Trim(value));
    return word == "true" || word == "false" || holds(value, [](std::string_view v) {
               vb::CLng(v);
               return true;
           });
}

// The whole number Value reads as when Key may hold it (within Min to Max,
// and kept by the key's Rule); none for anything else.
std::optional<int32_t> numberIn(const IniKey& Key, std::string_view value) {
    int32_t number = 0;
    const bool held = holds(value, [&](std::string_view v) {
        number = vb::CLng(v);
        return IniTakes(Key, number);
    });
    return held ? std::optional<int32_t>(number) : std::nullopt;
}

// Tells the user, once per run, file, section and key, that Key was passed over for Used.
void reportBadSetting(const IniKey& Key, const std::string& FilePath, std::string_view Used) {
    const std::string id = FilePath + '\n' + SectionName(Key) + '\n' + std::string(Key.Key);
    if (reportedSettings().insert(id).second)
        modFile::ShowMessage(BadSettingMessage(Key, FilePath, Used), modFile::vbExclamation, modFile::ProductTitle);
}

// What the stored value of Key is read as: Empty, without a word, for an
// empty or missing value; the value when Accepts takes it; otherwise
// Fallback, which the user is told of once.
template <typename Accepts>
std::string settledValue(const IniKey& Key, const std::string& FilePath, Accepts accepts, const std::string& Empty,
                         const std::string& Fallback) {
    std::string value = ReadIniValue(SectionName(Key), Key.Key, "", FilePath);
    if (value.empty()) return Empty;
    if (accepts(value)) return value;
    reportBadSetting(Key, FilePath, Fallback);
    return Fallback;
}

// As above, with the key's default for an empty value and for one not taken.
template <typename Accepts>
std::string settledValue(const IniKey& Key, const std::string& FilePath, Accepts accepts) {
    const std::string byDefault = DefaultValue(Key);
    return settledValue(Key, FilePath, accepts, byDefault, byDefault);
}

auto numberOf(const IniKey& Key) {
    return [&Key](std::string_view value) { return numberIn(Key, value).has_value(); };
}

}  // namespace

std::string ReadIniValue(const IniKey& Key, const std::string& FilePath) {
    switch (Key.Holds) {
        case IniValue::Number: return settledValue(Key, FilePath, numberOf(Key));
        case IniValue::Switch: return settledValue(Key, FilePath, holdsSwitch);
        case IniValue::Text: break;
    }
    return ReadIniValue(SectionName(Key), Key.Key, DefaultValue(Key), FilePath);
}

std::string ReadIniValue(const IniKey& Key, std::string_view Default, const std::string& FilePath) {
    return ReadIniValue(SectionName(Key), Key.Key, Default, FilePath);
}

void WriteIniValue(const IniKey& Key, std::string_view Value, const std::string& FilePath) {
    WriteIniValue(SectionName(Key), Key.Key, Value, FilePath);
}

bool ReadIniFlag(const IniKey& Key, const std::string& FilePath) {
    return vb::CBool(settledValue(Key, FilePath, holdsSwitch));
}

int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath) {
    return vb::CLng(settledValue(Key, FilePath, numberOf(Key)));
}

bool IniHolds(const IniKey& Key, std::string_view Value) {
    const std::string value = vb::Trim(Value);  // as a read finds it
    if (value.empty()) return true;
    switch (Key.Holds) {
        case IniValue::Number: return numberOf(Key)(value);
        case IniValue::Switch: return holdsSwitch(value);
        case IniValue::Text: break;
    }
    return true;
}

int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath, const std::function<bool(int32_t)>& Accepts,
                    int32_t Fallback) {
    const auto taken = [&](std::string_view value) {
        const auto number = numberIn(Key, value);
        return number && Accepts(*number);
    };
    const std::string byDefault = DefaultValue(Key);
    const std::string fallback = std::to_string(Fallback);
    return vb::CLng(settledValue(Key, FilePath, taken, taken(byDefault) ? byDefault : fallback, fallback));
}

StoredPlacement ReadPlacement(const IniKey& Left, const IniKey& Top, const IniKey& Width, const IniKey& Height,
                              const std::string& FilePath) {
    const auto read = [&](const IniKey& key) { return static_cast<float>(ReadIniLong(key, FilePath)); };
    StoredPlacement stored{read(Left), read(Top), read(Width), read(Height)};
    if (stored.Width >= forms::kTwipsPerPixel && stored.Height >= forms::kTwipsPerPixel) return stored;
    const auto byDefault = [](const IniKey& key) { return static_cast<float>(vb::CLng(DefaultValue(key))); };
    return {byDefault(Left), byDefault(Top), byDefault(Width), byDefault(Height)};
}

std::string BadSettingMessage(const IniKey& Key, const std::string& FilePath) {
    return BadSettingMessage(Key, FilePath, DefaultValue(Key));
}

std::string BadSettingMessage(const IniKey& Key, const std::string& FilePath, std::string_view Used) {
    const size_t slash = FilePath.find_last_of('/');
    const std::string file = slash == std::string::npos ? FilePath : FilePath.substr(slash + 1);
    // A value other than the key's default (one a count of what the file
    // holds gives) is named as what is used, never as the default.
    const std::string used = Used == DefaultValue(Key) ? "its default (" + std::string(Used) + ") is used."
                                                       : std::string(Used) + " is used instead.";
    return "The setting " + std::string(Key.Key) + " in [" + SectionName(Key) + "] of " + file +
           " is not understood, so " + used;
}

std::string ProgramIni::FileList::FileKey(int32_t n) { return "File" + std::to_string(n); }
std::string ProgramIni::Palette::CustomKey(int32_t n) { return "Custom" + std::to_string(n); }

std::vector<RecentFile> RecentFiles(const std::string& FilePath) {
    namespace FileList = ProgramIni::FileList;
    const auto keys = fileKeys(FilePath);
    const int32_t highest = keys.empty() ? 0 : keys.back().first;
    const int32_t count =
        ReadIniLong(FileList::FileCount, FilePath, [highest](int32_t n) { return n >= 0 && n <= highest; }, highest);
    std::vector<RecentFile> files;
    for (const auto& [n, key] : keys) {
        if (n > count) break;
        std::string path = ReadIniValue(FileList::Name, key, "", FilePath);
        if (!path.empty()) files.push_back({FileList::FileKey(n), std::move(path)});
    }
    return files;
}

void AddRecentFile(std::string_view FileName, bool SetAuto) {
    namespace FileList = ProgramIni::FileList;
    try {
        const std::string& iniPath = ProgramIniPath;
        const std::string name = vb::Trim(FileName);
        std::vector<std::string> files{name};
        for (auto& entry : recentFilesWithout(vb::LCase(name), iniPath)) files.push_back(std::move(entry));

        WriteIniValue(FileList::FileCount, std::to_string(files.size()), iniPath);
        for (size_t i = 0; i < files.size(); ++i)
            WriteIniValue(FileList::Name, FileList::FileKey(static_cast<int32_t>(i + 1)), files[i], iniPath);
        if (SetAuto) WriteIniValue(ProgramIni::Settings::AutoDB, FileName, iniPath);
    } catch (const std::exception& e) {
        report(vb::FromException(e));
    }
}

// ---- Text scrambler ------------------------------------------------------------

std::string EncodeText(std::string_view Text) {
    std::string padded(Text);
    if (!validUtf8(padded))
        vb::Raise(vb::err::InvalidCall, "modBase.EncodeText",
                  "The text holds a character that cannot be stored in the settings file.");
    const int32_t length = vb::Len(padded);
    if (length < kScrambledMinimumChars) padded += vb::Space(kScrambledMinimumChars - length);

    // A text the ANSI code page holds is kept in its bytes, as settings files
    // always had it; any other (Cyrillic, Chinese) in its UTF-8 bytes behind
    // the marker group, which no ANSI text begins with.
    const std::string ansi = vb::ToAnsi(padded);
    const bool inAnsi = vb::FromAnsi(ansi) == padded;
    const std::string& bytes = inAnsi ? ansi : padded;
    std::string digits = inAnsi ? std::string() : std::string(kUtf8Marker);
    for (size_t i = 0; i < bytes.size(); ++i)
        digits += scrambledGroup(static_cast<unsigned char>(bytes[i]) + addendAt(i));
    return digits;
}

std::string DecodeText(std::string_view Digits) {
    if (Digits.substr(0, kUtf8Marker.size()) == kUtf8Marker) return decodeUtf8(Digits.substr(kUtf8Marker.size()));
    std::string text;
    const int32_t length = vb::Len(Digits);
    size_t index = 0;
    for (int32_t pos = 1; pos <= length; pos += kScrambledGroupDigits, ++index) {
        const int32_t code = groupValue(vb::Mid(Digits, pos, kScrambledGroupDigits)) - addendAt(index);
        if (code < 0 || code > kAnsiMax) vb::Raise(vb::err::InvalidCall);
        text += vb::Chr(code);
    }
    return text;
}

}  // namespace modBase

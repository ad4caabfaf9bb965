// Globals, settings files, the recent-file list and the text scrambler.
#include "core/modBase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <iostream>
#include <set>

#include "platform/forms/Constants.h"
#include "platform/ini/Profile.h"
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

std::string ReadIniValue(std::string_view Section, std::string_view Key, std::string_view Default,
                         const std::string& FilePath) {
    std::string buffer;
    ini::GetPrivateProfileStringA(Section, Key, Default, buffer, kIniBufferSize, FilePath);
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\0'), buffer.end());
    return vb::Trim(buffer);
}

void WriteIniValue(std::string_view Section, std::string_view Key, std::string_view Value,
                   const std::string& FilePath) {
    ini::WritePrivateProfileStringA(Section, Key, Value, FilePath);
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

bool isLong(std::string_view value) {
    vb::CLng(value);
    return true;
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
    return word == "true" || word == "false" || holds(value, isLong);
}

// A whole number within the key's own range.
auto numberOf(const IniKey& key) {
    return [&key](std::string_view value) {
        return holds(value, [&key](std::string_view v) {
            const int32_t n = vb::CLng(v);
            return n >= key.Min && n <= key.Max;
        });
    };
}

// Tells the user, once per run, file, section and key, that Key was passed over for Used.
void reportBadSetting(const IniKey& Key, const std::string& FilePath, std::string_view Used) {
    const std::string id = FilePath + '\n' + SectionName(Key) + '\n' + std::string(Key.Key);
    if (reportedSettings().insert(id).second)
        modFile::ShowMessage(BadSettingMessage(Key, FilePath, Used), modFile::vbExclamation, modFile::ProductTitle);
}

// The value of Key, or the key's default (reported once) when the value is
// not what Accepts takes. An empty value is the default without a word.
template <typename Accepts>
std::string checkedValue(const IniKey& Key, const std::string& FilePath, Accepts accepts) {
    std::string value = ReadIniValue(SectionName(Key), Key.Key, DefaultValue(Key), FilePath);
    if (value.empty()) return DefaultValue(Key);
    if (accepts(value)) return value;
    reportBadSetting(Key, FilePath, DefaultValue(Key));
    return DefaultValue(Key);
}

}  // namespace

std::string ReadIniValue(const IniKey& Key, const std::string& FilePath) {
    switch (Key.Holds) {
        case IniValue::Number: return checkedValue(Key, FilePath, numberOf(Key));
        case IniValue::Switch: return checkedValue(Key, FilePath, holdsSwitch);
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

double ReadIniNumber(const IniKey& Key, const std::string& FilePath) {
    const auto isNumber = [&Key](std::string_view v) {
        const double n = vb::CDbl(v);
        return n >= Key.Min && n <= Key.Max;
    };
    return vb::CDbl(checkedValue(Key, FilePath, [&](std::string_view v) { return holds(v, isNumber); }));
}

bool ReadIniFlag(const IniKey& Key, const std::string& FilePath) {
    return vb::CBool(checkedValue(Key, FilePath, holdsSwitch));
}

int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath) {
    return vb::CLng(checkedValue(Key, FilePath, numberOf(Key)));
}

int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath, const std::function<bool(int32_t)>& Accepts,
                    int32_t Fallback) {
    const std::string value = ReadIniValue(SectionName(Key), Key.Key, "", FilePath);
    if (value.empty()) {
        const int32_t byDefault = vb::CLng(DefaultValue(Key));
        return Accepts(byDefault) ? byDefault : Fallback;
    }
    int32_t number = 0;
    if (holds(value, [&](std::string_view v) {
            number = vb::CLng(v);
            return number >= Key.Min && number <= Key.Max && Accepts(number);
        }))
        return number;
    reportBadSetting(Key, FilePath, std::to_string(Fallback));
    return Fallback;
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
    return "The setting " + std::string(Key.Key) + " in [" + SectionName(Key) + "] of " + file +
           " is not understood, so its default (" + std::string(Used) + ") is used.";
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

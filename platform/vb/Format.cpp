// VB's Format. Sections: pattern sections; number patterns; date patterns;
// the three entry points.
//
// The separators are fixed on purpose: "," groups thousands, "." is the decimal
// point, "/" and ":" separate date and time parts, and day and month names are
// English. Formatted texts go into SQL, files, pages and mail that other copies
// of the program read back, so they must not change with the process locale.
#include "platform/vb/Format.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/vb/Ascii.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/detail/Calendar.h"
#include "platform/vb/detail/Decimal.h"
#include "platform/vb/detail/NumberText.h"

namespace vb {

namespace {

constexpr size_t kGroupSize = 3;
constexpr int kPercentShift = 2;  // "%" shows the value times 100
constexpr int kHoursPerHalfDay = 12;

// ---- Pattern sections ----

// The pattern split at ";" outside quotes and escapes (positive; negative; zero).
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    bool quoted = false;
    // A quote toggles quoted mode, and outside quotes a backslash skips the next character, so
    // "\;" stays inside its section. An empty pattern, or one with no ";", gives a single section,
    // so sections[0] always exists.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '\\' && !quoted)
            ++i;
        else if (c == ';' && !quoted) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last section is pushed even when it is empty. So "0.00;" yields an empty second section,
    // which FormatNumber treats as absent.
    sections.push_back(pattern.substr(start));
    return sections;
}

bool IsDateLetter(char c) {
    switch (AsciiLower(c)) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 'w':
        case 'q': return true;
        default: return false;
    }
}

// A date pattern has date letters and no digit placeholders.
bool IsDatePattern(std::string_view section) {
    bool dateLetter = false;
    bool quoted = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\')
            ++i;
        else if (c == '0' || c == '#')
            return false;
        else if (IsDateLetter(c))
            dateLetter = true;
    }
    // Letters inside quotes or after a backslash are not counted, so a section whose only letters
    // are quoted is not a date pattern.
    return dateLetter;
}

// ---- Number patterns ----

struct NumToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;  // for literals
    bool IsDigit() const { return kind == Zero || kind == Hash; }
};

std::vector<NumToken> TokenizeNumber(std::string_view section) {
    std::vector<NumToken> tokens;
    // Adjacent literal characters merge into one token, so a unit such as "kg" is a single Literal
    // that Analyze sees as one token.
    const auto literal = [&tokens](std::string_view text) {
        if (!tokens.empty() && tokens.back().kind == NumToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({NumToken::Literal, std::string(text)});
    };
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': tokens.push_back({NumToken::Zero, {}}); break;
            case '#': tokens.push_back({NumToken::Hash, {}}); break;
            case '.': tokens.push_back({NumToken::Point, {}}); break;
            case ',': tokens.push_back({NumToken::Comma, {}}); break;
            case '%': tokens.push_back({NumToken::Percent, {}}); break;
            case '"': {
                // An unclosed quote takes the rest of the section as literal text. i lands on the
                // closing quote, and the loop's ++i steps past it.
                const size_t end = section.find('"', i + 1);
                const size_t stop = end == std::string_view::npos ? section.size() : end;
                literal(section.substr(i + 1, stop - i - 1));
                i = stop;
                break;
            }
            case '\\':
                // A lone backslash at the end of the section adds nothing.
                if (i + 1 < section.size()) literal(section.substr(++i, 1));
                break;
            // Any other character (a space, "$", a letter) is shown as written.
            default: literal(section.substr(i, 1));
        }
    }
    return tokens;
}

// What a number section asks for, read from its tokens.
struct NumberLayout {
    size_t point = 0;       // index of the decimal point token (tokens.size() when none)
    int integerZeros = 0;   // minimum whole digits
    int fractionMax = 0;    // decimals shown at most
    int fractionMin = 0;    // decimals always shown
    bool grouping = false;  // "," between whole-number placeholders
    bool percent = false;
    bool literalInsideWhole = false;  // literals between whole-number placeholders
};

NumberLayout Analyze(const std::vector<NumToken>& tokens) {
    NumberLayout l;
    // With no point, point equals tokens.size(). The whole-number loops then span every token and
    // the fraction loop runs zero times.
    l.point = tokens.size();
    for (size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == NumToken::Point) {
            l.point = k;
            break;
        }
    size_t firstDigit = tokens.size();
    size_t lastDigit = 0;
    for (size_t k = 0; k < l.point; ++k) {
        if (!tokens[k].IsDigit()) continue;
        firstDigit = std::min(firstDigit, k);
        lastDigit = k;
        if (tokens[k].kind == NumToken::Zero) ++l.integerZeros;
    }
    // Only tokens strictly between the first and last whole placeholder count. "#,##0" groups, but
    // the comma in "0," lies after the last placeholder and is neither grouping nor an inner
    // literal.
    for (size_t k = firstDigit; k < l.point && k < lastDigit; ++k) {
        if (tokens[k].kind == NumToken::Comma) l.grouping = true;
        if (tokens[k].kind == NumToken::Literal) l.literalInsideWhole = true;
    }
    int position = 0;
    for (size_t k = l.point + 1; k < tokens.size(); ++k) {
        if (!tokens[k].IsDigit()) continue;
        ++position;
        // fractionMin is the position of the last "0" after the point. So "0.0##" gives min 1 and
        // max 3, and "0.#0" forces two decimals.
        if (tokens[k].kind == NumToken::Zero) l.fractionMin = position;
    }
    l.fractionMax = position;
    for (const auto& t : tokens) l.percent = l.percent || t.kind == NumToken::Percent;
    return l;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (size_t k = 0; k < digits.size(); ++k) {
        // A comma goes before each digit whose count from the right is a multiple of three: with
        // "1234567", k = 1 and k = 4 qualify, giving "1,234,567".
        if (k > 0 && (digits.size() - k) % kGroupSize == 0) out += ',';
        out += digits[k];
    }
    return out;
}

// The whole-number digits as each placeholder shows them, right to left; extra
// digits go to the leftmost placeholder.
std::vector<std::string> DistributeWhole(const std::vector<NumToken>& tokens, const NumberLayout& l,
                                         std::string whole) {
    std::vector<std::string> shown(tokens.size());
    size_t leftmost = l.point;
    // Walks the whole placeholders from right to left, giving each the next digit from the right.
    // Once the digits run out, "0" placeholders show 0 and "#" placeholders stay empty.
    for (size_t k = l.point; k-- > 0;) {
        if (!tokens[k].IsDigit()) continue;
        leftmost = k;
        if (!whole.empty()) {
            shown[k] = whole.back();
            whole.pop_back();
        } else if (tokens[k].kind == NumToken::Zero) {
            shown[k] = "0";
        }
    }
    // Digits left over after every placeholder is filled are prefixed to the leftmost one. 12345
    // with "##-##" fills 5, 4, 3, 2 and prefixes 1, showing "123-45".
    if (leftmost < l.point) shown[leftmost] = whole + shown[leftmost];
    return shown;
}

// The whole part as one text at the leftmost placeholder (used with grouping).
std::vector<std::string> PlaceWhole(const std::vector<NumToken>& tokens, const NumberLayout& l, std::string whole) {
    std::vector<std::string> shown(tokens.size());
    // Pads to the count of "0" placeholders before grouping: 5 with "000" becomes "005". The whole
    // text, commas included, then sits at the first whole placeholder, and the other placeholders
    // show nothing.
    if (static_cast<int>(whole.size()) < l.integerZeros) whole.insert(0, l.integerZeros - whole.size(), '0');
    if (l.grouping) whole = Grouped(whole);
    for (size_t k = 0; k < l.point; ++k)
        if (tokens[k].IsDigit()) {
            shown[k] = whole;
            break;
        }
    return shown;
}

// Formats the magnitude of a rounded decimal with one section's tokens.
std::string RenderNumber(const std::vector<NumToken>& tokens, const NumberLayout& l, const detail::Decimal& value) {
    const std::string whole = value.IntegerDigits();
    // Placeholders split the digits only when a literal sits between them and no comma groups
    // them. Otherwise the whole part goes in one piece.
    auto shown = l.grouping || !l.literalInsideWhole ? PlaceWhole(tokens, l, whole) : DistributeWhole(tokens, l, whole);
    const bool wholePlaceholders =
        std::any_of(tokens.begin(), tokens.begin() + l.point, [](const NumToken& t) { return t.IsDigit(); });
    // The value's own fraction length, capped at fractionMax and raised to fractionMin. 1.5 with
    // "0.00#" gives max(2, min(1, 3)) = 2 decimals.
    const int decimals = std::max(l.fractionMin, std::min(value.FractionLength(), l.fractionMax));
    const std::string fraction = value.FractionDigits(decimals);
    std::string out;
    int fractionIndex = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const NumToken& t = tokens[k];
        if (k == l.point) {
            if (!wholePlaceholders) out += whole;  // no place for the whole part: put it before the point
            out += '.';
        } else if (t.kind == NumToken::Literal) {
            out += t.text;
        } else if (t.kind == NumToken::Percent) {
            out += '%';
        } else if (t.IsDigit() && k < l.point) {
            out += shown[k];
        } else if (t.IsDigit()) {
            // Fraction placeholders beyond the decimals count print nothing, so unused trailing
            // "#" positions drop out.
            if (fractionIndex < decimals) out += fraction[fractionIndex];
            ++fractionIndex;
        }
    }
    return out;
}

// Rounds the number's 15-significant-digit text, the one CStr shows: a sum
// that lands a hair under a half (37.644999999999996 for 37.645) still rounds
// as the half a person reads.
detail::Decimal Rounded(double magnitude, const NumberLayout& l) {
    auto d = detail::Decimal::FromDouble(magnitude, detail::kDoubleDigits);
    // The sign is dropped here. FormatNumber decides whether to show it and how.
    d.negative = false;
    // Percent scales by moving the decimal exponent two places instead of multiplying the double.
    // So 0.125 with "0%" rounds 12.5 away from zero to 13. Zero keeps its exponent.
    if (l.percent) d.exponent += d.IsZero() ? 0 : kPercentShift;
    d.RoundTo(l.fractionMax, detail::HalfRule::AwayFromZero);
    return d;
}

// A number section read into its tokens and layout.
struct ParsedSection {
    std::vector<NumToken> tokens;
    NumberLayout layout;
};

// A table formats thousands of cells with the same few patterns: each
// section is read once per thread and kept (a bounded number of them).
const ParsedSection& Parsed(std::string_view section) {
    constexpr size_t kKeptSections = 256;
    // Keyed by the section text. std::less<> lets the string_view search without building a
    // string.
    thread_local std::map<std::string, ParsedSection, std::less<>> kept;
    if (const auto it = kept.find(section); it != kept.end()) return it->second;
    // When the cache is full, the whole cache is dropped, so at most 256 sections are kept per
    // thread. A returned reference stays valid only until a later call on the same thread clears
    // the cache.
    if (kept.size() >= kKeptSections) kept.clear();
    ParsedSection parsed;
    parsed.tokens = TokenizeNumber(section);
    parsed.layout = Analyze(parsed.tokens);
    return kept.emplace(std::string(section), std::move(parsed)).first->second;
}

std::string FormatNumber(double v, std::string_view pattern) {
    const auto sections = SplitSections(pattern);
    // -0.0 is not less than zero, so it takes the first section with no minus sign.
    const bool negative = v < 0;
    std::string_view section = sections[0];
    bool minus = negative;
    // A second section counts only when it is non-empty. With "0;;x", negatives use the first
    // section and get a leading minus.
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        minus = false;  // the negative section shows the sign its own way
    }
    const ParsedSection* parsed = &Parsed(section);
    auto value = Rounded(v, parsed->layout);
    // The zero section is chosen by the rounded value, not by the input. 0.004 with
    // "0.00;-0.00;\"nil\"" rounds to zero and shows nil.
    if (value.IsZero()) {
        // A value that shows as zero is zero: no minus sign and no negative
        // section, so -0.001 as money reads "$0.00", not "($0.00)".
        section = sections.size() >= 3 && !sections[2].empty() ? sections[2] : sections[0];
        minus = false;
        parsed = &Parsed(section);
        // Reset to a default Decimal, so the zero section renders zero rather than the value
        // rounded for another section.
        value = {};
    }
    std::string out = RenderNumber(parsed->tokens, parsed->layout, value);
    // The minus goes before everything, literals included: -5 with "$0" gives "-$5".
    return minus ? "-" + out : out;
}

// ---- Date patterns ----

struct DateToken {
    enum Kind {
        Literal,
        DayNum,
        DayNum2,
        DayShort,
        DayLong,
        ShortDate,
        LongDate,
        Weekday,
        WeekOfYear,
        MonthNum,
        MonthNum2,
        MonthShort,
        MonthLong,
        Quarter,
        DayOfYear,
        Year2,
        Year4,
        Hour,
        Hour2,
        Minute,
        Minute2,
        Second,
        Second2,
        AmPm,
        DateSep,
        TimeSep
    } kind;
    std::string text;  // a literal, or the am/pm marker as written ("am/pm", "A/P")
};

bool MatchesNoCase(std::string_view s, size_t i, std::string_view word) {
    // Checks the remaining length first, so a word running past the end never matches. word must
    // be lowercase, since only s is lowered.
    if (s.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (AsciiLower(s[i + k]) != word[k]) return false;
    return true;
}

// Counts repeats of the letter at i, in any case, capped at max. "MMMMM" with max 4 returns 4 and
// leaves the fifth M to start a new run.
size_t RunLength(std::string_view s, size_t i, size_t max) {
    size_t n = 1;
    while (i + n < s.size() && n < max && AsciiLower(s[i + n]) == AsciiLower(s[i])) ++n;
    return n;
}

// One letter run: the token and how many letters it takes.
std::pair<DateToken::Kind, size_t> LetterToken(std::string_view s, size_t i) {
    using K = DateToken::Kind;
    switch (AsciiLower(s[i])) {
        case 'd': {
            constexpr K kinds[] = {K::DayNum, K::DayNum2, K::DayShort, K::DayLong, K::ShortDate, K::LongDate};
            const size_t n = RunLength(s, i, 6);
            // n is from 1 to 6, so n - 1 always indexes kinds: "d" is the day number, "dddd" the
            // full day name and "ddddd" the short date.
            return {kinds[n - 1], n};
        }
        case 'm': {
            constexpr K kinds[] = {K::MonthNum, K::MonthNum2, K::MonthShort, K::MonthLong};
            const size_t n = RunLength(s, i, 4);
            return {kinds[n - 1], n};
        }
        case 'y': {
            const size_t n = RunLength(s, i, 4);
            // Three y's read as "yy" and leave the third as a lone "y", so "yyy" renders the
            // two-digit year followed by the day of the year.
            if (n == 4) return {K::Year4, 4};
            if (n >= 2) return {K::Year2, 2};
            return {K::DayOfYear, 1};
        }
        case 'h': return RunLength(s, i, 2) == 2 ? std::pair{K::Hour2, size_t{2}} : std::pair{K::Hour, size_t{1}};
        case 'n': return RunLength(s, i, 2) == 2 ? std::pair{K::Minute2, size_t{2}} : std::pair{K::Minute, size_t{1}};
        case 's': return RunLength(s, i, 2) == 2 ? std::pair{K::Second2, size_t{2}} : std::pair{K::Second, size_t{1}};
        case 'w':
            return RunLength(s, i, 2) == 2 ? std::pair{K::WeekOfYear, size_t{2}} : std::pair{K::Weekday, size_t{1}};
        case 'q': return {K::Quarter, 1};
        default: return {K::Literal, 0};
    }
}

std::vector<DateToken> TokenizeDate(std::string_view s) {
    std::vector<DateToken> tokens;
    const auto literal = [&tokens](std::string_view text) {
        if (!tokens.empty() && tokens.back().kind == DateToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({DateToken::Literal, std::string(text)});
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        // Markers are tried before single letters, so the "m" in "am/pm" is not read as a month.
        // The written case is kept for AmPmText, while "ampm" always shows upper-case.
        if (MatchesNoCase(s, i, "am/pm")) {
            tokens.push_back({DateToken::AmPm, std::string(s.substr(i, 5))});
            i += 5;
        } else if (MatchesNoCase(s, i, "a/p")) {
            tokens.push_back({DateToken::AmPm, std::string(s.substr(i, 3))});
            i += 3;
        } else if (MatchesNoCase(s, i, "ampm")) {
            tokens.push_back({DateToken::AmPm, "AM/PM"});
            i += 4;
        } else if (c == '"') {
            const size_t end = s.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            // i skips the closing quote. With no closing quote, i passes the end and the loop
            // stops.
            i = stop + 1;
        } else if (c == '\\') {
            if (i + 1 < s.size()) literal(s.substr(i + 1, 1));
            i += 2;
        } else if (c == '/' || c == ':') {
            // Separators get their own tokens rather than becoming literals, so that
            // ResolveMinutes can look through them.
            tokens.push_back({c == '/' ? DateToken::DateSep : DateToken::TimeSep, {}});
            ++i;
        } else if (IsDateLetter(c)) {
            const auto [kind, length] = LetterToken(s, i);
            tokens.push_back({kind, {}});
            i += length;
        } else {
            literal(s.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

bool IsSeparatorOrLiteral(const DateToken& t) {
    return t.kind == DateToken::Literal || t.kind == DateToken::DateSep || t.kind == DateToken::TimeSep;
}

// "m" and "mm" right after an hour, or right before seconds, mean minutes.
void ResolveMinutes(std::vector<DateToken>& tokens) {
    for (size_t k = 0; k < tokens.size(); ++k) {
        auto& t = tokens[k];
        if (t.kind != DateToken::MonthNum && t.kind != DateToken::MonthNum2) continue;
        bool minute = false;
        // Scans left, past separators and literals, to the nearest other token: "h:mm" makes
        // minutes, while "dd mm" stays a month.
        for (size_t p = k; p-- > 0;) {
            if (IsSeparatorOrLiteral(tokens[p])) continue;
            minute = tokens[p].kind == DateToken::Hour || tokens[p].kind == DateToken::Hour2;
            break;
        }
        // Checked only when no hour comes before, so "mm:ss" also reads as minutes.
        for (size_t q = k + 1; !minute && q < tokens.size(); ++q) {
            if (IsSeparatorOrLiteral(tokens[q])) continue;
            minute = tokens[q].kind == DateToken::Second || tokens[q].kind == DateToken::Second2;
            break;
        }
        if (minute) t.kind = t.kind == DateToken::MonthNum ? DateToken::Minute : DateToken::Minute2;
    }
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Uses the date part, so the time of day adds no fraction. January 1 gives 1.
int DayOfYear(Date d) { return static_cast<int>(DatePart(d).serial - DateSerial(Year(d), 1, 1).serial) + 1; }

int WeekOfYear(Date d) {
    const int firstWeekday = Weekday(DateSerial(Year(d), 1, 1));
    // Week 1 holds January 1, and weeks start on Sunday. If January 1 is a Saturday (7), January 2
    // gives (2 + 7 - 2) / 7 + 1 = 2, and January 1 itself gives 6 / 7 + 1 = 1.
    return (DayOfYear(d) + firstWeekday - 2) / 7 + 1;
}

std::string LongDateText(Date d) {
    // Indexes the name tables with Weekday - 1 and Month - 1, as RenderDateToken does, and joins
    // day name, month name, day and year with ", " and " ".
    return std::string(detail::kDayNames[Weekday(d) - 1]) + ", " + std::string(detail::kMonthNames[Month(d) - 1]) +
           " " + std::to_string(Day(d)) + ", " + std::to_string(Year(d));
}

// The marker as written: "am/pm" gives "am" or "pm", "A/P" gives "A" or "P".
std::string AmPmText(const std::string& marker, int hour) {
    const size_t slash = marker.find('/');
    // The text before the slash is the morning form and the text after it the afternoon form. Hour
    // 12 already counts as afternoon.
    return hour < kHoursPerHalfDay ? marker.substr(0, slash) : marker.substr(slash + 1);
}

std::string RenderDateToken(const DateToken& t, Date d, bool twelveHour) {
    using K = DateToken::Kind;
    const int hour24 = Hour(d);
    // Twelve-hour clock when the pattern has an am/pm token: hours 0 and 12 show as 12, and 13
    // shows as 1.
    const int hour =
        twelveHour ? (hour24 % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : hour24 % kHoursPerHalfDay) : hour24;
    const std::string_view dayName = detail::kDayNames[Weekday(d) - 1];
    const std::string_view monthName = detail::kMonthNames[Month(d) - 1];
    switch (t.kind) {
        case K::Literal: return t.text;
        case K::DateSep: return "/";
        case K::TimeSep: return ":";
        case K::DayNum: return std::to_string(Day(d));
        case K::DayNum2: return TwoDigits(Day(d));
        case K::DayShort: return std::string(dayName.substr(0, detail::kShortNameLength));
        case K::DayLong: return std::string(dayName);
        case K::ShortDate: return detail::ShortDateText(d);
        case K::LongDate: return LongDateText(d);
        case K::Weekday: return std::to_string(Weekday(d));
        case K::WeekOfYear: return std::to_string(WeekOfYear(d));
        case K::MonthNum: return std::to_string(Month(d));
        case K::MonthNum2: return TwoDigits(Month(d));
        case K::MonthShort: return std::string(monthName.substr(0, detail::kShortNameLength));
        case K::MonthLong: return std::string(monthName);
        // Months 1 to 3 give quarter 1, and months 10 to 12 give quarter 4.
        case K::Quarter: return std::to_string((Month(d) - 1) / 3 + 1);
        case K::DayOfYear: return std::to_string(DayOfYear(d));
        // The year modulo 100, padded: 2005 gives "05".
        case K::Year2: return TwoDigits(Year(d) % 100);
        case K::Year4: return std::to_string(Year(d));
        case K::Hour: return std::to_string(hour);
        case K::Hour2: return TwoDigits(hour);
        case K::Minute: return std::to_string(Minute(d));
        case K::Minute2: return TwoDigits(Minute(d));
        case K::Second: return std::to_string(Second(d));
        case K::Second2: return TwoDigits(Second(d));
        case K::AmPm: return AmPmText(t.text, hour24);
    }
    return {};
}

std::string FormatDate(Date d, std::string_view pattern) {
    // Only the first section is used for dates; any later sections are ignored.
    auto tokens = TokenizeDate(SplitSections(pattern)[0]);
    ResolveMinutes(tokens);
    const bool twelveHour =
        std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) { return t.kind == DateToken::AmPm; });
    std::string out;
    for (const auto& t : tokens) out += RenderDateToken(t, d, twelveHour);
    return out;
}

}  // namespace

// ---- Entry points ----

std::string Format(double value, std::string_view pattern) {
    // An empty pattern gives the plain CStr text.
    if (pattern.empty()) return CStr(value);
    // The first section decides the kind of format. With a date pattern, the double is read as a
    // date serial, so 45179.5 with "hh:nn" gives "12:00".
    if (IsDatePattern(SplitSections(pattern)[0])) return FormatDate(Date(value), pattern);
    return FormatNumber(value, pattern);
}

std::string Format(Date value, std::string_view pattern) {
    if (pattern.empty()) return Variant(value).ToString();
    if (IsDatePattern(SplitSections(pattern)[0])) return FormatDate(value, pattern);
    // With a number pattern, the raw serial is shown, so "0.00" prints the day count and its
    // fraction.
    return FormatNumber(value.serial, pattern);
}

std::string Format(const Variant& value, std::string_view pattern) {
    switch (value.Type()) {
        case VarType::Empty:
        // Empty and Null give an empty text, whatever the pattern.
        case VarType::Null: return {};
        case VarType::Date: return Format(value.ToDate(), pattern);
        case VarType::String: {
            const std::string text = value.Text();
            if (pattern.empty()) return text;
            // A string is tried as a number before it is tried as a date. Text that is neither
            // comes back unchanged.
            if (const auto number = detail::ParseNumberText(text)) return Format(*number, pattern);
            if (const auto date = ParseDate(text)) return Format(*date, pattern);
            return text;
        }
        default:
            // Any other type that is not numeric raises error 13.
            if (!value.IsNumericType()) throw Error(err::TypeMismatch);
            // A numeric value with no pattern uses the Variant's own text.
            if (pattern.empty()) return value.ToString();
            return Format(value.ToDouble(), pattern);
    }
}

}  // namespace vb

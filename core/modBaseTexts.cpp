// Selections and Analysis texts, tie-breaker criteria lists, spread texts and
// item keys.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/modBase.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

constexpr std::string_view kOneHalf = "\u00BD";  // character 189 of the ANSI code page
constexpr int32_t kSpreadOff = -1;
constexpr int32_t kSpreadPickEm = -2;
constexpr int32_t kKeyPrefixChars = 3;

constexpr std::array<std::string_view, WeekTieRuleCount> kWeekTieRuleNames = {
    "Most Points Won",
    "Least Points Lost",
    "Best Point Percentage",
    "Most Games Won",
    "Least Games Lost",
    "Best Game Percentage",
    "Lowest Tie Breaker Difference",
    "Favor Tie Winner Picked",
    "Favor <= Tie Breaker Total",
};
constexpr std::array<std::string_view, SeasonTieRuleCount> kSeasonTieRuleNames = {
    "Most Points Won",  "Least Points Lost",    "Best Point Percentage",      "Most Games Won",
    "Least Games Lost", "Best Game Percentage", "Lowest Tie Breaker Average",
};

// The leading decimal number of a text as a whole number, as VB reads it. A
// sheet's items are plain digits up to a comma or the end, which read as
// themselves without Val's full pass; anything else goes through Val.
int32_t wholeNumber(std::string_view text) {
    constexpr size_t kSafeDigits = 9;  // any nine digits fit a Long
    size_t digits = 0;
    int64_t value = 0;
    for (; digits < text.size() && digits <= kSafeDigits && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        value = value * 10 + (text[digits] - '0');
    const bool plain = digits > 0 && digits <= kSafeDigits && (digits == text.size() || text[digits] == ',');
    return plain ? static_cast<int32_t>(value) : vb::CLng(vb::Val(text));
}

// Like wholeNumber, but a number that does not fit reads as 0: a criteria
// list is only ever compared, never an error. Val itself overflows on a text
// such as "1e400", which is no criterion either.
int32_t wholeNumberOrZero(std::string_view text) {
    double v = 0.0;
    try {
        v = vb::Val(text);
    } catch (const vb::Error&) {
        return 0;
    }
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return vb::CLng(v);
}

// The rank of a Selections item's body: what follows its comma; 0 without one.
int32_t rankIn(std::string_view body) {
    const auto comma = body.find(',');
    return comma == std::string_view::npos ? 0 : wholeNumber(body.substr(comma + 1));
}

TieRule readTieRule(std::string_view item) {
    TieRule rule;
    const auto dash = item.find('-');
    rule.NumberText = std::string(item.substr(0, dash));
    rule.Number = wholeNumberOrZero(rule.NumberText);
    if (dash != std::string_view::npos) {
        rule.Marked = true;
        const auto rest = item.substr(dash + 1);
        rule.Active = rest.substr(0, rest.find('-')) == "Y";
    }
    return rule;
}

template <size_t N>
std::string nameOf(const std::array<std::string_view, N>& names, int32_t Number) {
    if (Number < 1 || Number > static_cast<int32_t>(N)) return {};
    return std::string(names[static_cast<size_t>(Number - 1)]);
}

}  // namespace

// ---- Selections and Analysis texts ------------------------------------------------

// The single look-ups read the text the way a whole sheet is read, so that a
// game's pick is the same whichever way it is asked for.
int32_t GetSelectionPick(int32_t GameID, std::string_view Text) { return SelectionItems(Text).Pick(GameID); }

int32_t GetSelectionRank(int32_t GameID, std::string_view Text) { return SelectionItems(Text).Rank(GameID); }

std::string GetSelectionText(int32_t GameID, std::string_view Text) { return SelectionItems(Text).Text(GameID); }

namespace {

// The game number a text writes out the way a number is written (an
// optional "-", then digits without a leading 0, within a Long), so that
// comparing numbers is comparing the texts; nothing for any other text.
std::optional<int32_t> writtenGameNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    constexpr size_t kLongDigits = 10;
    if (digits.empty() || digits.size() > kLongDigits) return std::nullopt;
    if (digits.front() == '0' && (digits.size() > 1 || negative)) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

// Every "[" starts a candidate item; the item of a game is the first whose
// text between its "[" and the next "=" is the game's number written out (so
// game 2 never matches the item of game 12), through the first "]" after it.
SelectionItems::SelectionItems(std::string_view Text) : text_(Text) {
    const std::string_view text(text_);
    items_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '[')));
    for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const size_t eq = text.find('=', open + 1);
        if (eq == std::string_view::npos) break;  // no later "[" has an "=" either
        const size_t close = text.find(']', open);
        // A "]" before the "=": what stands there is no game number.
        if (close < eq) continue;
        Item item;
        item.GameText = text.substr(open + 1, eq - open - 1);
        item.Closed = close != std::string_view::npos;
        if (item.Closed) item.Body = text.substr(eq + 1, close - eq - 1);
        if (const auto game = writtenGameNumber(item.GameText)) {
            item.Numbered = true;
            item.Game = *game;
        }
        items_.push_back(item);
    }
}

// The game's number was written out when the sheet was read: an item's text
// equals the number's text exactly when it is that number written out.
const SelectionItems::Item* SelectionItems::Find(int32_t GameID) const {
    for (const Item& item : items_)
        if (item.Numbered && item.Game == GameID) return item.Closed ? &item : nullptr;
    return nullptr;
}

SelectionItems::Choice SelectionItems::PickAndRank(int32_t GameID, WithRank Rank) const {
    const Item* item = Find(GameID);
    if (!item) return {};
    Choice choice;
    choice.Pick = wholeNumber(item->Body);
    if (Rank == WithRank::Yes) choice.Rank = rankIn(item->Body);
    return choice;
}

int32_t SelectionItems::Pick(int32_t GameID) const { return PickAndRank(GameID, WithRank::No).Pick; }

int32_t SelectionItems::Rank(int32_t GameID) const {
    const Item* item = Find(GameID);
    return item ? rankIn(item->Body) : 0;
}

std::string SelectionItems::Text(int32_t GameID) const {
    const Item* item = Find(GameID);
    return item ? std::string(item->Body) : std::string();
}

// ---- Tie-breaker criteria ------------------------------------------------------------

std::vector<TieRule> ReadTieRules(std::string_view List, int32_t RuleCount) {
    std::vector<TieRule> rules;
    if (List.empty()) {
        for (int32_t n = 1; n <= RuleCount; ++n) rules.push_back({std::to_string(n), n, true, true});
        return rules;
    }
    for (const auto& item : vb::Split(List, ",")) rules.push_back(readTieRule(item));
    return rules;
}

int32_t LeadTieRule(const std::vector<TieRule>& Rules) {
    for (const auto& rule : Rules)
        if (rule.Active) return rule.Number;
    return 0;
}

std::string WeekTieRuleName(int32_t Number) { return nameOf(kWeekTieRuleNames, Number); }
std::string SeasonTieRuleName(int32_t Number) { return nameOf(kSeasonTieRuleNames, Number); }

// ---- Spread text and item keys ------------------------------------------------------

std::string FormatSpread(int32_t HalfPoints, bool Plus) {
    if (HalfPoints == kSpreadOff) return "Off";
    if (HalfPoints == kSpreadPickEm) return "Pick 'em";
    if (HalfPoints < 1) return {};
    const std::string sign = Plus ? "+" : "-";
    const int32_t whole = HalfPoints / 2;
    if (HalfPoints % 2 == 0) return sign + std::to_string(whole);
    return sign + (whole != 0 ? std::to_string(whole) : std::string()) + std::string(kOneHalf);
}

int32_t KeyToID(std::string_view Key) {
    if (vb::Len(vb::Trim(Key)) <= kKeyPrefixChars) return 0;
    return wholeNumber(vb::Mid(Key, kKeyPrefixChars + 1));
}

}  // namespace modBase

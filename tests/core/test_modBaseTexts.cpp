// Selections and Analysis texts, criteria lists, spread texts, item keys and
// temporary files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/modBase.h"
#include "platform/win/SysColor.h"
#include "tests/support/TestPaths.h"

namespace {

// Each case is read through the free functions and again through a SelectionItems built once, so
// both readers must agree on every edge. A game matches only when written exactly as its decimal
// number, so "05", "+5", " 5", "-0" and "00" never match. The first item for a game wins. An item
// without its own "]" is absent unless a later item's "]" closes it.
TEST(ModBaseSelectionsText, FindsEachGamesItemExactly) {
    // text is the whole sheet and game the number asked for; pick and rank are the expected
    // numbers and raw is the expected text between "=" and the closing "]". Every absent game
    // expects 0, 0 and "".
    struct Case {
        const char* text;
        int32_t game;
        int32_t pick;
        int32_t rank;
        const char* raw;
    } cases[] = {
        {"[12=1,0][2=2,5]", 2, 2, 5, "2,5"},  // game 2 is not the tail of game 12
        {"[12=1,0][2=2,5]", 12, 1, 0, "1,0"},
        {"[12=1,0][2=2,5]", 3, 0, 0, ""},
        {"[12=1,0][2=2,5]", 1, 0, 0, ""},
        {"[4=1,3", 4, 0, 0, ""},                  // no closing "]": absent
        {"[4=1,3[5=2,1]", 4, 1, 3, "1,3[5=2,1"},  // closed by the next item's "]"
        {"[5= 2 , 4 ]", 5, 2, 4, " 2 , 4 "},      // blanks around the numbers
        {"[6=2]", 6, 2, 0, "2"},                  // no rank
        {"[7=,]", 7, 0, 0, ","},
        {"[-1=3,9]", -1, 3, 9, "3,9"},
        {"", 1, 0, 0, ""},
        {"[7=Y][17=N]", 17, 0, 0, "N"},  // an Analysis text
        {"[7=Y][17=N]", 7, 0, 0, "Y"},
        {"[3=1,2][3=2,9]", 3, 1, 2, "1,2"},       // the first item of a game counts
        {"[3=1,2[3=2,9]", 3, 1, 2, "1,2[3=2,9"},  // also when the next one closes it
        {"[[5=1,2]", 5, 1, 2, "1,2"},
        {"[5]x[6=1,4]", 6, 1, 4, "1,4"},
        {"[05=1,2][5=2,3]", 5, 2, 3, "2,3"},  // "05" is not game 5
        {"[+5=1,2]", 5, 0, 0, ""},
        {"[8=2.6,1e1]", 8, 3, 10, "2.6,1e1"},  // numbers as Val reads them
        {"[8=123456789,0012]", 8, 123456789, 12, "123456789,0012"},
        {"[8=2x,3]", 8, 2, 3, "2x,3"},
        // Only the game's number exactly as written out names it.
        {"[0=1,2]", 0, 1, 2, "1,2"},
        {"[00=1,2][-0=2,3]", 0, 0, 0, ""},
        {"[ 5=1,2][5 =2,3]", 5, 0, 0, ""},
        {"[2147483647=1,2]", 2147483647, 1, 2, "1,2"},
        {"[-2147483648=2,3]", -2147483647 - 1, 2, 3, "2,3"},
        {"[21474836470=1,2][4294967297=2,3]", 1, 0, 0, ""},  // beyond a Long, no wrap-around
    };
    for (const auto& c : cases) {
        // The trace names both the sheet and the game, because one sheet appears in several cases.
        SCOPED_TRACE(std::string(c.text) + " game " + std::to_string(c.game));
        EXPECT_EQ(modBase::GetSelectionPick(c.game, c.text), c.pick);
        EXPECT_EQ(modBase::GetSelectionRank(c.game, c.text), c.rank);
        EXPECT_EQ(modBase::GetSelectionText(c.game, c.text), c.raw);
        // A sheet read once for all its games gives the same answers.
        const modBase::SelectionItems sheet(c.text);
        EXPECT_EQ(sheet.Pick(c.game), c.pick);
        EXPECT_EQ(sheet.Rank(c.game), c.rank);
        EXPECT_EQ(sheet.Text(c.game), c.raw);
        // One search for both, the rank only when asked for.
        const auto both = sheet.PickAndRank(c.game, modBase::SelectionItems::WithRank::Yes);
        EXPECT_EQ(both.Pick, c.pick);
        EXPECT_EQ(both.Rank, c.rank);
        // With WithRank::No the rank stays 0 even where the item carries one, e.g. 5 for game 2 in
        // the first case.
        const auto pickOnly = sheet.PickAndRank(c.game, modBase::SelectionItems::WithRank::No);
        EXPECT_EQ(pickOnly.Pick, c.pick);
        EXPECT_EQ(pickOnly.Rank, 0);
    }
}

// A pick of 99999999999 or a rank of 2147483648 (one past the largest int32_t) must raise
// vb::Error with Overflow on every reading path, rather than wrapping or being clamped.
TEST(ModBaseSelectionsText, ANumberTooLargeIsAnOverflowError) {
    for (const char* text : {"[9=99999999999,0]", "[9=1,2147483648]"}) {
        SCOPED_TRACE(text);
        // Returns true only when the reader throws a vb::Error numbered Overflow. A normal return
        // or another error number gives false; other exception types escape the test.
        const auto overflows = [](const auto& read) {
            try {
                read();
            } catch (const vb::Error& e) {
                return e.Number() == vb::err::Overflow;
            }
            return false;
        };
        const modBase::SelectionItems sheet(text);
        // Pick and rank run in one lambda, so the first throw ends it: the pick throws for the
        // first text and the rank for the second.
        EXPECT_TRUE(overflows([&] {
            modBase::GetSelectionPick(9, text);
            modBase::GetSelectionRank(9, text);
        }));
        EXPECT_TRUE(overflows([&] {
            sheet.Pick(9);
            sheet.Rank(9);
        }));
        EXPECT_TRUE(overflows([&] { sheet.PickAndRank(9, modBase::SelectionItems::WithRank::Yes); }));
    }
}

// Writes each rule as its number, then Y or N, then a blank, e.g. rule 4 active and rule 1
// inactive give "4Y 1N ", so a whole list compares as one string.
std::string describe(const std::vector<modBase::TieRule>& rules) {
    std::string out;
    for (const auto& r : rules) out += std::to_string(r.Number) + (r.Active ? "Y " : "N ");
    return out;
}

// An empty list gives rules 1..count, all active. Otherwise each comma-separated item is split at
// "-": the number becomes 0 when it is unreadable or beyond int32_t, and the rule is active only
// for exactly "Y". The lead is the first active rule's number, or 0 when no rule is active.
TEST(ModBaseCriteriaList, ReadsItemsAndTheLeadCriterion) {
    struct Case {
        const char* list;
        int32_t count;
        const char* items;
        int32_t lead;
    } cases[] = {
        {"", 9, "1Y 2Y 3Y 4Y 5Y 6Y 7Y 8Y 9Y ", 1},
        {"", 7, "1Y 2Y 3Y 4Y 5Y 6Y 7Y ", 1},
        {"4-Y,1-N,7-Y", 9, "4Y 1N 7Y ", 4},
        {"1-N,2-N", 9, "1N 2N ", 0},
        {"3-y,2-Y", 9, "3N 2Y ", 2},  // only "Y" exactly is active
        {"5-Y-x,6", 9, "5Y 6N ", 5},  // a second "-" and a missing one
        {"garbage", 9, "0N ", 0},
        {",,-Y", 9, "0N 0N 0Y ", 0},
        {"99999999999-Y,2-Y", 9, "0Y 2Y ", 0},  // too large: no number, never an error
        {"1e400-Y,2-Y", 9, "0Y 2Y ", 0},        // beyond any double: the same
        {"2147483647.6-Y", 9, "0Y ", 0},        // rounds past the largest whole number
        {" 5-Y", 9, "5Y ", 5},
    };
    for (const auto& c : cases) {
        const auto rules = modBase::ReadTieRules(c.list, c.count);
        EXPECT_EQ(describe(rules), c.items) << c.list;
        EXPECT_EQ(modBase::LeadTieRule(rules), c.lead) << c.list;
    }
}

// Week names cover 1..9 and season names 1..7; every other number, including 0 and negatives,
// gives an empty name.
TEST(ModBaseCriteriaList, NamesOutsideTheRangeAreEmpty) {
    EXPECT_EQ(modBase::WeekTieRuleName(1), "Most Points Won");
    EXPECT_EQ(modBase::WeekTieRuleName(7), "Lowest Tie Breaker Difference");
    EXPECT_EQ(modBase::WeekTieRuleName(9), "Favor <= Tie Breaker Total");
    EXPECT_EQ(modBase::SeasonTieRuleName(7), "Lowest Tie Breaker Average");
    for (int32_t n : {0, -1, 10}) EXPECT_EQ(modBase::WeekTieRuleName(n), "") << n;
    for (int32_t n : {0, 8, 9}) EXPECT_EQ(modBase::SeasonTieRuleName(n), "") << n;
}

TEST(ModBaseSpreadText, FormatsHalfPoints) {
    // halfPoints counts halves: 7 is 3 whole points plus a half, giving "-3½". plus picks "+" over
    // "-" as the sign. -1 is Off and -2 is Pick 'em, while 0 and -3 give "".
    struct Case {
        int32_t halfPoints;
        bool plus;
        const char* text;
    } cases[] = {
        {-1, false, "Off"},    {-2, true, "Pick 'em"}, {0, true, ""},          {-3, false, ""},
        {2, false, "-1"},      {6, false, "-3"},       {7, false, "-3\u00BD"}, {1, true, "+\u00BD"},
        {1, false, "-\u00BD"}, {3, true, "+1\u00BD"},  {20, true, "+10"},
    };
    for (const auto& c : cases) EXPECT_EQ(modBase::FormatSpread(c.halfPoints, c.plus), c.text) << c.halfPoints;
}

// The cases fit an id read from whatever follows the first three characters. " dbT12" leaves
// "T12", which starts with a letter and gives 0, and the number in "dbG12a" stops at the trailing
// letter.
TEST(ModBaseItemKeys, GiveTheNumberAfterThePrefix) {
    struct Case {
        const char* key;
        int32_t id;
    } cases[] = {
        {"key", 0},    {"dbM", 0},   {"dbT12", 12}, {"dbG12a", 12}, {"key7", 7},
        {"dbM-5", -5}, {"dbT  ", 0}, {"", 0},       {" dbT12", 0},  {"dbWx", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(modBase::KeyToID(c.key), c.id) << c.key;
}

// TMPDIR points at the scratch folder only around the one call. It is restored, or unset if it was
// absent, before any assertion, so a failed check cannot leave the environment changed for later
// tests.
TEST(ModBaseTempFiles, NewTempFileIsAnEmptyPkwFileInTheTemporaryFolder) {
    tktest::ScratchDir dir("modbase-tmp");
    const char* old = std::getenv("TMPDIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string name = modBase::NewTempFileName();
    if (saved)
        ::setenv("TMPDIR", saved->c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    const std::filesystem::path p(name);
    EXPECT_EQ(p.parent_path(), dir.path());
    // rfind from position 0 only tests that the name starts with "pkw".
    EXPECT_EQ(p.filename().string().rfind("pkw", 0), 0u);
    // The file must exist and be empty, not just be named.
    EXPECT_TRUE(modBase::FileExists(name));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
    // A folder test that also answers for ordinary files.
    EXPECT_TRUE(modBase::FolderExists(name));
    // The file test, unlike the folder test, rejects a folder.
    EXPECT_FALSE(modBase::FileExists(dir.path().string()));
}

// Plain RGB passes through unchanged, kButtonFace gives the platform's button-face colour, and
// each listed bad value gives -1.
TEST(ModBaseColours, TranslateRgbAndSystemColoursAndRefuseTheRest) {
    constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
    EXPECT_EQ(modBase::TranslateColor(0x00123456), 0x00123456);
    EXPECT_EQ(modBase::TranslateColor(kButtonFace), static_cast<int32_t>(win::GetSysColor(win::COLOR_BTNFACE)));
    for (int32_t bad : {-1, static_cast<int32_t>(0x80001000), 0x05000000})
        EXPECT_EQ(modBase::TranslateColor(bad), -1) << bad;
}

}  // namespace

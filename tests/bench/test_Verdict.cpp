// A benchmark's verdicts pass a figure only when it was measured and is
// within its budget: a ratio to a repeat of nothing or less, which any
// budget would hold, fails, and so does the benchmark that judged it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/MachineCost.h"
#include "bench/Verdict.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct RatioCase {
    const char* name;
    double part;
    double whole;
    bool ok;
    const char* ending;
};

TEST(BenchVerdict, ARatioPassesOnlyOnMeasuredFiguresWithinItsBudget) {
    constexpr double kBudget = 2;
    const RatioCase cases[] = {
        {"within", 30, 20, true, " ok"},
        {"at the budget", 40, 20, true, " ok"},
        {"over", 50, 20, false, " OVER"},
        {"a first of nothing", 0, 20, true, " ok"},
        // Each of these would be within the budget as a quotient.
        {"a repeat below nothing", 300, -5, false, " FAILED"},
        {"a repeat of nothing", 30, 0, false, " FAILED"},
        {"a first below nothing", -3, 20, false, " FAILED"},
        {"both below nothing", -30, -20, false, " FAILED"},
        {"a first not measured", kNaN, 20, false, " FAILED"},
        {"a repeat not measured", 30, kNaN, false, " FAILED"},
        {"an endless repeat", 30, kInfinity, false, " FAILED"},
    };
    for (const RatioCase& c : cases) {
        const tkbench::Verdict v = tkbench::JudgeRatio("first / repeat", c.part, c.whole, kBudget);
        EXPECT_EQ(v.ok, c.ok) << c.name << ": " << v.line;
        EXPECT_TRUE(EndsWith(v.line, c.ending)) << c.name << ": " << v.line;
        EXPECT_EQ(v.line.rfind("verdict: first / repeat ", 0), 0u) << c.name << ": " << v.line;
    }
}

TEST(BenchVerdict, AFigureNotMeasuredPassesNoBudget) {
    const struct {
        const char* name;
        double value;
        bool ok;
        const char* ending;
    } cases[] = {
        {"within", 12, true, " ok"},
        {"over", 17, false, " OVER"},
        // A first click faster than its repeat: a difference below nothing is a figure.
        {"a difference below nothing", -4, true, " ok"},
        {"not a number", kNaN, false, " FAILED"},
        {"endless", kInfinity, false, " FAILED"},
    };
    for (const auto& c : cases) {
        const tkbench::Verdict v = tkbench::Judge("first - repeat", c.value, 16);
        EXPECT_EQ(v.ok, c.ok) << c.name << ": " << v.line;
        EXPECT_TRUE(EndsWith(v.line, c.ending)) << c.name << ": " << v.line;
    }
}

// A key slow in every round is judged at its own time; a slow moment of one
// round is not taken for a slow key, and a key some rounds did not reach is
// judged on the rounds that did.
TEST(BenchVerdict, EachPositionIsJudgedOnItsMedianOverTheRounds) {
    const struct {
        const char* name;
        std::vector<std::vector<double>> rounds;
        std::vector<double> medians;
    } cases[] = {
        {"the last key slow in every round", {{2, 3, 20}, {3, 2, 21}, {2, 2, 19}}, {2, 2, 20}},
        {"one round slow at a key", {{2, 30, 4}, {2, 3, 4}, {2, 3, 4}}, {2, 3, 4}},
        {"a round that stopped short", {{2, 3, 20}, {2, 3}, {2, 4, 22}}, {2, 3, 22}},
        {"no rounds", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(tkbench::MedianByPosition(c.rounds), c.medians) << c.name;
}

// Everything a Verdicts printed, by its lines.
std::string Printed(std::FILE* out) {
    std::fflush(out);
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    return text;
}

TEST(BenchVerdict, ABenchmarkWithARatioToARepeatBelowNothingFails) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(out);
    tkbench::Verdicts verdicts(out.get());
    EXPECT_TRUE(verdicts.Check("first click", 30, 50));
    EXPECT_FALSE(verdicts.CheckRatio("first click / repeat", 30, -5, 2));
    EXPECT_TRUE(verdicts.Require("every click painted", true));
    EXPECT_EQ(verdicts.Finish(), 1);
    const std::string text = Printed(out.get());
    EXPECT_NE(text.find("first click / repeat"), std::string::npos) << text;
    EXPECT_TRUE(EndsWith(text, "verdict: 1 of 3 over budget or failed OVER\n")) << text;
}

TEST(BenchVerdict, ABenchmarkPassesOnlyWhenItJudgedSomethingAndAllPassed) {
    const struct {
        const char* name;
        bool judge;
        bool within;
        int status;
        const char* last;
    } cases[] = {
        {"all within", true, true, 0, "verdict: all 2 within their budgets ok\n"},
        {"one over", true, false, 1, "verdict: 1 of 2 over budget or failed OVER\n"},
        {"nothing judged", false, true, 1, "verdict: nothing was judged FAILED\n"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        ASSERT_TRUE(out);
        tkbench::Verdicts verdicts(out.get());
        if (c.judge) {
            verdicts.CheckRatio("5,000 / 1,000 members", c.within ? 30 : 90, 10, 6);
            verdicts.Check("at 1,000 members", 10, 16);
        }
        EXPECT_EQ(verdicts.Finish(), c.status) << c.name;
        EXPECT_TRUE(EndsWith(Printed(out.get()), c.last)) << c.name;
    }
}

// A time's page faults priced at a fresh fault's cost leave a rest only
// while the price is below the time: priced at a cost its faults did not
// have, a click could come out at nothing or less.
TEST(BenchVerdict, APricedTimeLeavesNoRestWhenThePriceReachesIt) {
    constexpr double kFaultMs = 1.0 / 512;  // about 2 us, exact in binary
    const struct {
        const char* name;
        double ms;
        double faults;
        double faultMs;
        double rest;  // below nothing: none
    } cases[] = {
        {"no faults", 8, 0, kFaultMs, 8},
        {"faults below the time", 8, 1024, kFaultMs, 6},
        {"faults at the time", 8, 4096, kFaultMs, -1},
        {"faults above the time", 8, 8192, kFaultMs, -1},
    };
    for (const auto& c : cases) {
        const tkbench::PricedMs priced{c.ms, c.faults, c.faultMs};
        const auto rest = priced.RestMs();
        if (c.rest < 0) {
            EXPECT_FALSE(rest) << c.name << ": " << *rest;
            EXPECT_NE(priced.Describe().find("none"), std::string::npos) << c.name << ": " << priced.Describe();
        } else {
            ASSERT_TRUE(rest) << c.name;
            EXPECT_NEAR(*rest, c.rest, 1e-9) << c.name;
        }
        EXPECT_NE(priced.Describe().find(std::to_string(static_cast<int>(c.faults)) + " page faults"),
                  std::string::npos)
            << c.name << ": " << priced.Describe();
    }
}

}  // namespace

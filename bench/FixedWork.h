#pragma once
// The yardstick of the budgets in milliseconds on processor work: a fixed
// piece of processor work (a quarter of a million numbers, the same every
// time, sorted four times), in thread time, its memory touched before it is
// timed. It moves with the speed of the machine's processors and caches and
// within a percent from run to run. A benchmark measures it in the same
// rounds as its work and scales its budgets by it against what it took on
// the machine the budgets were set on, so that a verdict holds on a slower
// machine (or a slower moment of a shared one) and a faster one is held to
// more.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/Verdict.h"

namespace tkbench {

// The fixed work's median on the machine the budgets were set on (8 cores,
// two kept free; 9 runs: 99.9-101.8 ms).
constexpr double kFixedWorkHereMs = 101.3;

inline double FixedWorkMs() {
    std::vector<double> numbers(size_t{1} << 18);
    uint64_t x = 88172645463325252ULL;
    return ThreadMsOf([&] {
        for (int round = 0; round < 4; ++round) {
            for (double& n : numbers) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                n = static_cast<double>(x);
            }
            std::sort(numbers.begin(), numbers.end());
        }
    });
}

// What the budgets are multiplied by for a fixed work measured at `ms`
// (1 when it was not measured).
inline double BudgetScale(double fixedWorkMs) { return fixedWorkMs > 0 ? fixedWorkMs / kFixedWorkHereMs : 1.0; }

// The fixed work taken around a benchmark's work, three times before it and
// three times after, so that a slower moment of the machine during the work
// falls on the scale too (a benchmark whose rounds are its own takes it
// beside each round instead).
class FixedWorkAround {
public:
    FixedWorkAround() { Take(); }
    // The budgets' scale, the median of the fixed work before and now; says
    // it on the standard output.
    double Scale() {
        Take();
        const double ms = Median(ms_);
        std::printf("fixed work around the work: %.1f ms (budgets in ms scaled by %.2f)\n", ms, BudgetScale(ms));
        std::fflush(stdout);
        return BudgetScale(ms);
    }

private:
    static constexpr int kTimes = 3;
    void Take() {
        for (int i = 0; i < kTimes; ++i) ms_.push_back(FixedWorkMs());
    }
    std::vector<double> ms_;
};

}  // namespace tkbench

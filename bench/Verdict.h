#pragma once
// The benchmarks' verdicts: every figure with a budget is printed on one line
// ending in "ok" or "OVER", and the program's exit status says whether any was
// over, so that scripts/bench.sh can run every benchmark and judge at the end.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tkbench {

// The processor time of the calling thread: a machine busy with other work
// leaves it as it is while the wall-clock time grows.
inline double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The middle of a set of timings: one slow run on a shared machine moves it
// no more than one fast run does.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Verdicts {
public:
    static Verdicts& Get() {
        static Verdicts verdicts;
        return verdicts;
    }
    // A figure against the largest value accepted; true when within.
    bool Check(const std::string& what, double value, double budget, const char* unit = "ms") {
        const bool ok = value <= budget;
        std::printf("verdict: %-44s %10.3f %s (budget %g %s) %s\n", what.c_str(), value, unit, budget, unit,
                    ok ? "ok" : "OVER");
        std::fflush(stdout);
        over_ = over_ || !ok;
        return ok;
    }
    // A condition without a figure (the work was done, the rows are all there).
    bool Require(const std::string& what, bool ok) {
        std::printf("verdict: %-44s %s\n", what.c_str(), ok ? "ok" : "FAILED");
        std::fflush(stdout);
        over_ = over_ || !ok;
        return ok;
    }
    int ExitCode() const { return over_ ? 1 : 0; }

private:
    bool over_ = false;
};

inline bool Check(const std::string& what, double value, double budget, const char* unit = "ms") {
    return Verdicts::Get().Check(what, value, budget, unit);
}
inline bool Require(const std::string& what, bool ok) { return Verdicts::Get().Require(what, ok); }
inline int ExitCode() { return Verdicts::Get().ExitCode(); }

}  // namespace tkbench

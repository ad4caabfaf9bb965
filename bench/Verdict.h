#pragma once
// The benchmarks' verdicts: every figure with a budget is printed on one line
// ending in "ok" or "OVER" (or "FAILED" when it was not measured), every
// condition on one ending in "ok" or "FAILED", and each benchmark ends with Finish(): one last verdict line over
// all of them and the exit status, so that scripts/bench.sh can run every
// benchmark and judge at the end.
//
// A budget in milliseconds is judged on processor time of the thread doing
// the work (ThreadMs), never on the wall clock, which grows with whatever else
// the machine is doing. Work whose cost is the disk's (commits) is judged as a
// ratio to a yardstick measured in the same run, on the same file; a budget
// in milliseconds on processor work is scaled by a yardstick of fixed
// processor work measured in the same rounds (bench/FixedWork.h). Verdicts
// judge figures as measured: a share estimated and taken out of a figure is
// printed beside it, never judged.
#include <time.h>

#include <algorithm>
#include <cmath>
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

// The thread time `work` takes.
template <class Work>
double ThreadMsOf(Work&& work) {
    const double start = ThreadMs();
    work();
    return ThreadMs() - start;
}

// The middle of a set of timings: one slow run on a shared machine moves it
// no more than one fast run does.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median of each position over rounds of the same steps (the first
// key of every round, the second, ...): a step slow in every round stands
// out, one slow moment of a round does not. A position some rounds did not
// reach takes the rounds that did.
inline std::vector<double> MedianByPosition(const std::vector<std::vector<double>>& rounds) {
    std::vector<double> medians;
    for (size_t at = 0;; ++at) {
        std::vector<double> here;
        for (const std::vector<double>& round : rounds)
            if (at < round.size()) here.push_back(round[at]);
        if (here.empty()) return medians;
        medians.push_back(Median(here));
    }
}

// One verdict line and whether it passes.
struct Verdict {
    bool ok = false;
    std::string line;
};

// A figure against the largest value accepted. A figure that is not a number
// (a ratio to nothing, a failed count) passes nothing.
inline Verdict Judge(const std::string& what, double value, double budget, const char* unit = "ms") {
    char line[512];
    if (!std::isfinite(value)) {
        std::snprintf(line, sizeof line, "verdict: %-44s not measured (budget %g %s) FAILED", what.c_str(), budget,
                      unit);
        return {false, line};
    }
    const bool ok = value <= budget;
    std::snprintf(line, sizeof line, "verdict: %-44s %10.3f %s (budget %g %s) %s", what.c_str(), value, unit, budget,
                  unit, ok ? "ok" : "OVER");
    return {ok, line};
}

// A ratio of two measured figures (`part` over `whole`) against the largest
// ratio accepted. Only figures as measured make a ratio: a whole of nothing
// or less (a repeat whose estimated share was taken out of it) or a part
// below nothing passes nothing, whatever the quotient, which would be
// within any budget.
inline Verdict JudgeRatio(const std::string& what, double part, double whole, double budget) {
    if (std::isfinite(part) && std::isfinite(whole) && part >= 0 && whole > 0)
        return Judge(what, part / whole, budget, "x");
    char line[512];
    std::snprintf(line, sizeof line, "verdict: %-44s not measured (%.3f / %.3f; budget %g x) FAILED", what.c_str(),
                  part, whole, budget);
    return {false, line};
}

// A condition without a figure (the work was done, the rows are all there).
inline Verdict JudgeCondition(const std::string& what, bool ok) {
    char line[512];
    std::snprintf(line, sizeof line, "verdict: %-44s %s", what.c_str(), ok ? "ok" : "FAILED");
    return {ok, line};
}

// The verdicts of one benchmark, printed as they are given and counted.
class Verdicts {
public:
    explicit Verdicts(std::FILE* out = stdout) : out_(out) {}
    // The benchmark's own, printing on the standard output.
    static Verdicts& Get() {
        static Verdicts verdicts;
        return verdicts;
    }
    // A figure against the largest value accepted; true when within.
    bool Check(const std::string& what, double value, double budget, const char* unit = "ms") {
        return Record(Judge(what, value, budget, unit));
    }
    // A ratio of two measured figures against the largest accepted (JudgeRatio).
    bool CheckRatio(const std::string& what, double part, double whole, double budget) {
        return Record(JudgeRatio(what, part, whole, budget));
    }
    // A condition without a figure (the work was done, the rows are all there).
    bool Require(const std::string& what, bool ok) { return Record(JudgeCondition(what, ok)); }
    // The last line: all verdicts at once. A run that judged nothing fails:
    // a budget nobody checked would otherwise pass unseen.
    int Finish() const {
        if (judged_ == 0)
            std::fprintf(out_, "verdict: nothing was judged FAILED\n");
        else if (failed_ == 0)
            std::fprintf(out_, "verdict: all %d within their budgets ok\n", judged_);
        else
            std::fprintf(out_, "verdict: %d of %d over budget or failed OVER\n", failed_, judged_);
        std::fflush(out_);
        return judged_ > 0 && failed_ == 0 ? 0 : 1;
    }

private:
    bool Record(const Verdict& verdict) {
        std::fprintf(out_, "%s\n", verdict.line.c_str());
        std::fflush(out_);
        ++judged_;
        if (!verdict.ok) ++failed_;
        return verdict.ok;
    }
    std::FILE* out_;
    int judged_ = 0;
    int failed_ = 0;
};

inline bool Check(const std::string& what, double value, double budget, const char* unit = "ms") {
    return Verdicts::Get().Check(what, value, budget, unit);
}
inline bool CheckRatio(const std::string& what, double part, double whole, double budget) {
    return Verdicts::Get().CheckRatio(what, part, whole, budget);
}
inline bool Require(const std::string& what, bool ok) { return Verdicts::Get().Require(what, ok); }
// Every benchmark's main ends with `return tkbench::Finish();`.
inline int Finish() { return Verdicts::Get().Finish(); }
// The older name of Finish, for benchmarks written against it.
inline int ExitCode() { return Finish(); }

}  // namespace tkbench

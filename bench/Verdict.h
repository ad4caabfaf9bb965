#pragma once
// The benchmarks' verdicts: every figure with a budget is printed on one line
// ending in "ok" or "OVER", every condition on one ending in "ok" or
// "FAILED", and each benchmark ends with Finish(): one last verdict line over
// all of them and the exit status, so that scripts/bench.sh can run every
// benchmark and judge at the end.
//
// A budget in milliseconds is judged on processor time of the thread doing
// the work (ThreadMs), never on the wall clock, which grows with whatever else
// the machine is doing. Work whose cost is the disk's (commits) is judged as a
// ratio to a yardstick measured in the same run, on the same file.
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
        return Count(ok);
    }
    // A condition without a figure (the work was done, the rows are all there).
    bool Require(const std::string& what, bool ok) {
        std::printf("verdict: %-44s %s\n", what.c_str(), ok ? "ok" : "FAILED");
        return Count(ok);
    }
    // The last line: all verdicts at once. A run that judged nothing fails:
    // a budget nobody checked would otherwise pass unseen.
    int Finish() const {
        if (judged_ == 0)
            std::printf("verdict: nothing was judged FAILED\n");
        else if (failed_ == 0)
            std::printf("verdict: all %d within their budgets ok\n", judged_);
        else
            std::printf("verdict: %d of %d over budget or failed OVER\n", failed_, judged_);
        std::fflush(stdout);
        return judged_ > 0 && failed_ == 0 ? 0 : 1;
    }

private:
    bool Count(bool ok) {
        std::fflush(stdout);
        ++judged_;
        if (!ok) ++failed_;
        return ok;
    }
    int judged_ = 0;
    int failed_ = 0;
};

inline bool Check(const std::string& what, double value, double budget, const char* unit = "ms") {
    return Verdicts::Get().Check(what, value, budget, unit);
}
inline bool Require(const std::string& what, bool ok) { return Verdicts::Get().Require(what, ok); }
// Every benchmark's main ends with `return tkbench::Finish();`.
inline int Finish() { return Verdicts::Get().Finish(); }
// The older name of Finish, for benchmarks written against it.
inline int ExitCode() { return Finish(); }

}  // namespace tkbench

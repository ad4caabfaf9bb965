// Keyed look-ups on the pick sheets of a 1,000-member, 18-week season
// (18,000 rows of tblPicks), against one read of the whole table in the same
// run:
//   - reading the table: a table recordset opened and moved over to its end;
//   - 1,000 Seeks on one open recordset on its PrimaryKey index;
//   - 1,000 look-ups as the core makes them: open, Index, Seek, close.
// Each figure is the best of a few runs, in processor time of the thread.
// The budget: the 1,000 Seeks under 50 ms, scaled by the fixed work measured
// around the runs (bench/FixedWork.h); the program exits 1 when over.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kSeeks = 1000;
constexpr int kRuns = 5;
constexpr double kTimeBudgetSeconds = 2.0;
constexpr double kSeekGoalMs = 50.0;
constexpr unsigned kSeed = 12;

using Key = std::pair<int32_t, int32_t>;

// The best of a few runs; a slow figure is not repeated past the time budget.
double Best(const std::function<void()>& run) {
    double best = 0, spent = 0;
    for (int i = 0; i < kRuns && spent < kTimeBudgetSeconds; ++i) {
        const double seconds = tkbench::ThreadMsOf(run) / 1000;
        best = i == 0 ? seconds : std::min(best, seconds);
        spent += seconds;
    }
    return best;
}

std::shared_ptr<dao::Recordset> OpenPicks() {
    return modBase::PoolDatabase->OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
}

// Every (WeekID, MemID) of the table, then a random draw of them.
std::vector<Key> DrawKeys() {
    std::vector<Key> all;
    auto rs = OpenPicks();
    for (; !rs->Eof(); rs->MoveNext())
        all.emplace_back(rs->Fields("WeekID").Value().ToLong(), rs->Fields("MemID").Value().ToLong());
    std::mt19937 random(kSeed);
    std::vector<Key> keys;
    for (int i = 0; i < kSeeks; ++i) keys.push_back(all[random() % all.size()]);
    return keys;
}

int64_t ReadTable() {
    int64_t total = 0;
    auto rs = OpenPicks();
    for (; !rs->Eof(); rs->MoveNext()) total += rs->Fields("NumSelections").Value().ToLong();
    return total;
}

int64_t SeekAll(const std::vector<Key>& keys) {
    int64_t total = 0;
    auto rs = OpenPicks();
    rs->Index("PrimaryKey");
    for (const auto& [week, member] : keys) {
        rs->Seek("=", week, member);
        if (!rs->NoMatch()) total += rs->Fields("NumSelections").Value().ToLong();
    }
    return total;
}

int64_t LookUpAll(const std::vector<Key>& keys) {
    int64_t total = 0;
    for (const auto& [week, member] : keys) {
        auto rs = OpenPicks();
        rs->Index("PrimaryKey");
        rs->Seek("=", week, member);
        if (!rs->NoMatch()) total += rs->Fields("NumSelections").Value().ToLong();
        rs->Close();
    }
    return total;
}

}  // namespace

int main() {
    auto& pool = tkbench::BenchPool::Get(kMembers);
    const auto keys = DrawKeys();
    int64_t sink = 0;
    tkbench::FixedWorkAround fixedWork;
    const double read = Best([&] { sink += ReadTable(); });
    const double seeks = Best([&] { sink += SeekAll(keys); });
    const double lookUps = Best([&] { sink += LookUpAll(keys); });
    const double scale = fixedWork.Scale();
    std::printf("tblPicks: %d members, %d weeks\n", kMembers, pool.Weeks());
    std::printf("%-38s %10.3f ms\n", "one read of the table", read * 1000);
    std::printf("%-38s %10.3f ms\n", "1,000 Seeks on one recordset", seeks * 1000);
    std::printf("%-38s %10.3f ms\n", "1,000 look-ups (open, Index, Seek)", lookUps * 1000);
    std::printf("%-38s %10.1f\n", "Seeks per table read", read / (seeks / kSeeks));
    tkbench::Require("the look-ups found rows", sink != 0);
    tkbench::Check("1,000 Seeks on one recordset", seeks * 1000, kSeekGoalMs * scale);
    return tkbench::Finish();
}

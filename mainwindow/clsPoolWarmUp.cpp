#include "mainwindow/clsPoolWarmUp.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"

namespace {

// The span of keys of the first slice, before any slice has been timed, and
// the bounds of the spans: a span at most doubles the last one, so a table
// whose rows cost more than the last one's cannot run far over.
constexpr int32_t kFirstRows = 32;
constexpr int32_t kFewestRows = 8;
constexpr int32_t kMostRows = 4096;
constexpr int kGrowth = 2;
// A slice timed at less than this is taken as this long.
constexpr double kShortestMs = 0.05;
constexpr double kMicrosecondsPerMs = 1000;

double threadMs() { return static_cast<double>(win::GetThreadTimeMicroseconds()) / kMicrosecondsPerMs; }

std::string weekFilter(int32_t WeekID) { return "WeekID=" + dao::sql::Integer(WeekID); }

// The whole number in the first column of a one-row text read once; none
// when it is Null.
std::optional<int32_t> wholeReadOnce(dao::Database& db, const std::string& sql) {
    std::optional<int32_t> value;
    db.ReadRowsOnce(sql, [&](const dao::QueryRow& row) {
        if (!row.IsNull(0)) value = row.Whole(0);
    });
    return value;
}

}  // namespace

clsPoolWarmUp::clsPoolWarmUp() : clsPoolWarmUp(Options{}) {}

clsPoolWarmUp::~clsPoolWarmUp() { Disarm(); }

void clsPoolWarmUp::HoldUntilPainted() {
    Stop();
    held_ = true;
}

void clsPoolWarmUp::Painted() {
    // Only a paint with the pool open counts: the rows wait until the user
    // has seen the window the pool opened in.
    if (!held_ || !modBase::PoolOpen) return;
    held_ = false;
    Begin();
}

void clsPoolWarmUp::Week(int32_t WeekID) {
    const bool samePool = !database_.expired() && database_.lock() == modBase::PoolDatabase;
    if (WeekID == week_ && samePool && (running_ || planned_)) return;
    week_ = WeekID;
    if (!held_) Begin();
}

void clsPoolWarmUp::Stop() {
    Disarm();
    memory_.reset();
    running_ = false;
    held_ = false;
}

void clsPoolWarmUp::Begin() {
    Disarm();
    running_ = false;
    if (!options_.On || week_ <= 0 || !modBase::PoolOpen || !modBase::PoolDatabase) return;
    database_ = modBase::PoolDatabase;
    planned_ = false;
    steps_.clear();
    next_ = 0;
    memoryBytes_ = 0;
    memory_.reset();
    span_ = kFirstRows;
    cost_ = {};
    running_ = true;
    Arm(options_.StartDelayMs);
}

void clsPoolWarmUp::Arm(uint32_t delayMs) {
    Disarm();
    delayed_ = delayMs > 0;
    timer_ = win::SetTimer(0, 0, delayMs, [this](win::HWND, win::UINT, int32_t, uint32_t) {
        // After the first slice the timer turns every time the events are
        // served, one slice a turn; a slice that found the pool locked waits
        // a while for the next.
        const bool wasDelayed = delayed_;
        if (!RunSlice())
            Disarm();
        else if (locked_)
            Arm(options_.LockedRetryMs);
        else if (wasDelayed)
            Arm(0);
    });
}

void clsPoolWarmUp::Disarm() {
    if (timer_) win::KillTimer(0, timer_);
    timer_ = 0;
    delayed_ = false;
}

bool clsPoolWarmUp::RunSlice() {
    if (!running_) return false;
    const auto db = database_.lock();
    if (!db || db != modBase::PoolDatabase || !modBase::PoolOpen) {
        Stop();
        return false;
    }
    locked_ = false;
    try {
        const double start = threadMs();
        lastRows_ = 0;
        // Another copy writing holds the pool only briefly; the window is
        // not held while it does.
        const dao::Database::NoWait noWait(*db);
        if (!planned_) {
            Plan(*db);
            planned_ = true;
        } else if (next_ < steps_.size()) {
            if (ReadSlice(*db, steps_[next_])) ++next_;
        } else if (TouchSlice()) {
            memory_.reset();
            memoryBytes_ = 0;
        }
        Measured(threadMs() - start, lastRows_);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const vb::Error*>(&e);
        if (error && error->Number() == dao::err::CurrentlyLocked) {
            // Another copy is writing: nothing of the slice was kept, and the
            // same slice is read on a later turn.
            locked_ = true;
            ++cost_.Postponed;
            return true;
        }
        // A pool that cannot be read now is read by the click itself, which
        // reports what it finds; the warm-up has nothing to add.
        Stop();
        return false;
    }
    if (next_ < steps_.size() || memoryBytes_ > 0) return true;
    running_ = false;
    return false;
}

bool clsPoolWarmUp::TouchSlice() {
    if (!memory_) memory_ = std::make_unique<win::WarmMemory>(memoryBytes_);
    return memory_->Touch(static_cast<uint64_t>(kSliceAimMs * kMicrosecondsPerMs));
}

// The rows the screens read first for the week: the members (and the index
// of their names, the order the lists read them in), the week's standings,
// the season standings of the week and of the week before it (the standings
// show the change of rank), the picks, the running standings and the week's
// games. Teams and the schedule were read as the pool opened.
void clsPoolWarmUp::Plan(dao::Database& db) {
    const std::optional<int32_t> previous = wholeReadOnce(
        db, "SELECT Max(WeekID) AS PreviousWeek FROM tblSchedule WHERE WeekID<" + dao::sql::Integer(week_) + ";");
    // Members' keys are numbered mostly without gaps: the last one, read
    // through the key, tells about how many there are.
    const int64_t members =
        std::max(0, wholeReadOnce(db, "SELECT Max(MemID) AS LastMember FROM tblMembers;").value_or(0));
    memoryBytes_ = std::min(kMostMemory, kMemoryPerScreen + static_cast<size_t>(members) * kMemoryPerMember);
    const std::string week = weekFilter(week_);
    steps_ = {
        {"tblMembers", "MemID, Member, Security, Active, Mail, Notes, Winnings", "", "MemID"},
        // Counted through the name index, so its pages are read without the rows again.
        {"tblMembers", "Count(*) AS Names", "Member>=''", ""},
        {"tblWeek", "*", week, "MemID"},
        {"tblSeason", "*", week, "MemID"},
    };
    if (previous) steps_.push_back({"tblSeason", "*", weekFilter(*previous), "MemID"});
    steps_.push_back({"tblPicks", "MemID, NumSelections, Selections, TiePoints", week, "MemID"});
    steps_.push_back({"tblRunAway", "*", week, "MemID"});
    steps_.push_back({"tblRunHome", "*", week, "MemID"});
    steps_.push_back({"tblGames", "*", week, "GameID"});
}

// A slice reads the rows whose keys lie in a span from the first key after
// the last one read: the first key found through the index, so that gaps in
// the keys cost nothing; keys are numbered mostly without gaps, so a span of
// keys is about as many rows.
bool clsPoolWarmUp::ReadSlice(dao::Database& db, Step& step) {
    const auto where = [&](const std::string& more) {
        const std::string all = step.Where + (step.Where.empty() || more.empty() ? "" : " AND ") + more;
        return all.empty() ? std::string() : " WHERE " + all;
    };
    // Each text is made for its slice: read once, its statement not kept.
    const auto read = [&](const std::string& sql) {
        int32_t rows = 0;
        db.ReadRowsOnce(sql, [&](const dao::QueryRow&) { ++rows; });
        return rows;
    };
    if (step.Key.empty()) {
        read("SELECT " + step.Columns + " FROM " + step.Table + where("") + ";");
        return true;
    }
    // Rows of another table cost what they cost: each table's first span is
    // small again, and grows from what its own rows take.
    if (!step.Started) span_ = kFirstRows;
    const std::optional<int32_t> from =
        wholeReadOnce(db, "SELECT Min(" + step.Key + ") AS FirstKey FROM " + step.Table +
                              where(step.Started ? step.Key + ">" + dao::sql::Integer(step.LastKey) : "") + ";");
    if (!from) return true;
    const int64_t lo = *from;
    const int64_t hi = lo + span_ - 1;
    lastRows_ =
        read("SELECT " + step.Columns + " FROM " + step.Table +
             where(step.Key + ">=" + dao::sql::Integer(lo) + " AND " + step.Key + "<=" + dao::sql::Integer(hi)) +
             " ORDER BY " + step.Key + ";");
    cost_.Rows += lastRows_;
    step.Started = true;
    step.LastKey = hi;
    return false;
}

void clsPoolWarmUp::Measured(double ms, int32_t rows) {
    ++cost_.Slices;
    cost_.TotalMs += ms;
    cost_.LongestMs = std::max(cost_.LongestMs, ms);
    // A span that found no rows (a gap in the keys) grows as fast as allowed.
    const double perRow = rows > 0 ? std::max(ms, kShortestMs) / rows : 0;
    const int32_t fit = perRow > 0 ? static_cast<int32_t>(kSliceAimMs / perRow) : kMostRows;
    span_ = std::clamp(fit, kFewestRows, std::min(kMostRows, span_ * kGrowth));
}

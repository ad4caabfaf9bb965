// A copy of the program killed (SIGKILL) while it completes a week for 200
// members: at chosen statements of the run, just before its commit and after
// it. Afterwards the pool is sound, holds the week either as before the run or
// as after it, never part of it, and a new run gives what an uninterrupted
// run gives.
#include <gtest/gtest.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/RawPool.h"
#include "platform/dao/Transaction.h"
#include "tests/platform/dao/ChildProcess.h"
#include "tests/scoring/SeasonPool.h"
#include "tests/scoring/WeekLock.h"

namespace {

constexpr int kMembers = 200;
constexpr int kWeeksBefore = 2;    // completed before the run
constexpr int kWeekCompleted = 3;  // the week the killed copy completes
constexpr unsigned kSeed = 11;
constexpr int kMaxGuess = 60;

using Rows = std::vector<std::string>;

class CrashWhileCompleting : public scoringtest::SeasonPool {
protected:
    void SetUp() override {
        SeasonPool::SetUp();
        {
            dao::TransactionGuard transaction(*modBase::PoolWorkspace);
            SetPayouts({50, 30, 20});
            SetOption("UseSpread", "-1");
            SetOption("UseRanking", "-1");
            AddMembers();
            std::mt19937 random(kSeed);
            for (int week = 1; week <= kWeekCompleted; ++week) WriteRandomPicks(week, random);
            transaction.Commit();
        }
        for (int week = 1; week <= kWeeksBefore; ++week)
            ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(week)));
        ClosePool();
        before_ = Stored();
        prepared_ = (std::filesystem::path(path_).parent_path() / "prepared.fdb").string();
        std::filesystem::copy_file(path_, prepared_);
    }

    // Members (every seventh no season player) with the per-week rows every member has.
    void AddMembers() {
        const std::string existing = ValueOf("SELECT Max(MemID) FROM tblMembers").IsNull()
                                         ? std::string("0")
                                         : ValueOf("SELECT Max(MemID) FROM tblMembers").ToString();
        for (int m = 0; m < kMembers; ++m)
            Run("INSERT INTO tblMembers (Member, Security, SeasonPlayer) VALUES ('Member " + std::to_string(1000 + m) +
                "', 3, " + (m % 7 != 0 ? "-1" : "0") + ")");
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
            Run(std::string("INSERT INTO ") + table +
                " (WeekID, MemID) SELECT tblSchedule.WeekID, tblMembers.MemID FROM tblSchedule, tblMembers "
                "WHERE tblMembers.MemID>" +
                existing);
        auto rs =
            Db().OpenRecordset("SELECT MemID, Member FROM tblMembers WHERE MemID>" + existing, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) members_[rs->Fields(1).Value().Text()] = rs->Fields(0).Value().ToLong();
    }

    void WriteRandomPicks(int week, std::mt19937& random) {
        std::vector<int32_t> games;
        auto rs =
            Db().OpenRecordset("SELECT GameID FROM tblGames WHERE IsEntry<>0 AND WeekID=" + std::to_string(Week(week)) +
                                   " ORDER BY GameID",
                               dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) games.push_back(rs->Fields(0).Value().ToLong());
        for (const auto& [name, id] : members_) {
            std::string selections;
            for (size_t i = 0; i < games.size(); ++i)
                selections += "[" + std::to_string(games[i]) + "=" + std::to_string(1 + random() % 2) + "," +
                              std::to_string(i + 1) + "]";
            Run("UPDATE tblPicks SET Selections='" + selections + "', NumSelections=" + std::to_string(games.size()) +
                ", TiePoints=" + std::to_string(random() % kMaxGuess) + " WHERE WeekID=" + std::to_string(Week(week)) +
                " AND MemID=" + std::to_string(id));
        }
    }

    void ClosePool() {
        modBase::PoolDatabase->Close();
        modBase::PoolDatabase.reset();
    }
    void FreshPool() {
        std::filesystem::copy_file(prepared_, path_, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path_ + "-journal");
    }

    daotest::ChildProcess StartCompleting(const std::string& stop = {}) {
        std::vector<std::string> args = {COMPLETE_WEEK_HELPER, path_, std::to_string(Week(kWeekCompleted))};
        if (!stop.empty()) args.push_back(stop);
        return daotest::ChildProcess(args);
    }
    // An uninterrupted run; the number of statements it ran.
    int64_t CompleteUninterrupted() {
        auto child = StartCompleting();
        const std::string last = child.ReadLine(120000);
        EXPECT_EQ(child.Finish(), 0) << last;
        EXPECT_EQ(last.rfind("done ", 0), 0u) << last;
        return last.rfind("done ", 0) == 0 ? std::stoll(last.substr(5)) : 0;
    }
    // A raw SQLite connection to the pool file; opening it rolls back a
    // journal left behind, as any copy's first read does.
    sqlite3* OpenRaw() {
        sqlite3* raw = nullptr;
        sqlite3_open(path_.c_str(), &raw);
        tktest::KeyRawPool(raw, modBase::DatabasePassword);
        return raw;
    }
    // Every row of the queries, as text.
    static Rows Dump(sqlite3* raw, const std::vector<std::string>& queries) {
        Rows rows;
        for (const auto& sql : queries) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                rows.push_back(sql + ": " + sqlite3_errmsg(raw));
                continue;
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row = sql;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const auto* text = sqlite3_column_text(st, i);
                    row += "|" + (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("Null"));
                }
                rows.push_back(std::move(row));
            }
            sqlite3_finalize(st);
        }
        return rows;
    }
    std::string IntegrityCheck() {
        sqlite3* raw = OpenRaw();
        const Rows result = Dump(raw, {"PRAGMA integrity_check"});
        sqlite3_close(raw);
        return result.size() == 1 ? result[0].substr(result[0].find('|') + 1) : "no answer";
    }
    // The rows a completion writes, read without the database layer (a
    // season of 200 members is many rows).
    Rows Stored() {
        sqlite3* raw = OpenRaw();
        const Rows rows = Dump(raw, scoringtest::StandingsQueries());
        sqlite3_close(raw);
        return rows;
    }

    std::string prepared_;
    Rows before_;
};

TEST_F(CrashWhileCompleting, AKilledRunLeavesTheWeekAsBeforeOrAfterAndARerunCompletesIt) {
    FreshPool();
    const int64_t statements = CompleteUninterrupted();
    ASSERT_GT(statements, 3 * kMembers);  // counters, analysis and rank of every member at least
    const Rows after = Stored();
    ASSERT_NE(after, before_);

    struct Moment {
        std::string stop;  // what the child is told
        std::string line;  // what it says when it gets there
        bool mayBeAfter;   // the kill may land after the commit
        bool mustBeAfter;
    };
    const auto at = [&](int64_t n) { return Moment{std::to_string(n), "at " + std::to_string(n), false, false}; };
    const std::vector<Moment> moments = {
        at(1),                            // the first member's counters
        at(kMembers + 7),                 // half-way through the members
        at(2 * kMembers + kMembers / 2),  // ranking the week
        at(statements - kMembers / 4),    // the season table
        at(statements),                   // its last row, before the commit
        {"commit", "committing", true, false},
        {"committed", "committed", true, true},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE("killed at " + moment.stop);
        FreshPool();
        {
            auto child = StartCompleting(moment.stop);
            ASSERT_EQ(child.ReadLine(120000), moment.line);
            child.Kill();
            EXPECT_EQ(child.Finish(), -1);  // ended by the signal
        }
        EXPECT_EQ(IntegrityCheck(), "ok");
        const Rows stored = Stored();
        if (moment.mustBeAfter)
            EXPECT_EQ(stored, after);
        else if (moment.mayBeAfter)
            EXPECT_TRUE(stored == before_ || stored == after);
        else
            EXPECT_EQ(stored, before_);

        EXPECT_EQ(CompleteUninterrupted(), statements);
        EXPECT_EQ(Stored(), after);
    }
    // For the fixture's tear-down.
    modBase::PoolDatabase =
        modBase::PoolWorkspace->OpenDatabase(path_, false, false, ";pwd=" + modBase::DatabasePassword);
}

}  // namespace

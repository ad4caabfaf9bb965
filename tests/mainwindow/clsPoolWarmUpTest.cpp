// The reading of the week's rows at idle: in slices that hold nothing of the
// pool between them, only after the main window has painted with the pool
// open, and stopping without a word when the pool goes or a read fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "mainwindow/clsPoolWarmUp.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/PreparedStatements.h"
#include "tests/support/RawPool.h"

namespace {

using mwtest::frmMainTest;

constexpr int32_t kWeek = 9;
// Turns of the events a warm-up of the fixture pool is given to end.
constexpr int kTurns = 10000;

// Serves the events (waiting for them) until the warm-up has ended.
void RunOut(const clsPoolWarmUp& warmUp) {
    for (int i = 0; i < kTurns && warmUp.Running(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Another copy writing to the pool: a connection of its own, on a thread of
// its own, in the middle of an exclusive transaction (no reader gets in) until
// the test lets go, or until a long while has passed should the test's thread
// be stuck waiting for the lock.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        thread_ = std::thread([this, path] { Hold(path); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return state_ != State::Opening; });
    }
    ~LockHolder() {
        LetGo();
        thread_.join();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() {
        std::lock_guard lock(mutex_);
        return state_ == State::Held;
    }
    // True when the test let go, not the holder's own patience.
    bool LetGo() {
        std::unique_lock lock(mutex_);
        if (state_ == State::Held) {
            letGo_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return state_ != State::Held; });
            return state_ == State::LetGo;
        }
        return false;
    }

private:
    enum class State { Opening, Held, LetGo, GaveUp, Failed };
    static constexpr auto kPatience = std::chrono::seconds(30);

    void Hold(const std::string& path) {
        sqlite3* db = nullptr;
        bool held = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        const std::string& key = modBase::DatabasePassword;
        held = held && tktest::KeyRawPool(db, key) == SQLITE_OK;
        held = held && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        std::unique_lock lock(mutex_);
        state_ = held ? State::Held : State::Failed;
        changed_.notify_all();
        const bool letGo = held && changed_.wait_for(lock, kPatience, [this] { return letGo_; });
        if (held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (held) state_ = letGo ? State::LetGo : State::GaveUp;
        changed_.notify_all();
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Opening;
    bool letGo_ = false;
};

class clsPoolWarmUpTest : public frmMainTest {
public:
    void SetUp() override {
        frmMainTest::SetUp();
        path = FixturePool();
        OpenPool();
    }
    void OpenPool() {
        modBase::PoolDatabase = mwtest::OpenFile(path);
        modBase::PoolOpen = true;
    }
    void ClosePool() {
        modBase::PoolDatabase->Close();
        modBase::PoolDatabase.reset();
        modBase::PoolOpen = false;
    }
    std::string path;
};

TEST_F(clsPoolWarmUpTest, ReadsInSlicesWhileAnotherCopyWritesBetweenThem) {
    const double before = mwtest::Value(path, "SELECT Winnings FROM tblMembers WHERE MemID=2;").ToDouble();
    clsPoolWarmUp warmUp;
    warmUp.Week(kWeek);
    ASSERT_TRUE(warmUp.Running());
    int writes = 0;
    while (warmUp.RunSlice()) {
        // Another connection of its own, as another copy of the program: a
        // read left open by the warm-up would make its commit fail as busy.
        mwtest::RawSql(path, "UPDATE tblMembers SET Winnings=Winnings+1 WHERE MemID=2;");
        ++writes;
    }
    EXPECT_FALSE(warmUp.Running());
    EXPECT_GT(writes, 1);
    EXPECT_EQ(warmUp.LastCost().Slices, writes + 1);
    // The members, and the week's rows of every table warmed, were read.
    EXPECT_GE(warmUp.LastCost().Rows, 4 * 6);
    EXPECT_EQ(mwtest::Value(path, "SELECT Winnings FROM tblMembers WHERE MemID=2;").ToDouble(), before + writes);
    EXPECT_TRUE(messages.empty());
}

// Each text of the warm-up is made for one slice: none is kept for reuse, so
// the statements the window runs again stay prepared however many slices
// the week takes.
TEST_F(clsPoolWarmUpTest, KeepsNoneOfItsOneSliceStatements) {
    const tktest::ConnectionRecorder connections;
    ClosePool();
    OpenPool();
    sqlite3* const connection = connections.Last();
    ASSERT_NE(connection, nullptr);
    dao::Database& db = *modBase::PoolDatabase;
    db.ReadRows("SELECT * FROM tblVersion;", [](const dao::QueryRow&) {});
    const auto kept = tktest::PreparedStatements(connection);
    ASSERT_FALSE(kept.empty());
    clsPoolWarmUp warmUp;
    warmUp.Week(kWeek);
    while (warmUp.RunSlice()) {}
    EXPECT_GT(warmUp.LastCost().Slices, 4);
    EXPECT_EQ(tktest::PreparedStatements(connection), kept);
}

// The warm-up runs on the window's own turns; while another copy holds the
// pool, its slices are put off without waiting for the lock, and the window
// goes on serving events the whole time. Should a slice wait for the lock
// instead, no turn is served until the holder gives up.
TEST_F(clsPoolWarmUpTest, APoolAnotherCopyHoldsPutsSlicesOffAndTheWindowServesItsEvents) {
    int32_t whole = 0;
    {
        clsPoolWarmUp warmUp;
        warmUp.Week(kWeek);
        while (warmUp.RunSlice()) {}
        whole = warmUp.LastCost().Rows;
    }
    // A slice put off comes again on the next turn, so turns are counted, not time.
    clsPoolWarmUp warmUp({.StartDelayMs = 0, .LockedRetryMs = 0});
    {
        LockHolder other(path);
        ASSERT_TRUE(other.Held());
        warmUp.Week(kWeek);
        ASSERT_TRUE(warmUp.Running());
        // Events of the window, served while the lock is held.
        int served = 0;
        constexpr int kPutOff = 3;
        for (int i = 0; i < kTurns && warmUp.LastCost().Postponed < kPutOff && other.Held(); ++i) {
            QTimer::singleShot(0, [&served] { ++served; });
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        EXPECT_GE(warmUp.LastCost().Postponed, kPutOff);
        EXPECT_GE(served, kPutOff);
        EXPECT_TRUE(warmUp.Running());
        EXPECT_EQ(warmUp.LastCost().Rows, 0);
        // Still held when let go: the holder never had to give up.
        EXPECT_TRUE(other.LetGo());
    }
    // Once the other copy is done, the same rows are all read.
    RunOut(warmUp);
    EXPECT_FALSE(warmUp.Running());
    EXPECT_EQ(warmUp.LastCost().Rows, whole);
    EXPECT_TRUE(messages.empty());
}

TEST_F(clsPoolWarmUpTest, StopsWhenThePoolItBeganOnIsGone) {
    const std::vector<std::pair<std::string, std::function<void(clsPoolWarmUpTest&)>>> cases = {
        {"the pool closes", [](clsPoolWarmUpTest& t) { t.ClosePool(); }},
        {"another pool opens",
         [](clsPoolWarmUpTest& t) {
             t.ClosePool();
             t.OpenPool();
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        if (!modBase::PoolOpen) OpenPool();
        clsPoolWarmUp warmUp;
        warmUp.Week(kWeek);
        ASSERT_TRUE(warmUp.RunSlice());
        ASSERT_TRUE(warmUp.RunSlice());
        const int32_t slices = warmUp.LastCost().Slices;
        change(*this);
        EXPECT_FALSE(warmUp.RunSlice());
        EXPECT_FALSE(warmUp.Running());
        EXPECT_EQ(warmUp.LastCost().Slices, slices);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(clsPoolWarmUpTest, AFailingReadStopsItWithoutAMessageAndWritesNothing) {
    int32_t whole = 0;
    {
        clsPoolWarmUp warmUp;
        warmUp.Week(kWeek);
        while (warmUp.RunSlice()) {}
        whole = warmUp.LastCost().Rows;
    }
    clsPoolWarmUp warmUp;
    warmUp.Week(kWeek);
    ASSERT_TRUE(warmUp.RunSlice());
    // A table the warm-up reads later is gone from the file.
    mwtest::RawSql(path, "DROP TABLE tblRunHome;");
    const std::string bytes = mwtest::ReadBytes(path);
    while (warmUp.RunSlice()) {}
    EXPECT_FALSE(warmUp.Running());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(mwtest::ReadBytes(path), bytes);
    // The tables before it were read, and nothing after it.
    EXPECT_GT(warmUp.LastCost().Rows, 0);
    EXPECT_LT(warmUp.LastCost().Rows, whole);
}

TEST_F(frmMainTest, TheWeekIsWarmedOnlyAfterTheWindowPaintedWithThePoolAndStopsWhenItCloses) {
    const std::string path = FixturePool();
    Show();
    ASSERT_TRUE(OpenFixtureAs("Pool Administrator", path));
    // Loaded, the pool waits for the window's paint: nothing is read yet.
    EXPECT_FALSE(main->PoolWarmUp().Running());
    EXPECT_EQ(main->PoolWarmUp().LastCost().Slices, 0);
    mwtest::Settle();
    EXPECT_TRUE(main->PoolWarmUp().Running());
    RunOut(main->PoolWarmUp());
    EXPECT_FALSE(main->PoolWarmUp().Running());
    EXPECT_GT(main->PoolWarmUp().LastCost().Rows, 0);

    // Another week is warmed again; closing the pool ends it without a word.
    main->weekSelector.UpdateWeek(main->weekSelector.WeekID() == 1 ? kWeek : 1);
    EXPECT_TRUE(main->PoolWarmUp().Running());
    main->ClosePool();
    const int32_t slices = main->PoolWarmUp().LastCost().Slices;
    RunOut(main->PoolWarmUp());
    EXPECT_FALSE(main->PoolWarmUp().Running());
    EXPECT_EQ(main->PoolWarmUp().LastCost().Slices, slices);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

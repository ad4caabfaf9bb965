// The reading of the week's rows at idle: in slices that hold nothing of the
// pool between them, only after the main window has painted with the pool
// open, and stopping without a word when the pool goes or a read fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <functional>
#include <string>

#include "mainwindow/clsPoolWarmUp.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

using mwtest::frmMainTest;

constexpr int32_t kWeek = 9;
// Turns of the events a warm-up of the fixture pool is given to end.
constexpr int kTurns = 10000;

// Serves the events (waiting for them) until the warm-up has ended.
void RunOut(const clsPoolWarmUp& warmUp) {
    for (int i = 0; i < kTurns && warmUp.Running(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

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

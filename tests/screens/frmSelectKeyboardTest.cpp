// The pick sheet driven by the keyboard alone, the way a user enters a week
// of picks: every key goes to whatever control has the focus, nothing is
// clicked. A confidence pool of 16 games: picks, ranks, tie points, save.
// Also which sheet a second request for a member brings up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/shell/Dialogs.h"
#include "platform/win/TestHooks.h"
#include "screens/frmSelect.h"
#include "tests/screens/PickSheetPool.h"
#include "tests/support/Screenshot.h"
#include "tests/support/FocusKeys.h"

namespace {

using Sheet = ::frmSelect;
using picktest::kBob;
using picktest::Settle;

using focuskeys::Enter;
using focuskeys::FocusIn;
using focuskeys::Press;
using focuskeys::Type;

class frmSelectKeyboard : public picktest::PickSheetPool {
protected:
    void SetUp() override {
        PickSheetPool::SetUp();
        // The whole week on the sheet: 16 games, ranks 1 to 16.
        Run("UPDATE tblGames SET IsEntry=-1 WHERE WeekID=" + W());
        Run("UPDATE tblSchedule SET NumGamesInList=16 WHERE WeekID=" + W());
        const clsData catalogue;
        auto rs = modBase::OpenQuery(catalogue.qryGamesByWeek(week1_, true));
        for (; !rs->Eof(); rs->MoveNext()) games_.push_back(rs->Fields("GameID").Value().ToLong());
    }
    std::vector<int32_t> games_;
};

TEST_F(frmSelectKeyboard, SixteenPicksRanksAndTiePointsByKeysAloneAreSaved) {
    ASSERT_EQ(games_.size(), 16U);
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);

    // Away on odd rows, home on even ones; the first game gets the highest rank.
    std::string expected;
    for (int row = 1; row <= 16; ++row) {
        SCOPED_TRACE(row);
        const int pick = row % 2 == 1 ? 1 : 2;
        const int rank = 17 - row;
        Type(std::to_string(pick));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(sheet->Grid.Editing()) << "the rank editor did not open";
        Type(std::to_string(rank));
        Enter();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(sheet->Rows()[static_cast<size_t>(row - 1)].Pick, pick);
        EXPECT_EQ(sheet->Rows()[static_cast<size_t>(row - 1)].Rank, rank);
        if (row < 16) {
            EXPECT_EQ(sheet->statusBar.PanelText("keySelect"), "Game " + std::to_string(row + 1) + " of 16");
        }
        expected += "[" + std::to_string(games_[static_cast<size_t>(row - 1)]) + "=" + std::to_string(pick) + "," +
                    std::to_string(rank) + "]";
    }
    EXPECT_EQ(sheet->statusBar.PanelText("keyHelp"), "136 out of 136 points used.");
    // Off the last row the focus is in the tie-points box.
    QWidget* points = forms::WidgetOf(sheet->txtPoints);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == points || points->isAncestorOf(focus))) << "the tie-points box lacks the focus";
    Type("45");
    Enter();  // on to Entry Paid
    Press(Qt::Key_Space, " ");
    Enter();  // on to Save & Close
    tktest::SaveScreenshot(forms::WidgetOf(*sheet)->grab().toImage(), "frmSelect-keyboard.png");
    Press(Qt::Key_Space, " ");
    Settle();

    EXPECT_TRUE(log_.messages.empty()) << log_.messages.front();
    const Stored row = Row(kBob);
    EXPECT_EQ(row.selections, expected);
    EXPECT_EQ(row.count, 16);
    EXPECT_EQ(row.tiePoints, 45);
    EXPECT_TRUE(row.paid);
    EXPECT_EQ(Sheet::FindSheet(kBob), nullptr) << "Save & Close left the sheet open";
}

// After a pick and its rank the arrows still move through the grid.
TEST_F(frmSelectKeyboard, ArrowsWorkAfterTheRankEditorCloses) {
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    Type("2");
    Type("9");
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sheet->Grid.RowSelected(), 2);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(sheet->Grid.RowSelected(), 4);
    Press(Qt::Key_Up);
    EXPECT_EQ(sheet->statusBar.PanelText("keySelect"), "Game 3 of 16");
    // Esc closes the editor and leaves the keys with the grid too.
    Type("1");
    Press(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(sheet->Grid.Editing());
    Press(Qt::Key_Down);
    EXPECT_EQ(sheet->Grid.RowSelected(), 4);
}

// Real message boxes while it lives, each answered with its default button
// once it is up; their texts in order.
class AnsweredBoxes {
public:
    AnsweredBoxes() {
        shell::testhooks::ShowDialogsHeadless(true);
        win::testhooks::AnswerMessageBoxes(0);
        modFile::SetMessagePresenter({});
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answered_.count(box)) return;
            answered_.insert(box);
            texts.push_back(box->text().toStdString());
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->accept();
        });
        timer_.start(20);
    }
    ~AnsweredBoxes() { shell::testhooks::ShowDialogsHeadless(false); }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

    std::vector<std::string> texts;

private:
    QTimer timer_;
    std::set<QMessageBox*> answered_;
};

// A rank beyond the games is refused with a message box; once it is
// answered the grid (or its editor) has the focus again and the next keys
// move on and pick there.
TEST_F(frmSelectKeyboard, AfterARefusedRankTheKeysLandInTheGrid) {
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    AnsweredBoxes boxes;
    Type("1");  // the away team; the rank editor opens
    ASSERT_TRUE(sheet->Grid.Editing());
    Type("9");
    Type("9");  // 99 of 16 games: refused
    for (int i = 0; i < 20 && boxes.texts.empty(); ++i) Settle();
    ASSERT_EQ(boxes.texts, std::vector<std::string>{Sheet::RankRangeMessage(16)});
    Settle();
    EXPECT_EQ(sheet->Rows()[0].Rank, 9) << "the row keeps the rank it took";
    EXPECT_TRUE(FocusIn(sheet->Grid)) << "the focus is not in the grid after the refusal";
    Press(Qt::Key_Down);
    Type("2");
    EXPECT_EQ(sheet->Grid.RowSelected(), 2);
    EXPECT_EQ(sheet->Rows()[1].Pick, 2) << "the keys after the refusal went astray";
}

// A second request for the member's sheet makes it the active window and
// ends the hourglass; another week's request opens that week's sheet, and
// each caption names its week.
TEST_F(frmSelectKeyboard, AskingAgainActivatesTheSheetOfTheAskedWeek) {
    const int32_t week2 = Value("SELECT Min(WeekID) FROM tblSchedule WHERE WeekID>" + W()).ToLong();
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* first = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption(), "Bob Selections - Week #01");

    Sheet::OpenSheet(kBob, week2);
    Settle();
    Sheet* second = Sheet::FindSheet(kBob, week2);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->WeekID(), week2);
    EXPECT_EQ(second->Caption(), "Bob Selections - Week #02");
    EXPECT_EQ(Sheet::OpenSheets().size(), 2U);

    forms::Screen.MousePointer(forms::vbHourglass);  // as the screens set it before asking
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    EXPECT_EQ(Sheet::OpenSheets().size(), 2U);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(QApplication::activeWindow(), forms::WidgetOf(*first));
    // The keys go to the sheet brought forward.
    Type("1");
    EXPECT_EQ(first->Rows()[0].Pick, 1);
    EXPECT_EQ(second->Rows()[0].Pick, 0);
}

// The control a stop belongs to, by name, for the messages; "?" for none.
std::string StopName(Sheet& sheet) {
    const std::pair<const forms::Control*, const char*> named[] = {
        {&sheet.Grid, "grid"},          {&sheet.txtPoints, "tie points"},
        {&sheet.chkPaid, "Entry Paid"}, {&sheet.cmdSave, "Save & Close"},
        {&sheet.cmdExit, "Close"},
    };
    for (const auto& [control, name] : named)
        if (FocusIn(*control)) return name;
    return "?";
}

// Tab and Shift+Tab from each stop of the sheet come round to the grid, in a
// ranked and an unranked pool: after the tie points a pick can still be
// corrected. Every stop of the sheet lies on the way.
TEST_F(frmSelectKeyboard, TabAndShiftTabFromEveryStopComeRoundToTheGrid) {
    for (const bool ranked : {true, false}) {
        Run(std::string("UPDATE tblVersion SET UseRanking=") + (ranked ? "-1" : "0"));
        for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(std::string(ranked ? "ranked" : "unranked") + (key == Qt::Key_Tab ? ", Tab" : ", Shift+Tab"));
            Sheet::OpenSheet(kBob, week1_);
            Settle();
            Sheet* sheet = Sheet::FindSheet(kBob, week1_);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(FocusIn(sheet->Grid)) << "the sheet opens with the focus in the grid";
            std::vector<std::string> way;
            for (int i = 0; i < 12 && (way.empty() || way.back() != "grid"); ++i) {
                Press(key);
                ASSERT_FALSE(HasFatalFailure());
                way.push_back(StopName(*sheet));
            }
            std::string shown;
            for (const std::string& stop : way) shown += stop + " / ";
            ASSERT_EQ(way.back(), "grid") << "the way never came back: " << shown;
            EXPECT_EQ(std::set<std::string>(way.begin(), way.end()),
                      (std::set<std::string>{"grid", "tie points", "Entry Paid", "Save & Close", "Close"}))
                << shown;
            // Back in the grid the keys pick again.
            Type("2");
            EXPECT_EQ(sheet->Rows()[0].Pick, 2);
            Sheet::ReleaseAll();
            Settle();
        }
    }
}

// Tabbing through an untouched sheet, the tie-points box too, changes
// nothing: Close asks no question. Typing in the box does change the sheet.
TEST_F(frmSelectKeyboard, TabbingThroughTheSheetMarksNothingChanged) {
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 5; ++i) Press(Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) Press(Qt::Key_Backtab);
    EXPECT_FALSE(sheet->IsDirty());
    for (int i = 0; i < 12 && !FocusIn(sheet->cmdExit); ++i) Press(Qt::Key_Tab);
    ASSERT_TRUE(FocusIn(sheet->cmdExit));
    Press(Qt::Key_Space, " ");
    Settle();
    EXPECT_TRUE(log_.messages.empty()) << log_.messages.front();
    EXPECT_EQ(Sheet::FindSheet(kBob, week1_), nullptr) << "Close left the sheet open";

    Sheet::OpenSheet(kBob, week1_);
    Settle();
    sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 12 && !FocusIn(sheet->txtPoints); ++i) Press(Qt::Key_Tab);
    ASSERT_TRUE(FocusIn(sheet->txtPoints));
    Type("7");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(sheet->IsDirty());
}

}  // namespace

namespace {

// The sheet of a completed week is read-only; each Tab stop it has still
// shows the focus: the grid marks its row while the focus is in it.
TEST_F(frmSelectKeyboard, EveryStopOfALockedSheetShowsTheFocus) {
    Run("UPDATE tblSchedule SET IsWeekOpen=0, IsNetworkOpen=0 WHERE WeekID=" + W());
    Sheet::OpenSheet(kBob, week1_);
    Settle();
    Sheet* sheet = Sheet::FindSheet(kBob, week1_);
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->Grid.Enabled()) << "the sheet of a completed week is read-only";
    std::set<std::string> stops;
    for (int i = 0; i < 8; ++i) {
        Press(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::string name = StopName(*sheet);
        stops.insert(name);
        // The control with the focus, pictured with it and without it.
        QWidget* shown = name == "grid" ? forms::WidgetOf(sheet->Grid) : focus;
        const QImage with = shown->grab().toImage();
        if (name == "grid") tktest::SaveScreenshot(with, "frmSelect-locked-grid-focus.png");
        focus->clearFocus();
        Settle();
        const QImage without = shown->grab().toImage();
        focus->setFocus(Qt::TabFocusReason);
        Settle();
        EXPECT_NE(with, without) << name << " has the focus but shows no mark of it";
    }
    EXPECT_TRUE(stops.count("grid")) << "the grid is a stop";
    // A read-only grid takes no pick.
    for (int i = 0; i < 8 && !FocusIn(sheet->Grid); ++i) Press(Qt::Key_Tab);
    ASSERT_TRUE(FocusIn(sheet->Grid));
    const int pick = sheet->Rows()[0].Pick;
    Type(pick == 1 ? "2" : "1");
    EXPECT_EQ(sheet->Rows()[0].Pick, pick);
    EXPECT_FALSE(sheet->IsDirty());
}

}  // namespace

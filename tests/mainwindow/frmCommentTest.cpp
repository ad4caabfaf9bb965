// The comment dialog on the fixture pool (weeks 1 and 9): one week or every
// week, Cancel, the trimmed text, a week that has gone, a view key that
// names no column, and every week's write stopped at its second week.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/modFile.h"
#include "mainwindow/frmComment.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/Screenshot.h"

namespace {

class frmCommentTest : public ::testing::Test {
protected:
    // Opens the dialog, lets `act` fill it while it is modal, and returns
    // SaveComment's result; the text passed in starts as "before".
    bool Run(const std::string& viewKey, int32_t weekID, const std::function<void(frmComment&)>& act,
             std::string& text) {
        auto dlg = std::make_unique<frmComment>();
        // The zero-delay timer runs once SaveComment's modal loop starts handling events, and the
        // three passes let the dialog finish showing before `act` reads it. If `act` leaves it
        // open, Cancel closes it so SaveComment can return rather than wait forever.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            act(*dlg);
            if (dlg->Visible()) dlg->cmdCancel_Click();
        });
        // SaveComment blocks while the dialog is modal, and `text` is both what it starts from and
        // where the saved comment comes back.
        const bool ok = dlg->SaveComment(viewKey, weekID, text);
        forms::Release(dlg);
        return ok;
    }
    // The column name is pasted into the SQL unquoted, so it must be a real column of tblSchedule.
    // Fields(0) is the one column selected.
    std::string Stored(const std::string& column, int32_t weekID) {
        auto rs = pool.db().OpenRecordset(
            "SELECT " + column + " FROM tblSchedule WHERE WeekID=" + std::to_string(weekID), dao::dbOpenSnapshot);
        return rs->Fields(0).Value().Text();
    }

    poolfixture::OpenPool pool;
    poolfixture::MessageLog log;
};

TEST_F(frmCommentTest, OkWithoutTheTickWritesEveryWeekTrimmed) {
    // Week 1 is given a known comment so the dialog's opening text can be checked against it.
    pool.db().Execute("UPDATE tblSchedule SET vwGames='Old' WHERE WeekID=1", dao::dbFailOnError);
    std::string text = "before";
    const bool ok = Run(
        "vwGames", 1,
        [](frmComment& d) {
            EXPECT_EQ(d.txtComment.Text(), "Old");
            EXPECT_EQ(d.chkSave.Value(), forms::vbUnchecked);
            EXPECT_EQ(d.Caption(), "Comment...");
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            QWidget* w = forms::WidgetOf(d);
            ASSERT_NE(w, nullptr);
            tktest::SaveScreenshot(w->grab().toImage(), "frmComment.png", {{200, 100, 0xFFFFFF}});
            // Blanks at both ends go and the CR LF inside stays, as the expected text shows. With
            // the box unticked, week 9 gets the same text as week 1.
            d.txtComment.Text("  Two lines\r\nof news  ");
            d.cmdSave_Click();
        },
        text);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Two lines\r\nof news");
    EXPECT_EQ(Stored("vwGames", 1), "Two lines\r\nof news");
    EXPECT_EQ(Stored("vwGames", 9), "Two lines\r\nof news");
    EXPECT_TRUE(log.messages.empty());
}

// The first run shows an empty comment is saved and returned, not refused. Week 1 is then set to
// 'Kept' so a write limited to week 9 can be told from one that touched every week.
TEST_F(frmCommentTest, TheTickWritesTheOneWeekOnly) {
    std::string text;
    EXPECT_TRUE(Run(
        "vwStandings", 9,
        [](frmComment& d) {
            d.chkSave.Value(forms::vbChecked);
            d.txtComment.Text("");
            d.cmdSave_Click();
        },
        text));
    EXPECT_EQ(text, "");
    pool.db().Execute("UPDATE tblSchedule SET vwStandings='Kept' WHERE WeekID=1", dao::dbFailOnError);
    EXPECT_TRUE(Run(
        "vwStandings", 9,
        [](frmComment& d) {
            d.chkSave.Value(forms::vbChecked);
            d.txtComment.Text("Week nine");
            d.cmdSave_Click();
        },
        text));
    EXPECT_EQ(Stored("vwStandings", 9), "Week nine");
    EXPECT_EQ(Stored("vwStandings", 1), "Kept");
}

// `ok` only chooses whether Save is clicked. Every case expects SaveComment to return false and
// leave `text` as it was. Week 77 is not among the pool's weeks (1 and 9), and vwNowhere is no
// column, so each of those gives one message.
TEST_F(frmCommentTest, NothingIsWrittenOrReturnedWhenItCannotBeStored) {
    struct Case {
        const char* name;
        const char* viewKey;
        int32_t weekID;
        bool tick;
        bool ok;
        bool message;
    } cases[] = {
        {"cancel", "vwGames", 1, false, false, false},
        {"week gone", "vwGames", 77, true, true, true},
        {"no such column", "vwNowhere", 1, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each time so the count below is this case's own.
        log.messages.clear();
        std::string text = "unchanged";
        const bool ok = Run(
            c.viewKey, c.weekID,
            [&](frmComment& d) {
                d.chkSave.Value(c.tick ? forms::vbChecked : forms::vbUnchecked);
                d.txtComment.Text("New");
                if (c.ok) d.cmdSave_Click();
            },
            text);
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, "unchanged");
        EXPECT_EQ(log.messages.size(), c.message ? 1U : 0U);
        // Even the vwNowhere case, which writes to no real column, must leave week 1's vwGames
        // unchanged.
        EXPECT_NE(Stored("vwGames", 1), "New");
    }
}

// The comment for every week is one change: refused at whichever week comes
// second, the first keeps its old comment too, and nothing is returned.
TEST_F(frmCommentTest, EveryWeekStoppedAtAnyWeekLeavesEveryWeekAsItWas) {
    pool.db().Execute("UPDATE tblSchedule SET vwGames='Old'", dao::dbFailOnError);
    // The trigger refuses any update of vwGames once some row already holds 'New'. So the first
    // week's write goes through and the second is aborted, and week 1 reading 'Old' afterwards
    // shows both writes were undone together.
    mwtest::RawSql(pool.path(),
                   "CREATE TRIGGER tkFail BEFORE UPDATE OF vwGames ON tblSchedule WHEN EXISTS (SELECT 1 FROM "
                   "tblSchedule WHERE vwGames='New') BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    std::string text = "unchanged";
    EXPECT_FALSE(Run(
        "vwGames", 1,
        [](frmComment& d) {
            d.txtComment.Text("New");
            d.cmdSave_Click();
        },
        text));
    EXPECT_EQ(text, "unchanged");
    ASSERT_EQ(log.messages.size(), 1U);
    // rfind from position 0 returning 0 means the message starts with "Error #".
    EXPECT_EQ(log.messages[0].rfind("Error #", 0), 0U) << log.messages[0];
    EXPECT_EQ(Stored("vwGames", 1), "Old");
    EXPECT_EQ(Stored("vwGames", 9), "Old");
}

}  // namespace

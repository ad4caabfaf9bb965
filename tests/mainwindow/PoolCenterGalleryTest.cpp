// The Pool Center and the dialogs it and the week selector open, side by
// side in one picture for a person to look at.
#include <gtest/gtest.h>

#include "mainwindow/frmAbout.h"
#include "mainwindow/frmInit.h"
#include "mainwindow/frmLayout.h"
#include "mainwindow/frmOpen.h"
#include "mainwindow/frmWeek.h"
#include "tests/mainwindow/PoolCenterHost.h"

namespace {

using namespace mwtest;

using PoolCenterGallery = frmMainTest;

// Makes the handler that pictures a dialog: it lets pending events run, then appends the dialog's
// image to shots, which it holds by reference, so shots must outlive every dialog it is given to.
template <class FormType>
std::function<void(FormType&)> grabInto(std::vector<QImage>& shots) {
    return [&shots](FormType& d) {
        Settle();
        shots.push_back(Grab(d));
    };
}

TEST_F(PoolCenterGallery, TheWindowsOfThePoolCenter) {
    std::vector<QImage> shots;
    modBase::AddRecentFile("/pools/pool2023.fdb", true);
    modBase::AddRecentFile("/pools/office.fdb", false);

    bool manager = false, unpack = false;
    std::string file;
    // The wizard is pictured first, before any main window exists, and then cancelled; its answer
    // is not checked.
    pctest::Answer<frmInit>(grabInto<frmInit>(shots), [](frmInit& d) { d.cmdCancel_Click(); });
    frmInit::ShowProgramSetup(manager, unpack, file);

    frmMain& m = Show();
    // The season pool gives the window teams with logos and every week to show.
    ASSERT_TRUE(m.OpenDB(SeasonPool()));
    m.RefreshScreen("keyPool");
    Settle();
    shots.push_back(Grab(m));

    pctest::Answer<frmOpen>(grabInto<frmOpen>(shots), [](frmOpen& d) { d.cmdCancel_Click(); });
    std::string chosen;
    auto open = std::make_unique<frmOpen>();
    open->SelectDB(chosen);
    forms::Release(open);

    pctest::Answer<frmLayout>(grabInto<frmLayout>(shots), [](frmLayout& d) { d.cmdCancel_Click(); });
    auto layout = std::make_unique<frmLayout>();
    int32_t value = 0;
    layout->ChangeLayout(value);
    forms::Release(layout);

    pctest::Answer<frmWeek>(grabInto<frmWeek>(shots), [](frmWeek& d) { d.cmdCancel_Click(); });
    auto week = std::make_unique<frmWeek>(m);
    bool winnings = false;
    // The week dialog is opened on the week the selector shows.
    week->ChangeWeekStatus(m.weekSelector.WeekID(), winnings);
    forms::Release(week);

    pctest::Answer<frmAbout>(grabInto<frmAbout>(shots), [](frmAbout& d) { d.cmdSave_Click(); });
    frmAbout::ShowAbout(&m);

    // One picture each for the wizard, main window, open, layout, week and about dialogs; a dialog
    // that never opened leaves the count short.
    ASSERT_EQ(shots.size(), 6u);
    pctest::SaveGallery("poolcenter-gallery", shots);
}

}  // namespace

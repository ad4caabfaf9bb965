// Enter in the pool-lifecycle dialogs, typed where the focus is: in the
// first-run wizard, whose OK is the default button, Enter in any field
// presses OK; in the new-database dialog the two file boxes move the focus
// on with Enter instead, to the teams box and then to OK.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <utility>

#include "mainwindow/frmInit.h"
#include "mainwindow/frmNewDialog.h"
#include "mainwindow/scrPool.h"
#include "tests/mainwindow/PoolCenterHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using namespace mwtest;

class EnterKeys : public frmMainTest {};

TEST_F(EnterKeys, EnterInEveryFieldOfTheWizardPressesOk) {
    using Field = forms::Control& (*)(frmInit&);
    const std::pair<const char*, Field> fields[] = {
        {"optManager", [](frmInit& d) -> forms::Control& { return d.optManager; }},
        {"chkFile", [](frmInit& d) -> forms::Control& { return d.chkFile; }},
        {"txtFile", [](frmInit& d) -> forms::Control& { return d.txtFile; }},
        {"optNetwork", [](frmInit& d) -> forms::Control& { return d.optNetwork; }},
    };
    for (const auto& [name, of] : fields) {
        SCOPED_TRACE(name);
        int presses = 0;
        pctest::Answer<frmInit>(
            [&, of = of](frmInit& d) {
                d.cmdOK.Click.Connect([&] { ++presses; });
                of(d).SetFocus();
                Settle();
                focuskeys::Enter();
                Settle();
            },
            [](frmInit& d) { d.cmdCancel_Click(); });
        bool manager = false, unpack = false;
        std::string file;
        EXPECT_TRUE(frmInit::ShowProgramSetup(manager, unpack, file)) << "Enter did not confirm the wizard";
        EXPECT_EQ(presses, 1);
    }
}

TEST_F(EnterKeys, EnterInTheNewDatabaseBoxesMovesTheFocusOn) {
    frmNew maker;
    maker.SchemaScript(poolfixture::SchemaScriptPath().string());
    bool stillShown = false;
    int presses = 0;
    QTimer::singleShot(0, [&] {
        frmNewDialog* dlg = nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->Name() == "frmNew") dlg = dynamic_cast<frmNewDialog*>(f);
        ASSERT_NE(dlg, nullptr);
        dlg->cmdSave.Click.Connect([&] { ++presses; });
        dlg->txtFile.SetFocus();
        Settle();
        focuskeys::Enter();
        EXPECT_TRUE(focuskeys::FocusIn(dlg->txtTeams));
        focuskeys::Enter();
        EXPECT_TRUE(focuskeys::FocusIn(dlg->cmdSave));
        stillShown = dlg->Visible();
        dlg->cmdCancel_Click();
    });
    EXPECT_FALSE(maker.CreateNewDB());
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(presses, 0) << "Enter in a file box pressed OK";
}

}  // namespace

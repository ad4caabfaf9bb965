// The report output dialog: its title and week checks per view key, the
// default comment, the outputs through a builder of the suite's own, the
// copies, the keys, the saved printer, and its pictures.
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mail/frmMail.h"
#include "mail/frmStatus.h"
#include "platform/forms/Globals.h"
#include "reports/frmOutput.h"
#include "reports/frmPage.h"
#include "tests/mail/MailPeers.h"
#include "tests/reports/ReportWindows.h"
#include "tests/support/OwnLibraries.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Screenshot.h"

namespace windowtest {

namespace {

// Expected banner texts for refused openings. With week 9 open, the All-Selections case expects
// kLockPicks, and the Member Analysis and Standings cases expect kLockWeek. The Forecast Winners
// case writes its own text inline.
constexpr const char* kLockPicks = "The Pool Administrator needs to lock the picks in order to run this report.";
constexpr const char* kLockWeek = "The Pool Administrator needs to lock the week in order to run this report.";

// What a screen passes to SetupReport.
struct Opening {
    // Only type, subtype and week are required; the week text, item key and item text default to
    // empty. Most cases give just the first three.
    Opening(std::string t, std::string s, int32_t w, std::string wt = {}, std::string k = {}, std::string i = {})
        : type(std::move(t)),
          subType(std::move(s)),
          week(w),
          weekText(std::move(wt)),
          itemKey(std::move(k)),
          itemText(std::move(i)) {}
    // The fields are handed to SetupReport in WhileShown in the same order as they are declared
    // here.
    std::string type, subType;
    int32_t week;
    std::string weekText, itemKey, itemText;
};

// Shows the dialog for `s` and runs `act` on it while it is shown; `act`
// may hide it, otherwise it is cancelled afterwards.
void WhileShown(const Opening& s, const std::function<void(::frmOutput&)>& act) {
    ::frmOutput dialog;
    // The dialog is loaded before the readiness hook is registered. The hook comes before
    // SetupReport, the call that shows the dialog, so `act` runs while the dialog is up.
    dialog.Load();
    // Ready once the dialog is the active window, so the focus can move in it.
    mailtest::WhenReady([&] { return dialog.Visible() && forms::WidgetOf(dialog)->isActiveWindow(); },
                        [&] {
                            act(dialog);
                            // If `act` left the dialog open, pressing Cancel hides it, so
                            // SetupReport can return and Unload can follow.
                            if (dialog.Visible()) dialog.cmdCancel.Value(true);
                        });
    dialog.SetupReport(s.type, s.subType, s.week, s.weekText, s.itemKey, s.itemText);
    // Unloading after each opening means every case starts from a newly loaded dialog.
    dialog.Unload();
}

// Runs `during` once a preview window is shown, then closes the preview.
void WhenPreviewShown(const std::function<void(::frmPage&)>& during) {
    // The condition scans every open form for a visible page window, so it does not matter which
    // report created the preview.
    mailtest::WhenReady(
        [] {
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmPage*>(f); p && p->Visible()) return true;
            return false;
        },
        [during] {
            // The action searches again because no pointer is kept between the condition and the
            // action.
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<::frmPage*>(f); p && p->Visible()) {
                    during(*p);
                    // The preview is closed by its own toolbar key, as a user would close it,
                    // before the first match returns.
                    p->wdToolBar_ButtonPressed("keyClose");
                    return;
                }
        });
}

}  // namespace

// The fixture extends the report window setup so that week 9 is the open week that the refusal
// cases depend on.
class frmOutput : public reporttest::ReportWindowTest {
protected:
    // Week 9: picks open, week open, forecast not current.
    void SetUp() override {
        ReportWindowTest::SetUp();
        // dbFailOnError makes a failing statement raise instead of passing silently. Week 1 keeps
        // the shared setup's state, so cases run for week 1 are not refused on locking grounds.
        db().Execute("UPDATE tblSchedule SET IsWeekOpen=True, IsNetworkOpen=True, RunningOK=False WHERE WeekID=9;",
                     dao::dbFailOnError);
    }
};

TEST_F(frmOutput, TheTitleAndTheWeekChecksFollowTheViewKey) {
    // This closes the network (the picks are locked) while leaving the running points uncompiled.
    // It is used only by the Forecast Winners cases and is undone after each case at the end of
    // the loop.
    constexpr const char* kPicksLockedNotCompiled =
        "UPDATE tblSchedule SET IsNetworkOpen=False, RunningOK=False WHERE WeekID=9;";
    struct Case {
        Opening setup;
        // Written to CurrentSecurity before the opening. With level 2 and the running points not
        // compiled, the dialog says the screen was not made available.
        int16_t level;
        const char* sql;  // run first, or nullptr
        const char* title;
        // An empty string means the opening is accepted; any other text means it is refused.
        const char* warning;
    } cases[] = {
        {{"vwAllPicks", "", 9}, 0, nullptr, "Report: All-Selections", kLockPicks},
        {{"vwAllPicks", "", 1}, 0, nullptr, "Report: All-Selections", ""},
        {{"vwDivisions", "", 9}, 0, nullptr, "Report: Divisional Standings", ""},
        {{"vwEntry", "", 9, "Week 2"}, 0, nullptr, "Report: Week 2 Entry Form", ""},
        {{"vwGames", "", 9}, 0, nullptr, "Report: Game Schedule", ""},
        {{"vwMembers", "keyAnalysis", 9, "", "dbM3", "alice"},
         0,
         nullptr,
         "Report: Member Analysis - alice",
         kLockWeek},
        {{"vwMembers", "keyAnalysis", 1, "", "dbM3", "alice"}, 0, nullptr, "Report: Member Analysis - alice", ""},
        {{"vwMembers", "keyStatistics", 9, "", "dbM3", "alice"}, 0, nullptr, "Report: Member Statistics - alice", ""},
        {{"vwMembers", "keyFinances", 0, "", "dbM3", "alice"}, 0, nullptr, "Report: Member Finances - alice", ""},
        {{"vwMembers", "keyOther", 9}, 0, nullptr, "Report:", ""},
        {{"vwRunning", "", 9},
         0,
         nullptr,
         "Report: Forecast Winners",
         "The pool administrator needs to lock the picks in order to run this report."},
        {{"vwRunning", "", 9},
         0,
         kPicksLockedNotCompiled,
         "Report: Forecast Winners",
         "The Pool Administrator needs to compile the running points in order to run this report."},
        {{"vwRunning", "", 9},
         2,
         kPicksLockedNotCompiled,
         "Report: Forecast Winners",
         "The Pool Administrator has not made this screen available to print."},
        {{"vwRunning", "", 1}, 2, nullptr, "Report: Forecast Winners", ""},
        {{"vwStandings", "", 9}, 0, nullptr, "Report: Standings", kLockWeek},
        {{"vwStandings", "", 77}, 0, nullptr, "Report: Standings", ""},  // no such week: not open
        {{"vwAllMembers", "", 9}, 0, nullptr, "Report: All Members", ""},
        {{"vwAllTeams", "", 9}, 0, nullptr, "Report: All Teams", ""},
        {{"vwTeams", "Schedule", 9, "", "dbT2", "Hillcrest Hawks"},
         0,
         nullptr,
         "Report: Team Schedule - Hillcrest Hawks",
         ""},
        {{"vwAccounting", "", 9}, 0, nullptr, "Report: Pool Accounting", ""},
        {{"vwgames", "", 9}, 0, nullptr, "Report: None", "No report has been configured for this view."},
        {{"vwNothing", "", 9}, 0, nullptr, "Report: None", "No report has been configured for this view."},
    };
    for (const Case& c : cases) {
        // This label is printed with any failure, for example "vwMembers/keyAnalysis week 9".
        const std::string what = c.setup.type + "/" + c.setup.subType + " week " + std::to_string(c.setup.week);
        if (c.sql) db().Execute(c.sql, dao::dbFailOnError);
        // Every case sets the level, so a level from an earlier case never carries over.
        modBase::CurrentSecurity = c.level;
        WhileShown(c.setup, [&](::frmOutput& d) {
            EXPECT_EQ(d.lblTitle.Caption(), c.title) << what;
            EXPECT_EQ(d.lblWarning.Caption(), c.warning) << what;
            // A refused opening hides Print, View and Text File and disables copies and printers.
            // The font list and Cancel stay usable either way. The lowercase "vwgames" case is
            // refused while "vwGames" is not, so the view key is matched case-sensitively.
            const bool refused = *c.warning != '\0';
            for (forms::CommandButton* b : {&d.cmdPrint, &d.cmdView, &d.cmdText})
                EXPECT_EQ(b->Visible(), !refused) << what << " " << b->Caption();
            EXPECT_EQ(d.txtCopies.Enabled(), !refused) << what;
            EXPECT_EQ(d.scrCopy.Enabled(), !refused) << what;
            EXPECT_EQ(d.lstPrinters.Enabled(), !refused) << what;
            EXPECT_TRUE(d.lstFonts.Enabled()) << what;
            EXPECT_TRUE(d.cmdCancel.Visible()) << what;
        });
        // Only the network flag is reopened. RunningOK stays False, which is already the fixture's
        // value for week 9.
        if (c.sql) db().Execute("UPDATE tblSchedule SET IsNetworkOpen=True WHERE WeekID=9;", dao::dbFailOnError);
    }
    // Every refusal is shown only in the banner; none produces a message box.
    EXPECT_TRUE(Messages().empty());
}

// Week 1 carries stored notes and week 9 does not. The finances view takes the comment from member
// 3 rather than from a week.
TEST_F(frmOutput, TheDefaultCommentComesFromTheWeekOrTheMember) {
    struct Case {
        Opening setup;
        const char* comment;
    } cases[] = {
        {{"vwGames", "", 1}, "Week one notes"},
        {{"vwGames", "", 9}, ""},
        {{"vwDivisions", "", 1}, ""},  // no column of that name
        {{"vwMembers", "keyFinances", 0, "", "dbM3", "alice"}, "Pays in cash"},
        {{"vwMembers", "keyStatistics", 1, "", "dbM2", "Bob"}, ""},
    };
    // Only the comment box is checked; each case is opened and then cancelled.
    for (const Case& c : cases)
        WhileShown(c.setup, [&](::frmOutput& d) { EXPECT_EQ(d.txtComment.Text(), c.comment) << c.setup.type; });
}

// The builder registered under "CreateFinances" records the request it receives and then builds
// the small one-page test report.
TEST_F(frmOutput, TheBuilderGetsItsArgumentsAndPrintsToPdf) {
    std::optional<reports::BuildRequest> seen;
    Register("CreateFinances", [&](::clsReports& r, const reports::BuildRequest& q) {
        seen = q;
        return reporttest::SmallReport(r, q);
    });
    const auto pdf = Dir() / "finances.pdf";
    // Every file dialog is accepted with the PDF path, so printing to the PDF printer writes there
    // without user input.
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf.string();
        return reply;
    });
    WhileShown({"vwMembers", "keyFinances", 0, "", "dbM3", "alice"}, [&](::frmOutput& d) {
        d.cmdPrint.Value(true);
        // Print hides the dialog itself, so WhileShown does not press Cancel afterwards.
        EXPECT_FALSE(d.Visible()) << "printing closes the dialog";
    });
    ASSERT_TRUE(seen);
    // The finances opening passes week 0 and an empty week text straight through. The item key
    // "dbM3" arrives as MemID 3, and the comment is the member's stored one.
    EXPECT_EQ(seen->WeekID, 0);
    EXPECT_EQ(seen->WeekString, "");
    EXPECT_EQ(seen->MemID, 3);
    EXPECT_EQ(seen->ItemString, "alice");
    EXPECT_EQ(seen->Comment, "Pays in cash");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(tktest::PdfPageCount(pdf), 1);
    EXPECT_NE(tktest::PdfText(pdf).find("Test Report"), std::string::npos);
    // The printer used, the default PDF printer, is written back as LastPrinter after printing.
    EXPECT_EQ(modBase::ReadIniValue("Settings", "LastPrinter", "", modBase::ProgramIniPath), forms::kPdfPrinterName);
    EXPECT_TRUE(Messages().empty());
}

// A first run has no saved font: the list offers and selects "Arial", and
// the report prints in its sans look-alike, every copy in the one file.
TEST_F(frmOutput, DefaultSettingsPrintInTheSansFaceAndCopiesRepeatTheReport) {
    // The builder is the small one-page report, so the page count of the PDF equals the number of
    // copies.
    Register("CreateFinances",
             [](::clsReports& r, const reports::BuildRequest& q) { return reporttest::SmallReport(r, q); });
    const auto pdf = Dir() / "copies.pdf";
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf.string();
        return reply;
    });
    std::string font;
    WhileShown({"vwMembers", "keyFinances", 0, "", "dbM3", "alice"}, [&](::frmOutput& d) {
        font = d.lstFonts.Text();
        // With two copies of a one-page report, the file is expected to have two pages.
        d.txtCopies.Text("2");
        d.cmdPrint.Value(true);
    });
    // The printer's copy count is reset after the dialog so later tests start from one copy.
    forms::Printer().Copies(1);
    EXPECT_EQ(font, "Arial");
    EXPECT_EQ(modBase::ReadIniValue("Settings", "PrinterFont", "", modBase::ProgramIniPath), "Arial");
    EXPECT_EQ(tktest::PdfPageCount(pdf), 2);
    // pdffonts lists the fonts embedded in the file. Arial is expected to appear as LiberationSans
    // and the C059 face must be absent.
    const std::string fonts = tktest::RunTool("pdffonts", {QString::fromStdString(pdf.string())});
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("C059"), std::string::npos) << fonts;
}

TEST_F(frmOutput, CopiesAreRoundedHalfToEvenAndATextThatIsNoNumberIsPassedOver) {
    Register("CreateGames",
             [](::clsReports& r, const reports::BuildRequest& q) { return reporttest::SmallReport(r, q); });
    struct Case {
        const char* text;
        int16_t copies;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"3", 3}, {"abc", 3}};  // 0 copies is refused: the last count stays
    for (const Case& c : cases) {
        // Left empty unless the preview actually appeared, so a missing preview fails the
        // assertion rather than comparing a stale value.
        std::optional<int16_t> copies;
        WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
            d.txtCopies.Text(c.text);
            // The hook is registered before View is pressed. The copy count is read while the
            // preview is up, then the preview closes.
            WhenPreviewShown([&](::frmPage&) { copies = forms::Printer().Copies(); });
            d.cmdView.Value(true);
            // Closing the preview returns to the dialog, which WhileShown then cancels.
            EXPECT_TRUE(d.Visible()) << "the preview leaves the dialog open";
        });
        ASSERT_TRUE(copies) << c.text;
        EXPECT_EQ(*copies, c.copies) << c.text;
    }
    EXPECT_TRUE(Messages().empty());
}

// Week 1 of Standings is accepted, but no builder is registered for it.
TEST_F(frmOutput, AReportWithoutABuilderYetSaysSoAndOutputsNothing) {
    bool previewed = false;
    // View and Text File each report the missing builder once, which gives two equal messages and
    // no preview.
    WhileShown({"vwStandings", "", 1}, [&](::frmOutput& d) {
        WhenPreviewShown([&](::frmPage&) { previewed = true; });
        d.cmdView.Value(true);
        d.cmdText.Value(true);
    });
    EXPECT_FALSE(previewed);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"This report is not available yet in this version.",
                                                    "This report is not available yet in this version."}));
}

TEST_F(frmOutput, AFailingBuilderOutputsNothingAndAddsNoMessage) {
    // Returning false produces no output and no message.
    Register("CreateGames", [](::clsReports&, const reports::BuildRequest&) { return false; });
    // Declared to return bool because the body only raises. The raised Overflow is reported as
    // "Error #6: Overflow".
    Register("CreateAccounting",
             [](::clsReports&, const reports::BuildRequest&) -> bool { vb::Raise(vb::err::Overflow); });
    // The first opening must leave no messages, so the single message checked later comes from the
    // raising builder alone.
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) { d.cmdText.Value(true); });
    EXPECT_TRUE(Messages().empty());
    WhileShown({"vwAccounting", "", 1}, [&](::frmOutput& d) { d.cmdText.Value(true); });
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error #6: Overflow"}));
}

TEST_F(frmOutput, EnterMovesTheFocusAndStopsWhenPrintIsHidden) {
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        const struct {
            forms::StandardControl& from;
            forms::Control& to;
        } steps[] = {{d.lstPrinters, d.txtCopies}, {d.txtCopies, d.lstFonts}, {d.lstFonts, d.cmdPrint}};
        for (const auto& s : steps) {
            s.from.SetFocus();
            // 13 is the Enter character code. KeyPress takes it by reference, and setting it to 0
            // means the key was consumed.
            int16_t enter = 13;
            s.from.KeyPress(enter);
            EXPECT_EQ(enter, 0);
            EXPECT_EQ(d.ActiveControl(), &s.to);
        }
        d.txtCopies.SetFocus();
        // Focusing the copies box selects its whole text, so typing replaces the count.
        EXPECT_EQ(d.txtCopies.SelLength(), static_cast<int32_t>(d.txtCopies.Text().size()));
        // Moving the scroll bar writes its value into the copies box.
        d.scrCopy.Value(7);
        EXPECT_EQ(d.txtCopies.Text(), "7");
    });
    // Week 9 of Standings is refused, so Print is hidden and Enter leaves the focus on the font
    // list while still consuming the key.
    WhileShown({"vwStandings", "", 9}, [&](::frmOutput& d) {
        d.lstFonts.SetFocus();
        int16_t enter = 13;
        d.lstFonts.KeyPress(enter);
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(d.ActiveControl(), &d.lstFonts);
    });
}

TEST_F(frmOutput, PrintersFontsAndTheMailButtonFromTheSettings) {
    // An unknown printer, an unknown font and mail setting 2 are stored before the first opening.
    Program("Settings", "LastPrinter", "Gone Printer");
    Program("Settings", "PrinterFont", "No Such Font");
    Program("Mail", "Setting", "2");
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        // A saved printer that does not exist falls back to the current printer's device name.
        EXPECT_EQ(d.lstPrinters.Text(), forms::Printer().DeviceName());
        // A font the printer lacks: the list's own font when the printer has it, else none.
        std::string expected;
        // The expected font is the list's own font name if the printer offers it, otherwise empty.
        for (int32_t i = 0; i < d.lstFonts.ListCount(); ++i)
            if (d.lstFonts.List(i) == d.lstFonts.Font().Name()) expected = d.lstFonts.List(i);
        EXPECT_EQ(d.lstFonts.Text(), expected);
        EXPECT_TRUE(d.cmdMail.Enabled());
        // A fresh opening starts with one copy.
        EXPECT_EQ(d.txtCopies.Text(), "1");
    });
    // At least two fonts are needed so that Fonts(1), the second entry, is a valid name to save.
    ASSERT_GT(forms::Printer().FontCount(), 1);
    const std::string second = forms::Printer().Fonts(1);
    Program("Settings", "PrinterFont", second);
    // A saved font the printer has is selected on opening.
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) { EXPECT_EQ(d.lstFonts.Text(), second); });
    // Security level 1 hides the mail button and locks the comment.
    modBase::CurrentSecurity = 1;
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        EXPECT_FALSE(d.cmdMail.Visible());
        EXPECT_TRUE(d.txtComment.Locked());
    });
    modBase::CurrentSecurity = 0;
    // A word where the mail route belongs is no route, said once; the
    // printer and its outputs stay.
    Program("Mail", "Setting", "many");
    // Two openings with the unreadable setting still give exactly one message, so the warning is
    // shown once and not on every opening.
    for (int opening = 0; opening < 2; ++opening)
        WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
            EXPECT_TRUE(d.cmdPrint.Enabled());
            EXPECT_TRUE(d.cmdView.Enabled());
            EXPECT_TRUE(d.lstPrinters.Enabled());
            EXPECT_EQ(d.lstPrinters.Text(), forms::Printer().DeviceName());
            EXPECT_FALSE(d.cmdMail.Enabled());
            EXPECT_TRUE(d.cmdText.Enabled());
        });
    // Printing, preview and Text File stay enabled; only mail is off.
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "The setting Setting in [Mail] of pkw.ini is not understood, so its default (0) is used.");
    // What Pool Options saves when no route is chosen, and a number that names
    // no route, leave mail not set up; only 1 and 2 set it up.
    for (const auto& [setting, mailSetUp] :
         std::vector<std::pair<const char*, bool>>{{"-1", false}, {"7", false}, {"1", true}}) {
        SCOPED_TRACE(setting);
        Program("Mail", "Setting", setting);
        // A copy: clang before 16 cannot capture a structured binding.
        const bool mail = mailSetUp;
        WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) { EXPECT_EQ(d.cmdMail.Enabled(), mail); });
    }
}

// A program folder without its print library: the banner says why in the
// loader's words, nothing offers to print, and closing the dialog keeps the
// printer chosen before for a run that can print again.
TEST_F(frmOutput, WithoutThePrintLibraryTheBannerSaysWhyAndTheSavedPrinterStays) {
    const tktest::OwnLibrariesFrom missing;
    // Printer and font are saved first so that closing the dialog can be checked not to overwrite
    // them.
    Program("Settings", "LastPrinter", "Office Laser");
    Program("Settings", "PrinterFont", "Courier New");
    Register("CreateGames",
             [](::clsReports& r, const reports::BuildRequest& q) { return reporttest::SmallReport(r, q); });
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        const std::string said = d.lblWarning.Caption();
        // The banner must start with the fixed prefix and then quote the loader's reason, which
        // names the library file and the missing-file error.
        EXPECT_EQ(said.rfind("Printing is not available: ", 0), 0U) << said;
        EXPECT_NE(said.find("libtk_printing.so"), std::string::npos) << said;
        EXPECT_NE(said.find("No such file"), std::string::npos) << said;
        // With no print library there are no printers to list.
        EXPECT_EQ(d.lstPrinters.ListCount(), 0);
        for (forms::Control* c : std::initializer_list<forms::Control*>{&d.cmdPrint, &d.cmdView, &d.lstPrinters})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        // The screenshot is taken with the banner showing the reason.
        tktest::SaveScreenshot(mailtest::Shot(d), "frmOutput-no-printing.png");
    });
    // Both saved values are the ones written before the opening.
    EXPECT_EQ(modBase::ReadIniValue("Settings", "LastPrinter", "", modBase::ProgramIniPath), "Office Laser");
    EXPECT_EQ(modBase::ReadIniValue("Settings", "PrinterFont", "", modBase::ProgramIniPath), "Courier New");
}

// The text file and the mail need no printer: without the print library
// Text File writes its file and Send eMail hands the report to the mail
// server, while nothing offers to print.
// A reason that needs more than the banner's two lines (a damaged library
// named by its path) is shown whole: the banner grows and the rest of the
// dialog moves down with it.
TEST_F(frmOutput, ALongReasonPrintingIsUnavailableIsShownWhole) {
    const tktest::OwnLibrariesFrom printingDamaged;
    // The real printing library is copied and truncated to 4096 bytes, so it is present but cannot
    // load. The reason then names its path and says it is damaged.
    const auto cut = printingDamaged.folder() / "libtk_printing.so";
    std::filesystem::copy_file(TK_PRINTING_LIBRARY, cut);
    std::filesystem::resize_file(cut, 4096);
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        EXPECT_NE(d.lblWarning.Caption().find("is damaged"), std::string::npos) << d.lblWarning.Caption();
        QWidget* form = forms::WidgetOf(d);
        auto* label = qobject_cast<QLabel*>(forms::WidgetOf(d.lblWarning));
        ASSERT_NE(label, nullptr);
        // The label is at least as tall as the height its wrapped text needs at its width, so no
        // line is clipped.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the reason is cut off";
        const QRect banner(forms::WidgetOf(d.picFrame)->mapTo(form, QPoint()), forms::WidgetOf(d.picFrame)->size());
        // The label's bottom edge lies inside the banner frame, and the group below starts at or
        // under the banner's bottom.
        EXPECT_LE(label->mapTo(form, QPoint(0, label->height())).y(), banner.bottom() + 1);
        EXPECT_GE(forms::WidgetOf(d.picGroup)->mapTo(form, QPoint()).y(), banner.bottom() + 1);
        for (forms::CommandButton* b : {&d.cmdText, &d.cmdCancel}) {
            QWidget* button = forms::WidgetOf(*b);
            // Text File and Cancel still fit inside the form after the layout grows.
            EXPECT_LE(button->mapTo(form, QPoint(0, button->height())).y(), form->height()) << b->Caption();
        }
        EXPECT_TRUE(d.cmdText.Enabled());
    });
    EXPECT_TRUE(Messages().empty());
}

TEST_F(frmOutput, WithoutThePrintLibraryTheTextFileIsWrittenAndTheReportMailed) {
    namespace SMTP = modBase::ProgramIni::SMTP;
    const tktest::OwnLibrariesFrom printingMissing;
    // The sockets library is copied into the folder because sending mail needs it; the printing
    // library stays absent.
    std::filesystem::copy_file(TK_SOCKETS_LIBRARY, printingMissing.folder() / "libtk_sockets.so");
    // A local SMTP server receives the message and reports what it got.
    const mailtest::SmtpServer server;
    Program("Mail", "Setting", "2");
    Program(SMTP::Name, "Display", "Pool Office");
    Program(SMTP::Name, "Address", "pool@example.org");
    Program(SMTP::Name, "Server", "127.0.0.1");
    Program(SMTP::Name, "Port", std::to_string(server.port()));
    // One connect retry and a short message timeout keep a failed send from stalling the test.
    Program(SMTP::Name, "ConnectRetry", "1");
    Program(SMTP::Name, "MessageTimeout", "5");
    Register("CreateGames",
             [](::clsReports& r, const reports::BuildRequest& q) { return reporttest::SmallReport(r, q); });
    const auto text = Dir() / "games.txt";
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = text.string();
        return reply;
    });
    // Finds the visible mail window opened by Send eMail, or null while none is shown.
    const auto mailDialog = []() -> ::frmMail* {
        for (forms::Form* f : forms::Forms())
            if (auto* m = dynamic_cast<::frmMail*>(f); m && m->Visible()) return m;
        return nullptr;
    };
    // A status window counts as finished once its Close button is enabled; until then sending is
    // still running.
    const auto finishedStatus = []() -> ::frmStatus* {
        for (forms::Form* f : forms::Forms())
            if (auto* s = dynamic_cast<::frmStatus*>(f); s && s->Visible() && s->cmdClose.Enabled()) return s;
        return nullptr;
    };
    WhileShown({"vwGames", "", 1}, [&](::frmOutput& d) {
        EXPECT_EQ(d.lblWarning.Caption().rfind("Printing is not available: ", 0), 0U) << d.lblWarning.Caption();
        EXPECT_FALSE(d.cmdPrint.Enabled());
        EXPECT_FALSE(d.cmdView.Enabled());
        ASSERT_TRUE(d.cmdText.Enabled());
        ASSERT_TRUE(d.cmdMail.Enabled());
        // Text File writes games.txt through the accepted file dialog.
        d.cmdText.Value(true);
        // Both hooks are registered before Send eMail is pressed. The mail window gets one
        // recipient and is sent, then the finished status window is closed. The status wait is
        // given 15000 because delivery takes longer.
        mailtest::WhenReady([&] { return mailDialog() != nullptr; },
                            [&] {
                                ::frmMail* m = mailDialog();
                                m->AddAddress("Bob", "bob@example.org");
                                m->cmdSend.Press();
                            });
        mailtest::WhenReady([&] { return finishedStatus() != nullptr; }, [&] { finishedStatus()->cmdClose.Press(); },
                            15000);
        d.cmdMail.Value(true);
    });
    const std::string written = mailtest::readFile(text);
    // The report text is written with CRLF line endings.
    EXPECT_NE(written.find("Test Report\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Member 1"), std::string::npos) << written;
    // Message(1) is the first message the server received.
    const QJsonObject delivered = server.Message(1);
    ASSERT_FALSE(delivered.isEmpty()) << "nothing was delivered";
    EXPECT_EQ(delivered["rcpt_tos"].toArray().at(0).toString(), "bob@example.org");
    const QJsonObject parsed = delivered["shown"].toObject();
    EXPECT_EQ(parsed["subject"].toString(), "Test Report");
    // The report travels as a single attachment named report.txt, with the report title as the
    // subject.
    EXPECT_EQ(parsed["filenames"].toArray(), QJsonArray{"report.txt"});
    EXPECT_TRUE(parsed["attachment_texts"].toArray().at(0).toString().contains("Member 1"));
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

TEST_F(frmOutput, Pictures) {
    // `warned` selects whether the icon area must show ink.
    const auto shoot = [](const Opening& s, const char* file, bool warned) {
        WhileShown(s, [&](::frmOutput& d) {
            const QImage shot = mailtest::Shot(d);
            const QRect banner = mailtest::Area(d.picFrame, d);
            const int bottom = banner.bottom();
            // The banner's two rules: grey above black on its last rows.
            tktest::SaveScreenshot(shot, file,
                                   {{banner.left() + 5, bottom - 1, 0x808080}, {banner.left() + 5, bottom, 0x000000}});
            // A 16 by 16 box at 20 and 30 pixels into the banner, where the warning icon is drawn.
            const QRect icon(banner.left() + 20, banner.top() + 30, 16, 16);
            // Ink is counted against the banner's own colour, sampled two pixels in from its
            // corner.
            const int inked = mailtest::Inked(shot, icon, mailtest::At(shot, banner.left() + 2, banner.top() + 2));
            if (warned)
                EXPECT_GT(inked, 20) << "the warning icon";
            else
                EXPECT_EQ(inked, 0) << "no icon without a warning";
        });
    };
    // Week 1 of Games is accepted and shows no warning; week 9 of Standings is refused and shows
    // the icon.
    shoot({"vwGames", "", 1}, "frmOutput-plain.png", false);
    shoot({"vwStandings", "", 9}, "frmOutput-warning.png", true);
}

}  // namespace windowtest

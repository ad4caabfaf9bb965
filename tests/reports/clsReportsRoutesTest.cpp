// The report object's builder frame (a missing record passed over, any other
// error shown under the builder's name) and the mail route, whose file lives
// in a private folder for the mail dialog's life only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mail/frmMail.h"
#include "platform/forms/Globals.h"
#include "reports/ReportFrame.h"
#include "tests/reports/ReportWindows.h"

namespace windowtest {

namespace fs = std::filesystem;

// Both frame kinds run the same two steps. Reading a missing record raises NoCurrentRecord, which
// is passed over, so the body goes on. The type mismatch ends the body, skips the last push, makes
// Run return false, and shows one message per case, which makes two in all.
TEST_F(clsReports, TheBuilderFramePassesOverAMissingRecordAndNamesTheBuilderOnOtherErrors) {
    struct Case {
        const char* name;
        ReportFrame::Kind kind;
        const char* title;
    } cases[] = {{"CreateGames", ReportFrame::Function, "Function: CreateGames"},
                 {"CreatePickSheet", ReportFrame::Sub, "Sub: CreatePickSheet"}};
    for (const Case& c : cases) {
        std::vector<std::string> ran;
        ReportFrame frame(c.name, c.kind);
        const bool built = frame.Run([&](ReportFrame& step) {
            step([&] {
                auto rs = db().OpenRecordset("SELECT Member FROM tblMembers WHERE MemID=999;", dao::dbOpenDynaset);
                ran.push_back(rs->Fields("Member").Value().Text());  // no current record
            });
            ran.push_back("after the empty recordset");
            step([] { vb::Raise(vb::err::TypeMismatch); });
            ran.push_back("after the error");
        });
        EXPECT_FALSE(built) << c.name;
        EXPECT_EQ(ran, std::vector<std::string>{"after the empty recordset"}) << c.name;
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error #13: Type mismatch", "Error #13: Type mismatch"}));
    // The log captures each message's title and style as well as its text.
    poolfixture::MessageLog log;
    // A missing record on its own does not fail the frame and shows nothing.
    EXPECT_TRUE(ReportFrame("CreateTeams", ReportFrame::Function).Run([](ReportFrame& step) {
        step([] { vb::Raise(dao::err::NoCurrentRecord); });
    }));
    EXPECT_TRUE(log.messages.empty());
    // An error raised in the body itself, outside any step, is still reported, titled with the
    // builder's kind and name.
    ReportFrame("CreateDivisions", ReportFrame::Sub).Run([](ReportFrame&) { vb::Raise(vb::err::Overflow); });
    ASSERT_EQ(log.titles.size(), 1U);
    EXPECT_EQ(log.titles[0], "Sub: CreateDivisions");
    EXPECT_EQ(log.styles[0], modFile::vbExclamation);
}

// A link named report.txt points to a file in the scratch folder. The report must be written
// inside a new subfolder instead, and the linked file's text must survive.
TEST_F(clsReports, TheMailedReportIsWrittenInAPrivateFolderAndRemovedWithIt) {
    // Another account's link where the shared name would be: it must not be followed.
    const fs::path victim = Dir() / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, Dir() / "report.txt");

    ::clsReports report;
    reporttest::SmallReport(report, {0, "", 0, 0, "", "A comment"});
    std::string mailed, subject, attachment;
    fs::perms folderPerms{};
    // The check is set up before PrintMail, so it can run while the mail dialog is showing. It
    // reads the private folder's permissions and report text, reads the subject and attachment,
    // then cancels.
    mailtest::WhenReady(
        [] {
            for (forms::Form* f : forms::Forms())
                if (auto* m = dynamic_cast<frmMail*>(f); m && m->Visible()) return true;
            return false;
        },
        [&] {
            for (const auto& e : fs::directory_iterator(Dir().path()))
                if (e.is_directory() && fs::exists(e.path() / "report.txt")) {
                    folderPerms = fs::status(e.path()).permissions();
                    std::ifstream in(e.path() / "report.txt", std::ios::binary);
                    std::stringstream text;
                    text << in.rdbuf();
                    mailed = text.str();
                }
            for (forms::Form* f : forms::Forms())
                if (auto* m = dynamic_cast<frmMail*>(f); m && m->Visible()) {
                    subject = m->txtSubject.Text();
                    attachment = m->txtFile.Text();
                    m->cmdCancel.Value(true);
                }
        });
    report.PrintMail();
    EXPECT_NE(mailed.find("Test Report\r\n"), std::string::npos);
    EXPECT_NE(mailed.find("A comment"), std::string::npos);
    // The folder grants read, write and search to its owner only, which is mode 0700.
    EXPECT_EQ(folderPerms & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(subject, "Test Report");
    EXPECT_EQ(attachment, "Report File");
    // Cancelling the mail dialog must remove the private folder, so no subfolder is left.
    for (const auto& e : fs::directory_iterator(Dir().path()))
        EXPECT_FALSE(e.is_directory()) << e.path() << ": the private folder is left";
    std::ifstream in(victim);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
    EXPECT_TRUE(Messages().empty());
}

}  // namespace windowtest

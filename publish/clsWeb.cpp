// The site writer: opening an output, the FTP test, uploads, the common page
// rule and template, and the home page.
#include "publish/clsWeb.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "publish/HtmlText.h"
#include "publish/PageFile.h"

namespace {

namespace fs = std::filesystem;
using publish::Html;
using publish::PageFile;

// The caption of every warning this file shows, and the error title WebHomePage passes to
// WritePage for the home page.
constexpr const char* kWarningTitle = "Pickwarden";
constexpr const char* kHomePage = "pkwHome.htm";
constexpr const char* kTestPage = "pkwTest.htm";
// TestFTP writes this line and a CRLF into a temp file, and SendTestPage puts that file on the
// server as kTestPage.
constexpr const char* kTestLine = "<html><body>PKW Test File</body></html>";
// LogIn puts the first FTPError text that SetDirectory raised below this line.
constexpr const char* kNoDirectory =
    "Unable to set the requested directory.  Please make sure the directory exists on the FTP Server.";
constexpr const char* kTestNotUploaded = "Unable to upload the pkwTest.htm file";
// LogIn uses this only when Connect failed without a text of its own; the client's one-line reason
// goes below it.
constexpr const char* kNoConnection =
    "Unable to connect to the FTP server.  Either the address is invalid, or the user name and password are "
    "incorrect.";
// Sizes kColumns and also the switches and writers arrays in WebHomePage; all three must keep the
// same column order.
constexpr int kPageColumns = 5;
constexpr const char* kPageCharset = "windows-1252";  // the ANSI code page the pages are written in

// Uses the catalogue modBase::QueryCatalogue points to when it is set; otherwise a function-local
// clsData is built on first use and kept for the program's life.
const clsData& catalogue() {
    static const clsData own;
    return modBase::QueryCatalogue ? *modBase::QueryCatalogue : own;
}

void warn(const std::string& text) { modFile::ShowMessage(text, modFile::vbExclamation, kWarningTitle); }

// Turns the standard exception into a vb error and shows it with the exclamation icon under Title,
// which callers set to the failing function's name.
void showTrapped(const std::exception& e, const std::string& title) {
    modBase::ShowError(vb::FromException(e), modFile::vbExclamation, title);
}

// "/" in front of a directory that has none.
std::string remoteDirectory(const std::string& directory) {
    // " pages " gives "/pages", "/pages" stays as it is, and a blank directory gives "", which
    // LogIn reads as staying in the login directory.
    const std::string trimmed = vb::Trim(directory);
    if (trimmed.empty() || trimmed[0] == '/') return trimmed;
    return "/" + trimmed;
}

// What failed, and below it why.
std::string withReason(const std::string& what, const std::string& reason) {
    // The reason's line end is removed, so a reason that is only a line end adds no blank lines
    // under what.
    const std::string why = clsFTP::WithoutLineEnd(reason);
    return why.empty() ? what : what + "\r\n\r\n" + why;
}

std::string withSlash(std::string folder) {
    // Page names are appended straight to the result, as in outputFolder_ + name; "C:/out" becomes
    // "C:/out/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// One page of the home page's five columns for a week.
struct Column {
    const char* Prefix;
    const char* LinkText;
    bool LinkWhenFound;  // a forecast is linked only in the run that writes it
};
// Prefix plus the two-digit week makes the page name: "pkwWeek" and week 7 give "pkwWeek07.htm".
constexpr Column kColumns[kPageColumns] = {{"pkwEntry", "Entry Form", true},
                                           {"pkwPicks", "Selections", true},
                                           {"pkwRunning", "Forecasts", false},
                                           {"pkwWeek", "Week", true},
                                           {"pkwSeason", "Season", true}};

std::string linkCell(const std::string& fileName, const char* text) {
    return "<td width=100 align=center><a href=\"" + fileName + "\">" + text + "</a></td>";
}
// Fills the column of a page that is not linked, so every row keeps five cells.
constexpr const char* kBlankCell = "<td width=100>&nbsp;</td>";

}  // namespace

clsWeb::clsWeb() {
    try {
        // If reading the title fails, poolTitle_ is left empty and pages show only their fixed
        // text, so the constructor does not throw from here.
        poolTitle_ = vb::Trim(modBase::GetPoolSetting("Title").ToString());
    } catch (const std::exception&) {
        poolTitle_.clear();
    }
}

clsWeb::~clsWeb() {
    if (FTP) FTP->Disconnect();
}

// DataFolder and the trimmed pool ID are joined with no separator between them.
std::string clsWeb::StagingFolder() { return modBase::DataFolder + vb::Trim(modBase::CurrentPoolID); }

std::string clsWeb::PageName(std::string_view Prefix, int32_t WeekID) {
    // Weeks below 10 are padded to two digits: week 3 gives "pkwEntry03.htm", and week 123 gives
    // "pkwEntry123.htm".
    return std::string(Prefix) + vb::Format(static_cast<double>(WeekID), "00") + ".htm";
}

// ---- opening an output ------------------------------------------------------------------

bool clsWeb::OpenDirectory(const std::string& Path) {
    try {
        const std::string path = vb::Trim(Path);
        if (path.empty()) return false;
        const std::string folder = withSlash(path);
        std::error_code ec;
        // With the error_code overload, a missing or unreachable folder returns false instead of
        // throwing, and outputFolder_ keeps its old value.
        if (!fs::is_directory(folder, ec)) return false;
        outputFolder_ = folder;
        return true;
    } catch (const vb::Error& e) {
        // A vb error for an unavailable device or a missing path returns false with no message;
        // any other vb error is shown.
        if (e.Number() != vb::err::DeviceUnavailable && e.Number() != vb::err::PathNotFound)
            showTrapped(e, "Function: OpenDirectory");
    } catch (const std::exception& e) {
        showTrapped(e, "Function: OpenDirectory");
    }
    return false;
}

std::unique_ptr<clsFTP> clsWeb::NewClient() {
    auto client = std::make_unique<clsFTP>();
    // Both events call back into this clsWeb, so the client must not outlive it. Passive mode is
    // set before any Connect, because the mode only takes effect at the next Connect.
    client->FTPError.Connect([this](const std::string& text) { FTP_FTPError(text); });
    client->FileTransferProgress.Connect(
        [this](int32_t done, int32_t total) { FTP_FileTransferProgress(done, total); });
    client->SetModePassive();
    return client;
}

bool clsWeb::OpenFTP(const std::string& Address, const std::string& User, const std::string& Password,
                     const std::string& Directory) {
    try {
        // Replaces any earlier client; failureExplained_ is reset so LogIn's answer describes this
        // attempt only.
        FTP = NewClient();
        failureExplained_ = false;
        // One message for a failed opening, with the server's own reply (a
        // "530 Login incorrect.") in it, as the settings' test shows it.
        std::string failure;
        // While errors are held, FTPError texts do not appear as separate dialogs; the first one
        // is kept in heldError_, which LogIn puts under kNoDirectory.
        HoldingErrors([&] { failure = LogIn(Address, User, Password, Directory); });
        if (!failure.empty()) {
            // The client is dropped before the warning, so a failed opening leaves no client in
            // FTP.
            FTP.reset();
            forms::Screen.MousePointer(forms::vbDefault);
            warn(failure);
            return false;
        }
        const std::string staging = StagingFolder();
        // The pool's ID names a folder: letters and digits only, never a path.
        const std::string id = vb::Trim(modBase::CurrentPoolID);
        // An empty ID, or one containing a separator, a dot or a space, raises PathNotFound; the
        // catch below then drops the client and shows the error.
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); }))
            vb::Raise(vb::err::PathNotFound);
        // create_directory makes only the last level of the path; a missing parent throws, and
        // that exception reaches the catch below.
        if (!modBase::FolderExists(staging)) fs::create_directory(staging);
        outputFolder_ = withSlash(staging);
        // From here on, WritePage uploads each page after closing it.
        ftpOpen_ = true;
        return true;
    } catch (const std::exception& e) {
        FTP.reset();
        showTrapped(e, "Function: OpenFTP");
    }
    return false;
}

bool clsWeb::TestFTP(const std::string& Address, const std::string& User, const std::string& Password,
                     const std::string& Directory) {
    std::string temp;
    bool result = false;
    // Cleared at the start, so a previous test's text is never shown for this test.
    failureExplained_ = false;
    testFailure_.clear();
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        temp = modBase::NewTempFileName();
        {
            // The file is written in binary mode so the CRLF stays as written; the block closes
            // the stream before the put reads the file.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << kTestLine << "\r\n";
        }
        FTP = NewClient();
        // result changes only if SendTestPage returns. An exception from writing the temp file or
        // from the put lands in the catch, and its message becomes testFailure_.
        HoldingErrors([&] { result = SendTestPage(Address, User, Password, Directory, temp); });
    } catch (const std::exception& e) {
        testFailure_ = vb::ErrorMessage(vb::FromException(e));
        result = false;
    }
    // On every path the client is dropped and the temp file removed; with error_code, a failed
    // removal is silent.
    FTP.reset();
    std::error_code ec;
    if (!temp.empty()) fs::remove(temp, ec);
    forms::Screen.MousePointer(forms::vbDefault);
    return result;
}

std::string clsWeb::LogIn(const std::string& Address, const std::string& User, const std::string& Password,
                          const std::string& Directory) {
    if (!FTP->Connect(Address, User, Password)) {
        failureExplained_ = FTP->ConnectFailureExplained();
        // When Connect raised its own text, that reason is the whole message. Otherwise
        // kNoConnection comes first, with the reason (for example "530 Login incorrect.") below a
        // blank line.
        return failureExplained_ ? FTP->ConnectFailureReason() : withReason(kNoConnection, FTP->ConnectFailureReason());
    }
    // Pages sent to the login directory after a mistyped one would
    // overwrite whatever of the same names is there: stop instead.
    const std::string directory = remoteDirectory(Directory);
    // Both callers run LogIn inside HoldingErrors, so heldError_ holds the first text SetDirectory
    // raised.
    if (!directory.empty() && !FTP->SetDirectory(directory)) return withReason(kNoDirectory, heldError_);
    return {};
}

bool clsWeb::SendTestPage(const std::string& Address, const std::string& User, const std::string& Password,
                          const std::string& Directory, const std::string& LocalFile) {
    testFailure_ = LogIn(Address, User, Password, Directory);
    if (!testFailure_.empty()) return false;
    // kTestPage is a bare name, so the file lands in the directory LogIn just set.
    if (!FTP->SimpleFTPPutFile(LocalFile, kTestPage)) {
        testFailure_ = withReason(kTestNotUploaded, heldError_);
        return false;
    }
    return true;
}

void clsWeb::FTP_FTPError(const std::string& Text) {
    // Outside HoldingErrors each text gets its own warning; inside it, only the first text is kept
    // and later ones are dropped.
    if (!holdErrors_) {
        warn(Text);
    } else if (heldError_.empty()) {
        heldError_ = Text;
    }
}

void clsWeb::HoldingErrors(const std::function<void()>& Work) {
    // Clearing the held text first means an earlier operation's text is never reported as this
    // one's. Calls must not nest, because an inner call would clear the outer call's text and end
    // holding when it returns.
    heldError_.clear();
    holdErrors_ = true;
    try {
        Work();
    } catch (...) {
        holdErrors_ = false;
        throw;
    }
    holdErrors_ = false;
}

// ---- uploads ------------------------------------------------------------------------------

bool clsWeb::Upload(const std::string& LocalFile, const std::string& FileName) {
    bool sent = false;
    HoldingErrors([&] { sent = FTP->SimpleFTPPutFile(LocalFile, FileName); });
    // Each failure is stored with its reason and any ".part" file left on the server;
    // ReportFailedUploads shows them all at the end of the run instead of one dialog per page.
    if (!sent) failedUploads_.push_back({FileName, clsFTP::WithoutLineEnd(heldError_), FTP->PartialLeft()});
    return sent;
}

// One message for a run: the pages that are not on the server, then each
// reason once (after the pages it stopped, when there were several reasons),
// then the unfinished copies the server would not let go and where they are.
void clsWeb::ReportFailedUploads() {
    if (failedUploads_.empty()) return;
    std::vector<std::string> names;
    std::vector<std::string> partials;
    std::vector<std::pair<std::string, std::vector<std::string>>> reasons;
    for (const auto& failed : failedUploads_) {
        names.push_back(failed.FileName);
        if (!failed.PartialLeft.empty()) partials.push_back(failed.PartialLeft);
        // Groups pages by identical reason text, in first-seen order. For example, failures a
        // (R1), b (R2), c (R1) give R1:{a, c} and R2:{b}.
        auto same = std::find_if(reasons.begin(), reasons.end(),
                                 [&](const auto& reason) { return reason.first == failed.Reason; });
        if (same == reasons.end()) {
            reasons.push_back({failed.Reason, {failed.FileName}});
        } else {
            same->second.push_back(failed.FileName);
        }
    }
    // Cleared before the dialog, so the next run starts with no failures.
    failedUploads_.clear();
    std::string text =
        "Unable to FTP the " + vb::Join(names, ", ") + (names.size() == 1 ? " file" : " files") + " to the FTP Server.";
    for (const auto& [reason, pages] : reasons) {
        // A failure without a reason is named in the first line only.
        if (reason.empty()) continue;
        text += "\r\n\r\n";
        // With a single reason the page names are not repeated; in the example above the text
        // reads "a, c: R1" and then "b: R2".
        if (reasons.size() > 1) text += vb::Join(pages, ", ") + ": ";
        text += reason;
    }
    if (!partials.empty()) text += "\r\n\r\n" + PartialsLeftText(partials);
    forms::Screen.MousePointer(forms::vbDefault);
    warn(text);
}

std::string clsWeb::PartialsLeftText(const std::vector<std::string>& Partials) const {
    const bool one = Partials.size() == 1;
    // The ".part" names are relative to the server's current directory, so that directory is
    // named; when there is no client or the directory text is empty, "/" is shown.
    const std::string folder = FTP ? FTP->GetDirectory() : std::string();
    return std::string(one ? "The server did not let the unfinished copy be removed: "
                           : "The server did not let the unfinished copies be removed: ") +
           vb::Join(Partials, ", ") + (one ? " is" : " are") + " left in " + (folder.empty() ? "/" : folder) +
           " on the FTP Server. Publishing the " + (one ? "page" : "pages") + " again replaces " +
           (one ? "it" : "them") + "; " + (one ? "it" : "they") + " can also be deleted there by hand.";
}

// ---- the common page rule and template --------------------------------------------------

// What goes wrong in the page's own lines (a query) is told by its writer at
// once; what goes wrong writing the file into the folder is the folder's, and
// told once for the whole run.
bool clsWeb::WritePage(const std::string& FileName, const std::string& ErrorTitle, const Body& Write) {
    std::unique_ptr<PageFile> file;
    try {
        // A failure to create the file belongs to the folder: it is collected through NotWritten
        // and not shown here.
        file = std::make_unique<PageFile>(outputFolder_, FileName);
    } catch (const std::exception& e) {
        NotWritten(FileName, e);
        return false;
    }
    try {
        Write(*file);
    } catch (const std::exception& e) {
        file.reset();  // the unfinished page goes
        // A failure inside the body is shown at once under ErrorTitle, and the page is neither
        // uploaded nor published.
        showTrapped(e, ErrorTitle);
        return false;
    }
    try {
        // The page is closed before its working file is uploaded. When FTP is open, a failed
        // upload returns before Publish, and its failure is already stored in failedUploads_.
        file->Close();
        if (ftpOpen_ && !Upload(file->WorkingPath(), FileName)) return false;
        file->Publish();
    } catch (const std::exception& e) {
        file.reset();
        NotWritten(FileName, e);
        return false;
    }
    return true;
}

void clsWeb::NotWritten(const std::string& FileName, const std::exception& Why) {
    // Only the first failure's reason is kept and shown for the whole list of files.
    if (unwritten_.empty()) unwrittenReason_ = vb::FromException(Why).Description();
    unwritten_.push_back(FileName);
}

void clsWeb::ReportUnwrittenPages() {
    if (unwritten_.empty()) return;
    const bool one = unwritten_.size() == 1;
    std::string folder = outputFolder_;
    // The trailing slash is dropped for the message, but a lone "/" is kept.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string text = "Unable to write the " + vb::Join(unwritten_, ", ") + (one ? " file" : " files") +
                       " into the folder '" + folder + "'.";
    if (!unwrittenReason_.empty()) text += "\r\n\r\n" + unwrittenReason_;
    unwritten_.clear();
    unwrittenReason_.clear();
    forms::Screen.MousePointer(forms::vbDefault);
    warn(text);
}

void clsWeb::WritePageHeader(PageFile& File, std::string_view Title, std::string_view Subtitle,
                             std::string_view Comment, std::string_view BackColor, std::string_view TextColor,
                             int32_t Width) {
    // Width 0 gives the tables no width attribute; 640 gives "width=640 ".
    const std::string width = Width != 0 ? "width=" + std::to_string(Width) + " " : "";
    // The character set is named before the first text, within the bytes a
    // browser reads to find it; without it a browser guesses from its own
    // settings and may show "½" and accented names as something else.
    File.Line(std::string("<html><meta charset=\"") + kPageCharset + "\"><title>" + Html(Title) + "</title>");
    File.Line("<style type='text/css'>");
    File.Line("  .header {font-family: arial; font-size: 10pt; color:" + std::string(TextColor) + ";}");
    File.Line("  .default {font-family: arial; font-size: 8pt;}");
    File.Line("  .spread {font-family: arial; font-size: 6pt;}");
    File.Line("</style>");
    File.Line("<body leftmargin=16 topmargin=16 rightmargin=16 bottommargin=16 class=default>");
    File.Line("<table " + width + "bgcolor=" + std::string(BackColor) +
              " cellspacing=0 cellpadding=0 border=0 class=header>");
    File.Line("  <tr><td colspan=2>&nbsp;</td></tr>");
    File.Line("  <tr><td width=16>&nbsp;</td><td width=624><b>" + Html(Title) + "</b></td></tr>");
    File.Line("  <tr><td width=16>&nbsp;</td><td width=624><i>" + Html(Subtitle) + "</i></td></tr>");
    File.Line("  <tr><td colspan=2>&nbsp;</td></tr>");
    File.Line("</table>");
    // With no comment, the header ends after the title table.
    if (Comment.empty()) return;
    File.Line("<table " + width + "cellspacing=0 cellpadding=0 border=0 class=default>");
    File.Line("  <tr><td colspan=2>&nbsp;</td></tr>");
    File.Line("  <tr><td width=120 align=right valign=top><b>Comment:&nbsp;&nbsp;</b></td><td width=520>" +
              vb::Replace(Html(Comment), "\r\n", "<br>") + "</td></tr>");
    File.Line("  <tr><td colspan=2>&nbsp;</td></tr>");
    File.Line("</table>");
}

void clsWeb::WritePageFooter(PageFile& File) {
    std::string homePage;
    try {
        homePage = modBase::ReadIniValue(modBase::ProgramIni::PoolSection::HomePage, modBase::ProgramIniPath);
    } catch (const std::exception&) {
        // If the setting cannot be read, its default is used, so the footer is still written.
        homePage = std::string(modBase::ProgramIni::PoolSection::HomePage.Default);
    }
    File.Line("<br><table cellspacing=0 cellpadding=2 border=0 class=default>");
    File.Line("<tr><td><hr></td></tr>");
    File.Line("<tr><td width=640>" + std::string(modFile::ProductTitle) + " v" + std::to_string(forms::App.Major()) +
              "." + std::to_string(forms::App.Minor()) + " - Created By <a href=\"" + Html(homePage) +
              "\">Vantrel</a></td></tr>");
    File.Line("</table>");
    File.Line("</body></html>");
}

std::string clsWeb::HeaderCell(std::string_view Text, int32_t Width) {
    return "<th width=" + std::to_string(Width) + " bgcolor=#CCCCCC>" + std::string(Text) + "</th>";
}

std::string clsWeb::DataCell(std::string_view Text, int16_t Alignment, int16_t Span) {
    // Alignment 1 is right, 2 is center, and any other value adds no align attribute; a Span of 0
    // or 1 adds no colspan.
    std::string cell = Alignment == 1 ? "<td align=right" : Alignment == 2 ? "<td align=center" : "<td";
    if (Span > 1) cell += " colspan=" + std::to_string(Span);
    return cell + ">" + std::string(Text) + "</td>";
}

std::string clsWeb::Subtitle(std::string_view Kind, int16_t WeekNumber, const std::string& DateRange) const {
    // poolTitle_, Kind and the padded week are joined with no added space; week 4 gives "...04: "
    // followed by the range.
    return poolTitle_ + std::string(Kind) + vb::Format(static_cast<double>(WeekNumber), "00") + ": " + DateRange;
}

// ---- the home page ---------------------------------------------------------------------

void clsWeb::WebHomePage(int32_t WeekID, const HomePages& Pages) {
    const bool switches[kPageColumns] = {Pages.Entry, Pages.Selections, Pages.Forecast, Pages.WeekStandings,
                                         Pages.SeasonStandings};
    // Cleared at the start, so failures from an earlier run are not reported with this one.
    failedUploads_.clear();
    unwritten_.clear();
    unwrittenReason_.clear();
    using Writer = bool (clsWeb::*)(int32_t, int16_t, const std::string&);
    constexpr Writer writers[kPageColumns] = {&clsWeb::WebEntry, &clsWeb::WebPicks, &clsWeb::WebRunning,
                                              &clsWeb::WebWeek, &clsWeb::WebSeason};
    // The week's pages are written inside the home page's body, so each one is written and
    // uploaded before the home page is closed and uploaded.
    WritePage(kHomePage, kWarningTitle, [&](PageFile& file) {
        WritePageHeader(file, "Football Pool Home Page", poolTitle_ + " Website", "", "#0000FF", "#FFFFFF", 0);
        file.Line("<br><table width=640 cellspacing=0 cellpadding=0 border=0 class=default>");
        file.Line("<tr><td align=center width=240><b>Schedule</b><td align=center width=400 colspan=" +
                  std::to_string(kPageColumns) + "><b>Available Pages</b></td>");
        auto rs = modBase::OpenQuery(catalogue().qrySchedule());
        // row counts schedule rows from 1 and is the week number shown and passed to the writers;
        // weekID is the key used in page names.
        int16_t row = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++row;
            const int32_t weekID = rs->Fields("WeekID").Value().ToLong();
            const std::string range = vb::Trim(rs->Fields("DateRange").Value().ToString());
            std::string line = "<tr height=21><td width=240>Week #" + vb::Format(static_cast<double>(row), "00") +
                               ": " + Html(range) + "</td>";
            for (int c = 0; c < kPageColumns; ++c) {
                const std::string name = PageName(kColumns[c].Prefix, weekID);
                bool linked = false;
                // Only the week being published runs its writers, and only for switched-on
                // columns. A switched-off column of that week falls to the file check like any
                // other week. Forecasts do not link when found, so other weeks show a blank
                // forecast cell.
                if (weekID == WeekID && switches[c]) {
                    // A page whose writer failed is not linked: it is not (all) there.
                    linked = (this->*writers[c])(weekID, row, range);
                } else if (kColumns[c].LinkWhenFound) {
                    linked = modBase::FileExists(outputFolder_ + name);
                }
                line += linked ? linkCell(name, kColumns[c].LinkText) : kBlankCell;
            }
            file.Line(line + "</tr>");
        }
        rs->Close();
        file.Line("</table>");
        WritePageFooter(file);
    });
    // Unwritten pages are reported before failed uploads; each report is one dialog and does
    // nothing when there was no failure.
    ReportUnwrittenPages();
    ReportFailedUploads();
}

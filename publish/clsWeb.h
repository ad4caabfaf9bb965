#pragma once
// The site writer: one publishing run writes the pool's static web pages into
// a folder, or into a local staging folder from which each page is uploaded
// by FTP as soon as it is whole. The staging folder stands for what the
// server holds: a page lands there (under its own name) only once it was
// uploaded, and the home page links the pages found there.
//
// Every data text (titles, names, initials, comments, dates) is HTML-escaped
// where it is put into a page; texts without markup characters come out as
// they are.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publish/clsFTP.h"

namespace publish {
class PageFile;
}

class clsWeb {
public:
    clsWeb();
    ~clsWeb();
    clsWeb(const clsWeb&) = delete;
    clsWeb& operator=(const clsWeb&) = delete;

    // An existing folder as the output; false (without a message) for a blank
    // path or a folder that does not exist.
    bool OpenDirectory(const std::string& Path);
    // Logs in, changes to the directory and prepares the staging folder; false
    // when any of it failed, which has then been shown in one message (with
    // the server's reply, when it refused), so the caller adds nothing.
    bool OpenFTP(const std::string& Address, const std::string& User, const std::string& Password,
                 const std::string& Directory);
    // Uploads a small test page "pkwTest.htm" and shows nothing: the caller
    // tells the outcome in one message, with TestFailure() inside it.
    bool TestFTP(const std::string& Address, const std::string& User, const std::string& Password,
                 const std::string& Directory);
    // Why the last TestFTP failed: what went wrong and the server's reply or
    // the client's account of it.
    const std::string& TestFailure() const { return testFailure_; }
    // The last OpenFTP or TestFTP failed with a message that says all there
    // is to say (a certificate that cannot be verified, a password not sent
    // in clear): OpenFTP has shown it, TestFTP left it as TestFailure(), and
    // the caller adds nothing to it.
    bool FailureExplained() const { return failureExplained_; }
    // The home page, regenerating the switched-on pages of the week first.
    // The pages that could not be written into the output folder (a full
    // disk, a folder that may not be written) are named at the end in one
    // message, with the folder and why. In FTP mode the pages that did not
    // reach the server are named at the end in one message, each with the
    // reason the server or the client gave, and with the unfinished ".part"
    // copies the server refused to remove and the folder they are in.
    struct HomePages {
        bool Entry = false, Selections = false, Forecast = false, WeekStandings = false, SeasonStandings = false;
    };
    void WebHomePage(int32_t WeekID, const HomePages& Pages);

    // Where pages are written: ends with "/" once an output is open.
    const std::string& OutputFolder() const { return outputFolder_; }
    // The staging folder of the open pool: the data folder and the pool's ID.
    static std::string StagingFolder();

    // One grey header cell and one data cell (alignment 0 none, 1 right,
    // 2 centred); the text goes in as given.
    static std::string HeaderCell(std::string_view Text, int32_t Width);
    static std::string DataCell(std::string_view Text, int16_t Alignment, int16_t Span = 1);

    // The page file name of a week's page: Prefix, the WeekID as at least two digits, ".htm".
    static std::string PageName(std::string_view Prefix, int32_t WeekID);

    void FTP_FTPError(const std::string& Text);
    void FTP_FileTransferProgress(int32_t Done, int32_t Total) {}

private:
    using Body = std::function<void(publish::PageFile&)>;
    // Writes one page by the common rule: head, body, foot, then (FTP) the
    // upload. False when the page is not in place; the reason has been shown.
    bool WritePage(const std::string& FileName, const std::string& ErrorTitle, const Body& Write);
    void WritePageHeader(publish::PageFile& File, std::string_view Title, std::string_view Subtitle,
                         std::string_view Comment, std::string_view BackColor, std::string_view TextColor,
                         int32_t Width);
    void WritePageFooter(publish::PageFile& File);
    std::unique_ptr<clsFTP> NewClient();
    // Uploads a written page, keeping the client's error text for the one
    // message at the end of the run instead of showing it.
    bool Upload(const std::string& LocalFile, const std::string& FileName);
    // Logs in and changes to the directory, to be run while the client's
    // errors are held; "" when both went, else the one message saying why.
    std::string LogIn(const std::string& Address, const std::string& User, const std::string& Password,
                      const std::string& Directory);
    // Logs in, changes to the directory and uploads the test page, keeping
    // the reason of a failure in testFailure_.
    bool SendTestPage(const std::string& Address, const std::string& User, const std::string& Password,
                      const std::string& Directory, const std::string& LocalFile);
    void ReportFailedUploads();
    // Keeps a page that could not be written into the output folder, and
    // why, for the one message at the end of the run.
    void NotWritten(const std::string& FileName, const std::exception& Why);
    void ReportUnwrittenPages();
    std::string PartialsLeftText(const std::vector<std::string>& Partials) const;
    // The client's error texts while `Work` runs are kept in heldError_ (the
    // first one: the cause) rather than shown.
    void HoldingErrors(const std::function<void()>& Work);

    bool WebEntry(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange);
    bool WebPicks(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange);
    bool WebWeek(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange);
    bool WebSeason(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange);
    bool WebRunning(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange);
    std::string Subtitle(std::string_view Kind, int16_t WeekNumber, const std::string& DateRange) const;

    std::string outputFolder_;
    std::string poolTitle_;
    bool ftpOpen_ = false;
    bool failureExplained_ = false;
    std::string testFailure_;
    bool holdErrors_ = false;
    std::string heldError_;
    // The pages of this run that did not reach the server, and why.
    struct FailedUpload {
        std::string FileName;
        std::string Reason;
        std::string PartialLeft;  // its ".part" copy the server kept, or ""
    };
    std::vector<FailedUpload> failedUploads_;
    // The pages of this run that could not be written into the output
    // folder, and the first reason.
    std::vector<std::string> unwritten_;
    std::string unwrittenReason_;
    std::unique_ptr<clsFTP> FTP;
};

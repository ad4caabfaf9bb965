/*
 * Backs the mail automation objects. Create accepts one program identifier, compared in lower
 * case, and finds the mail launcher on the search path, and CreateItem gives each new item that
 * launcher's path. An item keeps its attachment copies in copies_, each in a fresh folder of its
 * own under a per-user private folder. Arguments turns To, Subject, Body and those copies into the
 * launcher's argument list. Display runs the launcher and sets shown_, which decides whether the
 * destructor removes the copies or leaves them for a later AddAttachment to age out.
 */
#include "platform/net/MailProgram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/shell/Launcher.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace net {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMailLauncher = "xdg-email";
constexpr const char* kMailApplicationID = "outlook.application";
constexpr const char* kSource = "MailProgram";
constexpr const char* kFolderPrefix = "tallykeep-mail-";
constexpr auto kCopyLifetime = std::chrono::hours(24);
constexpr mode_t kPrivateFolder = 0700;

// Marked noreturn, so callers need no return statement after a call to it.
[[noreturn]] void fail(int32_t number, const std::string& text) { throw vb::Error(number, kSource, text); }

// Display treats a launcher still running after this many milliseconds as shown.
constexpr int kLauncherGraceMs = 5000;
// "Method failed": the mail program did not take the message.
constexpr int32_t kErrMailNotTaken = 440;

// What the launcher's exit status says went wrong.
std::string launcherFailure(int status) {
    std::string why;
    // Display passes -1 for a launcher that crashed; any status without a case, such as 7, is
    // reported by its number.
    switch (status) {
        case 1: why = "it did not understand the message's arguments"; break;
        case 2: why = "one of the attached files was not found"; break;
        case 3: why = "no mail program is set up on this desktop"; break;
        case 4: why = "the mail program failed"; break;
        case -1: why = "it stopped abnormally"; break;
        default: why = "it ended with status " + std::to_string(status); break;
    }
    return "The message could not be handed to the mail program: " + why + ".";
}

fs::path runtimeBase() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload keeps a variable that names no directory from throwing; it falls
    // back to the system's temporary folder instead.
    if (runtime && *runtime && fs::is_directory(runtime, ec)) return runtime;
    return fs::temp_directory_path();
}

// The user's own folder for copies: made private, and refused when someone
// else owns it, it is a link, or others may enter it.
fs::path privateFolder() {
    // With uid 1000, for example, the name is "tallykeep-mail-1000".
    const fs::path folder = runtimeBase() / (kFolderPrefix + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), kPrivateFolder);
    struct stat info{};
    // mkdir's result is not checked, so an existing folder is accepted; this check decides. lstat
    // does not follow a link, so a link fails S_ISDIR. Any group or other permission bit under 077
    // also refuses the folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        fail(vb::err::PathFileAccess, "Path/File access error: " + folder.string());
    return folder;
}

void removeOldCopies(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // A folder that cannot be listed yields no entries, and an entry whose time cannot be read is
    // skipped.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const auto written = fs::last_write_time(entry.path(), ec);
        if (!ec && now - written > kCopyLifetime) fs::remove_all(entry.path(), ec);
    }
}

// "a@b; c@d" as one mailto address list: each address percent-encoded, so
// nothing in it can read as an option of the launcher.
std::string mailtoOf(const std::string& to) {
    std::string list;
    for (const auto& item : vb::Split(to, ";")) {
        const std::string address = vb::Trim(item);
        if (address.empty()) continue;
        if (!list.empty()) list += ",";
        // Only "@" stays literal, so " a b@c ; ;d@e" gives "mailto:a%20b@c,d@e"; blank items are
        // dropped.
        list += QUrl::toPercentEncoding(QString::fromStdString(address), "@").toStdString();
    }
    return list.empty() ? std::string() : "mailto:" + list;
}

}  // namespace

MailItem::MailItem(std::string program) : program_(std::move(program)) {}

MailItem::~MailItem() {
    if (shown_) return;
    std::error_code ec;
    // Removes each copy's own mkdtemp folder, which leaves the shared private folder in place.
    for (const auto& copy : copies_) fs::remove_all(fs::path(copy).parent_path(), ec);
}

void MailItem::AddAttachment(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) fail(vb::err::FileNotFound, "File not found: " + path);
    const fs::path folder = privateFolder();
    // Copies older than a day are pruned on every call.
    removeOldCopies(folder);
    std::string pattern = (folder / "XXXXXX").string();
    // A fresh folder for each copy lets two attachments with the same file name coexist.
    if (::mkdtemp(pattern.data()) == nullptr) fail(vb::err::PathFileAccess, "Path/File access error: " + pattern);
    const fs::path copy = fs::path(pattern) / fs::path(path).filename();
    if (!fs::copy_file(path, copy, ec)) {
        // A failed copy takes its new folder with it, so nothing half-made stays behind.
        fs::remove_all(pattern, ec);
        fail(vb::err::PathFileAccess, "Path/File access error: " + path);
    }
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
    copies_.push_back(copy.string());
}

std::vector<std::string> MailItem::Arguments() const {
    // The subject and body go in as separate arguments, and the address list comes last.
    std::vector<std::string> args{"--utf8", "--subject", Subject, "--body", Body};
    for (const auto& copy : copies_) {
        args.push_back("--attach");
        args.push_back(copy);
    }
    const std::string mailto = mailtoOf(To);
    // With no usable address, no mailto argument is added.
    if (!mailto.empty()) args.push_back(mailto);
    return args;
}

// The launcher hands the message over and ends; its status says whether the
// mail program took it. One that is still running after the grace period has
// become the mail program itself: it is left to run and counts as shown.
void MailItem::Display() {
    const shell::HelperRun run = shell::RunHelper(program_, Arguments(), kLauncherGraceMs, true);
    if (!run.started) fail(kErrCannotCreateObject, "The mail program could not be started: " + program_);
    // A launcher that ended with status 0 or is still running counts as taken.
    if (!run.running && (run.crashed || run.status != 0))
        fail(kErrMailNotTaken, launcherFailure(run.crashed ? -1 : run.status));
    // shown_ is set only here, so after a failed Display the destructor still removes the copies.
    shown_ = true;
}

std::unique_ptr<MailApplication> MailApplication::Create(const std::string& progID) {
    if (vb::LCase(progID) != kMailApplicationID)
        fail(kErrCannotCreateObject, "ActiveX component can't create object: " + progID);
    const QString program = QStandardPaths::findExecutable(kMailLauncher);
    if (program.isEmpty())
        fail(kErrCannotCreateObject, "ActiveX component can't create object: no mail program (" +
                                         std::string(kMailLauncher) + ") is installed");
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<MailApplication>(new MailApplication(program.toStdString()));
}

std::unique_ptr<MailItem> MailApplication::CreateItem(int32_t itemType) {
    // Only olMailItem, which is 0, is accepted.
    if (itemType != olMailItem) fail(vb::err::InvalidCall, "Invalid procedure call or argument");
    return std::make_unique<MailItem>(program_);
}

}  // namespace net

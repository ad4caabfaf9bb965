// The FTP client. Sections: connection; whole files and commands; block
// transfers; remote sizes and listings; errors.
#include "publish/clsFTP.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/FileBuild.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kAgent = "Vantrel FTP Transfer";
constexpr const char* kConnectionFailed = "Connection Failed";
// Appended to a remote name while its file is on the way.
constexpr const char* kPartialSuffix = ".part";
constexpr const char* kNoClearTextLogin =
    " To send it in clear anyway, set ClearTextLogin=1 in the [FTP] section of pkw.ini.";
constexpr uintptr_t kConnectContext = 1;
constexpr uint32_t kNormalAttributes = 128;
constexpr int32_t kBlockSize = 255;
constexpr int32_t kNoSuchFile = -1;
constexpr int32_t kSizeFailed = -2;
constexpr int16_t kTrue = -1;
// Milliseconds in a day, and days from 1601-01-01 to 1899-12-30.
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr double kDaysBefore1900 = 109205.0;

// Attribute bits of a listed entry, in the order of the entry's flags.
constexpr uint32_t kReadOnlyBit = 0x1;
constexpr uint32_t kHiddenBit = 0x2;
constexpr uint32_t kSystemBit = 0x4;
constexpr uint32_t kDirectoryBit = 0x10;
constexpr uint32_t kArchiveBit = 0x20;
constexpr uint32_t kNormalBit = 0x80;
constexpr uint32_t kTemporaryBit = 0x100;
constexpr uint32_t kCompressedBit = 0x800;
constexpr uint32_t kOfflineBit = 0x1000;

constexpr uint32_t kHighestPort = 65535;

// The account of an address the program cannot use, naming it.
std::string unusableAddressText(const std::string& address) {
    return "The FTP address \"" + address +
           "\" is not one the program can use. Give the server's name or IP address alone, or followed by a colon "
           "and a port from 1 to 65535 (as in ftp.example.com:2121).";
}

int16_t flagOf(uint32_t attributes, uint32_t bit) { return (attributes & bit) != 0 ? kTrue : 0; }

std::string key(const std::string& name) { return vb::UCase(vb::Trim(name)); }

using FileCloser = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Closes an open remote file on every way out.
struct OpenRemote {
    wininet::HINTERNET handle;
    explicit OpenRemote(wininet::HINTERNET h) : handle(h) {}
    ~OpenRemote() {
        if (handle) wininet::InternetCloseHandle(handle);
    }
    // Closes it now: false when the transfer did not end well.
    bool Close() {
        const bool ok = wininet::InternetCloseHandle(handle);
        handle = nullptr;
        return ok;
    }
};

}  // namespace

clsFTP::clsFTP() = default;

clsFTP::~clsFTP() {
    Disconnect();
    // A failed login leaves the root handle open until the object ends.
    if (internet_) wininet::InternetCloseHandle(internet_);
}

// ---- connection --------------------------------------------------------------------------

bool clsFTP::ParseAddress(const std::string& Text, Address& Parsed) {
    Parsed = Address{};
    std::string port;
    if (!Text.empty() && Text[0] == '[') {
        // Brackets hold an IPv6 address alone.
        const size_t close = Text.find(']');
        if (close == std::string::npos) return false;
        Parsed.Host = Text.substr(1, close - 1);
        if (Parsed.Host.find(':') == std::string::npos) return false;
        if (close + 1 < Text.size()) {
            if (Text[close + 1] != ':') return false;
            Parsed.PortAt = close + 1;
            port = Text.substr(close + 2);
        }
    } else if (std::count(Text.begin(), Text.end(), ':') == 1) {
        Parsed.PortAt = Text.find(':');
        Parsed.Host = Text.substr(0, Parsed.PortAt);
        port = Text.substr(Parsed.PortAt + 1);
    } else {
        Parsed.Host = Text;  // a name, or an IPv6 address without a port
    }
    if (Parsed.Host.empty()) return false;
    if (Parsed.PortAt == std::string::npos) return true;
    // Digits alone, at most five of them, naming a port that exists.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const auto number = static_cast<uint32_t>(std::stoul(port));
    if (number == 0 || number > kHighestPort) return false;
    Parsed.Port = static_cast<uint16_t>(number);
    return true;
}

bool clsFTP::Connect(const std::string& Server, const std::string& User, const std::string& Password) {
    connectFailureExplained_ = false;
    connectFailureReason_.clear();
    server_ = Server;
    // An address that names no server and port the program can reach is said
    // so in words, before anything goes out.
    Address address;
    if (!ParseAddress(Server, address)) return RefuseAddress();
    internet_ = wininet::InternetOpenA(kAgent, wininet::INTERNET_OPEN_TYPE_DIRECT, "", "",
                                       wininet::INTERNET_FLAG_NO_CACHE_WRITE);
    if (!internet_) {
        connectFailureReason_ = ReasonOf(wininet::GetLastError());
        return false;
    }
    const bool clearText = modBase::ReadIniFlag(modBase::ProgramIni::FTP::ClearTextLogin, modBase::ProgramIniPath);
    wininet::InternetSetOptionA(internet_, wininet::INTERNET_OPTION_CLEAR_TEXT_LOGIN, clearText ? 1 : 0);
    connection_ =
        wininet::InternetConnectA(internet_, address.Host, address.Port, User, Password, wininet::INTERNET_SERVICE_FTP,
                                  wininet::INTERNET_FLAG_EXISTING_CONNECT | mode_, kConnectContext);
    if (!connection_ && wininet::GetLastError() == wininet::ERROR_INTERNET_INVALID_URL) return RefuseAddress();
    if (!connection_) {
        // A refusal of our own (a certificate we cannot verify, a password we
        // will not send in clear) is said as it is, once.
        std::string reason = wininet::LastFailureText();
        if (wininet::GetLastError() == wininet::ERROR_INTERNET_CLEAR_TEXT_REFUSED) reason += kNoClearTextLogin;
        connectFailureExplained_ = !reason.empty();
        connectFailureReason_ = connectFailureExplained_ ? reason : ReasonOf(wininet::GetLastError());
        FTPError(connectFailureExplained_ ? reason : std::string(kConnectionFailed));
        return false;
    }
    connected_ = true;
    return true;
}

bool clsFTP::RefuseAddress() {
    connectFailureExplained_ = true;
    connectFailureReason_ = unusableAddressText(server_);
    FTPError(connectFailureReason_);
    return false;
}

void clsFTP::Disconnect() {
    if (!connected_) return;
    wininet::InternetCloseHandle(connection_);
    wininet::InternetCloseHandle(internet_);
    connection_ = nullptr;
    internet_ = nullptr;
    connected_ = false;
}

bool clsFTP::Check(bool ok, const std::string& Operation) {
    if (!ok) ReportError(wininet::GetLastError(), Operation);
    return ok;
}

// ---- whole files and commands ------------------------------------------------------------

// The file goes up under a name of its own beside the target and takes the
// target's name only when the server has all of it, so a transfer that fails
// leaves the file that was there before, never an empty or a cut one.
bool clsFTP::SimpleFTPPutFile(const std::string& LocalFile, const std::string& RemoteFile) {
    if (!connected_) return false;
    partialLeft_.clear();
    const std::string partial = RemoteFile + kPartialSuffix;
    bool sent = wininet::FtpPutFileA(connection_, LocalFile, partial, transferType_, 0);
    // A transfer cut off without a word from the server (a server that stops
    // reading a file it cannot store, a full disk, resets the data connection,
    // and the reply it sent goes down with the control connection) is tried
    // once more on a new connection: a lasting refusal then reaches the user
    // in the server's own words, and a passing cut costs nothing.
    if (!sent && wininet::GetLastError() == wininet::ERROR_INTERNET_CONNECTION_ABORTED)
        sent = wininet::FtpPutFileA(connection_, LocalFile, partial, transferType_, 0);
    // Cut off again: the server's reply went down with the connection, so
    // what happened is said in words.
    if (!sent && wininet::GetLastError() == wininet::ERROR_INTERNET_CONNECTION_ABORTED) {
        lastErrorCode_ = wininet::ERROR_INTERNET_CONNECTION_ABORTED;
        lastErrorMessage_ = CutUploadText(RemoteFile);
        FTPError(lastErrorMessage_);
        DiscardPartial(partial);
        return false;
    }
    // A server that stopped answering while the file was on its way: said
    // with the file, whose old copy on the server stays.
    if (!sent && wininet::GetLastError() == wininet::ERROR_INTERNET_TIMEOUT) {
        lastErrorCode_ = wininet::ERROR_INTERNET_TIMEOUT;
        lastErrorMessage_ = NoAnswerText(RemoteFile);
        FTPError(lastErrorMessage_);
        DiscardPartial(partial);
        return false;
    }
    if (!Check(sent, "SimpleFtpPutFile") ||
        !Check(wininet::FtpRenameFileA(connection_, partial, RemoteFile), "RenameFile")) {
        DiscardPartial(partial);
        return false;
    }
    return true;
}

// Removes what a failed upload left under its own name, quietly: the failure
// has been reported, and a server that never got a byte has nothing to remove.
// A server that refuses the removal keeps the file; it is noted when the
// server still lists it, so the user can be told where it is.
void clsFTP::DiscardPartial(const std::string& Partial) {
    switch (lastErrorCode_) {
        case wininet::ERROR_FILE_NOT_FOUND:
        case wininet::ERROR_INTERNET_NAME_NOT_RESOLVED:
        case wininet::ERROR_INTERNET_CANNOT_CONNECT: return;
        default: break;
    }
    if (!wininet::FtpDeleteFileA(connection_, Partial) && RemoteFileListed(Partial)) partialLeft_ = Partial;
}

bool clsFTP::RemoteFileListed(const std::string& RemoteFile) {
    wininet::WIN32_FIND_DATAA found;
    const wininet::HINTERNET find = wininet::FtpFindFirstFileA(connection_, RemoteFile, found, 0, 0);
    if (!find) return false;
    wininet::InternetCloseHandle(find);
    return true;
}

bool clsFTP::SimpleFTPGetFile(const std::string& LocalFile, const std::string& RemoteFile) {
    if (!connected_) return false;
    return Check(wininet::FtpGetFileA(connection_, RemoteFile, LocalFile, false, kNormalAttributes,
                                      transferType_ | wininet::INTERNET_FLAG_RELOAD, 0),
                 "SimpleFtpGetFile");
}

bool clsFTP::RenameFile(const std::string& RemoteFile, const std::string& NewName) {
    if (!connected_) return false;
    return Check(wininet::FtpRenameFileA(connection_, RemoteFile, NewName), "RenameFile");
}

bool clsFTP::CreateDirectory(const std::string& Directory) {
    if (!connected_) return false;
    return Check(wininet::FtpCreateDirectoryA(connection_, Directory), "CreateDirectory");
}

bool clsFTP::RemoveDirectory(const std::string& Directory) {
    if (!connected_) return false;
    return Check(wininet::FtpRemoveDirectoryA(connection_, Directory), "RemoveDirectory");
}

bool clsFTP::DeleteFile(const std::string& RemoteFile) {
    if (!connected_) return false;
    return Check(wininet::FtpDeleteFileA(connection_, RemoteFile), "DeleteFile");
}

std::string clsFTP::GetDirectory() {
    if (!connected_) return "";
    std::string directory;
    if (!Check(wininet::FtpGetCurrentDirectoryA(connection_, directory), "FtpGetCurrentDirectory")) return "";
    return directory;
}

bool clsFTP::SetDirectory(const std::string& Directory) {
    if (!connected_) return false;
    return Check(wininet::FtpSetCurrentDirectoryA(connection_, Directory), "FtpSetCurrentDirectory");
}

// ---- block transfers ------------------------------------------------------------------------

void clsFTP::RaiseProgress(int32_t Done, int32_t Total) { FileTransferProgress(Done, Total); }

// Moves Total bytes in blocks of 255: Step moves one block of the given
// length (the remainder last) and reports its own failure under the name it
// is given; after each block the message loop runs once and the progress
// so far is raised.
bool clsFTP::TransferBlocks(int32_t Total, const char* FullBlock, const char* LastBlock, const BlockStep& Step) {
    char block[kBlockSize];
    for (int32_t done = 0; done < Total;) {
        const int32_t length = std::min(kBlockSize, Total - done);
        if (!Step(block, static_cast<uint32_t>(length), length == kBlockSize ? FullBlock : LastBlock)) return false;
        done += length;
        forms::DoEvents();
        RaiseProgress(done, Total);
    }
    return true;
}

bool clsFTP::UploadFile(const std::string& LocalFile, const std::string& RemoteFile) {
    const std::string local = vb::Trim(LocalFile);
    const std::string remote = vb::Trim(RemoteFile);
    if (local.empty() || remote.empty() || !connected_) return false;
    // The local file first: a file that cannot be read leaves nothing on the server.
    std::error_code ec;
    const auto size = std::filesystem::file_size(local, ec);
    FileCloser file(ec ? nullptr : std::fopen(local.c_str(), "rb"), &std::fclose);
    if (!file) {
        ReportError(wininet::ERROR_FILE_NOT_FOUND, "FtpOpenFile:PutFile");
        return false;
    }
    OpenRemote handle(wininet::FtpOpenFileA(connection_, remote, wininet::GENERIC_WRITE, transferType_, 0));
    if (!handle.handle) {
        ReportError(wininet::GetLastError(), "FtpOpenFile:PutFile");
        return false;
    }
    const auto total = static_cast<int32_t>(size);
    const bool sent = TransferBlocks(total, "InternetWriteFile", "InternetWriteFile2",
                                     [&](char* block, uint32_t length, const char* operation) {
                                         uint32_t written = 0;
                                         if (std::fread(block, 1, length, file.get()) != length) {
                                             ReportError(wininet::ERROR_FILE_NOT_FOUND, operation);
                                             return false;
                                         }
                                         if (!wininet::InternetWriteFile(handle.handle, block, length, written)) {
                                             ReportError(wininet::GetLastError(), operation);
                                             return false;
                                         }
                                         return true;
                                     });
    if (!sent) return false;
    file.reset();
    RaiseProgress(total, total);
    RaiseProgress(total, total);
    // The server confirms the whole file only when it ends; a refusal then
    // is a failed upload, not a success.
    if (!handle.Close()) {
        ReportError(wininet::GetLastError(), "InternetCloseHandle");
        return false;
    }
    return true;
}

bool clsFTP::DownloadFile(const std::string& LocalFile, const std::string& RemoteFile) {
    const std::string local = vb::Trim(LocalFile);
    const std::string remote = vb::Trim(RemoteFile);
    if (local.empty() || remote.empty() || !connected_) return false;
    const int32_t total = GetFileSize(remote);
    if (total <= 0) return false;
    OpenRemote handle(wininet::FtpOpenFileA(connection_, remote, wininet::GENERIC_READ, transferType_, 0));
    if (!handle.handle) {
        ReportError(wininet::GetLastError(), "FtpOpenFile:GetFile");
        return false;
    }
    // Received into a file of its own and given the local name only when
    // whole, so a failed download leaves the old local file as it was.
    std::unique_ptr<dao::FileBuild> build;
    FileCloser file(nullptr, &std::fclose);
    try {
        build = std::make_unique<dao::FileBuild>(local, dao::FileBuild::Replace::Allowed,
                                                 dao::FileBuild::Content::Document);
        file.reset(std::fopen(build->Path().c_str(), "wb"));
    } catch (const vb::Error&) {}
    if (!file) {
        ReportError(wininet::ERROR_FILE_NOT_FOUND, "FtpOpenFile:GetFile");
        return false;
    }
    const bool received = TransferBlocks(total, "InternetReadFile", "InternetReadFile2",
                                         [&](char* block, uint32_t length, const char* operation) {
                                             uint32_t read = 0;
                                             if (!wininet::InternetReadFile(handle.handle, block, length, read)) {
                                                 ReportError(wininet::GetLastError(), operation);
                                                 return false;
                                             }
                                             // A file that ends early was cut off, not shorter.
                                             if (read != length) {
                                                 ReportError(wininet::ERROR_INTERNET_CONNECTION_ABORTED, operation);
                                                 return false;
                                             }
                                             if (std::fwrite(block, 1, read, file.get()) != read) {
                                                 ReportError(wininet::ERROR_FILE_NOT_FOUND, operation);
                                                 return false;
                                             }
                                             return true;
                                         });
    bool placed = std::fclose(file.release()) == 0 && received;
    if (placed) {
        try {
            build->Commit();
        } catch (const vb::Error&) {
            placed = false;
        }
    }
    if (!placed) {
        if (received) ReportError(wininet::ERROR_FILE_NOT_FOUND, "InternetReadFile2");
        return false;
    }
    RaiseProgress(total, total);
    RaiseProgress(total, total);
    return true;
}

// ---- remote sizes and listings ----------------------------------------------------------------

int32_t clsFTP::GetFileSize(const std::string& RemoteFile) {
    if (!connected_) return 0;
    wininet::WIN32_FIND_DATAA found;
    const wininet::HINTERNET find =
        wininet::FtpFindFirstFileA(connection_, vb::Replace(RemoteFile, " ", "?"), found, 0, 0);
    if (!find) {
        const uint32_t code = wininet::GetLastError();
        if (code == wininet::ERROR_NO_MORE_FILES) return kNoSuchFile;
        ReportError(code, "FtpFindFirstFile");
        return kSizeFailed;
    }
    wininet::InternetCloseHandle(find);
    return static_cast<int32_t>(found.nFileSizeLow);
}

void clsFTP::EnumFiles(const std::string& Filter) {
    if (!connected_) return;
    files_.clear();
    fileCount_ = 0;
    wininet::WIN32_FIND_DATAA found;
    const wininet::HINTERNET find = wininet::FtpFindFirstFileA(connection_, Filter, found, 0, 0);
    if (!find) {
        const uint32_t code = wininet::GetLastError();
        if (code != wininet::ERROR_NO_MORE_FILES) ReportError(code, "FptFindFirstFile");
        return;
    }
    do {
        const std::string name = found.cFileName.substr(0, found.cFileName.find('\0'));
        const vb::Date created = FileTimeToDate(found.ftCreationTime);
        const vb::Date accessed = FileTimeToDate(found.ftLastAccessTime);
        const vb::Date written = FileTimeToDate(found.ftLastWriteTime);
        AddFileEntry(found.dwFileAttributes, created, accessed, written, static_cast<int32_t>(found.nFileSizeLow),
                     name);
    } while (wininet::InternetFindNextFileA(find, found));
    const uint32_t code = wininet::GetLastError();
    if (code != wininet::ERROR_NO_MORE_FILES) ReportError(code, "InternetFindNextFile");
    wininet::InternetCloseHandle(find);
}

vb::Date clsFTP::FileTimeToDate(const wininet::FILETIME& FileTime) {
    wininet::FILETIME local;
    if (!wininet::FileTimeToLocalFileTime(FileTime, local)) {
        modFile::ShowMessage(std::to_string(wininet::GetLastError()), modFile::vbOKOnly, modFile::ProductTitle);
        return vb::Date(0.0);
    }
    const uint64_t ticks = (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    const double milliseconds = static_cast<double>(ticks / 10000);
    return vb::Date(milliseconds / kMillisecondsPerDay - kDaysBefore1900);
}

int32_t clsFTP::FindFileIndex(const std::string& Name) const {
    const std::string wanted = key(Name);
    for (size_t i = 0; i < files_.size(); ++i)
        if (key(files_[i].FileName) == wanted) return static_cast<int32_t>(i + 1);
    return 0;
}

void clsFTP::AddFileEntry(uint32_t Attributes, vb::Date Creation, vb::Date LastAccess, vb::Date LastWrite, int32_t Size,
                          const std::string& Name) {
    FtpFileEntry entry;
    entry.ReadOnly = flagOf(Attributes, kReadOnlyBit);
    entry.Hidden = flagOf(Attributes, kHiddenBit);
    entry.System = flagOf(Attributes, kSystemBit);
    entry.Directory = flagOf(Attributes, kDirectoryBit);
    entry.Archive = flagOf(Attributes, kArchiveBit);
    entry.Normal = flagOf(Attributes, kNormalBit);
    entry.Temporary = flagOf(Attributes, kTemporaryBit);
    entry.Compressed = flagOf(Attributes, kCompressedBit);
    entry.Offline = flagOf(Attributes, kOfflineBit);
    entry.CreationTime = Creation;
    entry.LastAccessTime = LastAccess;
    entry.LastWriteTime = LastWrite;
    entry.FileSize = Size;
    entry.FileName = Name;
    files_.push_back(std::move(entry));
    ++fileCount_;
    FileListed(Name);
}

const FtpFileEntry* clsFTP::Entry(const std::string& Name) const {
    const int32_t index = FindFileIndex(Name);
    return index == 0 ? nullptr : &files_[static_cast<size_t>(index - 1)];
}

bool clsFTP::Flag(const std::string& Name, int16_t FtpFileEntry::* field) const {
    const FtpFileEntry* entry = Entry(Name);
    return entry && entry->*field != 0;
}

vb::Date clsFTP::CreationTime(const std::string& Name) const {
    const FtpFileEntry* entry = Entry(Name);
    return entry ? entry->CreationTime : vb::Date(0.0);
}

vb::Date clsFTP::LastAccessTime(const std::string& Name) const {
    const FtpFileEntry* entry = Entry(Name);
    return entry ? entry->LastAccessTime : vb::Date(0.0);
}

vb::Date clsFTP::LastWriteTime(const std::string& Name) const {
    const FtpFileEntry* entry = Entry(Name);
    return entry ? entry->LastWriteTime : vb::Date(0.0);
}

int32_t clsFTP::FileSize(const std::string& Name) const {
    const FtpFileEntry* entry = Entry(Name);
    return entry ? entry->FileSize : 0;
}

std::string clsFTP::FileName(int32_t Index) const {
    if (Index < 1 || Index > fileCount_) return "";
    return files_[static_cast<size_t>(Index - 1)].FileName;
}

// ---- errors -------------------------------------------------------------------------------------

void clsFTP::ReportError(uint32_t ErrorCode, const std::string& Operation) {
    lastErrorCode_ = ErrorCode;
    lastErrorMessage_ =
        Operation + " error code: " + std::to_string(ErrorCode) + " Message: " + wininet::FormatMessageA(ErrorCode);
    // A secure channel that failed later (a data connection) is said as at
    // the login, and a data connection the server closed in words.
    const std::string refusal = wininet::LastFailureText();
    const bool inWords = ErrorCode == wininet::ERROR_INTERNET_INVALID_CA ||
                         ErrorCode == wininet::ERROR_INTERNET_SECURITY_CHANNEL_ERROR ||
                         ErrorCode == wininet::ERROR_FTP_DROPPED;
    if (inWords && !refusal.empty()) lastErrorMessage_ = refusal;
    if (ErrorCode == wininet::ERROR_INTERNET_EXTENDED_ERROR) lastErrorMessage_ = ServerReply();
    if (ErrorCode == wininet::ERROR_INTERNET_TIMEOUT) lastErrorMessage_ = NoAnswerText("");
    FTPError(lastErrorMessage_);
}

std::string clsFTP::NoAnswerText(const std::string& RemoteFile) const {
    const std::string uploading = RemoteFile.empty() ? "" : " while " + RemoteFile + " was uploading";
    const std::string kept =
        RemoteFile.empty() ? "" : " The old " + RemoteFile + " on the server, if there is one, is kept.";
    return "The FTP server " + server_ + " stopped answering" + uploading +
           ", and the program gave up waiting for its reply." + kept +
           " Check that the server is running and can be reached from this computer, and try again.";
}

// An upload cut off twice, its reply lost with the connection.
std::string clsFTP::CutUploadText(const std::string& RemoteFile) {
    return "The connection to the FTP server was cut while " + RemoteFile +
           " was uploading, and the server's reply was lost with it. The server may be out of space or "
           "refusing the file. The old " +
           RemoteFile + " on the server, if there is one, is kept.";
}

// The server's last reply as one line: a reply of several lines
// ("451-Error during write to file", "451 Transfer aborted") is its code once
// and each line's words after the code that marks the line, joined by blanks.
std::string clsFTP::ServerReply() {
    uint32_t code = 0;
    std::string response;
    wininet::InternetGetLastResponseInfoA(code, response);
    const std::vector<std::string> lines = vb::Split(WithoutLineEnd(response), "\n");
    if (lines.size() < 2) return response;
    const auto coded = [](const std::string& line) {
        return line.size() >= 3 &&
               std::all_of(line.begin(), line.begin() + 3, [](unsigned char c) { return std::isdigit(c) != 0; }) &&
               (line.size() == 3 || line[3] == '-' || line[3] == ' ');
    };
    std::string text = coded(lines[0]) ? lines[0].substr(0, 3) : "";
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = vb::Trim(coded(line) ? line.substr(std::min<size_t>(line.size(), 4)) : line);
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

std::string clsFTP::ReasonOf(uint32_t ErrorCode) {
    std::string reason = wininet::LastFailureText();
    if (reason.empty() && ErrorCode == wininet::ERROR_INTERNET_EXTENDED_ERROR) reason = ServerReply();
    if (reason.empty()) reason = wininet::FormatMessageA(ErrorCode);
    if (reason.empty()) reason = "Error code " + std::to_string(ErrorCode);
    return WithoutLineEnd(reason);
}

std::string clsFTP::WithoutLineEnd(std::string Text) {
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    return Text;
}

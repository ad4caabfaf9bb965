#include "publish/clsFTP.h"

namespace {

constexpr const char* kAgent = "Vantrel FTP Transfer";
constexpr const char* kConnectionFailed = "Connection Failed";
constexpr uintptr_t kConnectContext = 1;
constexpr uint32_t kNormalAttributes = 128;

}  // namespace

clsFTP::clsFTP() = default;

clsFTP::~clsFTP() {
    Disconnect();
    // A failed login leaves the root handle open until the object ends.
    if (internet_) wininet::InternetCloseHandle(internet_);
}

bool clsFTP::Connect(const std::string& Server, const std::string& User, const std::string& Password) {
    internet_ = wininet::InternetOpenA(kAgent, wininet::INTERNET_OPEN_TYPE_DIRECT, "", "",
                                       wininet::INTERNET_FLAG_NO_CACHE_WRITE);
    if (!internet_) return false;
    connection_ = wininet::InternetConnectA(internet_, Server, wininet::INTERNET_DEFAULT_FTP_PORT, User, Password,
                                            wininet::INTERNET_SERVICE_FTP,
                                            wininet::INTERNET_FLAG_EXISTING_CONNECT | mode_, kConnectContext);
    if (!connection_) {
        FTPError(std::string(kConnectionFailed));
        return false;
    }
    connected_ = true;
    return true;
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

bool clsFTP::SimpleFTPPutFile(const std::string& LocalFile, const std::string& RemoteFile) {
    if (!connected_) return false;
    return Check(wininet::FtpPutFileA(connection_, LocalFile, RemoteFile, transferType_, 0), "SimpleFtpPutFile");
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

void clsFTP::ReportError(uint32_t ErrorCode, const std::string& Operation) {
    lastErrorMessage_ =
        Operation + " error code: " + std::to_string(ErrorCode) + " Message: " + wininet::FormatMessageA(ErrorCode);
    if (ErrorCode == wininet::ERROR_INTERNET_EXTENDED_ERROR) {
        uint32_t code = 0;
        std::string response;
        wininet::InternetGetLastResponseInfoA(code, response);
        lastErrorMessage_ = response;
    }
    FTPError(lastErrorMessage_);
}

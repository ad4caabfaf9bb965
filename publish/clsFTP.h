#pragma once
// The system's FTP client: one connection to a server, the remote directory,
// whole-file transfers and a readable text for every failure, raised as
// FTPError. The site writer owns one per publishing run.
#include <cstdint>
#include <string>

#include "platform/net/WinInetFtp.h"
#include "platform/vb/Event.h"

class clsFTP {
public:
    clsFTP();
    ~clsFTP();
    clsFTP(const clsFTP&) = delete;
    clsFTP& operator=(const clsFTP&) = delete;

    // The text of the last failed operation; "" until the first failure.
    const std::string& GetLastErrorMessage() const { return lastErrorMessage_; }

    // Logs in on port 21 in the chosen mode. A refused or unreachable server
    // raises FTPError "Connection Failed" and gives false.
    bool Connect(const std::string& Server, const std::string& User, const std::string& Password);
    void Disconnect();
    bool Connected() const { return connected_; }

    // Every call below gives false (or "") without an event when not connected.
    bool SimpleFTPPutFile(const std::string& LocalFile, const std::string& RemoteFile);
    bool SimpleFTPGetFile(const std::string& LocalFile, const std::string& RemoteFile);
    bool RenameFile(const std::string& RemoteFile, const std::string& NewName);
    bool CreateDirectory(const std::string& Directory);
    bool RemoveDirectory(const std::string& Directory);
    bool DeleteFile(const std::string& RemoteFile);
    std::string GetDirectory();
    bool SetDirectory(const std::string& Directory);

    void SetTransferASCII() { transferType_ = wininet::FTP_TRANSFER_TYPE_ASCII; }
    void SetTransferBinary() { transferType_ = wininet::FTP_TRANSFER_TYPE_BINARY; }
    // Takes effect at the next Connect.
    void SetModeActive() { mode_ = 0; }
    void SetModePassive() { mode_ = wininet::INTERNET_FLAG_PASSIVE; }

    vb::Event<int32_t, int32_t> FileTransferProgress;
    vb::Event<const std::string&> FileListed;
    vb::Event<const std::string&> FTPError;

private:
    // The operation's name, " error code: ", the code, " Message: " and the
    // code's text; the server's own reply alone when the server refused.
    void ReportError(uint32_t ErrorCode, const std::string& Operation);
    bool Check(bool ok, const std::string& Operation);

    bool connected_ = false;
    wininet::HINTERNET internet_ = nullptr;
    wininet::HINTERNET connection_ = nullptr;
    uint32_t transferType_ = wininet::FTP_TRANSFER_TYPE_BINARY;
    uint32_t mode_ = wininet::INTERNET_FLAG_PASSIVE;
    std::string lastErrorMessage_;
};

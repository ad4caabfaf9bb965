#pragma once
// The system's FTP client: one connection to a server, the remote directory,
// whole-file and block transfers, a listing of a remote directory, and a
// readable text for every failure, raised as FTPError. The site writer owns
// one per publishing run.
//
// The password goes to a server that offers no TLS only when
// `[FTP] ClearTextLogin=1` in the program settings allows it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/WinInetFtp.h"
#include "platform/vb/Date.h"
#include "platform/vb/Event.h"

// One remote directory entry; the flags are -1 (true) or 0.
struct FtpFileEntry {
    int16_t ReadOnly = 0;
    int16_t Hidden = 0;
    int16_t System = 0;
    int16_t Directory = 0;
    int16_t Archive = 0;
    int16_t Normal = 0;
    int16_t Temporary = 0;
    int16_t Compressed = 0;
    int16_t Offline = 0;
    vb::Date CreationTime;
    vb::Date LastAccessTime;
    vb::Date LastWriteTime;
    int32_t FileSize = 0;
    std::string FileName;
};

class clsFTP {
public:
    clsFTP();
    ~clsFTP();
    clsFTP(const clsFTP&) = delete;
    clsFTP& operator=(const clsFTP&) = delete;

    // An error text without the line end a server's reply comes with.
    static std::string WithoutLineEnd(std::string Text);

    // The text of the last failed operation; "" until the first failure.
    const std::string& GetLastErrorMessage() const { return lastErrorMessage_; }

    // An FTP address as the user gives it: the server's name or IP address,
    // then, when the server does not listen on port 21, a colon and its port
    // ("ftp.example.com:2121"; an IPv6 address in brackets before a port,
    // "[::1]:2121"). False for anything else.
    struct Address {
        std::string Host;  // without brackets
        uint16_t Port = wininet::INTERNET_DEFAULT_FTP_PORT;
        size_t PortAt = std::string::npos;  // where ":port" starts in the text, when written
    };
    static bool ParseAddress(const std::string& Text, Address& Parsed);

    // Logs in on the address's port (21 unless it names one) in the chosen
    // mode. A refused or unreachable server raises FTPError "Connection
    // Failed" and gives false; an address the program cannot use, a server
    // whose certificate cannot be verified, or one that offers no TLS when a
    // clear-text login is not allowed, raises one text that says so instead.
    bool Connect(const std::string& Server, const std::string& User, const std::string& Password);
    void Disconnect();
    bool Connected() const { return connected_; }
    // The last failed Connect raised a text of its own: the caller has
    // nothing to add to it.
    bool ConnectFailureExplained() const { return connectFailureExplained_; }
    // Why the last Connect failed, in one line or the server's own reply:
    // "" after a success.
    const std::string& ConnectFailureReason() const { return connectFailureReason_; }

    // Every call below gives false (or "") without an event when not connected.
    // A put goes to RemoteFile + ".part" and is renamed to RemoteFile when
    // whole; a failed one leaves RemoteFile as it was and removes the ".part"
    // file when the server lets it.
    bool SimpleFTPPutFile(const std::string& LocalFile, const std::string& RemoteFile);
    // The ".part" file the last failed put left on the server because the
    // server refused to remove it; "" when none is known to be there.
    const std::string& PartialLeft() const { return partialLeft_; }
    bool SimpleFTPGetFile(const std::string& LocalFile, const std::string& RemoteFile);
    bool RenameFile(const std::string& RemoteFile, const std::string& NewName);
    bool CreateDirectory(const std::string& Directory);
    bool RemoveDirectory(const std::string& Directory);
    bool DeleteFile(const std::string& RemoteFile);
    std::string GetDirectory();
    bool SetDirectory(const std::string& Directory);

    // In blocks of 255 bytes, raising FileTransferProgress after each block
    // and twice with the total at the end.
    bool UploadFile(const std::string& LocalFile, const std::string& RemoteFile);
    bool DownloadFile(const std::string& LocalFile, const std::string& RemoteFile);
    // The size of a remote file (spaces in the name match any character); -1
    // when there is none, -2 on any other failure, 0 when not connected.
    int32_t GetFileSize(const std::string& RemoteFile);

    // The file table of the last EnumFiles, looked up by name (trimmed,
    // without regard to case): false, 0 or the zero date when not there.
    bool ReadOnly(const std::string& Name) const { return Flag(Name, &FtpFileEntry::ReadOnly); }
    bool Hidden(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Hidden); }
    bool System(const std::string& Name) const { return Flag(Name, &FtpFileEntry::System); }
    bool Directory(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Directory); }
    bool Archive(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Archive); }
    bool Normal(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Normal); }
    bool Temporary(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Temporary); }
    bool Compressed(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Compressed); }
    bool Offline(const std::string& Name) const { return Flag(Name, &FtpFileEntry::Offline); }
    vb::Date CreationTime(const std::string& Name) const;
    vb::Date LastAccessTime(const std::string& Name) const;
    vb::Date LastWriteTime(const std::string& Name) const;
    int32_t FileSize(const std::string& Name) const;
    // The name of entry 1 to FileCount; "" for any other number.
    std::string FileName(int32_t Index) const;
    int32_t FileCount() const { return fileCount_; }
    // Fills the file table with the entries matching the search pattern.
    void EnumFiles(const std::string& Filter);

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
    // code's text; the server's own reply alone when the server refused, and
    // a server that stopped answering or closed the data connection in words.
    void ReportError(uint32_t ErrorCode, const std::string& Operation);
    bool Check(bool ok, const std::string& Operation);
    // The server's last reply lines.
    static std::string ServerReply();
    static std::string CutUploadText(const std::string& RemoteFile);
    // A server that stopped answering, named, and what to do; with the file
    // that was on its way, if any.
    std::string NoAnswerText(const std::string& RemoteFile) const;
    // A failure's reason for a reader: the client's own account, the
    // server's reply when it refused, or the code's text; no line end after it.
    static std::string ReasonOf(uint32_t ErrorCode);
    // Raises the account of an address the program cannot use; false.
    bool RefuseAddress();
    void DiscardPartial(const std::string& Partial);
    // The server lists a file of that name in the current directory.
    bool RemoteFileListed(const std::string& RemoteFile);
    // Days since 1899-12-30 of a file time, in the local zone.
    vb::Date FileTimeToDate(const wininet::FILETIME& FileTime);
    // 1-based; 0 when no entry has the name.
    int32_t FindFileIndex(const std::string& Name) const;
    void AddFileEntry(uint32_t Attributes, vb::Date Creation, vb::Date LastAccess, vb::Date LastWrite, int32_t Size,
                      const std::string& Name);
    const FtpFileEntry* Entry(const std::string& Name) const;
    bool Flag(const std::string& Name, int16_t FtpFileEntry::* field) const;
    // One block moved: the buffer, its length, the operation name for a failure.
    using BlockStep = std::function<bool(char*, uint32_t, const char*)>;
    bool TransferBlocks(int32_t Total, const char* FullBlock, const char* LastBlock, const BlockStep& Step);
    void RaiseProgress(int32_t Done, int32_t Total);

    std::vector<FtpFileEntry> files_;
    int32_t fileCount_ = 0;

    bool connected_ = false;
    wininet::HINTERNET internet_ = nullptr;
    wininet::HINTERNET connection_ = nullptr;
    uint32_t transferType_ = wininet::FTP_TRANSFER_TYPE_BINARY;
    uint32_t mode_ = wininet::INTERNET_FLAG_PASSIVE;
    std::string server_;  // as the user gave it, for the messages
    std::string lastErrorMessage_;
    uint32_t lastErrorCode_ = 0;
    bool connectFailureExplained_ = false;
    std::string connectFailureReason_;
    std::string partialLeft_;
};

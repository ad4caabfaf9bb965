#pragma once
// The FTP subset of the system's Internet functions: a root handle, one
// connection per server login, the remote directory, and whole-file puts and
// gets, each call synchronous. Failures leave their code for GetLastError and
// the server's last reply for InternetGetLastResponseInfoA.
//
// The server is asked for TLS first (control and data channels), its
// certificate checked by the program's one trust rule (net/Trust.h). A server
// that offers no TLS gets no password unless the root handle allows a
// clear-text login (INTERNET_OPTION_CLEAR_TEXT_LOGIN). The password goes to
// the server alone: it is never part of an address, a reply text or an error
// text kept here.
#include <cstdint>
#include <string>

namespace wininet {

struct InternetHandle;
using HINTERNET = InternetHandle*;

inline constexpr uint32_t INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr uint32_t INTERNET_SERVICE_FTP = 1;
inline constexpr uint16_t INTERNET_DEFAULT_FTP_PORT = 21;
inline constexpr uint32_t INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr uint32_t INTERNET_FLAG_PASSIVE = 0x08000000;
inline constexpr uint32_t INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
inline constexpr uint32_t INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr uint32_t FTP_TRANSFER_TYPE_ASCII = 1;
inline constexpr uint32_t FTP_TRANSFER_TYPE_BINARY = 2;
inline constexpr uint32_t GENERIC_READ = 0x80000000;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000;

// File attribute bits of a listed entry.
inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

// Our own option of a root handle: 1 lets its connections log in to a server
// that offers no TLS, sending the password in clear; 0 (the default) refuses.
inline constexpr uint32_t INTERNET_OPTION_CLEAR_TEXT_LOGIN = 0x7001;

// Last-error codes the calls leave.
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr uint32_t ERROR_INTERNET_EXTENDED_ERROR = 12003;
inline constexpr uint32_t ERROR_INTERNET_INTERNAL_ERROR = 12004;
// The server name is not a host name or an IP address, or the port is 0.
inline constexpr uint32_t ERROR_INTERNET_INVALID_URL = 12005;
inline constexpr uint32_t ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr uint32_t ERROR_INTERNET_LOGIN_FAILURE = 12015;
inline constexpr uint32_t ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr uint32_t ERROR_INTERNET_CONNECTION_ABORTED = 12030;
inline constexpr uint32_t ERROR_INTERNET_INVALID_CA = 12045;
inline constexpr uint32_t ERROR_FTP_TRANSFER_IN_PROGRESS = 12110;
// The server closed the data connection before the transfer began (while the
// client was securing it, as some servers do with a data connection secured
// before the transfer command); nothing went over it.
inline constexpr uint32_t ERROR_FTP_DROPPED = 12111;
inline constexpr uint32_t ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
// Our own: the server offers no TLS and a clear-text login was not allowed,
// so the password was not sent.
inline constexpr uint32_t ERROR_INTERNET_CLEAR_TEXT_REFUSED = 12190;

// 100-nanosecond units since 1 January 1601 (UTC unless said otherwise).
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

// One remote directory entry.
struct WIN32_FIND_DATAA {
    uint32_t dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh = 0;
    uint32_t nFileSizeLow = 0;
    std::string cFileName;
};

HINTERNET InternetOpenA(const std::string& Agent, uint32_t AccessType, const std::string& Proxy,
                        const std::string& ProxyBypass, uint32_t Flags);
// Logs in at once; null on failure. The server name is a host name (letters,
// digits, hyphens and underscores, in labels apart by dots) or an IP address,
// an IPv6 one without brackets; anything else fails at once with
// ERROR_INTERNET_INVALID_URL.
HINTERNET InternetConnectA(HINTERNET Internet, const std::string& ServerName, uint16_t ServerPort,
                           const std::string& UserName, const std::string& Password, uint32_t Service, uint32_t Flags,
                           uintptr_t Context);
// Closing a file handle ends its transfer: false when the transfer failed.
bool InternetCloseHandle(HINTERNET Handle);
bool InternetSetOptionA(HINTERNET Handle, uint32_t Option, uint32_t Value);

bool FtpSetCurrentDirectoryA(HINTERNET Connect, const std::string& Directory);
bool FtpGetCurrentDirectoryA(HINTERNET Connect, std::string& Directory);
bool FtpPutFileA(HINTERNET Connect, const std::string& LocalFile, const std::string& NewRemoteFile, uint32_t Flags,
                 uintptr_t Context);
bool FtpGetFileA(HINTERNET Connect, const std::string& RemoteFile, const std::string& NewFile, bool FailIfExists,
                 uint32_t FlagsAndAttributes, uint32_t Flags, uintptr_t Context);
bool FtpRenameFileA(HINTERNET Connect, const std::string& Existing, const std::string& New);
bool FtpCreateDirectoryA(HINTERNET Connect, const std::string& Directory);
bool FtpRemoveDirectoryA(HINTERNET Connect, const std::string& Directory);
bool FtpDeleteFileA(HINTERNET Connect, const std::string& FileName);

// A remote file opened for GENERIC_READ or GENERIC_WRITE, read or written in
// pieces; the connection serves no other call until the handle is closed.
HINTERNET FtpOpenFileA(HINTERNET Connect, const std::string& FileName, uint32_t Access, uint32_t Flags,
                       uintptr_t Context);
bool InternetWriteFile(HINTERNET File, const void* Buffer, uint32_t NumberOfBytesToWrite,
                       uint32_t& NumberOfBytesWritten);
// Fills the buffer unless the file ends first; 0 bytes read means its end.
bool InternetReadFile(HINTERNET File, void* Buffer, uint32_t NumberOfBytesToRead, uint32_t& NumberOfBytesRead);

// The entries of a remote directory matching a pattern ("*" and "?" match any
// characters and any one character, without regard to case; "*.*" matches
// every name). No match fails with ERROR_NO_MORE_FILES.
HINTERNET FtpFindFirstFileA(HINTERNET Connect, const std::string& SearchFile, WIN32_FIND_DATAA& FindFileData,
                            uint32_t Flags, uintptr_t Context);
// The next entry; ERROR_NO_MORE_FILES after the last.
bool InternetFindNextFileA(HINTERNET Find, WIN32_FIND_DATAA& FindFileData);

// The file time in the local zone (the zone's offset at that moment).
bool FileTimeToLocalFileTime(const FILETIME& FileTime, FILETIME& LocalFileTime);

// The last failure's code on this thread (0 after a success).
uint32_t GetLastError();
// The server's last reply lines; Error is ERROR_INTERNET_EXTENDED_ERROR when
// the last failure was the server's refusal.
bool InternetGetLastResponseInfoA(uint32_t& Error, std::string& Buffer);
// A readable account of the last failure when the client itself would not go
// on (a server name it cannot use, a certificate it could not verify, a
// password it would not send in clear) or the server closed the data
// connection before the transfer, naming the host; "" for any other failure.
std::string LastFailureText();
// The readable text of one of the codes above, ending with CR LF; "" for any other.
std::string FormatMessageA(uint32_t Code);

}  // namespace wininet

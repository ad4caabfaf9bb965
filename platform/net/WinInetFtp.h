#pragma once
// The FTP subset of the system's Internet functions: a root handle, one
// connection per server login, the remote directory, and whole-file puts and
// gets, each call synchronous. Failures leave their code for GetLastError and
// the server's last reply for InternetGetLastResponseInfoA.
//
// The server is asked for TLS first and the plain protocol is used only when
// it offers none. The password goes to the server alone: it is never part of
// an address, a reply text or an error text kept here.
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

// Last-error codes the calls leave.
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_INTERNET_TIMEOUT = 12002;
inline constexpr uint32_t ERROR_INTERNET_EXTENDED_ERROR = 12003;
inline constexpr uint32_t ERROR_INTERNET_INTERNAL_ERROR = 12004;
inline constexpr uint32_t ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr uint32_t ERROR_INTERNET_LOGIN_FAILURE = 12015;
inline constexpr uint32_t ERROR_INTERNET_CANNOT_CONNECT = 12029;
inline constexpr uint32_t ERROR_INTERNET_CONNECTION_ABORTED = 12030;

HINTERNET InternetOpenA(const std::string& Agent, uint32_t AccessType, const std::string& Proxy,
                        const std::string& ProxyBypass, uint32_t Flags);
// Logs in at once; null on failure.
HINTERNET InternetConnectA(HINTERNET Internet, const std::string& ServerName, uint16_t ServerPort,
                           const std::string& UserName, const std::string& Password, uint32_t Service, uint32_t Flags,
                           uintptr_t Context);
bool InternetCloseHandle(HINTERNET Handle);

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

// The last failure's code on this thread (0 after a success).
uint32_t GetLastError();
// The server's last reply lines; Error is ERROR_INTERNET_EXTENDED_ERROR when
// the last failure was the server's refusal.
bool InternetGetLastResponseInfoA(uint32_t& Error, std::string& Buffer);
// The readable text of one of the codes above, ending with CR LF; "" for any other.
std::string FormatMessageA(uint32_t Code);

}  // namespace wininet

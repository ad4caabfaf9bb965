// The FTP calls over libcurl. One easy handle per connection keeps the login
// alive between calls (curl reuses a live connection of its handle); the
// remote directory is kept here as an absolute path and every call names its
// files by absolute path, so no call depends on where the last one left the
// server.
#include "platform/net/WinInetFtp.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/TestHooks.h"

namespace wininet {

namespace {

constexpr long kConnectSeconds = 20;
constexpr long kReplySeconds = 60;
constexpr long kFirstRefusal = 400;

enum class Kind { Root, Connection };

thread_local uint32_t lastError = 0;
thread_local std::string lastResponse;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct InternetHandle {
    Kind kind = Kind::Root;
    CURL* easy = nullptr;
    std::string host;
    int32_t port = INTERNET_DEFAULT_FTP_PORT;
    std::string user;
    std::string password;
    bool passive = true;
    std::string cwd = "/";
    std::string reply;      // the reply being read
    std::string lastReply;  // the server's last whole reply
    ~InternetHandle() {
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

bool fail(uint32_t code) {
    lastError = code;
    return false;
}

// Keeps what the server says; what the client sends (the password among it) is never looked at.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* h = static_cast<InternetHandle*>(user);
    const std::string line(data, size);
    h->reply += line;
    // "nnn " ends a reply; "nnn-" and other lines continue it.
    if (line.size() >= 4 && line[3] == ' ' && std::isdigit(static_cast<unsigned char>(line[0]))) {
        h->lastReply = h->reply;
        h->reply.clear();
    }
    return 0;
}

std::string escapeSegment(CURL* easy, const std::string& segment) {
    char* escaped = curl_easy_escape(easy, segment.c_str(), static_cast<int>(segment.size()));
    std::string text = escaped ? escaped : "";
    curl_free(escaped);
    return text;
}

// An absolute path with "." and ".." resolved; a relative one is taken from Base.
std::string resolve(const std::string& base, const std::string& path) {
    const std::string joined = (!path.empty() && path[0] == '/') ? path : base + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string serverURL(InternetHandle& h) {
    return "ftp://" + h.host + ":" + std::to_string(net::testhooks::MappedPort(h.port)) + "/";
}

// The address of an absolute path: "%2F" makes it absolute on the server; a
// directory's address ends with "/".
std::string urlOf(InternetHandle& h, const std::string& absolute, bool directory) {
    std::string url = serverURL(h) + "%2F";
    std::string segment;
    for (char c : absolute.substr(1)) {
        if (c == '/') {
            url += escapeSegment(h.easy, segment) + "/";
            segment.clear();
        } else {
            segment += c;
        }
    }
    url += escapeSegment(h.easy, segment);
    if (directory) url += "/";
    return url;
}

void setCommon(InternetHandle& h, const std::string& url) {
    curl_easy_reset(h.easy);  // keeps the live connection
    curl_easy_setopt(h.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h.easy, CURLOPT_USERNAME, h.user.c_str());
    curl_easy_setopt(h.easy, CURLOPT_PASSWORD, h.password.c_str());
    curl_easy_setopt(h.easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(h.easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(h.easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplySeconds);
    curl_easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h.easy, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(h.easy, CURLOPT_DEBUGDATA, &h);
    if (!h.passive) curl_easy_setopt(h.easy, CURLOPT_FTPPORT, "-");
}

uint32_t codeOf(InternetHandle& h, CURLcode rc) {
    long response = 0;
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &response);
    switch (rc) {
        case CURLE_OK: return 0;
        case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE: return ERROR_FILE_NOT_FOUND;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
        default: break;
    }
    return response >= kFirstRefusal ? ERROR_INTERNET_EXTENDED_ERROR : ERROR_INTERNET_INTERNAL_ERROR;
}

bool perform(InternetHandle& h) {
    h.reply.clear();
    const CURLcode rc = curl_easy_perform(h.easy);
    lastResponse = h.lastReply;
    lastError = codeOf(h, rc);
    return rc == CURLE_OK;
}

InternetHandle* connection(HINTERNET handle) {
    if (!handle || handle->kind != Kind::Connection || !handle->easy) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return handle;
}

// Sends commands after the login, on the connection's own directory.
bool command(HINTERNET handle, const std::vector<std::string>& commands) {
    InternetHandle* h = connection(handle);
    if (!h) return false;
    setCommon(*h, serverURL(*h));
    curl_slist* list = nullptr;
    for (const auto& c : commands) list = curl_slist_append(list, c.c_str());
    curl_easy_setopt(h->easy, CURLOPT_QUOTE, list);
    curl_easy_setopt(h->easy, CURLOPT_NOBODY, 1L);
    const bool ok = perform(*h);
    curl_slist_free_all(list);
    return ok;
}

std::string pathOf(InternetHandle& h, const std::string& name) { return resolve(h.cwd, name); }

size_t readFile(char* buffer, size_t size, size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<FILE*>(file));
}
size_t writeFile(char* buffer, size_t size, size_t count, void* file) {
    return std::fwrite(buffer, size, count, static_cast<FILE*>(file));
}

}  // namespace

HINTERNET InternetOpenA(const std::string&, uint32_t, const std::string&, const std::string&, uint32_t) {
    globalInit();
    lastError = 0;
    return new InternetHandle();
}

HINTERNET InternetConnectA(HINTERNET Internet, const std::string& ServerName, uint16_t ServerPort,
                           const std::string& UserName, const std::string& Password, uint32_t Service, uint32_t Flags,
                           uintptr_t) {
    if (!Internet || Internet->kind != Kind::Root || Service != INTERNET_SERVICE_FTP) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    auto h = std::make_unique<InternetHandle>();
    h->kind = Kind::Connection;
    h->easy = curl_easy_init();
    h->host = ServerName;
    h->port = ServerPort;
    h->user = UserName;
    h->password = Password;
    h->passive = (Flags & INTERNET_FLAG_PASSIVE) != 0;
    if (!h->easy) {
        lastError = ERROR_INTERNET_INTERNAL_ERROR;
        return nullptr;
    }
    // The login itself: connect, authenticate, and learn where the server put us.
    setCommon(*h, serverURL(*h));
    curl_easy_setopt(h->easy, CURLOPT_NOBODY, 1L);
    if (!perform(*h)) return nullptr;
    const char* entry = nullptr;
    if (curl_easy_getinfo(h->easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && entry[0] == '/')
        h->cwd = resolve("/", entry);
    return h.release();
}

bool InternetCloseHandle(HINTERNET Handle) {
    if (!Handle) return fail(ERROR_INVALID_HANDLE);
    delete Handle;
    lastError = 0;
    return true;
}

bool FtpSetCurrentDirectoryA(HINTERNET Connect, const std::string& Directory) {
    InternetHandle* h = connection(Connect);
    if (!h) return false;
    const std::string target = pathOf(*h, Directory);
    setCommon(*h, urlOf(*h, target, true));
    curl_easy_setopt(h->easy, CURLOPT_NOBODY, 1L);
    if (!perform(*h)) return false;
    h->cwd = target;
    return true;
}

bool FtpGetCurrentDirectoryA(HINTERNET Connect, std::string& Directory) {
    InternetHandle* h = connection(Connect);
    if (!h) return false;
    Directory = h->cwd;
    lastError = 0;
    return true;
}

bool FtpPutFileA(HINTERNET Connect, const std::string& LocalFile, const std::string& NewRemoteFile, uint32_t Flags,
                 uintptr_t) {
    InternetHandle* h = connection(Connect);
    if (!h) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(LocalFile, ec);
    std::unique_ptr<FILE, int (*)(FILE*)> file(ec ? nullptr : std::fopen(LocalFile.c_str(), "rb"), &std::fclose);
    if (!file) return fail(ERROR_FILE_NOT_FOUND);
    setCommon(*h, urlOf(*h, pathOf(*h, NewRemoteFile), false));
    curl_easy_setopt(h->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h->easy, CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(h->easy, CURLOPT_READDATA, file.get());
    curl_easy_setopt(h->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    if ((Flags & FTP_TRANSFER_TYPE_ASCII) != 0) curl_easy_setopt(h->easy, CURLOPT_TRANSFERTEXT, 1L);
    return perform(*h);
}

bool FtpGetFileA(HINTERNET Connect, const std::string& RemoteFile, const std::string& NewFile, bool FailIfExists,
                 uint32_t, uint32_t Flags, uintptr_t) {
    InternetHandle* h = connection(Connect);
    if (!h) return false;
    std::error_code ec;
    if (FailIfExists && std::filesystem::exists(NewFile, ec)) return fail(ERROR_FILE_EXISTS);
    // Received beside the target into a new file of a unique name (never
    // through a name someone may have put there) and put in place only when whole.
    std::string partial = NewFile + ".part-XXXXXX";
    const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
    std::unique_ptr<FILE, int (*)(FILE*)> file(fd < 0 ? nullptr : ::fdopen(fd, "wb"), &std::fclose);
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
            std::filesystem::remove(partial, ec);
        }
        return fail(ERROR_FILE_NOT_FOUND);
    }
    setCommon(*h, urlOf(*h, pathOf(*h, RemoteFile), false));
    curl_easy_setopt(h->easy, CURLOPT_WRITEFUNCTION, &writeFile);
    curl_easy_setopt(h->easy, CURLOPT_WRITEDATA, file.get());
    if ((Flags & FTP_TRANSFER_TYPE_ASCII) != 0) curl_easy_setopt(h->easy, CURLOPT_TRANSFERTEXT, 1L);
    const bool ok = perform(*h);
    file.reset();
    if (ok) std::filesystem::rename(partial, NewFile, ec);
    if (!ok || ec) std::filesystem::remove(partial, ec);
    return ok && lastError == 0;
}

bool FtpRenameFileA(HINTERNET Connect, const std::string& Existing, const std::string& New) {
    InternetHandle* h = connection(Connect);
    if (!h) return false;
    return command(Connect, {"RNFR " + pathOf(*h, Existing), "RNTO " + pathOf(*h, New)});
}

bool FtpCreateDirectoryA(HINTERNET Connect, const std::string& Directory) {
    InternetHandle* h = connection(Connect);
    return h && command(Connect, {"MKD " + pathOf(*h, Directory)});
}

bool FtpRemoveDirectoryA(HINTERNET Connect, const std::string& Directory) {
    InternetHandle* h = connection(Connect);
    return h && command(Connect, {"RMD " + pathOf(*h, Directory)});
}

bool FtpDeleteFileA(HINTERNET Connect, const std::string& FileName) {
    InternetHandle* h = connection(Connect);
    return h && command(Connect, {"DELE " + pathOf(*h, FileName)});
}

uint32_t GetLastError() { return lastError; }

bool InternetGetLastResponseInfoA(uint32_t& Error, std::string& Buffer) {
    Error = lastError == ERROR_INTERNET_EXTENDED_ERROR ? ERROR_INTERNET_EXTENDED_ERROR : 0;
    Buffer = lastResponse;
    return true;
}

std::string FormatMessageA(uint32_t Code) {
    switch (Code) {
        case ERROR_INTERNET_TIMEOUT: return "The operation timed out\r\n";
        case ERROR_INTERNET_EXTENDED_ERROR: return "An extended error was returned from the server.\r\n";
        case ERROR_INTERNET_INTERNAL_ERROR: return "An internal error occurred.\r\n";
        case ERROR_INTERNET_NAME_NOT_RESOLVED: return "The server name or address could not be resolved\r\n";
        case ERROR_INTERNET_LOGIN_FAILURE: return "The login request was denied\r\n";
        case ERROR_INTERNET_CANNOT_CONNECT: return "A connection with the server could not be established\r\n";
        case ERROR_INTERNET_CONNECTION_ABORTED: return "The connection with the server was terminated abnormally\r\n";
        default: return "";
    }
}

}  // namespace wininet

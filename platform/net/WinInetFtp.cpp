// The FTP calls over libcurl. Sections: handles; replies and failures;
// addresses; running a transfer; the calls (connection, directory, whole
// files, files in pieces, listings, file times).
//
// Each connection owns one easy handle and one multi handle: every call runs
// its transfer on the multi handle, whose cache keeps the logged-in control
// connection alive between calls, and a file opened in pieces is a transfer
// paused between reads or writes. The remote directory is kept here as an
// absolute path and every call names its files by absolute path, so no call
// depends on where the last one left the server.
#include "platform/net/WinInetFtp.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/TestHooks.h"
#include "platform/net/detail/CurlLibrary.h"
#include "platform/net/Trust.h"

namespace wininet {

namespace {

constexpr long kConnectSeconds = 20;
constexpr long kReplySeconds = 60;
constexpr long kFirstRefusal = 400;
constexpr int kPollMs = 50;
// Bytes handed to the server in one go by a file written in pieces, and kept
// waiting for the reader of a file read in pieces.
constexpr size_t kWriteBatch = 64 * 1024;
constexpr size_t kReadAhead = 256 * 1024;
// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

enum class Kind { Root, Connection, File, Find };

thread_local uint32_t lastError = 0;
thread_local std::string lastResponse;
thread_local std::string lastFailureText;

using detail::Curl;

}  // namespace

// ---- handles -----------------------------------------------------------------------------

struct InternetHandle {
    explicit InternetHandle(Kind k) : kind(k) {}
    virtual ~InternetHandle() = default;
    const Kind kind;
};

namespace {

struct RootHandle : InternetHandle {
    RootHandle() : InternetHandle(Kind::Root) {}
    bool clearTextLogin = false;
};

struct FileHandle;

struct ConnectionHandle : InternetHandle {
    ConnectionHandle() : InternetHandle(Kind::Connection) {}
    ~ConnectionHandle() override;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    std::string host;
    int32_t port = INTERNET_DEFAULT_FTP_PORT;
    std::string user;
    std::string password;
    bool passive = true;
    bool clearTextLogin = false;
    std::string authorities;    // PEM, taken once at the login
    std::string noAuthorities;  // why none could be had, when the loader said
    std::string cwd = "/";
    std::string reply;      // the reply being read
    std::string lastReply;  // the server's last whole reply
    char errorText[CURL_ERROR_SIZE] = {};
    FileHandle* openFile = nullptr;
    // This call's transfer: the server's last reply opened a passive data
    // connection, and a data connection was opened.
    bool passiveReply = false;
    bool dataConnection = false;
};

// A transfer paused between the caller's reads or writes.
struct FileHandle : InternetHandle {
    FileHandle() : InternetHandle(Kind::File) {}
    ~FileHandle() override;
    ConnectionHandle* connection = nullptr;
    bool writing = false;
    std::string buffer;  // bytes written and not yet sent, or received and not yet read
    size_t offset = 0;   // the first of them not yet taken
    bool paused = false;
    bool endOfInput = false;  // writing: the caller closed the file
    bool started = false;     // the data connection is open
    bool finished = false;
    CURLcode result = CURLE_OK;
    size_t Waiting() const { return buffer.size() - offset; }
};

struct FindHandle : InternetHandle {
    FindHandle() : InternetHandle(Kind::Find) {}
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

bool fail(uint32_t code) {
    lastError = code;
    return false;
}

// ---- replies and failures ----------------------------------------------------------------

// Keeps what the server says; what the client sends (the password among it) is never looked at.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* h = static_cast<ConnectionHandle*>(user);
    const std::string line(data, size);
    h->reply += line;
    // "nnn " ends a reply; "nnn-" and other lines continue it.
    if (line.size() >= 4 && line[3] == ' ' && std::isdigit(static_cast<unsigned char>(line[0]))) {
        h->lastReply = h->reply;
        h->reply.clear();
        // 227 and 229 give the address of a passive data connection.
        h->passiveReply = line.rfind("227", 0) == 0 || line.rfind("229", 0) == 0;
    }
    return 0;
}

// A socket opened right after a passive reply, or accepted from the server,
// is a data connection; any other is a control connection.
int onSocket(void* user, curl_socket_t, curlsocktype purpose) {
    auto* h = static_cast<ConnectionHandle*>(user);
    if (purpose == CURLSOCKTYPE_ACCEPT || h->passiveReply) h->dataConnection = true;
    return CURL_SOCKOPT_OK;
}

// Whether a failure is the server closing the data connection while it was
// being secured, before the transfer command: libcurl secures it as soon as
// it stands, and a server that takes no data before that command resets it.
// libcurl then says the secure channel failed, or, when the reset came while
// it still took the connection for an extended passive one, that the
// server's reply to the passive command that followed (the reply to the
// command before it) made no sense.
bool dataConnectionDropped(ConnectionHandle& h, CURLcode rc) {
    if (!h.dataConnection) return false;
    long osError = 0;
    Curl().easy_getinfo(h.easy, CURLINFO_OS_ERRNO, &osError);
    const bool reset = osError == ECONNRESET || osError == EPIPE;
    return rc == CURLE_FTP_WEIRD_PASV_REPLY || (rc == CURLE_SSL_CONNECT_ERROR && reset);
}

std::string withoutPrefix(std::string text, const std::string& prefix) {
    if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
    return text;
}

uint32_t codeOf(ConnectionHandle& h, CURLcode rc) {
    long response = 0;
    Curl().easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &response);
    if (rc != CURLE_OK && response < kFirstRefusal && dataConnectionDropped(h, rc)) return ERROR_FTP_DROPPED;
    switch (rc) {
        case CURLE_OK: return 0;
        case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE: return ERROR_FILE_NOT_FOUND;
        // A transfer the server ended with a refusal ("426 ... aborted", "522
        // SSL connection failed ...") is its refusal: its reply says why.
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return response >= kFirstRefusal ? ERROR_INTERNET_EXTENDED_ERROR : ERROR_INTERNET_CONNECTION_ABORTED;
        case CURLE_PEER_FAILED_VERIFICATION:
        // No authority at all to check against (a machine without the
        // system's store and no SSL_CERT_FILE): no certificate can be verified.
        case CURLE_SSL_CACERT_BADFILE: return ERROR_INTERNET_INVALID_CA;
        case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_USE_SSL_FAILED: return ERROR_INTERNET_CLEAR_TEXT_REFUSED;
        default: break;
    }
    return response >= kFirstRefusal ? ERROR_INTERNET_EXTENDED_ERROR : ERROR_INTERNET_INTERNAL_ERROR;
}

// The account of a failure the client itself decided on.
std::string failureText(ConnectionHandle& h, uint32_t code) {
    switch (code) {
        case ERROR_INTERNET_INVALID_CA:
            if (h.authorities.empty() && !h.noAuthorities.empty())
                return net::UncheckedCertificateText(h.host, h.noAuthorities);
            return net::CertificateFailureText(h.host, h.authorities.empty()
                                                           ? std::string("no certificate authority is trusted here")
                                                           : withoutPrefix(h.errorText, "SSL certificate problem: "));
        case ERROR_INTERNET_SECURITY_CHANNEL_ERROR: return net::SecureChannelFailureText(h.host, h.errorText);
        case ERROR_INTERNET_CLEAR_TEXT_REFUSED:
            return "The FTP server " + h.host + " offers no encryption, so the password was not sent.";
        case ERROR_FTP_DROPPED:
            return "The FTP server " + h.host + " closed the data connection before the transfer began.";
        default: return "";
    }
}

void noteResult(ConnectionHandle& h, CURLcode rc) {
    lastResponse = h.lastReply;
    lastError = codeOf(h, rc);
    lastFailureText = failureText(h, lastError);
}

// ---- addresses ---------------------------------------------------------------------------

std::string escapeSegment(CURL* easy, const std::string& segment) {
    char* escaped = Curl().easy_escape(easy, segment.c_str(), static_cast<int>(segment.size()));
    std::string text = escaped ? escaped : "";
    Curl().free(escaped);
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

// A host name or an IP address, and nothing that could change the address
// it goes into (no scheme, user, path, query, port or blank).
bool usableServerName(const std::string& name) {
    constexpr size_t kLongestName = 253;
    if (name.find(':') != std::string::npos) {
        in6_addr address{};
        return ::inet_pton(AF_INET6, name.c_str(), &address) == 1;
    }
    if (name.empty() || name.size() > kLongestName) return false;
    char previous = '.';
    for (const char c : name) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
        if (!allowed || (c == '.' && previous == '.')) return false;  // no empty label
        previous = c;
    }
    return true;
}

std::string serverURL(ConnectionHandle& h) {
    const std::string host = h.host.find(':') != std::string::npos ? "[" + h.host + "]" : h.host;
    return "ftp://" + host + ":" + std::to_string(net::testhooks::MappedPort(h.port)) + "/";
}

// The address of an absolute path: "%2F" makes it absolute on the server; a
// directory's address ends with "/".
std::string urlOf(ConnectionHandle& h, const std::string& absolute, bool directory) {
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
    if (directory && url.back() != '/') url += "/";
    return url;
}

std::string pathOf(ConnectionHandle& h, const std::string& name) { return resolve(h.cwd, name); }

void setCommon(ConnectionHandle& h, const std::string& url) {
    Curl().easy_reset(h.easy);  // the live connection stays in the multi handle's cache
    Curl().easy_setopt(h.easy, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(h.easy, CURLOPT_USERNAME, h.user.c_str());
    Curl().easy_setopt(h.easy, CURLOPT_PASSWORD, h.password.c_str());
    // TLS on both channels when the server offers it; without it, the login
    // goes ahead only when a clear-text login is allowed.
    Curl().easy_setopt(h.easy, CURLOPT_USE_SSL, static_cast<long>(h.clearTextLogin ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_blob authorities{h.authorities.data(), h.authorities.size(), CURL_BLOB_NOCOPY};
    Curl().easy_setopt(h.easy, CURLOPT_CAINFO_BLOB, &authorities);
    Curl().easy_setopt(h.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(h.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // At most TLS 1.2: servers that bind each data connection to the control
    // connection's TLS session (the usual default) refuse a good share of
    // uploads that this libcurl makes over TLS 1.3, whose session tickets it
    // has not always taken in by the time the data connection opens; over
    // 1.2 the session resumes every time. A server that takes nothing older
    // than 1.3 fails the login, saying the secure channel could not be set up.
    Curl().easy_setopt(h.easy, CURLOPT_SSLVERSION,
                       static_cast<long>(CURL_SSLVERSION_DEFAULT) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    Curl().easy_setopt(h.easy, CURLOPT_ERRORBUFFER, h.errorText);
    h.errorText[0] = '\0';
    Curl().easy_setopt(h.easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    Curl().easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Curl().easy_setopt(h.easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplySeconds);
    Curl().easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h.easy, CURLOPT_VERBOSE, 1L);
    Curl().easy_setopt(h.easy, CURLOPT_DEBUGFUNCTION, &onDebug);
    Curl().easy_setopt(h.easy, CURLOPT_DEBUGDATA, &h);
    Curl().easy_setopt(h.easy, CURLOPT_SOCKOPTFUNCTION, &onSocket);
    Curl().easy_setopt(h.easy, CURLOPT_SOCKOPTDATA, &h);
    h.passiveReply = false;
    h.dataConnection = false;
    if (!h.passive) Curl().easy_setopt(h.easy, CURLOPT_FTPPORT, "-");
}

// ---- running a transfer ------------------------------------------------------------------

// Runs the connection's transfer until it ends (true, its result in `rc`) or
// `enough` says the caller can go on (false).
bool run(ConnectionHandle& h, const std::function<bool()>& enough, CURLcode& rc) {
    for (;;) {
        int running = 0;
        if (Curl().multi_perform(h.multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            return true;
        }
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(h.multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                rc = message->data.result;
                return true;
            }
        }
        if (enough && enough()) return false;
        Curl().multi_poll(h.multi, nullptr, 0, kPollMs, nullptr);
    }
}

// After a dropped data connection the control connection's replies are out
// of step with its commands (libcurl sent the next ones unanswered), so it
// is closed: the next call logs in again.
void forgetOutOfStepConnection(ConnectionHandle& h) {
    if (lastError != ERROR_FTP_DROPPED) return;
    Curl().multi_cleanup(h.multi);
    h.multi = Curl().multi_init();
}

bool perform(ConnectionHandle& h) {
    h.reply.clear();
    Curl().multi_add_handle(h.multi, h.easy);
    CURLcode rc = CURLE_OK;
    run(h, nullptr, rc);
    Curl().multi_remove_handle(h.multi, h.easy);
    noteResult(h, rc);
    forgetOutOfStepConnection(h);
    return rc == CURLE_OK;
}

ConnectionHandle* connection(HINTERNET handle) {
    if (!handle || handle->kind != Kind::Connection) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    auto* h = static_cast<ConnectionHandle*>(handle);
    if (h->openFile) {
        lastError = ERROR_FTP_TRANSFER_IN_PROGRESS;
        return nullptr;
    }
    return h;
}

FileHandle* fileHandle(HINTERNET handle) {
    if (!handle || handle->kind != Kind::File || !static_cast<FileHandle*>(handle)->connection) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return static_cast<FileHandle*>(handle);
}

// Sends commands after the login, on the connection's own directory.
bool command(ConnectionHandle& h, const std::vector<std::string>& commands) {
    setCommon(h, serverURL(h));
    curl_slist* list = nullptr;
    for (const auto& c : commands) list = Curl().slist_append(list, c.c_str());
    Curl().easy_setopt(h.easy, CURLOPT_QUOTE, list);
    Curl().easy_setopt(h.easy, CURLOPT_NOBODY, 1L);
    const bool ok = perform(h);
    Curl().slist_free_all(list);
    return ok;
}

size_t readFile(char* buffer, size_t size, size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<FILE*>(file));
}
size_t writeFile(char* buffer, size_t size, size_t count, void* file) {
    return std::fwrite(buffer, size, count, static_cast<FILE*>(file));
}
size_t writeText(char* buffer, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(buffer, size * count);
    return size * count;
}

// A file written in pieces: curl takes what the caller wrote, and pauses when
// it has taken everything until the caller writes more or closes.
size_t takeWritten(char* buffer, size_t size, size_t count, void* user) {
    auto* f = static_cast<FileHandle*>(user);
    f->started = true;
    const size_t n = std::min(size * count, f->Waiting());
    if (n == 0) {
        if (f->endOfInput) return 0;
        f->paused = true;
        return CURL_READFUNC_PAUSE;
    }
    std::memcpy(buffer, f->buffer.data() + f->offset, n);
    f->offset += n;
    if (f->offset == f->buffer.size()) {
        f->buffer.clear();
        f->offset = 0;
    }
    return n;
}

// A file read in pieces: curl's data waits here for the caller, and curl
// pauses while enough is waiting.
size_t keepReceived(char* buffer, size_t size, size_t count, void* user) {
    auto* f = static_cast<FileHandle*>(user);
    f->started = true;
    if (f->Waiting() >= kReadAhead) {
        f->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (f->offset > 0) {
        f->buffer.erase(0, f->offset);
        f->offset = 0;
    }
    f->buffer.append(buffer, size * count);
    return size * count;
}

// Runs the file's transfer until `enough`, or to its end.
void runFile(FileHandle& f, const std::function<bool()>& enough) {
    if (f.finished) return;
    if (f.paused) {
        f.paused = false;
        Curl().easy_pause(f.connection->easy, CURLPAUSE_CONT);
    }
    if (run(*f.connection, enough, f.result)) f.finished = true;
}

ConnectionHandle::~ConnectionHandle() {
    if (openFile) {  // a file left open loses its transfer with the connection
        Curl().multi_remove_handle(multi, easy);
        openFile->connection = nullptr;
    }
    if (multi) Curl().multi_cleanup(multi);  // ends the cached control connection
    if (easy) Curl().easy_cleanup(easy);
}

FileHandle::~FileHandle() {
    if (!connection) return;
    Curl().multi_remove_handle(connection->multi, connection->easy);
    connection->openFile = nullptr;
}

// ---- listings ----------------------------------------------------------------------------

FILETIME fileTimeOf(time_t utc) {
    const auto ticks = static_cast<uint64_t>(static_cast<int64_t>(utc) * kTicksPerSecond + kUnixEpochTicks);
    return {static_cast<uint32_t>(ticks & 0xFFFFFFFFu), static_cast<uint32_t>(ticks >> 32)};
}

// "YYYYMMDDHHMMSS[.sss]" in UTC, as the listing facts give it.
bool parseFactTime(const std::string& text, FILETIME& out) {
    std::tm tm{};
    if (text.size() < 14 || std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                        &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    out = fileTimeOf(timegm(&tm));
    return true;
}

void setSize(WIN32_FIND_DATAA& entry, uint64_t size) {
    entry.nFileSizeLow = static_cast<uint32_t>(size & 0xFFFFFFFFu);
    entry.nFileSizeHigh = static_cast<uint32_t>(size >> 32);
}

// One line of a machine listing: "fact=value;fact=value; name". Entries for
// the directory itself and its parent are left out.
bool parseFacts(const std::string& line, WIN32_FIND_DATAA& entry) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    entry = {};
    entry.cFileName = line.substr(space + 1);
    bool writable = true;
    FILETIME created{};
    bool hasCreated = false;
    size_t start = 0;
    const std::string facts = line.substr(0, space);
    while (start < facts.size()) {
        size_t end = facts.find(';', start);
        if (end == std::string::npos) end = facts.size();
        const std::string fact = facts.substr(start, end - start);
        start = end + 1;
        const size_t eq = fact.find('=');
        if (eq == std::string::npos) continue;
        std::string name = fact.substr(0, eq);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string value = fact.substr(eq + 1);
        if (name == "type") {
            std::string type = value;
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
            if (type == "cdir" || type == "pdir") return false;
            entry.dwFileAttributes |= type == "dir" ? FILE_ATTRIBUTE_DIRECTORY : 0;
        } else if (name == "size") {
            setSize(entry, std::strtoull(value.c_str(), nullptr, 10));
        } else if (name == "modify") {
            parseFactTime(value, entry.ftLastWriteTime);
        } else if (name == "create") {
            hasCreated = parseFactTime(value, created);
        } else if (name == "perm") {
            writable = value.find_first_of("wacfdmWACFDM") != std::string::npos;
        }
    }
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) entry.dwFileAttributes |= FILE_ATTRIBUTE_NORMAL;
    if (!writable) entry.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    entry.ftCreationTime = hasCreated ? created : entry.ftLastWriteTime;
    entry.ftLastAccessTime = entry.ftLastWriteTime;
    return true;
}

bool matches(const std::string& pattern, const std::string& name) {
    if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

// One line of a Unix-style listing: "-rw-r--r-- 1 owner group 1234 Sep 10
// 12:34 name" (or a year in place of the time). The name is the rest of the
// line, blanks and all; the time is taken as UTC.
bool parseUnixLine(const std::string& line, WIN32_FIND_DATAA& entry) {
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    constexpr int kFields = 8;
    std::vector<std::string> fields;
    size_t at = 0;
    while (static_cast<int>(fields.size()) < kFields) {
        const size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string::npos) return false;
        at = line.find(' ', begin);
        if (at == std::string::npos) return false;
        fields.push_back(line.substr(begin, at - begin));
    }
    const std::string name = line.substr(at + 1);
    if (name.empty() || name == "." || name == ".." || fields[0].size() < 10) return false;
    entry = {};
    entry.cFileName = name;
    entry.dwFileAttributes = fields[0][0] == 'd' ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (fields[0][2] != 'w') entry.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    setSize(entry, std::strtoull(fields[4].c_str(), nullptr, 10));
    std::tm tm{};
    std::string month = fields[5];
    std::transform(month.begin(), month.end(), month.begin(), [](unsigned char c) { return std::tolower(c); });
    for (int m = 0; m < 12; ++m)
        if (month == kMonths[m]) tm.tm_mon = m;
    tm.tm_mday = std::atoi(fields[6].c_str());
    const time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    if (fields[7].find(':') != std::string::npos) {
        // Within the last half year: this year, or the last when that date is still to come.
        std::sscanf(fields[7].c_str(), "%d:%d", &tm.tm_hour, &tm.tm_min);
        tm.tm_year = today.tm_year;
        if (timegm(&tm) > now + 86400) --tm.tm_year;
    } else {
        tm.tm_year = std::atoi(fields[7].c_str()) - 1900;
    }
    entry.ftLastWriteTime = fileTimeOf(timegm(&tm));
    entry.ftCreationTime = entry.ftLastAccessTime = entry.ftLastWriteTime;
    return true;
}

// A listing of the directory by one command, each line parsed by Parse.
bool listBy(ConnectionHandle& h, const std::string& directory, const char* request, const std::string& pattern,
            bool (*parse)(const std::string&, WIN32_FIND_DATAA&), std::vector<WIN32_FIND_DATAA>& found) {
    std::string text;
    setCommon(h, urlOf(h, directory, true));
    Curl().easy_setopt(h.easy, CURLOPT_CUSTOMREQUEST, request);
    Curl().easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, &writeText);
    Curl().easy_setopt(h.easy, CURLOPT_WRITEDATA, &text);
    if (!perform(h)) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        WIN32_FIND_DATAA entry;
        if (parse(line, entry) && matches(pattern, entry.cFileName)) found.push_back(std::move(entry));
    }
    return true;
}

// The entries of a remote directory that match, from the server's machine
// listing (MLSD: exact times in UTC, sizes and kinds), or from its plain
// listing when it has no machine listing.
bool list(ConnectionHandle& h, const std::string& search, std::vector<WIN32_FIND_DATAA>& found) {
    constexpr long kUnknownCommand = 500;
    constexpr long kNotImplemented = 502;
    const std::string absolute = pathOf(h, search.empty() ? "*" : search);
    const size_t slash = absolute.rfind('/');
    const std::string directory = absolute.substr(0, slash + 1);
    const std::string pattern = absolute.substr(slash + 1);
    if (!listBy(h, directory, "MLSD", pattern, &parseFacts, found)) {
        long response = 0;
        Curl().easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &response);
        if (response != kUnknownCommand && response != kNotImplemented) return false;
        if (!listBy(h, directory, "LIST", pattern, &parseUnixLine, found)) return false;
    }
    if (found.empty()) return fail(ERROR_NO_MORE_FILES);
    return true;
}

}  // namespace

// ---- the calls: connection -----------------------------------------------------------------

HINTERNET InternetOpenA(const std::string&, uint32_t, const std::string&, const std::string&, uint32_t) {
    std::string why;
    if (!detail::LoadCurl(why)) {
        lastFailureText = "The FTP library could not be loaded: " + why;
        lastError = ERROR_INTERNET_INTERNAL_ERROR;
        return nullptr;
    }
    lastError = 0;
    return new RootHandle();
}

bool InternetSetOptionA(HINTERNET Handle, uint32_t Option, uint32_t Value) {
    if (!Handle || Handle->kind != Kind::Root || Option != INTERNET_OPTION_CLEAR_TEXT_LOGIN)
        return fail(ERROR_INVALID_PARAMETER);
    static_cast<RootHandle*>(Handle)->clearTextLogin = Value != 0;
    lastError = 0;
    return true;
}

HINTERNET InternetConnectA(HINTERNET Internet, const std::string& ServerName, uint16_t ServerPort,
                           const std::string& UserName, const std::string& Password, uint32_t Service, uint32_t Flags,
                           uintptr_t) {
    lastFailureText.clear();
    if (!Internet || Internet->kind != Kind::Root || Service != INTERNET_SERVICE_FTP) {
        lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (!usableServerName(ServerName) || ServerPort == 0) {
        lastError = ERROR_INTERNET_INVALID_URL;
        lastFailureText = "The FTP server name \"" + ServerName + "\" is not a host name or an IP address.";
        return nullptr;
    }
    auto h = std::make_unique<ConnectionHandle>();
    h->easy = Curl().easy_init();
    h->multi = Curl().multi_init();
    h->host = ServerName;
    h->port = ServerPort;
    h->user = UserName;
    h->password = Password;
    h->passive = (Flags & INTERNET_FLAG_PASSIVE) != 0;
    h->clearTextLogin = static_cast<RootHandle*>(Internet)->clearTextLogin;
    h->authorities = net::TrustedAuthoritiesPem(h->noAuthorities);
    if (!h->easy || !h->multi) {
        lastError = ERROR_INTERNET_INTERNAL_ERROR;
        return nullptr;
    }
    // The login itself: connect, authenticate, and learn where the server put us.
    setCommon(*h, serverURL(*h));
    Curl().easy_setopt(h->easy, CURLOPT_NOBODY, 1L);
    if (!perform(*h)) return nullptr;
    const char* entry = nullptr;
    if (Curl().easy_getinfo(h->easy, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && entry[0] == '/')
        h->cwd = resolve("/", entry);
    return h.release();
}

bool InternetCloseHandle(HINTERNET Handle) {
    if (!Handle) return fail(ERROR_INVALID_HANDLE);
    bool ok = true;
    if (Handle->kind == Kind::File && static_cast<FileHandle*>(Handle)->connection) {
        auto* f = static_cast<FileHandle*>(Handle);
        // A write ends when the server has the last byte and says so; a read
        // closed early just drops the rest.
        if (f->writing) {
            f->endOfInput = true;
            runFile(*f, nullptr);
            noteResult(*f->connection, f->result);
            ok = f->result == CURLE_OK;
        }
    }
    const uint32_t code = lastError;
    delete Handle;
    lastError = ok ? 0 : code;
    return ok;
}

// ---- directory -------------------------------------------------------------------------------

bool FtpSetCurrentDirectoryA(HINTERNET Connect, const std::string& Directory) {
    ConnectionHandle* h = connection(Connect);
    if (!h) return false;
    const std::string target = pathOf(*h, Directory);
    setCommon(*h, urlOf(*h, target, true));
    Curl().easy_setopt(h->easy, CURLOPT_NOBODY, 1L);
    if (!perform(*h)) return false;
    h->cwd = target;
    return true;
}

bool FtpGetCurrentDirectoryA(HINTERNET Connect, std::string& Directory) {
    ConnectionHandle* h = connection(Connect);
    if (!h) return false;
    Directory = h->cwd;
    lastError = 0;
    return true;
}

bool FtpRenameFileA(HINTERNET Connect, const std::string& Existing, const std::string& New) {
    ConnectionHandle* h = connection(Connect);
    return h && command(*h, {"RNFR " + pathOf(*h, Existing), "RNTO " + pathOf(*h, New)});
}

bool FtpCreateDirectoryA(HINTERNET Connect, const std::string& Directory) {
    ConnectionHandle* h = connection(Connect);
    return h && command(*h, {"MKD " + pathOf(*h, Directory)});
}

bool FtpRemoveDirectoryA(HINTERNET Connect, const std::string& Directory) {
    ConnectionHandle* h = connection(Connect);
    return h && command(*h, {"RMD " + pathOf(*h, Directory)});
}

bool FtpDeleteFileA(HINTERNET Connect, const std::string& FileName) {
    ConnectionHandle* h = connection(Connect);
    return h && command(*h, {"DELE " + pathOf(*h, FileName)});
}

// ---- whole files ------------------------------------------------------------------------------

bool FtpPutFileA(HINTERNET Connect, const std::string& LocalFile, const std::string& NewRemoteFile, uint32_t Flags,
                 uintptr_t) {
    ConnectionHandle* h = connection(Connect);
    if (!h) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(LocalFile, ec);
    std::unique_ptr<FILE, int (*)(FILE*)> file(ec ? nullptr : std::fopen(LocalFile.c_str(), "rb"), &std::fclose);
    if (!file) return fail(ERROR_FILE_NOT_FOUND);
    setCommon(*h, urlOf(*h, pathOf(*h, NewRemoteFile), false));
    Curl().easy_setopt(h->easy, CURLOPT_UPLOAD, 1L);
    Curl().easy_setopt(h->easy, CURLOPT_READFUNCTION, &readFile);
    Curl().easy_setopt(h->easy, CURLOPT_READDATA, file.get());
    Curl().easy_setopt(h->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    if ((Flags & FTP_TRANSFER_TYPE_ASCII) != 0) Curl().easy_setopt(h->easy, CURLOPT_TRANSFERTEXT, 1L);
    return perform(*h);
}

bool FtpGetFileA(HINTERNET Connect, const std::string& RemoteFile, const std::string& NewFile, bool FailIfExists,
                 uint32_t, uint32_t Flags, uintptr_t) {
    ConnectionHandle* h = connection(Connect);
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
    Curl().easy_setopt(h->easy, CURLOPT_WRITEFUNCTION, &writeFile);
    Curl().easy_setopt(h->easy, CURLOPT_WRITEDATA, file.get());
    if ((Flags & FTP_TRANSFER_TYPE_ASCII) != 0) Curl().easy_setopt(h->easy, CURLOPT_TRANSFERTEXT, 1L);
    const bool ok = perform(*h);
    file.reset();
    if (ok) std::filesystem::rename(partial, NewFile, ec);
    if (!ok || ec) std::filesystem::remove(partial, ec);
    return ok && lastError == 0;
}

// ---- files in pieces --------------------------------------------------------------------------

HINTERNET FtpOpenFileA(HINTERNET Connect, const std::string& FileName, uint32_t Access, uint32_t Flags, uintptr_t) {
    ConnectionHandle* h = connection(Connect);
    if (!h) return nullptr;
    if (Access != GENERIC_READ && Access != GENERIC_WRITE) {
        lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    auto f = std::make_unique<FileHandle>();
    f->writing = Access == GENERIC_WRITE;
    setCommon(*h, urlOf(*h, pathOf(*h, FileName), false));
    if (f->writing) {
        Curl().easy_setopt(h->easy, CURLOPT_UPLOAD, 1L);
        Curl().easy_setopt(h->easy, CURLOPT_READFUNCTION, &takeWritten);
        Curl().easy_setopt(h->easy, CURLOPT_READDATA, f.get());
    } else {
        Curl().easy_setopt(h->easy, CURLOPT_WRITEFUNCTION, &keepReceived);
        Curl().easy_setopt(h->easy, CURLOPT_WRITEDATA, f.get());
    }
    if ((Flags & FTP_TRANSFER_TYPE_ASCII) != 0) Curl().easy_setopt(h->easy, CURLOPT_TRANSFERTEXT, 1L);
    h->reply.clear();
    Curl().multi_add_handle(h->multi, h->easy);
    f->connection = h;
    h->openFile = f.get();
    // Open means the server accepted the file and the data connection stands
    // (or, for a read, the file has already come whole).
    FileHandle& file = *f;
    runFile(file, [&file] { return file.started; });
    if (file.finished && file.result != CURLE_OK) {
        noteResult(*h, file.result);
        f.reset();  // the handle goes, and the connection serves again
        forgetOutOfStepConnection(*h);
        return nullptr;
    }
    lastError = 0;
    return f.release();
}

bool InternetWriteFile(HINTERNET File, const void* Buffer, uint32_t NumberOfBytesToWrite,
                       uint32_t& NumberOfBytesWritten) {
    NumberOfBytesWritten = 0;
    FileHandle* f = fileHandle(File);
    if (!f || !f->writing) return fail(ERROR_INVALID_HANDLE);
    if (f->finished) {
        noteResult(*f->connection, f->result == CURLE_OK ? CURLE_SEND_ERROR : f->result);
        return false;
    }
    f->buffer.append(static_cast<const char*>(Buffer), NumberOfBytesToWrite);
    // Handed over in batches, so that small pieces do not each cost a round on the network.
    if (f->Waiting() >= kWriteBatch) {
        runFile(*f, [f] { return f->paused && f->Waiting() == 0; });
        if (f->finished) {
            noteResult(*f->connection, f->result == CURLE_OK ? CURLE_SEND_ERROR : f->result);
            return false;
        }
    }
    NumberOfBytesWritten = NumberOfBytesToWrite;
    lastError = 0;
    return true;
}

bool InternetReadFile(HINTERNET File, void* Buffer, uint32_t NumberOfBytesToRead, uint32_t& NumberOfBytesRead) {
    NumberOfBytesRead = 0;
    FileHandle* f = fileHandle(File);
    if (!f || f->writing) return fail(ERROR_INVALID_HANDLE);
    if (f->Waiting() < NumberOfBytesToRead)
        runFile(*f, [f, NumberOfBytesToRead] { return f->Waiting() >= NumberOfBytesToRead || f->paused; });
    if (f->finished && f->result != CURLE_OK) {
        noteResult(*f->connection, f->result);
        return false;
    }
    const size_t n = std::min<size_t>(NumberOfBytesToRead, f->Waiting());
    std::memcpy(Buffer, f->buffer.data() + f->offset, n);
    f->offset += n;
    NumberOfBytesRead = static_cast<uint32_t>(n);
    lastError = 0;
    return true;
}

// ---- listings -------------------------------------------------------------------------------

HINTERNET FtpFindFirstFileA(HINTERNET Connect, const std::string& SearchFile, WIN32_FIND_DATAA& FindFileData, uint32_t,
                            uintptr_t) {
    ConnectionHandle* h = connection(Connect);
    if (!h) return nullptr;
    auto find = std::make_unique<FindHandle>();
    if (!list(*h, SearchFile, find->entries)) return nullptr;
    FindFileData = find->entries[0];
    find->next = 1;
    lastError = 0;
    return find.release();
}

bool InternetFindNextFileA(HINTERNET Find, WIN32_FIND_DATAA& FindFileData) {
    if (!Find || Find->kind != Kind::Find) return fail(ERROR_INVALID_HANDLE);
    auto* find = static_cast<FindHandle*>(Find);
    if (find->next >= find->entries.size()) return fail(ERROR_NO_MORE_FILES);
    FindFileData = find->entries[find->next++];
    lastError = 0;
    return true;
}

bool FileTimeToLocalFileTime(const FILETIME& FileTime, FILETIME& LocalFileTime) {
    const uint64_t ticks = (static_cast<uint64_t>(FileTime.dwHighDateTime) << 32) | FileTime.dwLowDateTime;
    const auto seconds = static_cast<time_t>((static_cast<int64_t>(ticks) - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (static_cast<int64_t>(ticks) < 0 || !localtime_r(&seconds, &local)) return fail(ERROR_INVALID_PARAMETER);
    const uint64_t shifted = ticks + static_cast<uint64_t>(static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond);
    LocalFileTime = {static_cast<uint32_t>(shifted & 0xFFFFFFFFu), static_cast<uint32_t>(shifted >> 32)};
    lastError = 0;
    return true;
}

// ---- errors ----------------------------------------------------------------------------------

uint32_t GetLastError() { return lastError; }

std::string LastFailureText() { return lastFailureText; }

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
        case ERROR_INTERNET_INVALID_URL: return "The URL is invalid\r\n";
        case ERROR_INTERNET_NAME_NOT_RESOLVED: return "The server name or address could not be resolved\r\n";
        case ERROR_INTERNET_LOGIN_FAILURE: return "The login request was denied\r\n";
        case ERROR_INTERNET_CANNOT_CONNECT: return "A connection with the server could not be established\r\n";
        case ERROR_INTERNET_CONNECTION_ABORTED: return "The connection with the server was terminated abnormally\r\n";
        case ERROR_INTERNET_INVALID_CA: return "The certificate authority is invalid or incorrect\r\n";
        case ERROR_INTERNET_SECURITY_CHANNEL_ERROR: return "The secure channel could not be set up\r\n";
        case ERROR_FTP_DROPPED: return "The FTP server closed the data connection before the transfer began\r\n";
        case ERROR_FTP_TRANSFER_IN_PROGRESS:
            return "The requested operation cannot be made on the FTP session "
                   "handle because an operation is already in progress\r\n";
        default: return "";
    }
}

}  // namespace wininet

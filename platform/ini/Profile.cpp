#include "platform/ini/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/vb/Ascii.h"

namespace ini {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr mode_t kPrivateFileMode = 0600;
constexpr std::string_view kLockSuffix = ".lock";
// A key line must not read as a section, a comment or a second line.
constexpr std::string_view kKeyLeadForbidden = "[;#";
constexpr size_t kReadChunk = 64 * 1024;

// One physical line of the file, kept byte for byte so that a rewrite
// reproduces every line it does not change.
struct Line {
    std::string text;  // without its line ending
    std::string eol;   // "\n", "\r\n" or "" for a last line without one
};

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) { return vb::AsciiEqualsNoCase(a, b); }

// The whole file, or nothing when it is missing, unreadable or no regular
// file: opened without waiting, so a named pipe at its name is never read.
std::optional<std::string> readWholeFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    std::optional<std::string> content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        content.emplace();
        std::array<char, kReadChunk> buf{};
        for (;;) {
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n == 0) break;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                content.reset();
                break;
            }
            content->append(buf.data(), static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return content;
}

// Lines end in LF, CR LF or a CR alone (files written on old systems and
// by some editors); each line keeps its own ending.
std::vector<Line> splitLines(const std::string& content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        const auto end = content.find_first_of("\r\n", pos);
        Line line;
        if (end == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            line.text = content.substr(pos, end - pos);
            const bool crlf = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
            line.eol = crlf ? "\r\n" : std::string(1, content[end]);
            pos = end + line.eol.size();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The text of a line as the parser sees it: without a byte-order mark and
// leading blanks.
std::string_view meaningful(const Line& line, size_t index) {
    std::string_view t = line.text;
    if (index == 0 && t.substr(0, kBom.size()) == kBom) t.remove_prefix(kBom.size());
    return trimBlanks(t);
}

bool isComment(std::string_view t) { return !t.empty() && (t[0] == ';' || t[0] == '#'); }

std::optional<std::string_view> sectionName(std::string_view t) {
    if (t.empty() || t[0] != '[') return std::nullopt;
    t.remove_prefix(1);
    const auto close = t.find(']');
    return trimBlanks(close == std::string_view::npos ? t : t.substr(0, close));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view t) {
    if (t.empty() || isComment(t) || t[0] == '[') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyValue{trimBlanks(t.substr(0, eq)), trimBlanks(t.substr(eq + 1))};
}

// A value in double quotes reads without that one pair, as the platform
// reads it: a hand-edited path in quotes is the path.
std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// What the writer puts after "=" so that the reader gives the value back: a
// value that is itself in double quotes gets one more pair, which the reader
// takes off again.
std::string storedValue(std::string_view value) {
    const std::string_view trimmed = trimBlanks(value);
    if (withoutQuotes(trimmed).size() == trimmed.size()) return std::string(value);
    return '"' + std::string(trimmed) + '"';
}

// The lines [first, last) that belong to the first section named `section`.
struct SectionRange {
    size_t header;
    size_t first;
    size_t last;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(meaningful(lines[i], i));
        if (!name || !equalsIgnoreCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !sectionName(meaningful(lines[end], end))) ++end;
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line>& lines, const SectionRange& range, std::string_view key) {
    for (size_t i = range.first; i < range.last; ++i) {
        auto kv = keyValue(meaningful(lines[i], i));
        if (kv && equalsIgnoreCase(kv->key, key)) return i;
    }
    return std::nullopt;
}

// Byte length of the first `chars` UTF-8 characters of `s`.
size_t prefixBytes(std::string_view s, size_t chars) {
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

int32_t countChars(std::string_view s) {
    int32_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string newlineOf(const std::vector<Line>& lines) {
    for (const auto& l : lines)
        if (!l.eol.empty()) return l.eol;
    return "\n";
}

bool nameIsWritable(std::string_view name, std::string_view forbidden) {
    if (trimBlanks(name).empty()) return false;
    return name.find_first_of(forbidden) == std::string_view::npos;
}

bool keyIsWritable(std::string_view key) {
    return nameIsWritable(key, "=\r\n") && kKeyLeadForbidden.find(trimBlanks(key).front()) == std::string_view::npos;
}

std::string join(const std::vector<Line>& lines) {
    std::string out;
    for (const auto& l : lines) out += l.text + l.eol;
    return out;
}

// The file the rewrite must land in: a settings file reached through a
// symbolic link is updated where the link points.
std::string writeTarget(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        auto resolved = std::filesystem::weakly_canonical(file, ec);
        if (!ec) return resolved.string();
    }
    return file;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The permission bits a settings file gets when written: the owner's only.
// Settings hold logins and mail passwords, so a file that was made wider (by
// an older copy or by hand) is narrowed when it is next written; one already
// stricter stays so.
mode_t settingsMode(const std::string& target) {
    struct stat existing{};
    return ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & kPrivateFileMode) : kPrivateFileMode;
}

// An exclusive advisory lock on "<settings file>.lock", held from reading the
// file to renaming its new version into place, so that two copies writing
// one file never lose each other's keys. The lock file stays: removing it
// would let a third copy lock a new file while the second still holds the
// old one. It takes the settings file's permissions, so whoever may write the
// settings may lock them; a copy that may only open it for reading still
// takes the lock (flock needs no write access).
class WriteLock {
public:
    explicit WriteLock(const std::string& target) {
        const std::string path = target + std::string(kLockSuffix);
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
        if (fd_ >= 0) {
            ::fchmod(fd_, settingsMode(target));  // the umask may have narrowed it
        } else if (errno == EEXIST) {
            fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        int rc;
        do rc = ::flock(fd_, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        locked_ = rc == 0;
        if (!locked_) error_ = errno;
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return locked_; }
    int Error() const { return error_; }  // why it is not held

private:
    int fd_ = -1;
    bool locked_ = false;
    int error_ = 0;
};

// Writes `data` to a private temporary file beside `target` and renames it
// over `target`: readers never see half a file, and a failure leaves the old
// file as it was. The file is the owner's only (see settingsMode). 0 when
// written, else the system's error number.
int replaceFile(const std::string& target, const std::string& data) {
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    const mode_t mode = settingsMode(target);
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, data) || ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

// A file that already holds what a write would put there is left alone (a
// value stored again at every start costs no new file and no wait for the
// disk), unless others may read it: then the rewrite narrows it.
bool isPrivate(const std::string& target) {
    struct stat st{};
    return ::stat(target.c_str(), &st) == 0 && (st.st_mode & 0777 & ~kPrivateFileMode) == 0;
}

// A settings file its owner marked read-only (chmod a-w) keeps what it
// holds: the rename that replaces it would pass over the mark.
bool markedReadOnly(const std::string& target) {
    struct stat st{};
    return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

ProfileWrite failed(vb::WriteCause cause) { return {ProfileWrite::Outcome::Failed, cause}; }

void setOrInsertKey(std::vector<Line>& lines, std::string_view section, std::string_view key, std::string_view value) {
    const std::string nl = newlineOf(lines);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto range = findSection(lines, section);
    if (range) {
        if (auto at = findKey(lines, *range, key)) {
            lines[*at].text = entry;
            return;
        }
        // After the section's last non-blank line, so blank separator lines
        // stay in front of the next section.
        size_t pos = range->last;
        while (pos > range->first && meaningful(lines[pos - 1], pos - 1).empty()) --pos;
        if (lines[pos - 1].eol.empty()) lines[pos - 1].eol = nl;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), Line{entry, nl});
        return;
    }
    if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = nl;
    lines.push_back(Line{"[" + std::string(section) + "]", nl});
    lines.push_back(Line{entry, nl});
}

}  // namespace

int32_t GetPrivateProfileStringA(std::string_view section, std::string_view key, std::string_view def, std::string& out,
                                 int32_t size, const std::string& file) {
    std::string_view found = trimBlanks(def);
    std::vector<Line> lines;
    if (auto content = readWholeFile(file)) {
        lines = splitLines(*content);
        if (auto range = findSection(lines, trimBlanks(section))) {
            if (auto at = findKey(lines, *range, trimBlanks(key)))
                found = withoutQuotes(keyValue(meaningful(lines[*at], *at))->value);
        }
    }
    const size_t room = size > 1 ? static_cast<size_t>(size - 1) : 0;
    out.assign(found.substr(0, prefixBytes(found, room)));
    return countChars(out);
}

int32_t WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                   const std::string& file) {
    return WriteProfileString(section, key, value, file).Result == ProfileWrite::Outcome::Written ? 1 : 0;
}

ProfileWrite WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                                const std::string& file) {
    if (!nameIsWritable(section, "]\r\n") || !keyIsWritable(key) ||
        value.find_first_of("\r\n") != std::string_view::npos)
        return {ProfileWrite::Outcome::Refused};
    const std::string target = writeTarget(file);
    if (const std::string kind = NotRegularFileKind(target); !kind.empty())
        return failed(kind == "a folder" ? vb::WriteCause::Folder : vb::WriteCause::Other);
    if (markedReadOnly(target)) return failed(vb::WriteCause::NoWriting);
    const WriteLock lock(target);
    if (!lock.Held()) return failed(vb::WriteCauseOf(lock.Error()));
    std::optional<std::string> content;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        content = readWholeFile(target);
        if (!content) return failed(vb::WriteCauseOf(errno));
    }
    std::vector<Line> lines = content ? splitLines(*content) : std::vector<Line>{};
    setOrInsertKey(lines, trimBlanks(section), trimBlanks(key), storedValue(value));
    const std::string next = join(lines);
    if (content && next == *content && isPrivate(target)) return {ProfileWrite::Outcome::Written};
    if (const int error = replaceFile(target, next); error != 0) return failed(vb::WriteCauseOf(error));
    return {ProfileWrite::Outcome::Written};
}

std::string NotRegularFileKind(const std::string& file) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section, const std::string& file) {
    std::vector<std::string> names;
    auto content = readWholeFile(file);
    if (!content) return names;
    const auto lines = splitLines(*content);
    const auto range = findSection(lines, trimBlanks(section));
    if (!range) return names;
    for (size_t i = range->first; i < range->last; ++i)
        if (auto kv = keyValue(meaningful(lines[i], i))) names.emplace_back(kv->key);
    return names;
}

}  // namespace ini

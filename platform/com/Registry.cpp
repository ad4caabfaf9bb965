/*
 * Holds the registry file as an ordered list of keys, each an ordered list of name-value pairs;
 * the constructor loads the whole file and Save writes it back whole. Lookups go through Find,
 * which matches key names without regard to ASCII letter case. SetValue validates its input before
 * changing anything, and DeleteTree and SubKeys treat a backslash as the separator in key paths.
 * Server library paths are stored through RecordedPath and read back through ResolvedPath, and
 * both are anchored at the folder of the registry file.
 */
#include "platform/com/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/vb/Ascii.h"
#include "platform/vb/Error.h"

namespace com {

namespace {

constexpr const char* kFileName = "registry.ini";
constexpr const char* kHeader = "; Tallykeep component registry: classes and type libraries by identifier.";
// Mode for a file that did not exist before: the owner reads and writes, everyone else reads.
constexpr mode_t kNewFileMode = 0644;

bool SameText(std::string_view a, std::string_view b) { return vb::AsciiEqualsNoCase(a, b); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The folder of the running program, taken from the /proc/self/exe link; an empty path when the
// link cannot be read, which makes callers fall back.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// An unset variable and one that is set but empty both give an empty path, so callers treat them
// alike.
std::filesystem::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path();
}

// A line break would split one entry into two lines on reading. In a key or a name, a bracket
// would make the line read as a key, an equals sign would cut the name short, and an empty text
// would be skipped. Each of these is refused with error 5.
void CheckStorable(std::string_view text, bool isKeyPart) {
    bool bad = text.find_first_of("\r\n") != std::string_view::npos;
    if (isKeyPart) bad = bad || text.empty() || text.find_first_of("[]=") != std::string_view::npos;
    if (bad) throw vb::Error(vb::err::InvalidCall, "", vb::ErrorText(vb::err::InvalidCall));
}

std::filesystem::path AbsoluteNormal(const std::filesystem::path& p) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(p, ec);
    // When the absolute form cannot be had, the path as given is normalized instead.
    return (ec ? p : absolute).lexically_normal();
}

// Links resolved too, so a folder reached through a link compares equal to itself.
std::filesystem::path Canonical(const std::filesystem::path& p) {
    std::error_code ec;
    // weakly_canonical resolves the part that exists and keeps the rest, so a file not yet created
    // still gets a path.
    auto canonical = std::filesystem::weakly_canonical(AbsoluteNormal(p), ec);
    return ec ? AbsoluteNormal(p) : canonical;
}

}  // namespace

std::filesystem::path Registry::DefaultPath() {
    if (auto p = EnvPath("TK_REGISTRY_FILE"); !p.empty()) return p;
    if (auto dir = ProgramFolder(); !dir.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(dir / kFileName, ec)) return dir / kFileName;
    }
    auto config = EnvPath("XDG_CONFIG_HOME");
    // With HOME unset too, this is the relative ".config", counted from the current folder.
    if (config.empty()) config = EnvPath("HOME") / ".config";
    return config / "Tallykeep" / kFileName;
}

std::filesystem::path Registry::ShippedPath() {
    const auto dir = ProgramFolder();
    return dir.empty() ? DefaultPath() : dir / kFileName;
}

// Example: with the registry at /opt/app/registry.ini, /opt/app/lib/s.so is recorded as
// "lib/s.so". For /usr/lib/s.so the relative form is "../../usr/lib/s.so", which starts with "..",
// so the absolute path is recorded instead.
std::string Registry::RecordedPath(const std::filesystem::path& file) const {
    const auto target = Canonical(file);
    const auto relative = target.lexically_relative(Canonical(path_).parent_path());
    // An empty relative path means no relation could be computed, and that also falls back to the
    // absolute path.
    const bool inside = !relative.empty() && *relative.begin() != "..";
    return (inside ? relative : target).string();
}

std::filesystem::path Registry::ResolvedPath(std::string_view recorded) const {
    const std::filesystem::path p(recorded);
    // Empty and absolute recorded paths come back unchanged.
    if (p.empty() || p.is_absolute()) return p;
    return (AbsoluteNormal(path_).parent_path() / p).lexically_normal();
}

// A file that cannot be opened leaves the stream failed, so the loop never runs and the registry
// starts empty.
Registry::Registry(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';') continue;
        if (t.front() == '[' && t.back() == ']') {
            std::string name(Trim(t.substr(1, t.size() - 2)));
            // A key that appears twice in the file is merged into its first occurrence.
            current = Find(name);
            if (!current) current = &keys_.emplace_back(Key{name, {}});
            continue;
        }
        auto eq = t.find('=');
        // Name-value lines before the first key, and lines with no equals sign, are dropped.
        if (!current || eq == std::string_view::npos) continue;
        std::string_view name = Trim(t.substr(0, eq));
        if (name.empty()) continue;
        // The name is trimmed, but spaces right after the equals sign stay part of the value.
        std::string value(t.substr(eq + 1));
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const auto& v) { return SameText(v.first, name); });
        // A repeated name keeps its first position and takes the last value read.
        if (it != current->values.end())
            it->second = std::move(value);
        else
            current->values.emplace_back(std::string(name), std::move(value));
    }
}

// Linear search that returns the first match. The pointer it returns stays valid only until keys_
// grows.
Registry::Key* Registry::Find(std::string_view key) {
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return SameText(k.name, key); });
    return it == keys_.end() ? nullptr : &*it;
}

const Registry::Key* Registry::Find(std::string_view key) const { return const_cast<Registry*>(this)->Find(key); }

std::optional<std::string> Registry::Value(std::string_view key, std::string_view name) const {
    const Key* k = Find(key);
    if (!k) return std::nullopt;
    for (const auto& [n, v] : k->values)
        if (SameText(n, name)) return v;
    return std::nullopt;
}

bool Registry::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// All three checks run before the lookup, so a throw leaves the registry unchanged.
void Registry::SetValue(std::string_view key, std::string_view name, std::string_view value) {
    CheckStorable(key, true);
    CheckStorable(name, true);
    CheckStorable(value, false);
    Key* k = Find(key);
    if (!k) k = &keys_.emplace_back(Key{std::string(key), {}});
    for (auto& [n, v] : k->values) {
        if (SameText(n, name)) {
            v = std::string(value);
            return;
        }
    }
    k->values.emplace_back(std::string(name), std::string(value));
}

// Example: deleting "CLSID\{A}" also removes "CLSID\{A}\InprocServer32" but not "CLSID\{A}X",
// because the character after the prefix must be a backslash.
void Registry::DeleteTree(std::string_view key) {
    std::erase_if(keys_, [&](const Key& k) {
        if (SameText(k.name, key)) return true;
        return k.name.size() > key.size() && k.name[key.size()] == '\\' &&
               SameText(std::string_view(k.name).substr(0, key.size()), key);
    });
}

// Only names exactly one level deeper count. Under "CLSID", the key "CLSID\{A}\InprocServer32"
// gives nothing; under "CLSID\{A}" it gives "InprocServer32". An intermediate level that has no
// key of its own is not listed.
std::vector<std::string> Registry::SubKeys(std::string_view key) const {
    std::vector<std::string> out;
    for (const Key& k : keys_) {
        if (k.name.size() <= key.size() + 1 || k.name[key.size()] != '\\') continue;
        if (!SameText(std::string_view(k.name).substr(0, key.size()), key)) continue;
        std::string rest = k.name.substr(key.size() + 1);
        if (rest.find('\\') == std::string::npos) out.push_back(rest);
    }
    return out;
}

void Registry::Save() const {
    auto fail = [this](const std::string& what) {
        throw vb::Error(vb::err::PathFileAccess, "", "Path/File access error: " + what + " " + path_.string());
    };
    std::error_code ec;
    // A folder that already exists is not an error; ec is set only on a real failure.
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) fail("cannot create the folder of");
    std::string text = std::string(kHeader) + '\n';
    for (const Key& k : keys_) {
        text += "\n[" + k.name + "]\n";
        for (const auto& [n, v] : k.values) text += n + '=' + v + '\n';
    }
    // A new file of a unique name, never one through a name already there.
    std::string temp = path_.string() + ".XXXXXX";
    // mkostemp replaces the six X's and creates the file exclusively with owner-only permissions,
    // which is why fchmod follows. The temporary sits beside the target, so the rename stays
    // within one file system.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot write");
    // Every user of the program reads the registration: the file keeps its
    // bits, and a new one is readable by all, as it always was.
    struct stat existing{};
    const mode_t mode = ::stat(path_.c_str(), &existing) == 0 ? (existing.st_mode & 0777) : kNewFileMode;
    std::string_view rest = text;
    bool written = ::fchmod(fd, mode) == 0;
    while (written && !rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        // A write interrupted by a signal is retried. A return of zero counts as failure, so the
        // loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) rest.remove_prefix(static_cast<size_t>(n));
    }
    // The close result is checked as well, since a write error may be reported only there; the
    // close runs on every path.
    written = ::close(fd) == 0 && written;
    if (!written) {
        std::filesystem::remove(temp, ec);
        fail("cannot write");
    }
    // rename replaces the old file in one step, so a reader sees either the whole old file or the
    // whole new one.
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        fail("cannot replace");
    }
}

}  // namespace com

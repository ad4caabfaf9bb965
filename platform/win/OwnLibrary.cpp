#include "platform/win/OwnLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/TestHooks.h"

namespace win {

namespace {

// The folder the libraries are taken from instead of the run path ("" for
// the run path).
std::string& TakenFrom() {
    static std::string folder;
    return folder;
}

// What the loader opens for `fileName`: the name alone, found through the
// run path, or the file in the folder a test named.
std::string LoadPath(const char* fileName) {
    const std::string& folder = TakenFrom();
    return folder.empty() ? std::string(fileName) : folder + "/" + fileName;
}

// ---- checking a library before it is loaded ----------------------------------------------------
//
// The loader maps a library as its header describes it: a file cut short
// ends the program with a bus error at the first page past its end, and one
// built for another machine or word size is passed over as if missing. So
// the header is read first and a library that cannot be this program's is
// refused, saying which and why.

// An open file, closed when this goes.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool Opened() const { return fd_ >= 0; }
    // Whether `size` bytes at `offset` could be read whole.
    bool Read(void* into, size_t size, uint64_t offset) const {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t got = ::pread(fd_, at, size, static_cast<off_t>(offset));
            if (got <= 0) return false;
            at += got;
            size -= static_cast<size_t>(got);
            offset += static_cast<uint64_t>(got);
        }
        return true;
    }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// The machine this program was built for, as its own file says.
uint16_t OwnMachine() {
    static const uint16_t machine = [] {
        const OpenFile self("/proc/self/exe");
        ElfW(Ehdr) header{};
        return self.Opened() && self.Read(&header, sizeof header, 0) ? header.e_machine : uint16_t{EM_NONE};
    }();
    return machine;
}

std::string MachineName(uint16_t machine) {
    switch (machine) {
        case EM_386: return "x86, 32-bit";
        case EM_X86_64: return "x86-64";
        case EM_ARM: return "ARM, 32-bit";
        case EM_AARCH64: return "ARM, 64-bit";
        case EM_PPC: return "PowerPC, 32-bit";
        case EM_PPC64: return "PowerPC, 64-bit";
        case EM_RISCV: return "RISC-V";
        case EM_S390: return "IBM Z";
        case EM_MIPS: return "MIPS";
        case EM_SPARCV9: return "SPARC, 64-bit";
        default: return "machine number " + std::to_string(machine);
    }
}

// `a` + `b` × `c`, or the largest number where that does not fit.
uint64_t End(uint64_t a, uint64_t b, uint64_t c) {
    constexpr uint64_t most = UINT64_MAX;
    if (c != 0 && b > most / c) return most;
    return b * c > most - a ? most : a + b * c;
}

// Why the library at `path` cannot be this program's, or "" when its header
// fits (or when it cannot be opened: the loader then says why).
std::string Refusal(const std::string& path) {
    const OpenFile file(path);
    struct stat about{};
    if (!file.Opened() || ::fstat(file.Descriptor(), &about) != 0 || !S_ISREG(about.st_mode)) return {};
    const auto length = static_cast<uint64_t>(about.st_size);
    unsigned char ident[EI_NIDENT] = {};
    if (!file.Read(ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return path + " is not a library: it does not begin as one does";
    constexpr unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const char* const ownWidth = ownClass == ELFCLASS64 ? "64-bit" : "32-bit";
    if (ident[EI_CLASS] != ownClass) {
        if (ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64)
            return path + " is damaged: its header names no word size";
        return path + " is a " + (ident[EI_CLASS] == ELFCLASS64 ? "64-bit" : "32-bit") +
               " library; this program needs " + ownWidth + " ones";
    }
    constexpr unsigned char ownData = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownData)
        return path + " was built for another machine (one that stores numbers " +
               (ident[EI_DATA] == ELFDATA2MSB ? "big-endian" : "in another order") + ")";
    ElfW(Ehdr) header{};
    if (!file.Read(&header, sizeof header, 0))
        return path + " is damaged: it is shorter (" + std::to_string(length) + " bytes) than its header (" +
               std::to_string(sizeof header) + " bytes)";
    const uint16_t own = OwnMachine();
    if (own != EM_NONE && header.e_machine != own)
        return path + " was built for another machine (" + MachineName(header.e_machine) + "; this program runs on " +
               MachineName(own) + ")";
    if (header.e_type != ET_DYN) return path + " is not a shared library (it is a program or an object file)";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return path + " is damaged: its header describes no loadable part";
    // The file must hold everything the header places in it: the program and
    // section header tables and every part that is loaded.
    uint64_t needed = End(header.e_phoff, header.e_phnum, header.e_phentsize);
    if (header.e_shoff != 0)
        needed = std::max(needed, End(header.e_shoff, std::max<uint64_t>(header.e_shnum, 1), header.e_shentsize));
    std::vector<ElfW(Phdr)> parts(header.e_phnum);
    if (needed <= length && file.Read(parts.data(), parts.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        for (const ElfW(Phdr) & part : parts)
            if (part.p_type == PT_LOAD) needed = std::max(needed, End(part.p_offset, part.p_filesz, 1));
    if (needed > length)
        return path + " is damaged: it is shorter (" + std::to_string(length) +
               " bytes) than its header says it holds (" +
               (needed == UINT64_MAX ? std::string("more than it can") : std::to_string(needed) + " bytes") + ")";
    return {};
}

// The file the loader would open for `name`, looked for along the search
// path of this part of the program (the library path, its run path, the
// system's folders); "" when there is none.
std::string FoundAlongSearchPath(const std::string& name) {
    static int anchor = 0;
    Dl_info self{};
    void* handle = nullptr;
    if (::dladdr(&anchor, &self) != 0 && self.dli_fname) handle = ::dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) handle = ::dlopen(nullptr, RTLD_LAZY);
    if (!handle) return {};
    std::string found;
    Dl_serinfo size{};
    if (::dlinfo(handle, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::max_align_t> space(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(space.data());
        *info = size;
        if (::dlinfo(handle, RTLD_DI_SERINFO, info) == 0)
            for (unsigned int i = 0; i < info->dls_cnt && found.empty(); ++i) {
                const std::string candidate = std::string(info->dls_serpath[i].dls_name) + "/" + name;
                if (::access(candidate.c_str(), F_OK) == 0) found = candidate;
            }
    }
    ::dlclose(handle);
    return found;
}

// A table asked for, or why it could not be had.
struct Loaded {
    const void* table = nullptr;
    std::string failure;
};

}  // namespace

void* OwnLibraryEntry(const char* fileName, const char* entry, std::string& why) {
    // Found through the run path of the program that asks; a library opened
    // before is handed back as it is.
    const std::string path = LoadPath(fileName);
    const std::string file = path.find('/') == std::string::npos ? FoundAlongSearchPath(path) : path;
    if (!file.empty()) {
        why = Refusal(file);
        if (!why.empty()) return nullptr;
    }
    // The file found is the one opened: a loader reached through a dlopen of
    // another library's (a sanitizer's runtime, say) would search that
    // library's run path instead of this program's. The name alone is left
    // to the loader only when nothing was found, for its own words.
    const std::string& opened = file.empty() ? path : file;
    void* library = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = ::dlerror();
        why = text ? text : path + " could not be loaded";
        // The loader's words name the file for most failures; where they do
        // not, the reason still says which library it was.
        if (why.find(fileName) == std::string::npos) why = path + ": " + why;
        return nullptr;
    }
    void* address = ::dlsym(library, entry);
    if (!address) why = path + " has no entry point " + entry;
    return address;
}

namespace detail {

const void* OwnLibraryTable(const char* fileName, const char* entry, TableCall call, std::string& why) {
    static std::mutex guard;
    // Kept for the run, as the libraries themselves are.
    static auto* const tables = new std::map<std::pair<std::string, std::string>, Loaded>;
    const std::lock_guard lock(guard);
    auto key = std::make_pair(LoadPath(fileName), std::string(entry));
    auto found = tables->find(key);
    if (found == tables->end()) {
        Loaded loaded;
        if (void* address = OwnLibraryEntry(fileName, entry, loaded.failure)) {
            loaded.table = call(address);
            if (!loaded.table)
                loaded.failure = "the entry point " + std::string(entry) + " of " + key.first + " handed out no table";
        }
        found = tables->emplace(std::move(key), std::move(loaded)).first;
    }
    if (!found->second.table) why = found->second.failure;
    return found->second.table;
}

}  // namespace detail

namespace testhooks {

void TakeOwnLibrariesFrom(const std::string& folder) { TakenFrom() = folder; }

}  // namespace testhooks

}  // namespace win

/*
 * Checks the shell layer's folder and file calls against real files in a per-test ScratchDir.
 * EnvOverride redirects the data home and temp folder lookups into that folder. Small helpers
 * write and read whole files, read permission bits through stat, and turn a thrown vb::Error into
 * its number so table-driven cases can compare error codes. The tests cover special folder lookup,
 * temp path and temp file naming, existence checks, and the MkDir, Kill, FileCopy, Name and
 * ReplaceFile statements, and they check that failed calls leave existing files as they were.
 */
#include "platform/shell/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/vb/Error.h"
#include "tests/support/TestPaths.h"

namespace {

using tktest::ScratchDir;

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // The old value is stored only when the variable was set, so the destructor can tell a
    // variable that was unset from one that was empty; the final setenv argument 1 overwrites any
    // value already there.
    EnvOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // The variable is restored in the destructor, so it is put back even when an ASSERT returns
    // early from the test body.
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Keeps the caller's pointer rather than a copy; every override here is given a string
    // literal, which outlives the object.
    const char* name_;
    // Empty when the variable was not set before the override.
    std::optional<std::string> old_;
};

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it.
void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The mask 0777 drops the file type bits and keeps only the permissions, so results compare
// directly with 0700 or 0600.
mode_t modeOf(const std::filesystem::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// Returns the Number of the vb::Error that f throws, or 0 when f returns normally; other exception
// types pass through to the test.
template <typename F>
int32_t errorNumberOf(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(SpecialFolder, IsTheDataHomeAndExistsAfterwards) {
    ScratchDir dir("shell");
    std::string path;
    {
        // The trailing slash shows the returned path has it stripped: dir/data/ comes back as
        // dir/data, and the folder is in place afterwards.
        EnvOverride xdg("XDG_DATA_HOME", (dir / "data/").string());
        ASSERT_TRUE(shell::SHGetSpecialFolderPathA(0, path, shell::CSIDL_COMMON_APPDATA, false));
        EXPECT_EQ(path, (dir / "data").string());
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    {
        // A relative XDG_DATA_HOME is ignored, as the convention says.
        EnvOverride xdg("XDG_DATA_HOME", "relative/dir");
        // With the relative value skipped, the lookup falls back to HOME plus .local/share, and
        // the folder it leaves behind is private to the owner (mode 0700).
        EnvOverride home("HOME", dir.path().string());
        ASSERT_TRUE(shell::SHGetSpecialFolderPathA(0, path, shell::CSIDL_COMMON_APPDATA, false));
        EXPECT_EQ(path, (dir / ".local/share").string());
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(modeOf(path), 0700u);
    }
    // Folder number 0x0005 is not one the call serves, so it reports false.
    EXPECT_FALSE(shell::SHGetSpecialFolderPathA(0, path, 0x0005, false));
}

TEST(TempFiles, PathEndsWithASlashAndReportsTheSizeNeeded) {
    ScratchDir dir("shell");
    // TMPDIR points the temp path at the scratch folder.
    EnvOverride tmp("TMPDIR", dir.path().string());
    std::string buffer;
    const std::string expected = dir.path().string() + "/";
    // On success the return is the length of the text written, trailing slash included.
    EXPECT_EQ(shell::GetTempPathA(512, buffer), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(buffer, expected);

    std::string small = "untouched";
    // A buffer size of 3 is too small, so nothing is written and the return is the length plus
    // one; for a 20-character path it would be 21.
    EXPECT_EQ(shell::GetTempPathA(3, small), static_cast<int32_t>(expected.size()) + 1);
    EXPECT_EQ(small, "untouched");
}

TEST(TempFiles, CreatesDistinctEmptyPrivateFiles) {
    ScratchDir dir("shell");
    std::string first, second;
    // The two calls differ in prefix length and in a trailing slash on the folder; both must give
    // files directly in the scratch folder whose names start with pkw.
    const auto n1 = shell::GetTempFileNameA(dir.path().string(), "pkwx", 0, first);
    const auto n2 = shell::GetTempFileNameA(dir.path().string() + "/", "pkw", 0, second);
    // A unique number of 0 asks the call to choose the number and create the file; a nonzero
    // return means it succeeded.
    ASSERT_NE(n1, 0u);
    ASSERT_NE(n2, 0u);
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        const std::filesystem::path p(name);
        EXPECT_EQ(p.parent_path(), dir.path());
        EXPECT_EQ(p.filename().string().substr(0, 3), "pkw");
        EXPECT_EQ(p.extension(), ".tmp");
        EXPECT_EQ(std::filesystem::file_size(p), 0u);
        // Each file is created empty and is readable and writable only by the owner.
        EXPECT_EQ(modeOf(p), 0600u);
    }

    std::string formed;
    // A nonzero unique number is used as given: 0x1A is written in hex after the prefix as
    // pkw1A.tmp, it is returned unchanged, and no file is created.
    EXPECT_EQ(shell::GetTempFileNameA(dir.path().string(), "pkw", 0x1A, formed), 0x1Au);
    EXPECT_EQ(formed, (dir / "pkw1A.tmp").string());
    EXPECT_FALSE(std::filesystem::exists(formed));

    std::string none = "untouched";
    // A missing folder gives 0 and leaves the output string as it was.
    EXPECT_EQ(shell::GetTempFileNameA((dir / "missing").string(), "pkw", 0, none), 0u);
    EXPECT_EQ(none, "untouched");
}

TEST(FileTests, TellFilesFromFoldersAndMissingEntries) {
    ScratchDir dir("shell");
    writeFile(dir / "file.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    // readable is the expected FileReadable answer and entry the expected EntryExists answer; a
    // folder is an entry but not a readable file.
    struct Case {
        std::string path;
        bool readable;
        bool entry;
    } cases[] = {
        {(dir / "file.txt").string(), true, true},
        {(dir / "folder").string(), false, true},
        {(dir / "missing").string(), false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::FileReadable(c.path), c.readable) << c.path;
        EXPECT_EQ(shell::EntryExists(c.path), c.entry) << c.path;
    }
}

TEST(FileStatements, MkDirKillAndCopyRaiseTheRunTimeErrors) {
    ScratchDir dir("shell");
    const auto folder = (dir / "made").string();
    // The folder is made first so the later cases can hit an existing folder.
    shell::MkDir(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    writeFile(dir / "a.fdb", "pool bytes");

    // Each case pairs a call with the vb error number it must raise; the lambdas capture dir and
    // folder by reference and so act on this test's scratch folder.
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
    } cases[] = {
        {"MkDir existing", [&] { shell::MkDir(folder); }, vb::err::PathFileAccess},
        {"MkDir no parent", [&] { shell::MkDir((dir / "x/y").string()); }, vb::err::PathNotFound},
        {"Kill missing", [&] { shell::Kill((dir / "nope").string()); }, vb::err::FileNotFound},
        {"Kill folder", [&] { shell::Kill(folder); }, vb::err::FileNotFound},
        {"Copy missing source", [&] { shell::FileCopy((dir / "nope").string(), (dir / "b").string()); },
         vb::err::FileNotFound},
        {"Copy into missing folder", [&] { shell::FileCopy((dir / "a.fdb").string(), (dir / "x/b").string()); },
         vb::err::PathNotFound},
        {"Copy onto itself", [&] { shell::FileCopy((dir / "a.fdb").string(), (dir / "./a.fdb").string()); },
         vb::err::PermissionDenied},
    };
    // After every failure the source keeps its bytes and the folder survives, so Kill refuses a
    // folder and a copy onto the same file through a ./ alias does not truncate it.
    for (const auto& c : cases) EXPECT_EQ(errorNumberOf(c.call), c.number) << c.what;
    EXPECT_EQ(readFile(dir / "a.fdb"), "pool bytes");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(FileStatements, CopyOverwritesKeepingTheDestinationPrivate) {
    ScratchDir dir("shell");
    // A 200000-byte source makes a partial copy show up as a content mismatch.
    writeFile(dir / "a.fdb", std::string(200000, 'p'));
    std::string parked;
    // GetTempFileNameA creates the destination with mode 0600; FileCopy overwrites it and the mode
    // must stay 0600.
    ASSERT_NE(shell::GetTempFileNameA(dir.path().string(), "pkw", 0, parked), 0u);
    shell::FileCopy((dir / "a.fdb").string(), parked);
    EXPECT_EQ(readFile(parked), std::string(200000, 'p'));
    EXPECT_EQ(modeOf(parked), 0600u);

    // Kill removes a plain file without error.
    shell::Kill(parked);
    EXPECT_FALSE(std::filesystem::exists(parked));
}

TEST(FileStatements, NameRenamesWithoutReplacingAndReplaceFileSwapsInOneStep) {
    ScratchDir dir("shell");
    writeFile(dir / "old.fdb", "old");
    writeFile(dir / "new.fdb", "new");
    writeFile(dir / "taken.fdb", "taken");

    // Name refuses to replace an existing target and raises FileAlreadyExists, while a target in a
    // missing folder raises FileNotFound.
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
    } cases[] = {
        {"Name missing", [&] { shell::Name((dir / "nope").string(), (dir / "x").string()); }, vb::err::FileNotFound},
        {"Name onto a file", [&] { shell::Name((dir / "old.fdb").string(), (dir / "taken.fdb").string()); },
         vb::err::FileAlreadyExists},
        {"Name into a missing folder", [&] { shell::Name((dir / "old.fdb").string(), (dir / "x/y").string()); },
         vb::err::FileNotFound},
        {"Replace with a missing file",
         [&] { shell::ReplaceFile((dir / "nope").string(), (dir / "old.fdb").string()); }, vb::err::FileNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(errorNumberOf(c.call), c.number) << c.what;
    // The failed rename left the existing target intact.
    EXPECT_EQ(readFile(dir / "taken.fdb"), "taken");

    shell::Name((dir / "old.fdb").string(), (dir / "renamed.fdb").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "old.fdb"));
    EXPECT_EQ(readFile(dir / "renamed.fdb"), "old");

    // A reader that opened the old file keeps reading it whole.
    std::ifstream reader(dir / "taken.fdb", std::ios::binary);
    // ReplaceFile puts new.fdb in place of taken.fdb, so the source name disappears.
    shell::ReplaceFile((dir / "new.fdb").string(), (dir / "taken.fdb").string());
    EXPECT_EQ(readFile(dir / "taken.fdb"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.fdb"));
    std::string before;
    // The stream is read only after the replace, which shows it is tied to the old file and not to
    // the name.
    reader >> before;
    EXPECT_EQ(before, "taken");
}

}  // namespace

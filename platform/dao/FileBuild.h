#pragma once
// Making a file whole before anyone sees it. A FileBuild reserves a private
// temporary file (mode 0600, a unique name) in the target's own folder; the
// caller builds into Path() (creates a database there, compacts or copies
// into it, rekeys it), closes every connection to it, and calls Commit(),
// which syncs the file, gives it its final permission bits, renames it over
// the target and syncs the folder. Until then the target is untouched: absent,
// or the old file byte for byte. A build that is not committed (an error, an
// early return) removes its temporary file and the journal and lock files
// beside it when the FileBuild goes.
//
//   dao::FileBuild build(target, dao::FileBuild::Replace::Allowed);
//   shell::FileCopy(backup, build.Path());     // or CreateDatabase(build.Path(), ...)
//   ... open build.Path(), check it, close it ...
//   build.Commit();
//
// A process killed mid-build leaves its temporary file behind (a hidden name
// that starts with "." and the target's name); the next build of the same
// target on this machine removes it once its builder is gone.
#include <cstdint>
#include <string>
#include <string_view>

namespace dao {

class FileBuild {
public:
    enum class Replace {
        Never,    // Commit raises 3204 when the target exists by then
        Allowed,  // Commit replaces an existing target, unless a copy has it open
    };

    enum class Content {
        Database,  // a pool: a new one is 0660 less the umask (owner and group),
                   // and nobody may have the old one open while it is replaced
        Document,  // any other file (an export, a page, a report): a new one
                   // gets the bits of any new document (0666 less the umask)
    };

    // Raises 3044 for a folder that does not exist and 3051 when no file can
    // be made in it.
    FileBuild(const std::string& target, Replace replace, Content content = Content::Database);
    ~FileBuild();
    FileBuild(const FileBuild&) = delete;
    FileBuild& operator=(const FileBuild&) = delete;

    // The temporary file to build into (absolute); it exists, empty, from the start.
    const std::string& Path() const { return temporary_; }
    const std::string& Target() const { return target_; }
    bool Committed() const { return committed_; }

    // Puts the finished file in place. Raises, leaving the target as it was
    // and the build uncommitted: 3045 while this process still has the
    // temporary file open, 3356 when a copy of the program (this one or
    // another) has the target open, 3204 for an existing target with
    // Replace::Never, 3043 when the disk refuses the sync or the rename.
    void Commit();

    // Writes `bytes` as the whole content of the temporary file, through the
    // very file the build made (never a link or another file put in its
    // place); false when that file is gone or the disk refuses.
    bool Write(std::string_view bytes);

    // Removes the temporary file now (also done by the destructor).
    void Abandon() noexcept;

private:
    std::string target_;
    std::string temporary_;
    Replace replace_;
    Content content_;
    bool committed_ = false;
    uint64_t device_ = 0;  // the temporary file as made, for Write's check
    uint64_t inode_ = 0;
};

// A private folder (0700) beside a target, for a build that goes through
// several files before one of them takes the target's name; removed with all
// it holds when it goes. Named like a FileBuild's temporary file, so that the
// next build of the same target removes one a killed process left behind.
class BuildFolder {
public:
    // Raises 3044 for a folder that does not exist and 3051 when no folder
    // can be made in it.
    explicit BuildFolder(const std::string& target);
    ~BuildFolder();
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace dao

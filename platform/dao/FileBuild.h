#pragma once
// Making a file whole before anyone sees it. A FileBuild makes a private
// folder (0700, a unique name) in the target's own folder and a file in it;
// the caller builds into Path() (creates a database there, compacts or copies
// into it, rekeys it), closes every connection to it, and calls Commit(),
// which syncs the file, gives it its final permission bits (those of its
// kind less the umask, whatever file it replaces), renames it over
// the target and syncs the folder. Until then the target is untouched: absent,
// or the old file byte for byte. A build that is not committed (an error, an
// early return) removes its folder with everything in it (the file, its
// journal and its lock file) when the FileBuild goes.
//
//   dao::FileBuild build(target, dao::FileBuild::Replace::Allowed);
//   shell::FileCopy(backup, build.Path());     // or CreateDatabase(build.Path(), ...)
//   ... open build.Path(), check it, close it ...
//   build.Commit();
//
// A pool folder is often writable by other accounts (a group folder without
// the sticky bit), and such an account may rename anything in it or put a
// link at any name. So the build's paths never go through a name in that
// folder: the private folder is held open, Path() reaches it through that
// descriptor (a path valid in this process only), and the commit renames the
// very file made there. Whatever is done meanwhile to the names in the shared
// folder, nothing is written anywhere but into the build's own file, and only
// that file takes the target's name.
//
// A process killed mid-build leaves its folder behind (a hidden name that
// starts with "." and the target's name); the next build of the same target
// on this machine removes it once its builder is gone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dao {

// A private folder (0700) beside a target, for a build that goes through
// several files before one of them takes the target's name; removed with all
// it holds when it goes. Named like a FileBuild's folder, so that the next
// build of the same target removes one a killed process left behind.
class BuildFolder {
public:
    // Raises 3044 for a folder that does not exist and 3051 when no folder
    // can be made in it.
    explicit BuildFolder(const std::string& target);
    ~BuildFolder();
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;

    // The folder by its name, and a file in it by name: for another program
    // (the mail program), in a folder no other account may write.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // A file in the folder through the folder's open descriptor: in this
    // process it always leads into this very folder, whatever another account
    // does to the folder's name.
    std::string Anchored(const std::string& name) const;

    int Descriptor() const { return fd_; }
    // The folder the target is in, held open since the build began.
    int ParentDescriptor() const { return parentFd_; }

private:
    std::string path_;
    std::string name_;  // the folder's own name in its parent
    int fd_ = -1;
    int parentFd_ = -1;
};

class FileBuild {
public:
    enum class Replace {
        Never,    // Commit raises 3204 when the target exists by then
        Allowed,  // Commit replaces an existing target, unless a copy has it open
    };

    enum class Content {
        Database,  // a pool: 0660 less the umask (owner and group), and nobody
                   // may have the old one open while it is replaced
        Document,  // any other file (an export, a page, a report): the bits of
                   // any new document (0666 less the umask)
    };

    // Raises 3044 for a folder that does not exist and 3051 when no file can
    // be made in it, or, for a database, when its path is longer than the
    // engine opens a pool by.
    FileBuild(const std::string& target, Replace replace, Content content = Content::Database);
    ~FileBuild();
    FileBuild(const FileBuild&) = delete;
    FileBuild& operator=(const FileBuild&) = delete;

    // The file to build into; it exists, empty, from the start. The path goes
    // through the build's open folder: hand it to code of this process only.
    const std::string& Path() const { return temporary_; }
    // Another file in the build's private folder (a copy to work from), gone
    // with the folder; the same kind of path as Path().
    std::string Scratch(const std::string& name) const;
    const std::string& Target() const { return target_; }
    bool Committed() const { return committed_; }

    // Puts the finished file in place. Raises, leaving the target as it was
    // and the build uncommitted: 3045 while this process still has the
    // build's file open, 3356 when a copy of the program (this one or
    // another) has the target open, 3051 when the target's lock file cannot
    // be used (no permission, or a link at its name), 3204 for an existing
    // target with Replace::Never, 3043 when the build's file is gone or the
    // disk refuses the sync or the rename.
    void Commit();

    // Writes `bytes` as the whole content of the build's file, through the
    // very file the build made (never a link or another file put in its
    // place); false when that file is gone or the disk refuses.
    bool Write(std::string_view bytes);
    // The same, raising why not: 61 for a full disk, 3051 for a file that
    // may not be written, each naming the target; 3043 otherwise.
    void Put(std::string_view bytes);

    // The bits the committed file gets instead of those of its kind, whatever
    // the umask: for a file that ships beside the program and is read by
    // every account that runs it (0644).
    void Mode(uint32_t bits);

    // Removes the build's folder and its file now (also done by the destructor).
    void Abandon() noexcept;

private:
    void FinishFile(uint32_t mode);
    void MoveIntoPlace();

    std::string target_;
    std::unique_ptr<BuildFolder> folder_;
    std::string name_;       // the file's name inside the folder
    std::string temporary_;  // its path through the folder's descriptor
    Replace replace_;
    Content content_;
    bool committed_ = false;
    std::optional<uint32_t> mode_;
    uint64_t device_ = 0;  // the file as made, for Write's check
    uint64_t inode_ = 0;
};

}  // namespace dao

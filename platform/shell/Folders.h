#pragma once
// Folders and files: the special folder, temporary files, file tests and the
// file statements the system uses (MkDir, FileCopy, Kill). Paths use "/".
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The folder the settings and data of the program live under:
// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
inline constexpr int32_t CSIDL_COMMON_APPDATA = 0x0023;

// Fills `path` with the special folder `csidl`, without a trailing "/", and
// returns true; false (and `path` left alone) for a folder we do not know.
// The folder always exists afterwards (a fresh account may lack
// ~/.local/share; it is created private to the user), whatever `create` says.
bool SHGetSpecialFolderPathA(uint32_t hwndOwner, std::string& path, int32_t csidl, bool create);

// The account's own home folder when the special folder lies under it
// because neither XDG_DATA_HOME nor HOME names a folder; "" when one does.
std::string AccountHomeTaken();

// Makes the folder `path` with every missing level, each as MkDir makes it,
// and checks that this account may write in it. "" when it may; otherwise
// why not, naming the level at fault: a file at a level's name, a disk
// mounted read-only, a folder of another account, a full disk.
std::string MakeWritableFolder(const std::string& path);

// The temporary folder ($TMPDIR when it names a folder, otherwise /tmp) with
// a trailing "/". Returns its length; when it does not fit in
// bufferLength - 1 characters, returns the length needed and leaves `buffer`
// alone; 0 on failure.
int32_t GetTempPathA(int32_t bufferLength, std::string& buffer);

// A temporary file name in `pathName`: the first three characters of
// `prefix`, a hexadecimal number and ".tmp". With `unique` 0 the number is
// chosen here and the file is created empty, private to the user and never
// through an existing name or link; the number is returned (0 on failure).
// With another `unique` the name is only formed and `unique` is returned.
uint32_t GetTempFileNameA(std::string_view pathName, std::string_view prefix, uint32_t unique,
                          std::string& tempFileName);

// True when `path` is a file (not a folder) that can be opened for reading.
bool FileReadable(const std::string& path);

// True when a directory entry of that name exists, folder or file alike.
bool EntryExists(const std::string& path);

// True when this account is kept from `path`: a folder on the way it may not
// enter, or an entry there it may not read. What is there is not known, but
// it may be a file the account was meant to open.
bool EntryOutOfReach(const std::string& path);

// The file statements. They throw vb::Error with the run-time numbers:
// 53 file not found, 70 permission denied, 75 path/file access error,
// 76 path not found.
void MkDir(const std::string& path);
// A plain byte copy; an existing destination is overwritten and keeps its
// permissions. Copying a file onto itself is refused (70) instead of
// truncating it.
void FileCopy(const std::string& source, const std::string& destination);
// A copy under a new name that only this user may read or write (0600):
// an existing destination, even a link, raises 58 and is left alone.
void FileCopyPrivate(const std::string& source, const std::string& destination);
void Kill(const std::string& path);
// Renames a file or folder (the Name statement): 53 when `oldPath` is
// missing, 58 when `newPath` already exists (nothing is replaced), 74 across
// file systems, otherwise the numbers above.
void Name(const std::string& oldPath, const std::string& newPath);
// Puts `source` in the place of `target` in one step: readers of `target`
// see the old file or the new one, never a part of either. Both must be in
// one file system (a file built beside its target). Errors as for Name.
void ReplaceFile(const std::string& source, const std::string& target);

}  // namespace shell

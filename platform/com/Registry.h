#pragma once
// Our registry file: a text file of keys (bracketed paths such as
// "CLSID\{...}\InprocServer32") holding named values ("@" is a key's default
// value). Registration of an in-process server writes its classes and type
// library here; creating an object by class identifier reads it.
//
// Where it is: $TK_REGISTRY_FILE when set; else "registry.ini" beside the
// running program when that file exists (a build tree or a portable copy);
// else $XDG_CONFIG_HOME/Tallykeep/registry.ini (~/.config when unset).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com {

inline constexpr std::string_view kDefaultValue = "@";

class Registry {
public:
    static std::filesystem::path DefaultPath();
    // The registry file the build writes beside the program; DefaultPath()
    // when the program's folder is not known.
    static std::filesystem::path ShippedPath();

    // Reads the file; a missing file is an empty registry. Lines that are not
    // a [key] or a name=value inside a key are skipped.
    explicit Registry(std::filesystem::path path = DefaultPath());

    const std::filesystem::path& Path() const { return path_; }

    // How a file (a server library) is recorded: relative to this file's
    // folder when it lies in that folder or below, so that a program folder
    // holding both still finds it after being copied or moved; absolute
    // otherwise.
    std::string RecordedPath(const std::filesystem::path& file) const;
    // A recorded path as a file: a relative one counts from this file's folder.
    std::filesystem::path ResolvedPath(std::string_view recorded) const;

    // Keys and value names compare without regard to letter case.
    std::optional<std::string> Value(std::string_view key, std::string_view name = kDefaultValue) const;
    bool HasKey(std::string_view key) const;
    // Throws vb::Error 5 for a key, name or value holding a line break or a bracket
    // where the file format cannot carry it.
    void SetValue(std::string_view key, std::string_view name, std::string_view value);
    // Removes the key and every key below it.
    void DeleteTree(std::string_view key);
    // Subkeys directly below key, in file order.
    std::vector<std::string> SubKeys(std::string_view key) const;

    // Writes the whole file through a temporary beside it, so a reader never
    // sees half a file; creates the folder. Throws vb::Error 75 on failure.
    void Save() const;

private:
    struct Key {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    Key* Find(std::string_view key);
    const Key* Find(std::string_view key) const;

    std::filesystem::path path_;
    std::vector<Key> keys_;
};

}  // namespace com

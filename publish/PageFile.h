#pragma once
// One page file being written: lines in the ANSI code page the page declares,
// each ended with CR LF; a letter that code page cannot hold (a Cyrillic,
// Greek or Chinese name, an emoji) goes in as its numeric character
// reference, which every browser shows as the letter itself. The lines go
// into a new private file of a unique name beside the page's final name
// (never through a name someone else may have put there). Publish puts
// it in place (renames it over the page) only when whole; a page that is
// given up is removed, so a half-written page never takes the place of a
// good one.
#include <memory>
#include <string>
#include <string_view>

namespace dao {
class FileBuild;
}

namespace publish {

class PageFile {
public:
    // Error 76 when the folder is gone; when the file cannot be made, the
    // file build's error, naming the page (a full disk, a folder that may not
    // be written, a folder at the page's name).
    PageFile(const std::string& Folder, const std::string& FileName);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    void Line(std::string_view Text);
    // Writes the file (error 61 when not all of it could be written).
    void Close();
    // The whole file, while it waits to be put in place.
    const std::string& WorkingPath() const;
    const std::string& FinalPath() const { return final_; }
    // Renames the closed file over the page; raises why not (the file
    // removed) when it cannot.
    void Publish();

private:
    std::string final_;
    std::unique_ptr<dao::FileBuild> build_;
    std::string text_;
    bool closed_ = false;
};

}  // namespace publish

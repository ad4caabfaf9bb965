/*
 * Builds one page: Line gathers lines in memory, Close writes them once into the file build's
 * working file, and Publish commits it; a failed commit abandons the build and rethrows.
 */
#include "publish/PageFile.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/dao/FileBuild.h"
#include "platform/vb/Error.h"
#include "platform/vb/AnsiReferences.h"
#include "platform/vb/Strings.h"

namespace publish {

// The page's path is Folder and FileName joined as they are, so Folder must end with its separator
// ("C:\site\" with "index.htm").
PageFile::PageFile(const std::string& Folder, const std::string& FileName) : final_(Folder + FileName) {
    std::error_code ec;
    if (!std::filesystem::is_directory(Folder, ec)) vb::Raise(vb::err::PathNotFound);
    build_ =
        std::make_unique<dao::FileBuild>(final_, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
}

PageFile::~PageFile() = default;

const std::string& PageFile::WorkingPath() const { return build_->Path(); }

void PageFile::Line(std::string_view Text) {
    text_ += vb::ToAnsiReferences(Text);
    text_ += "\r\n";
}

void PageFile::Close() {
    // Publish calls Close itself, so an earlier Close leaves the text written only once.
    if (closed_) return;
    closed_ = true;
    build_->Put(text_);
}

void PageFile::Publish() {
    Close();
    try {
        build_->Commit();
    } catch (const std::exception&) {
        build_->Abandon();
        throw;
    }
}

}  // namespace publish

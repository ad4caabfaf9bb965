#include "publish/PageFile.h"

#include <filesystem>
#include <system_error>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace publish {

namespace {
constexpr int32_t kPathNotFound = 76;
constexpr int32_t kPathFileAccess = 75;
constexpr int32_t kDiskFull = 61;
}  // namespace

PageFile::PageFile(const std::string& Folder, const std::string& FileName)
    : final_(Folder + FileName), working_(Folder + "." + FileName + ".part") {
    std::error_code ec;
    if (!std::filesystem::is_directory(Folder, ec)) vb::Raise(kPathNotFound);
    out_.open(working_, std::ios::binary | std::ios::trunc);
    if (!out_) vb::Raise(kPathFileAccess);
}

PageFile::~PageFile() {
    if (out_.is_open()) out_.close();
    if (!published_) {
        std::error_code ec;
        std::filesystem::remove(working_, ec);
    }
}

void PageFile::Line(std::string_view Text) { out_ << vb::ToAnsi(Text) << "\r\n"; }

void PageFile::Close() {
    if (!out_.is_open()) return;
    out_.close();
    if (out_.fail()) vb::Raise(kDiskFull);
}

bool PageFile::Publish() {
    Close();
    std::error_code ec;
    std::filesystem::rename(working_, final_, ec);
    published_ = !ec;
    return published_;
}

}  // namespace publish

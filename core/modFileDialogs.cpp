// The common-dialog wrappers: the system's filter format ("Name" and "ext",
// or several of each joined by "|"), the default extension of the save
// dialog, and the cancel results ("" and -1). The dialogs are centred over
// their owner by the shell layer.
#include <cstddef>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/shell/Dialogs.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace modFile {
namespace {

constexpr const char* kAllFilesText = "All Files (*.*)";
constexpr const char* kAllFilesPattern = "*.*";
constexpr const char* kSeparator = "|";
// The file-name buffer. A Linux path may run far past 255 characters; a
// buffer that short would make the dialog fail as if the user had cancelled.
constexpr uint32_t kFileNameBuffer = 4096;
// Every custom-colour slot starts near white (each byte 254).
constexpr win::COLORREF kCustomColorSlot = 0xFEFEFEFE;

void AddEntry(std::string& filter, const std::string& text, const std::string& pattern) {
    filter += text;
    filter += '\0';
    filter += pattern;
    filter += '\0';
}

void AddExtensionEntry(std::string& filter, const std::string& description, const std::string& extension) {
    AddEntry(filter, description + " (*." + extension + ")", "*." + extension);
}

// The platform's NUL-separated filter text for the system's two filter texts.
std::string FilterText(const std::string& Descriptions, const std::string& Extensions) {
    std::string filter;
    if (!Descriptions.empty() && Descriptions.find(kSeparator) == std::string::npos) {
        AddExtensionEntry(filter, Descriptions, Extensions);
    } else if (!Descriptions.empty()) {
        const auto descriptions = vb::Split(Descriptions, kSeparator);
        const auto extensions = vb::Split(Extensions, kSeparator);
        if (descriptions.size() == extensions.size())
            for (size_t i = 0; i < descriptions.size(); ++i) AddExtensionEntry(filter, descriptions[i], extensions[i]);
    }
    AddEntry(filter, kAllFilesText, kAllFilesPattern);
    return filter;
}

// The file-name buffer as the caller sees it: NULs as spaces, trimmed.
std::string BufferText(std::string buffer) {
    for (char& c : buffer)
        if (c == '\0') c = ' ';
    return vb::Trim(buffer);
}

// Text before the first NUL, trimmed.
std::string BeforeNul(const std::string& text) { return vb::Trim(text.substr(0, text.find('\0'))); }

shell::OPENFILENAMEA FileRecord(int32_t Owner, const std::string& Title, const std::string& InitialFolder,
                                const std::string& Descriptions, const std::string& Extensions, uint32_t flags) {
    shell::OPENFILENAMEA ofn;
    ofn.hwndOwner = Owner;
    ofn.hInstance = win::GetWindowLongA(Owner, win::GWL_HINSTANCE);
    ofn.lpstrFilter = FilterText(Descriptions, Extensions);
    ofn.nFilterIndex = 1;
    ofn.nMaxFile = kFileNameBuffer;
    ofn.nMaxFileTitle = kFileNameBuffer;
    ofn.lpstrInitialDir = InitialFolder;
    ofn.lpstrTitle = Title;
    ofn.Flags = flags;
    return ofn;
}

// Appends "." and the extension unless a "." occurs at or after character
// (length of the name - length of the extension).
std::string WithExtension(const std::string& path, const std::string& extension) {
    const int32_t start = vb::Len(path) - vb::Len(extension);
    if (vb::InStr(start < 1 ? 1 : start, path, ".") != 0) return path;
    return path + "." + extension;
}

}  // namespace

std::string ShowOpenDialog(int32_t Owner, const std::string& Title, const std::string& InitialFolder,
                           const std::string& Descriptions, const std::string& Extensions) {
    shell::OPENFILENAMEA ofn = FileRecord(Owner, Title, InitialFolder, Descriptions, Extensions, OpenDialogFlags);
    if (!shell::GetOpenFileNameA(&ofn)) return {};
    return BufferText(ofn.lpstrFile);
}

std::string ShowSaveDialog(int32_t Owner, const std::string& Title, const std::string& InitialFolder,
                           const std::string& Descriptions, const std::string& Extensions) {
    shell::OPENFILENAMEA ofn = FileRecord(Owner, Title, InitialFolder, Descriptions, Extensions, SaveDialogFlags);
    if (!shell::GetSaveFileNameA(&ofn)) return {};
    const std::string path = BufferText(ofn.lpstrFile);
    const bool singleFilter = Descriptions.find(kSeparator) == std::string::npos;
    if (path.empty() || Extensions.empty() || !singleFilter) return path;
    return WithExtension(path, Extensions);
}

int32_t ShowColorDialog(int32_t Owner, int32_t InitialColor) {
    shell::CustomColors custom;
    custom.fill(kCustomColorSlot);  // afresh on every call
    shell::CHOOSECOLORA cc;
    cc.hwndOwner = Owner;
    cc.rgbResult = static_cast<win::COLORREF>(InitialColor);
    cc.lpCustColors = &custom;
    cc.Flags = ColorDialogFlags;
    if (!shell::ChooseColorA(&cc)) return -1;
    return static_cast<int32_t>(cc.rgbResult);
}

std::string BrowseForFolder(int32_t Owner, const std::string& Title, const std::string& StartFolder) {
    BrowseStartFolder = StartFolder.empty() ? modBase::DataFolder : StartFolder;
    shell::BROWSEINFOA bi;
    bi.hwndOwner = Owner;
    bi.lpszTitle = Title;
    bi.ulFlags = BrowseFlags;
    bi.lpfn = BrowseCallback;
    const shell::ItemIdList item = shell::SHBrowseForFolderA(&bi);
    if (!item) return {};
    std::string path;
    if (!shell::SHGetPathFromIDListA(item.get(), path)) return {};
    return BeforeNul(path);
}

int32_t BrowseCallback(int32_t hWnd, uint32_t uMsg, int32_t lParam, int32_t lpData) {
    if (uMsg == shell::BFFM_INITIALIZED) {
        std::string start = BrowseStartFolder;
        win::SendMessageA(hWnd, shell::BFFM_SETSELECTIONA, win::TRUE, &start);
    } else if (uMsg == shell::BFFM_SELCHANGED) {
        std::string path;
        if (shell::SHGetPathFromIDListA(win::PointerFromLParam<shell::ITEMIDLIST>(lParam), path))
            win::SendMessageA(hWnd, shell::BFFM_SETSTATUSTEXTA, 0, &path);
    }
    return 0;
}

}  // namespace modFile

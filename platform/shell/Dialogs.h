#pragma once
// The common dialogs as the system's code calls them: open and save file,
// choose colour and browse for a folder. Qt-free, so the application core may
// include it; the dialogs themselves are Qt's (the folder browser is our own
// small Qt dialog), placed over their owner by the window layer.
//
// Every dialog is modal and returns before the caller goes on. A dialog
// nobody could see or answer (no QApplication, or a headless Qt platform such
// as "offscreen") is not shown: a line goes to stderr and the call answers as
// a cancel does. Tests answer dialogs through the switches at the end.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace shell {

using win::BOOL;
using win::COLORREF;
using win::HINSTANCE;
using win::HWND;
using win::LPARAM;
using win::UINT;

// ---- open and save file ----------------------------------------------------------
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;  // there is no read-only box here anyway
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

// Extended error of the last dialog call (CommDlgExtendedError).
inline constexpr uint32_t CDERR_NONE = 0;
inline constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEA {
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    // Pairs of display text and pattern ("*.fdb", several joined by ";"),
    // each text ended by NUL, the list ended by a second NUL.
    std::string lpstrFilter;
    uint32_t nFilterIndex = 0;  // 1-based; 0 preselects the first
    // In: the name the dialog starts with. Out: the chosen file's full path.
    std::string lpstrFile;
    uint32_t nMaxFile = 0;  // the path and its NUL must fit, else FNERR_BUFFERTOOSMALL
    // Out: the chosen file's name without its folder.
    std::string lpstrFileTitle;
    uint32_t nMaxFileTitle = 0;
    std::string lpstrInitialDir;
    std::string lpstrTitle;  // empty: "Open" or "Save As"
    uint32_t Flags = 0;
    // Added (after a ".") when the chosen name has no extension.
    std::string lpstrDefExt;
};

// TRUE with lpstrFile, lpstrFileTitle and nFilterIndex filled when the user
// chooses a file; FALSE on cancel or failure (CommDlgExtendedError tells).
// Flags honoured: OFN_FILEMUSTEXIST (open: a missing file is refused and the
// dialog stays), OFN_PATHMUSTEXIST (a name in a missing folder is refused),
// OFN_OVERWRITEPROMPT (save: an existing file is asked about; without the
// flag it is returned without a question). OFN_HIDEREADONLY changes nothing.
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);
uint32_t CommDlgExtendedError();

// One filter of a NUL-separated filter text.
struct FileFilter {
    std::string description;
    std::string pattern;
    bool operator==(const FileFilter&) const = default;
};
// The filter pairs of lpstrFilter, up to the double NUL (a last description
// without its pattern is dropped).
std::vector<FileFilter> ParseFilter(const std::string& filter);
// The refusal text for a chosen path under the flags, empty when acceptable.
std::string CheckChosenFile(const std::string& path, uint32_t flags, bool saving);
// The path with ".<defExt>" added when its name has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& defExt);

// ---- choose colour -------------------------------------------------------------------
inline constexpr uint32_t CC_RGBINIT = 0x00000001;
inline constexpr uint32_t CC_FULLOPEN = 0x00000002;
inline constexpr uint32_t CC_ANYCOLOR = 0x00000100;
inline constexpr int kCustomColorCount = 16;

using CustomColors = std::array<COLORREF, kCustomColorCount>;

struct CHOOSECOLORA {
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    COLORREF rgbResult = 0;                // in with CC_RGBINIT: the colour selected at first
    CustomColors* lpCustColors = nullptr;  // required; updated when the user confirms
    uint32_t Flags = 0;
};

// TRUE with rgbResult (0x00BBGGRR) and the custom colours filled when the user
// confirms; FALSE on cancel (the record left as it was). The dialog always
// offers the full colour picker.
BOOL ChooseColorA(CHOOSECOLORA* cc);

// ---- browse for a folder --------------------------------------------------------------
inline constexpr uint32_t BIF_RETURNONLYFSDIRS = 0x0001;  // every item here is a file-system folder
inline constexpr uint32_t BIF_STATUSTEXT = 0x0004;

// Messages to the callback.
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;  // lParam: PointerFromLParam<ITEMIDLIST>
// Messages to the browser window.
inline constexpr UINT BFFM_SETSTATUSTEXTA = win::WM_USER + 100;  // lParam: pointer to a std::string
inline constexpr UINT BFFM_SETSELECTIONA = win::WM_USER + 102;   // wParam TRUE, lParam: pointer to a std::string path

// An item of the browser: here always a folder of the file system.
struct ITEMIDLIST {
    std::string path;
};
// The item of a confirmed browse; released with it (no CoTaskMemFree).
using ItemIdList = std::unique_ptr<ITEMIDLIST>;

using BFFCALLBACK = std::function<int32_t(HWND hwnd, UINT msg, LPARAM lParam, LPARAM lpData)>;

// The browser shows the whole file system (there is no root to choose).
struct BROWSEINFOA {
    HWND hwndOwner = 0;
    std::string pszDisplayName;  // out: the chosen folder's name
    std::string lpszTitle;       // the prompt above the tree
    uint32_t ulFlags = 0;
    BFFCALLBACK lpfn;  // may be empty
    LPARAM lParam = 0;
};

// The chosen folder, or nullptr on cancel. The browser window has a handle in
// the window layer, so the callback can send it BFFM_SETSELECTIONA and
// BFFM_SETSTATUSTEXTA (the status line is shown with BIF_STATUSTEXT).
ItemIdList SHBrowseForFolderA(BROWSEINFOA* bi);
// The folder's path without a trailing "/" (except for "/" itself); FALSE
// (path emptied) for no item.
BOOL SHGetPathFromIDListA(const ITEMIDLIST* pidl, std::string& path);

// ---- centring ------------------------------------------------------------------------
// While it lives, the next window shown (the box or dialog about to be
// requested) is centred over `owner` once its size is final, and the hook
// removes itself: left = owner width / 2 - window width / 2 + owner left (top
// likewise), halves to even, not held on the screen. Owner 0 installs nothing.
class CenteringHook {
public:
    explicit CenteringHook(HWND owner);
    ~CenteringHook();
    CenteringHook(const CenteringHook&) = delete;
    CenteringHook& operator=(const CenteringHook&) = delete;
    // Whether it has not acted yet.
    bool Pending() const;

private:
    class Filter;
    Filter* filter_ = nullptr;  // owned by the application while pending
};

// ---- whether dialogs can be shown ------------------------------------------------------
// True when a QApplication runs on a platform someone can see and answer, or
// when a test asked for dialogs on a headless platform.
bool DialogsCanBeShown();

namespace testhooks {

enum class DialogKind { Open, Save, Color, Folder };

// What a dialog would have shown.
struct DialogRequest {
    DialogKind kind = DialogKind::Open;
    HWND owner = 0;
    std::string title;
    std::string initialDir;           // file dialogs
    std::string initialFile;          // file dialogs
    std::vector<FileFilter> filters;  // file dialogs
    uint32_t filterIndex = 0;         // file dialogs, 1-based after defaulting
    uint32_t flags = 0;
    COLORREF color = 0;           // colour dialog: the colour selected at first
    CustomColors customColors{};  // colour dialog
    std::string selectedFolder;   // folder browser: selected once the callback ran
    std::string statusText;       // folder browser: status line at that moment
};

// The user's answer.
struct DialogReply {
    bool accept = false;
    std::string path;                          // file or folder chosen
    uint32_t filterIndex = 0;                  // file dialogs; 0 keeps the request's
    COLORREF color = 0;                        // colour dialog
    std::optional<CustomColors> customColors;  // colour dialog: custom colours the user changed
};

using DialogAnswer = std::function<DialogReply(const DialogRequest&)>;

// While set, no dialog is shown: the answer function is asked instead, and
// its reply goes through the same checks a real choice does (a refused file
// counts as a cancel, see LastRefusal). An empty function turns it off.
void AnswerDialogs(DialogAnswer answer);
// Shows dialogs on a headless platform too (for a test that closes them by code).
void ShowDialogsHeadless(bool show);
// The refusal text of the last file choice the checks turned down ("" none).
const std::string& LastRefusal();
// The folder browser's selection and status line when it closed.
struct BrowserState {
    std::string selectedFolder;
    std::string statusText;
};
const BrowserState& LastBrowser();

}  // namespace testhooks

// Shared by the dialog implementations.
namespace detail {
const testhooks::DialogAnswer& Answerer();
void SetExtendedError(uint32_t error);
void SetLastRefusal(const std::string& refusal);
void SetLastBrowser(const testhooks::BrowserState& state);
// Says on stderr that a dialog was not shown (nobody could answer it).
void ReportNotShown(const char* what, const std::string& title);
}  // namespace detail

}  // namespace shell

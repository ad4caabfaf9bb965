#pragma once
// The one procedure every message of the system goes through, and the common
// dialogs wrapped with the system's filter format and result conventions.
// Messages show as a message box centred over the active window; a test may
// install a presenter that captures them and answers instead.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace modFile {

// Message-box style bits in use.
inline constexpr int32_t vbOKOnly = 0;
inline constexpr int32_t vbYesNoCancel = 3;
inline constexpr int32_t vbYesNo = 4;
inline constexpr int32_t vbCritical = 16;  // error icon
inline constexpr int32_t vbQuestion = 32;
inline constexpr int32_t vbExclamation = 48;  // warning icon: error reports and refusals
inline constexpr int32_t vbInformation = 64;
inline constexpr int32_t vbDefaultButton2 = 256;
inline constexpr int32_t vbDefaultButton3 = 512;

// Identifiers of the button pressed.
inline constexpr int32_t vbOK = 1;
inline constexpr int32_t vbCancel = 2;
inline constexpr int32_t vbAbort = 3;
inline constexpr int32_t vbRetry = 4;
inline constexpr int32_t vbIgnore = 5;
inline constexpr int32_t vbYes = 6;
inline constexpr int32_t vbNo = 7;

// The product title of nearly every message, and the title shown for an empty one.
inline constexpr const char* ProductTitle = "Pickwarden";
inline constexpr const char* EmptyTitle = "Application Message";

// Shows Text with the style bits and title (already resolved: never empty),
// over Owner (0: the active window); returns the button pressed.
using MessagePresenter =
    std::function<int32_t(const std::string& text, int32_t style, const std::string& title, int32_t owner)>;

// Installs the presenter; an empty function removes it again.
void SetMessagePresenter(MessagePresenter presenter);

// Shows a message and returns the identifier of the button pressed: through
// the presenter when one is installed, otherwise as a message box centred
// over Owner (0: the window active on this thread; with none the box has no
// parent and stays where it is). Where no box can be shown (no display, as in
// headless runs) the message goes to stderr and the default button's answer
// is returned (OK for a plain box, Yes for the Yes/No boxes).
int32_t ShowMessage(const std::string& Text, int32_t Style, const std::string& Title, int32_t Owner = 0);

// ---- common dialogs ----------------------------------------------------------------------
// Option flags of the dialogs.
inline constexpr uint32_t OpenDialogFlags = 6148;  // hide read-only box, path and file must exist
inline constexpr uint32_t SaveDialogFlags = 2052;  // hide read-only box, path must exist; callers ask about overwriting
inline constexpr uint32_t ColorDialogFlags = 259;  // start on the given colour, full dialog, any colour
inline constexpr uint32_t BrowseFlags = 5;         // file-system folders only, status line

// The folder the folder browser selects when it opens.
inline std::string BrowseStartFolder;

// Filters: Descriptions "Football Database" with Extensions "fdb", or several
// of each separated by "|" in matching order; "All Files (*.*)" always ends
// the list. Each returns the chosen path, or "" when the user cancels.
std::string ShowOpenDialog(int32_t Owner, const std::string& Title, const std::string& InitialFolder,
                           const std::string& Descriptions, const std::string& Extensions);
// With a single filter, "." and the extension are added to a name without a
// "." among its last (length of Extensions + 1) characters.
std::string ShowSaveDialog(int32_t Owner, const std::string& Title, const std::string& InitialFolder,
                           const std::string& Descriptions, const std::string& Extensions);
// The chosen RGB value (0x00BBGGRR), or -1 when the user cancels.
int32_t ShowColorDialog(int32_t Owner, int32_t InitialColor);
// The chosen folder without a trailing "/" (except "/" itself), or "" on
// cancel. An empty StartFolder means the data folder.
std::string BrowseForFolder(int32_t Owner, const std::string& Title, const std::string& StartFolder);
// The folder browser's callback: selects BrowseStartFolder when the browser
// opens and shows the highlighted folder's path as its status text.
int32_t BrowseCallback(int32_t hWnd, uint32_t uMsg, int32_t lParam, int32_t lpData);

// The common application-data folder followed by the levels "Vantrel",
// Product and SubFolder (each only when not empty; SubFolder only with a
// Product), each created when missing; ends with "/". Errors go to the caller.
std::string GetAppDataFolder(std::string_view Product, std::string_view SubFolder);

}  // namespace modFile

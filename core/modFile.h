#pragma once
// The one procedure every message of the system goes through. The windowed
// runtime installs a presenter that shows a message box centred over the
// active window; until then (and in tests that capture messages) the presenter
// decides what is shown and which button is answered.
#include <cstdint>
#include <functional>
#include <string>

namespace modFile {

// Message-box style bits in use.
inline constexpr int32_t vbOKOnly = 0;
inline constexpr int32_t vbYesNoCancel = 3;
inline constexpr int32_t vbYesNo = 4;
inline constexpr int32_t vbCritical = 16;      // error icon
inline constexpr int32_t vbQuestion = 32;
inline constexpr int32_t vbExclamation = 48;   // warning icon: error reports and refusals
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

// Shows a message and returns the identifier of the button pressed. Without a
// presenter the message goes to stderr and the default button's answer is
// returned (OK for a plain box, Yes for the Yes/No boxes).
int32_t ShowMessage(const std::string& Text, int32_t Style, const std::string& Title, int32_t Owner = 0);

}  // namespace modFile

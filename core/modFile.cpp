#include "core/modFile.h"

#include <array>
#include <iostream>
#include <utility>

#include "platform/shell/Dialogs.h"
#include "platform/win/Window.h"

namespace modFile {
namespace {

constexpr int32_t kButtonGroupMask = 0x0F;
constexpr int32_t kDefaultButtonMask = 0x0F00;
constexpr int32_t kDefaultButtonShift = 8;

MessagePresenter& Presenter() {
    static MessagePresenter presenter;
    return presenter;
}

// The answer of the default button of a style's button group.
int32_t DefaultAnswer(int32_t style) {
    static const std::array<std::array<int32_t, 3>, 6> kButtons{{
        {vbOK, vbOK, vbOK},             // OK
        {vbOK, vbCancel, vbCancel},     // OK, Cancel
        {vbAbort, vbRetry, vbIgnore},   // Abort, Retry, Ignore
        {vbYes, vbNo, vbCancel},        // Yes, No, Cancel
        {vbYes, vbNo, vbNo},            // Yes, No
        {vbRetry, vbCancel, vbCancel},  // Retry, Cancel
    }};
    const auto group = static_cast<size_t>(style & kButtonGroupMask);
    const auto index = static_cast<size_t>((style & kDefaultButtonMask) >> kDefaultButtonShift);
    if (group >= kButtons.size() || index >= kButtons[group].size()) return vbOK;
    return kButtons[group][index];
}

// The message box, centred over Owner or the window active on this thread
// (the box centres itself once its text is laid out and its size final).
int32_t ShowCenteredMessageBox(const std::string& Text, int32_t Style, const std::string& Title, int32_t Owner) {
    const win::HWND owner = Owner != 0 ? Owner : win::GetActiveWindow();
    return win::MessageBoxA(owner, Text, Title, static_cast<win::UINT>(Style));
}

}  // namespace

void SetMessagePresenter(MessagePresenter presenter) { Presenter() = std::move(presenter); }

int32_t ShowMessage(const std::string& Text, int32_t Style, const std::string& Title, int32_t Owner) {
    const std::string title = Title.empty() ? std::string(EmptyTitle) : Title;
    if (Presenter()) return Presenter()(Text, Style, title, Owner);
    if (!shell::DialogsCanBeShown()) {
        std::cerr << title << ": " << Text << '\n';
        return DefaultAnswer(Style);
    }
    return ShowCenteredMessageBox(Text, Style, title, Owner);
}

}  // namespace modFile

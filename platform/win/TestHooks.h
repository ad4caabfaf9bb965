#pragma once
// Switches that make the window layer refuse what the platform may refuse,
// so that callers' failure paths can be exercised. Off by default.
#include <string>

#include "platform/win/Types.h"

namespace win::testhooks {

// After `count` more successful non-zero SetPropA stores, every further
// store fails (FALSE) until called again; -1 turns the limit off.
void FailPropStoresAfter(int count);
// SetWindowLongA(GWL_WNDPROC) refuses (returns 0, changes nothing) while set.
void RefuseProcChanges(bool refuse);
// While set, every owner-drawn window paints on an image of its own, as one
// drawn on outside a paint does, instead of on the memory paints share: the
// way windows painted before, kept for measuring the two side by side.
void OwnImageEveryWindow(bool own);
// Makes the window look as if another process had created it.
void MarkForeign(HWND hWnd);
// While set (not 0), MessageBoxA shows nothing and returns this answer; the
// last box's text, title and style are kept for checks.
void AnswerMessageBoxes(int answer);
struct LastMessageBox {
    std::string text;
    std::string title;
    UINT style = 0;
};
const LastMessageBox& LastBox();
// While set (not ""), the program's own libraries (OwnLibrary.h) are taken
// from this folder instead of through the run path, so that a test can make
// one missing or broken. A table had before stays for the run under the file
// it came from.
void TakeOwnLibrariesFrom(const std::string& folder);

}  // namespace win::testhooks

#pragma once
// Internal: the frame a form without a control box asks the window manager
// for. Qt asks an X11 window manager for no close, minimise or maximise
// function then, but names no decorations at all, and a manager that draws
// its buttons by the decorations alone still draws every one; so the hints
// are written out in full.
#include <array>
#include <cstdint>

class QWidget;

namespace forms::detail {

// The five words of the window-manager hints property: flags, functions,
// decorations, input mode, status.
using FrameHints = std::array<uint32_t, 5>;

// A title and a border (sizing edges and the sizing function when sizable),
// moving; no menu, close, minimise or maximise.
FrameHints HintsWithoutControlBox(bool sizable);

// A dialog's frame: a title with its menu and a close button, moving (and
// sizing when sizable); no minimise or maximise function.
FrameHints HintsForDialog(bool sizable);

// Writes those hints on the form's native window, before it is mapped; does
// nothing away from an X11 display.
void AskForFrameWithoutButtons(QWidget* top, bool sizable);
void AskForDialogFrame(QWidget* top, bool sizable);

}  // namespace forms::detail

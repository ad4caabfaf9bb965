#pragma once
// Internal: what a form keeps of its Qt side.
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/forms/Form.h"

class QEventLoop;

namespace forms {

struct Form::Impl {
    QPointer<QWidget> top;               // the window (holds the handle)
    QPointer<QWidget> client;            // the client area controls are placed on
    QPointer<QMenuBar> menuBar;          // made when the first menu is added
    std::vector<QEventLoop*> loops;      // running modal shows
    int16_t swallowChar = 0;             // the character of a key a button took
    const Control* enterFrom = nullptr;  // an Enter the control sees before the default button
    bool fixedSize = false;              // a fixed border: the size is held
    bool placed = false;                 // placed since loading (StartUpPosition done)
    // The frame counted when the size was last set in code. Width and Height
    // count it too, so a size given before the real frame was known reads back
    // as given (a saved placement does not grow by a frame at each start).
    std::optional<QSize> frameExtra;
    bool dying = false;
    // Shown modally or over an owner, without a minimise button: a dialog
    // to the window manager, kept over the window it came from.
    bool asDialog = false;
    win::HWND centredOver = 0;   // the owner the form was centred over when shown
    bool awaitingFrame = false;  // shown, and the window manager's frame not yet seen
    // Where the frame was put when shown (or moved in code since), until the
    // window manager's frame is seen.
    std::optional<QPoint> frameAt;
    QMenuBar* MenuBar();
    void Layout();
    // The frame moved (and sized, when that differs) to `fitted`, which is
    // no placement in code: StartUpPosition still applies if it had not yet.
    void Refit(Form& form, const QRect& frame, const QRect& fitted);
    // The window manager's frame, once seen, places the window again.
    void NoteFrame(Form& form);
    void FitFrame(Form& form);
    // Dialogs of this window that were minimised come back.
    void BringBackMinimisedDialogs();
};

}  // namespace forms

#pragma once
// Internal: what a form keeps of its Qt side.
#include <QMenuBar>
#include <QPointer>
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
    QMenuBar* MenuBar();
    void Layout();
};

}  // namespace forms

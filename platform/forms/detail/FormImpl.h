#pragma once
// Internal: what a form keeps of its Qt side.
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/forms/Form.h"

class QEventLoop;

namespace forms {

struct Form::Impl {
    QPointer<QWidget> top;           // the window (holds the handle)
    QPointer<QWidget> client;        // the client area controls are placed on
    QPointer<QMenuBar> menuBar;      // made when the first menu is added
    std::vector<QEventLoop*> loops;  // running modal shows
    int16_t swallowChar = 0;         // the character of a key a button took
    bool fixedSize = false;          // a fixed border: the size is held
    bool placed = false;             // placed since loading (StartUpPosition done)
    bool dying = false;
    QMenuBar* MenuBar();
    void Layout();
};

}  // namespace forms

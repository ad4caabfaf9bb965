// Keys typed as a user types them: each goes to whatever control has the
// focus at that moment, so a test sees where typed text really lands.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "platform/forms/Host.h"

namespace focuskeys {

// One key with its modifiers, down and up, to the focused control (the
// release goes to where the focus is after the press).
inline void SendToFocus(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control has the focus";
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(focus, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(now, &up);
    }
}

// The key code a typed character comes with (letters by their capital).
inline int KeyOf(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + Qt::Key_A : c; }

// One key to the focused control, then the events it caused.
inline void Press(int key, const QString& text = {}) {
    SendToFocus(key, text);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A text of plain characters, key by key, where the focus is at each key.
inline void Type(const std::string& text) {
    for (char c : text) {
        Press(KeyOf(c), QString(QChar(c)));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

inline void Enter() { Press(Qt::Key_Return, "\r"); }

// True when the focus is on `control` or on a widget inside it (a page holds
// its boxes, a grid its editor): where the next key goes.
inline bool FocusIn(const forms::Control& control) {
    QWidget* widget = forms::WidgetOf(control);
    QWidget* focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace focuskeys

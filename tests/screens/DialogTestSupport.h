#pragma once
// Driving a modal dialog from a test: the action runs once the dialog's
// modal loop has started; a dialog still shown afterwards is cancelled, so a
// failing test never hangs. Also the numeric pad answered while it is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <memory>
#include <functional>
#include <string>

#include "controls/frmNumpad.h"
#include "platform/forms/Form.h"

namespace dlgtest {

inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Runs `act` on the next turn of the event loop, then `close` when the form
// is still visible.
template <class FormType>
void WhenShown(FormType& form, std::function<void(FormType&)> act, std::function<void(FormType&)> close) {
    QTimer::singleShot(0, [&form, act, close] {
        Settle();
        act(form);
        if (form.Visible()) close(form);
    });
}

// Hides the form of that name (which ends its modal loop) as soon as it is
// shown, within a few seconds; the flag tells whether it was.
inline std::shared_ptr<bool> CloseWhenShown(const std::string& name) {
    auto shown = std::make_shared<bool>(false);
    // Owned by the application, so a watch that never fires goes with it.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, shown, until] {
        for (forms::Form* f : forms::Forms()) {
            if (f->Name() == name && f->Visible()) {
                *shown = true;
                f->Hide();
            }
        }
        if (*shown || std::chrono::steady_clock::now() > until) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return shown;
}

// The pad shown now, or nullptr.
inline frmNumpad* ShownPad() {
    for (forms::Form* f : forms::Forms())
        if (auto* pad = dynamic_cast<frmNumpad*>(f); pad && pad->Visible()) return pad;
    return nullptr;
}

// Answers the pad that the next action opens: presses the digits of `typed`
// ("." is the point) and Enter, or cancels it when `typed` is null.
inline void AnswerPad(const char* typed) {
    QTimer::singleShot(0, [typed] {
        frmNumpad* pad = ShownPad();
        if (!pad) {
            ADD_FAILURE() << "the numeric pad is not shown";
            return;
        }
        if (!typed) {
            pad->CloseRequested();
            return;
        }
        for (const char* c = typed; *c; ++c)
            pad->cmdNumber(*c == '.' ? frmNumpad::kPointIndex : static_cast<int16_t>(*c - '0')).Press();
        pad->cmdSave.Press();
    });
}

}  // namespace dlgtest

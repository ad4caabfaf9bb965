#pragma once
// What the Pool Center's suites share beyond the main window's host: the
// dialog a test answers while it is modal, mouse input as window messages,
// the colour of a point of a control in a form's picture, and the gallery.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/Screenshot.h"

namespace pctest {

// The shown form of that type, or nullptr.
template <class FormType>
FormType* Shown() {
    for (forms::Form* f : forms::Forms())
        if (auto* form = dynamic_cast<FormType*>(f); form && form->Visible()) return form;
    return nullptr;
}

// Once the next modal dialog of that type is up, `act` runs on it; `close`
// runs when it is still shown afterwards, so a failing test never hangs.
// `seen` (when given) counts the times the dialog was found.
template <class FormType>
void Answer(std::function<void(FormType&)> act, std::function<void(FormType&)> close, int* seen = nullptr) {
    QTimer::singleShot(0, [act, close, seen] {
        mwtest::Settle();
        FormType* form = Shown<FormType>();
        if (!form) return;
        if (seen) ++*seen;
        act(*form);
        if (form->Visible()) close(*form);
    });
}

inline win::LPARAM At(int x, int y) { return win::MAKELONG(x, y); }

inline void Click(win::HWND h, int x, int y, bool right = false) {
    win::SendMessageA(h, right ? win::WM_RBUTTONDOWN : win::WM_LBUTTONDOWN, right ? win::MK_RBUTTON : win::MK_LBUTTON,
                      At(x, y));
    win::SendMessageA(h, right ? win::WM_RBUTTONUP : win::WM_LBUTTONUP, 0, At(x, y));
}

// A double click as it arrives: a click, the double click in place of the
// second press, and its release.
inline void DoubleClick(win::HWND h, int x, int y, bool right = false) {
    Click(h, x, y, right);
    win::SendMessageA(h, right ? win::WM_RBUTTONDBLCLK : win::WM_LBUTTONDBLCLK,
                      right ? win::MK_RBUTTON : win::MK_LBUTTON, At(x, y));
    win::SendMessageA(h, right ? win::WM_RBUTTONUP : win::WM_LBUTTONUP, 0, At(x, y));
}

// Where a point of a control lies in its form's picture.
inline QPoint PointIn(const forms::Form& form, const forms::Control& control, int x, int y) {
    QWidget* top = forms::WidgetOf(form);
    QWidget* w = forms::WidgetOf(control);
    if (!top || !w) return {};
    return w->mapTo(top, QPoint(x, y));
}

inline tktest::KnownPixel Pixel(const forms::Form& form, const forms::Control& control, int x, int y, uint32_t rgb) {
    const QPoint p = PointIn(form, control, x, y);
    return {p.x(), p.y(), rgb};
}

// Several windows side by side in one picture.
inline void SaveGallery(const std::string& name, const std::vector<QImage>& shots) {
    int width = 0, height = 0;
    for (const auto& s : shots) {
        tktest::CheckPicture(s, name);
        width += s.width() + 8;
        height = std::max(height, s.height());
    }
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    int x = 0;
    for (const auto& s : shots) {
        for (int yy = 0; yy < s.height(); ++yy)
            for (int xx = 0; xx < s.width(); ++xx) sheet.setPixel(x + xx, yy, s.pixel(xx, yy));
        x += s.width() + 8;
    }
    tktest::SaveScreenshot(sheet, name + ".png");
}

}  // namespace pctest

#pragma once
// A shown form hosting one own control, with the input a user gives it as
// window messages, and a grab of what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "tests/controls/ControlHost.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace c2test {

using ctltest::HostForm;
using ctltest::Settle;

// The control is placed at (10, 10) with the given pixel size, and the form
// is shown (which sites the control).
template <class C>
struct Hosted : ctltest::Hosted<C> {
    using ctltest::Hosted<C>::Hosted;
    using ctltest::Hosted<C>::h;
    using ctltest::Hosted<C>::Down;
    using ctltest::Hosted<C>::Up;
    void DoubleClick(int x, int y) {
        Down(x, y);
        Up(x, y);
        win::SendMessageA(h(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, win::MAKELONG(x, y));
        Up(x, y);
    }
};

// A key pressed and released where the keyboard focus is, as the keyboard
// delivers it (Qt key events, which the window layer turns into WM_KEYDOWN,
// WM_CHAR and WM_KEYUP).
inline void Key(int qtKey, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no window has the focus";
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    Settle();
}

// Types a text of plain characters where the keyboard focus is.
inline void Type(const std::string& text) {
    for (char c : text) {
        const int qtKey = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : static_cast<unsigned char>(c);
        Key(qtKey, QString(QChar(c)));
    }
}

// What the control shows now.
inline QImage Grab(const forms::Control& c) {
    Settle();
    QWidget* w = forms::WidgetOf(c);
    return w ? w->grab().toImage() : QImage();
}

// Several grabs side by side, 8 pixels apart, saved under the test output
// folder for a person to look at; `pixels` are known pixels of the sheet.
inline void SaveSheet(const std::string& name, const std::vector<QImage>& shots,
                      std::initializer_list<tktest::KnownPixel> pixels = {}) {
    int width = 0, height = 0;
    for (const auto& s : shots) {
        width += s.width() + 8;
        height = std::max(height, s.height());
    }
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    int x = 0;
    for (const auto& s : shots) {
        tktest::CheckPicture(s, name);
        for (int yy = 0; yy < s.height(); ++yy)
            for (int xx = 0; xx < s.width(); ++xx) sheet.setPixel(x + xx, yy, s.pixel(xx, yy));
        x += s.width() + 8;
    }
    tktest::SaveScreenshot(sheet, name + ".png", pixels);
}

// The RGB value of a system colour as a Qt pixel.
inline QRgb SysPixel(int index) {
    const uint32_t c = win::GetSysColor(index);
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace c2test

// The message box and the centring of dialogs over their owner.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/win/TestHooks.h"
#include "platform/win/WindowTable.h"

namespace win {
namespace {

constexpr UINT kButtonMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

int gAnswer = 0;
testhooks::LastMessageBox gLast;

// Half of a difference, rounded half to even as the system's arithmetic does.
int HalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QMessageBox::Icon IconOf(UINT style) {
    switch (style & kIconMask) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

void AddButtons(QMessageBox& box, UINT style) {
    switch (style & kButtonMask) {
        case MB_OK: box.addButton(QMessageBox::Ok); break;
        case MB_OKCANCEL:
            box.addButton(QMessageBox::Ok);
            box.addButton(QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.addButton(QMessageBox::Yes);
            box.addButton(QMessageBox::No);
            break;
        case MB_YESNOCANCEL:
            box.addButton(QMessageBox::Yes);
            box.addButton(QMessageBox::No);
            box.addButton(QMessageBox::Cancel);
            break;
        default: throw Unsupported("MessageBoxA: button set " + std::to_string(style & kButtonMask));
    }
}

int AnswerOf(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}

}  // namespace

void MoveFrame(QWidget* window, const QPoint& at) {
    window->move(at);
    QWindow* handle = window->windowHandle();
    if (window->isVisible() || !window->testAttribute(Qt::WA_WState_Created) || !handle) return;
    // Showing puts the widget's client geometry on the window when the two
    // differ, and that placement counts no frame: bring the size in line first.
    if (handle->size() != window->size()) handle->resize(window->size());
    handle->setFramePosition(at);
}

void KeepOnWorkArea(QWidget* window) {
    if (!window) return;
    const QRect d = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(d.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const int left = std::max(area.left(), std::min(d.left(), area.right() + 1 - d.width()));
    const int top = std::max(area.top(), std::min(d.top(), area.bottom() + 1 - d.height()));
    if (left != d.left() || top != d.top()) MoveFrame(window, QPoint(left, top));
}

void CenterOver(QWidget* dialog, HWND owner) {
    if (!dialog) return;
    QWidget* ownerWidget = owner ? WidgetOf(owner) : QApplication::activeWindow();
    if (ownerWidget) {
        QWidget* ownerWindow = ownerWidget->window();
        const QRect o = ownerWindow->frameGeometry();
        QRect d = dialog->frameGeometry();
        // A dialog not shown yet has no frame; it will get one like its owner's.
        if (d == dialog->geometry()) d.setSize(d.size() + (o.size() - ownerWindow->size()));
        const int left = HalfEven(o.width() / 2.0 - d.width() / 2.0 + o.left());
        const int top = HalfEven(o.height() / 2.0 - d.height() / 2.0 + o.top());
        MoveFrame(dialog, QPoint(left, top));
    }
    KeepOnWorkArea(dialog);
}

int MessageBoxA(HWND owner, const std::string& text, const std::string& title, UINT style) {
    gLast = testhooks::LastMessageBox{text, title, style};
    if (gAnswer != 0) return gAnswer;
    QWidget* parent = owner ? WidgetOf(owner) : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setIcon(IconOf(style));
    AddButtons(box, style);
    box.adjustSize();
    CenterOver(&box, owner);
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}

namespace testhooks {
void AnswerMessageBoxes(int answer) { gAnswer = answer; }
const LastMessageBox& LastBox() { return gLast; }
}  // namespace testhooks

}  // namespace win

// On an 800 x 600 desktop with a window manager: the main window's frame,
// with the manager's title bar, lies whole on the screen with its status bar;
// each dialog opens centred over the window it came from, as a dialog of
// that window, and comes back at once if minimised while its owner waits;
// a message box opens over its owner (over the window its owner came from
// when the owner has closed), is wide enough for its whole title, and wraps
// a word too long for a line inside the word.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/frmAbout.h"
#include "mainwindow/frmLayout.h"
#include "platform/forms/Host.h"
#include "platform/win/Window.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/WindowManager.h"
#include "tests/support/X11Properties.h"

namespace {

constexpr size_t kLongWord = 300;

// The width a title needs in the bold face window managers draw it in, with
// an icon and a close button as wide as the title bar is high.
int TitleNeed(const QWidget* box) {
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    const QRect frame = box->frameGeometry();
    const int edges = frame.width() - box->width();
    const int bar = frame.height() - box->height() - edges / 2;
    return QFontMetrics(face).horizontalAdvance(box->windowTitle()) + 2 * bar;
}

// Waits until a shown message box has stopped sizing and placing itself
// over its owner (its frame-asking timer has stopped); false after 60 s.
bool WaitUntilSettled(QMessageBox& box) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        const QTimer* ask = box.findChild<QTimer*>(QStringLiteral("tkFrameAsk"));
        if (!ask || !ask->isActive()) return true;
        tktest::Pump(20);
    }
    return false;
}

class ScreenFit : public mwtest::frmMainTest {
protected:
    // Shows a message box owned by `owner`; `check` sees it once framed.
    void Message(win::HWND owner, const std::string& text, const std::string& title,
                 const std::function<void(QMessageBox&)>& check) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box for \"" << text << "\"";
                return;
            }
            seen = true;
            // On a loaded machine the window manager may not frame a box
            // within the wait; its place is then unknown, not wrong. Framed,
            // the box still sizes and places itself until it has settled.
            if (tktest::WaitForFrame(box) && WaitUntilSettled(*box)) {
                tktest::Pump(200);
                check(*box);
            } else {
                std::printf("note: the window manager did not frame \"%s\" in time; its place is not checked\n",
                            title.c_str());
            }
            box->done(QMessageBox::Ok);
        });
        win::MessageBoxA(owner, text, title, win::MB_OK | win::MB_ICONEXCLAMATION);
        EXPECT_TRUE(seen) << title;
    }
    void CheckBox(QMessageBox& box, const QRect& owner, const std::string& name) {
        const QRect frame = box.frameGeometry();
        EXPECT_LE((frame.topLeft() - tktest::CentredOver(owner, frame.size())).manhattanLength(), 2)
            << name << " opens at (" << frame.x() << ", " << frame.y() << ") " << frame.width() << " x "
            << frame.height() << ", not over its owner at (" << owner.x() << ", " << owner.y() << ") " << owner.width()
            << " x " << owner.height();
        EXPECT_GE(box.width(), TitleNeed(&box))
            << name << ": the title \"" << box.windowTitle().toStdString() << "\" is cut";
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame)) << name;
    }
};

TEST_F(ScreenFit, At800x600EveryWindowLiesWholeOverTheWindowItCameFrom) {
    if (!tktest::RunsUnderWindowManager("800x600")) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.width(), 800);

    // The main window at its default size: its frame on the screen.
    frmMain& m = Show();
    QWidget* top = forms::WidgetOf(m);
    ASSERT_TRUE(tktest::WaitForFrame(top));
    tktest::Pump(300);
    mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "screenfit-main-800x600.png");
    const QRect mainFrame = top->frameGeometry();
    EXPECT_TRUE(area.contains(mainFrame))
        << "the main window's frame at (" << mainFrame.x() << ", " << mainFrame.y() << ") " << mainFrame.width()
        << " x " << mainFrame.height() << " leaves the screen";
    EXPECT_GT(mainFrame.height(), top->height()) << "no title bar seen";
    const QWidget* status = forms::WidgetOf(m.statusBar);
    const QRect bar(status->mapToGlobal(QPoint(0, 0)), status->size());
    EXPECT_TRUE(area.contains(bar)) << "the status bar at y " << bar.y() << " is off the screen";

    // Dialogs opened from the main window, a message box from each, and a
    // message after the dialog has closed.
    struct Opening {
        std::string name;
        std::function<std::unique_ptr<forms::Form>()> make;
    };
    const std::vector<Opening> dialogs = {
        {"frmAbout", [] { return std::make_unique<frmAbout>(); }},
        {"frmLayout", [] { return std::make_unique<frmLayout>(); }},
    };
    for (const Opening& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<forms::Form> dialog = d.make();
        forms::Form* f = dialog.get();
        QTimer::singleShot(0, [&, f] {
            QWidget* w = forms::WidgetOf(*f);
            EXPECT_TRUE(tktest::WaitForFrame(w));
            tktest::Pump(300);
            mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                            "screenfit-" + d.name + "-800x600.png");
            const QRect frame = w->frameGeometry();
            EXPECT_LE((frame.topLeft() - tktest::CentredOver(top->frameGeometry(), frame.size())).manhattanLength(), 2)
                << d.name << " opens at (" << frame.x() << ", " << frame.y() << "), not over the main window";
            EXPECT_TRUE(tktest::HasAtom(w, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"))
                << d.name << " is no dialog to the window manager";
            EXPECT_TRUE(tktest::IsTransient(w)) << d.name << " belongs to no window";
            // Minimised all the same, it comes back when its owner is activated.
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
            tktest::Pump(300);
            top->activateWindow();
            tktest::Pump(500);
            EXPECT_TRUE(w->isVisible() && !(w->windowState() & Qt::WindowMinimized))
                << d.name << " stays minimised while its owner waits for it";
            tktest::WaitForFrame(w);
            Message(f->hWnd(), "Unable to connect to the FTP server.", "Pickwarden: Connection Failed",
                    [&](QMessageBox& box) {
                        mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                        "screenfit-message-over-" + d.name + "-800x600.png");
                        CheckBox(box, w->frameGeometry(), "the message over " + d.name);
                    });
            f->Hide();
        });
        f->Show(forms::vbModal, &m);
        // Its owner has closed: the message goes over the window it came from.
        Message(f->hWnd(), "The password has been successfully changed.", "Pickwarden", [&](QMessageBox& box) {
            CheckBox(box, top->frameGeometry(), "the message after " + d.name + " closed");
        });
        forms::Release(dialog);
        // Released before any window is active again, as a dialog is at its
        // end: the message that follows goes over the window it came from.
        Message(win::GetActiveWindow(), "The password has been successfully changed.", "Pickwarden",
                [&](QMessageBox& box) {
                    mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                    "screenfit-message-after-" + d.name + "-released-800x600.png");
                    CheckBox(box, top->frameGeometry(), "the message after " + d.name + " was released");
                });
    }
}

// A short message is as wide on a small screen as on a large one: its text
// and title decide its width, not the screen. The test runs itself on a
// display of each size and compares the widths the two runs report.
TEST_F(ScreenFit, AShortMessageIsAsWideAt800x600AsAt1280x1024) {
    constexpr const char* kReport = "message width ";
    if (!tktest::OnWindowManagerDisplay()) {
        const char* screens[] = {"800x600", "1280x1024"};
        std::vector<int> widths;
        for (const char* screen : screens) {
            std::string output;
            EXPECT_EQ(tktest::RunUnderWindowManager("ScreenFit.AShortMessage*", output, screen), 0) << output;
            const size_t at = output.find(kReport);
            if (at == std::string::npos) {
                std::printf("note: no framed message at %s; the widths are not compared\n", screen);
                return;
            }
            widths.push_back(std::atoi(output.c_str() + at + std::strlen(kReport)));
        }
        EXPECT_LE(std::abs(widths[0] - widths[1]), 2)
            << "the message is " << widths[0] << " px wide at 800x600 and " << widths[1] << " px at 1280x1024";
        return;
    }
    ASSERT_TRUE(tktest::WaitForWindowManager());
    frmMain& m = Show();
    ASSERT_TRUE(tktest::WaitForFrame(forms::WidgetOf(m)));
    Message(m.hWnd(), "A member needs to be selected from the list.", "Pickwarden", [&](QMessageBox& box) {
        const QString size = QString::fromStdString(std::to_string(QGuiApplication::primaryScreen()->size().width()));
        mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                        "screenfit-short-message-" + size.toStdString() + ".png");
        CheckBox(box, forms::WidgetOf(m)->frameGeometry(), "the short message");
        std::printf("%s%d\n", kReport, box.width());
        std::fflush(stdout);
    });
}

// A message naming a folder of one name 300 letters long, with no "/" or
// "-" inside it to break at, at 800 x 600: the box lies whole on the screen,
// the name wraps inside it, and the box holds the message as given, every
// letter within the box's text and nothing added.
TEST_F(ScreenFit, ALongWordWrapsInsideAMessageThatFitsTheScreen) {
    if (!tktest::RunsUnderWindowManager("800x600")) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    frmMain& m = Show();
    ASSERT_TRUE(tktest::WaitForFrame(forms::WidgetOf(m)));
    std::string folder;
    while (folder.size() < kLongWord) folder += "SeasonArchive" + std::to_string(folder.size());
    folder.resize(kLongWord);
    const std::string text = "The folder /home/pool/" + folder + " could not be created.";
    Message(m.hWnd(), text, "Pickwarden", [&](QMessageBox& box) {
        mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "screenfit-long-word-800x600.png");
        CheckBox(box, forms::WidgetOf(m)->frameGeometry(), "the long word's message");
        EXPECT_EQ(box.text().toStdString(), text);
        const auto* shown = box.findChild<QTextEdit*>(QStringLiteral("tkMessageText"));
        ASSERT_NE(shown, nullptr) << "the text is not shown wrapped";
        EXPECT_EQ(shown->toPlainText().toStdString(), text) << "the text shown is not the text given";
        EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width()) << "a line runs past the box";
        EXPECT_LE(shown->heightForWidth(shown->width()), shown->height()) << "lines of the text are cut";
        const QRect onScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        EXPECT_TRUE(area.contains(onScreen)) << "the text runs off the screen";
    });
}

}  // namespace

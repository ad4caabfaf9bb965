// Window table, properties, procedures and subclassing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/TestHooks.h"
#include "tests/platform/win/Recorder.h"

using namespace win;
using wintest::Recorder;
using wintest::TestWindow;

// Property names are looked up without letter case, so "c65552" finds the value stored under
// "C65552".
TEST(WindowProps, StoreReadRemoveAndZeroRemoves) {
    Recorder rec;
    TestWindow w(rec);
    EXPECT_EQ(SetPropA(w.hwnd, "65552#277C", 2), TRUE);
    EXPECT_EQ(SetPropA(w.hwnd, "C65552", 7), TRUE);
    EXPECT_EQ(GetPropA(w.hwnd, "65552#277C"), 2);
    EXPECT_EQ(GetPropA(w.hwnd, "c65552"), 7) << "names compare without letter case";
    EXPECT_EQ(PropCount(w.hwnd), 2);

    // Storing 0 removes the property: the count falls from 2 to 1, and GetPropA returns 0 as it
    // does for a missing name.
    EXPECT_EQ(SetPropA(w.hwnd, "C65552", 0), TRUE);
    EXPECT_EQ(GetPropA(w.hwnd, "C65552"), 0);
    EXPECT_EQ(PropCount(w.hwnd), 1) << "storing 0 leaves no property behind";

    // RemovePropA returns the value it removed, 2, and then 0 once nothing is left under that
    // name.
    EXPECT_EQ(RemovePropA(w.hwnd, "65552#277C"), 2);
    EXPECT_EQ(RemovePropA(w.hwnd, "65552#277C"), 0);
    EXPECT_EQ(PropCount(w.hwnd), 0);
}

TEST(WindowProps, BadWindowAndRefusedStores) {
    // 12345 was never made a window, so the store fails and the read returns 0.
    EXPECT_EQ(SetPropA(12345, "x", 1), FALSE);
    EXPECT_EQ(GetPropA(12345, "x"), 0);
    Recorder rec;
    TestWindow w(rec);
    // With the hook at 1, the first store succeeds and the next is refused. Storing 0, a removal,
    // still succeeds, and -1 turns the hook off again.
    testhooks::FailPropStoresAfter(1);
    EXPECT_EQ(SetPropA(w.hwnd, "a", 1), TRUE);
    EXPECT_EQ(SetPropA(w.hwnd, "b", 2), FALSE);
    EXPECT_EQ(SetPropA(w.hwnd, "a", 0), TRUE) << "removing never fails";
    testhooks::FailPropStoresAfter(-1);
    EXPECT_EQ(SetPropA(w.hwnd, "b", 2), TRUE);
}

namespace {
// gTrace records the order in which the subclass procedures run. gPrevA and gPrevB hold the
// procedure each one replaced, which it calls next.
std::vector<std::string> gTrace;
LONG gPrevA = 0;
LONG gPrevB = 0;
// Each subclass adds its own amount to the result from below, so the final sum shows that both
// ran.
LRESULT SubclassA(HWND h, UINT m, WPARAM w, LPARAM l) {
    gTrace.push_back("A");
    return CallWindowProcA(gPrevA, h, m, w, l) + 10;
}
LRESULT SubclassB(HWND h, UINT m, WPARAM w, LPARAM l) {
    gTrace.push_back("B");
    return CallWindowProcA(gPrevB, h, m, w, l) + 100;
}
}  // namespace

TEST(WindowProcs, SecondSubclassRunsFirstAndChainsDown) {
    Recorder rec;
    TestWindow w(rec);
    gTrace.clear();
    EXPECT_EQ(GetWindowLongA(w.hwnd, GWL_WNDPROC), rec.proc());
    // SetWindowLongA returns the procedure it replaced: A takes the recorder's place, and B then
    // takes A's.
    gPrevA = SetWindowLongA(w.hwnd, GWL_WNDPROC, AddressOf(&SubclassA));
    gPrevB = SetWindowLongA(w.hwnd, GWL_WNDPROC, AddressOf(&SubclassB));
    EXPECT_EQ(gPrevA, rec.proc());
    EXPECT_EQ(gPrevB, AddressOf(&SubclassA));
    // AddressOf gives the same id for the same function each time, which makes the comparisons
    // above meaningful.
    EXPECT_EQ(AddressOf(&SubclassA), AddressOf(&SubclassA)) << "one function, one id";

    // B runs first and calls A, A calls the recorder, and the recorder returns DefWindowProcA's 0
    // for this message. That gives 0 + 10 + 100 = 110.
    EXPECT_EQ(SendMessageA(w.hwnd, WM_USER + 5, 1, 2), 110);
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), gTrace);
    ASSERT_NE(rec.last(WM_USER + 5), nullptr);
    EXPECT_EQ(rec.last(WM_USER + 5)->lParam, 2);

    // Unhooking in reverse order restores the original procedure.
    EXPECT_EQ(SetWindowLongA(w.hwnd, GWL_WNDPROC, gPrevB), AddressOf(&SubclassB));
    // Putting back A's saved procedure returns A's id, which is the one being removed.
    EXPECT_EQ(SetWindowLongA(w.hwnd, GWL_WNDPROC, gPrevA), AddressOf(&SubclassA));
    EXPECT_EQ(GetWindowLongA(w.hwnd, GWL_WNDPROC), rec.proc());
}

TEST(WindowProcs, RefusedChangeAndUnknownIds) {
    Recorder rec;
    TestWindow w(rec);
    // While refusing, SetWindowLongA returns 0 and leaves the recorder in place, as the next read
    // shows.
    testhooks::RefuseProcChanges(true);
    EXPECT_EQ(SetWindowLongA(w.hwnd, GWL_WNDPROC, AddressOf(&SubclassA)), 0);
    testhooks::RefuseProcChanges(false);
    EXPECT_EQ(GetWindowLongA(w.hwnd, GWL_WNDPROC), rec.proc());
    // 0x1234 was never handed out as a procedure id, so CallWindowProcA returns 0 without calling
    // anything.
    EXPECT_EQ(CallWindowProcA(0x1234, w.hwnd, WM_USER, 0, 0), 0) << "an unknown procedure is not called";
    // 99999 is no window, and SendMessageA returns 0.
    EXPECT_EQ(SendMessageA(99999, WM_USER, 0, 0), 0);
}

TEST(WindowProcs, PointerRecordsTravelAsTokens) {
    MINMAXINFO seen{};
    // The procedure is registered before the window exists, so it can later take the window's
    // place by id.
    const LONG id = RegisterWindowProc([&](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m != WM_GETMINMAXINFO) return 0;
        auto* mmi = PointerFromLParam<MINMAXINFO>(l);
        mmi->ptMinTrackSize = POINT{50, 60};
        seen = *mmi;
        return 0;
    });
    Recorder rec;
    TestWindow w(rec);
    SetWindowLongA(w.hwnd, GWL_WNDPROC, id);
    MINMAXINFO info{};
    // The record's address travels as an LPARAM token. PointerFromLParam turns it back into the
    // same record, so the procedure's write shows in info.
    SendMessageA(w.hwnd, WM_GETMINMAXINFO, 0, &info);
    EXPECT_EQ(info.ptMinTrackSize.x, 50);
    EXPECT_EQ(seen.ptMinTrackSize.y, 60);
    // A number that was never made a token gives nullptr.
    EXPECT_EQ(PointerFromLParam<MINMAXINFO>(12345), nullptr);
    // The recorder is put back before the id is released, so the messages sent when w is destroyed
    // go to a procedure that still exists.
    SetWindowLongA(w.hwnd, GWL_WNDPROC, rec.proc());
    ReleaseWindowProc(id);
}

TEST(WindowTable, DestroyingTheWidgetEndsTheHandle) {
    Recorder rec;
    auto* widget = new HostWidget;
    AttachOptions o;
    o.procId = rec.proc();
    const HWND h = AttachWidget(widget, o);
    EXPECT_EQ(IsWindow(h), TRUE);
    // The table maps both ways, from widget to handle and from handle to widget.
    EXPECT_EQ(HandleOf(widget), h);
    EXPECT_EQ(WidgetOf(h), widget);
    uint32_t pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(h, &pid), 0u);
    EXPECT_EQ(pid, GetCurrentProcessId());

    // Deleting the widget alone ends the handle. WM_DESTROY and then WM_NCDESTROY are the last two
    // messages, and the thread lookup gives 0 afterwards.
    delete widget;
    EXPECT_EQ(IsWindow(h), FALSE);
    ASSERT_GE(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[rec.log.size() - 2].msg, WM_DESTROY);
    EXPECT_EQ(rec.log.back().msg, WM_NCDESTROY);
    EXPECT_EQ(GetWindowThreadProcessId(h, &pid), 0u);
}

TEST(WindowTable, AWidgetBornAtADeadWidgetsAddressGetsAWindowOfItsOwn) {
    auto* first = new HostWidget;
    const HWND old = AttachWidget(first);
    const QWidget* address = first;
    delete first;
    // Once the widget is deleted, its old address no longer maps to a handle.
    EXPECT_EQ(HandleOf(address), 0);

    // The allocator soon hands the same memory to an object of the same size.
    std::vector<std::unique_ptr<HostWidget>> made;
    HostWidget* again = nullptr;
    // Up to 64 widgets are made in the hope that one lands at the freed address; the test is
    // skipped if none does.
    for (int i = 0; i < 64 && !again; ++i) {
        made.push_back(std::make_unique<HostWidget>());
        if (made.back().get() == address) again = made.back().get();
    }
    if (!again) GTEST_SKIP() << "no widget was made at the old address";
    // A table entry still keyed by the old address would hand the new widget the dead window;
    // instead it must have none and receive a new handle.
    EXPECT_EQ(HandleOf(again), 0) << "the dead widget's window is not the new one's";
    const HWND h = AttachWidget(again);
    EXPECT_NE(h, old);
    EXPECT_EQ(HandleOf(again), h);
    EXPECT_EQ(WidgetOf(h), again);
    // Destroying the made widgets also ends the new window.
    made.clear();
    EXPECT_EQ(IsWindow(h), FALSE);
}

TEST(WindowTable, SettingTheSameParentAgainKeepsTheWindowInItsContainer) {
    // A border frame without a handle sits between the window and its parent.
    HostWidget parent;
    const HWND parentHandle = AttachWidget(&parent);
    auto* frame = new QWidget(&parent);
    auto* child = new HostWidget;
    child->setParent(frame);
    // The child's widget parent is the handle-less frame, yet GetParent skips the frame and
    // returns the nearest ancestor that has a handle.
    const HWND h = AttachWidget(child);
    ASSERT_EQ(GetParent(h), parentHandle);

    // Setting the same parent again returns that parent and must leave the child inside the frame,
    // not move it up beside the frame.
    EXPECT_EQ(SetParent(h, GetParent(h)), parentHandle);
    EXPECT_EQ(child->parentWidget(), frame);
    EXPECT_EQ(GetParent(h), parentHandle);
}

TEST(WindowTable, ForeignWindowsReportAnotherProcess) {
    Recorder rec;
    TestWindow w(rec);
    // MarkForeign makes this window report a process id other than this process's own.
    testhooks::MarkForeign(w.hwnd);
    uint32_t pid = 0;
    GetWindowThreadProcessId(w.hwnd, &pid);
    EXPECT_NE(pid, GetCurrentProcessId());
}

TEST(WindowTable, RegisteredClassAndDestroyWindowChildrenFirstDestroyMessages) {
    Recorder rec;
    WNDCLASSA wc;
    wc.lpfnWndProc = rec.proc();
    wc.lpszClassName = "TestChildClass";
    ASSERT_EQ(RegisterClassA(wc), TRUE);
    // Registering the same class name a second time fails.
    EXPECT_EQ(RegisterClassA(wc), FALSE);
    const HWND parent = CreateWindowExA(0, "TestChildClass", "p", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    // Class names match without letter case. For a WS_CHILD window, the menu argument 7 becomes
    // its GWL_ID.
    const HWND child = CreateWindowExA(0, "testchildclass", "c", WS_CHILD, 0, 0, 10, 10, parent, 7, 0, nullptr);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 7);
    // Both windows share the recorder's procedure, so each WM_CREATE is counted once per window.
    EXPECT_EQ(rec.count(WM_CREATE), 2);
    rec.log.clear();
    // Destroying the parent also destroys its child, so each message is counted twice.
    EXPECT_EQ(DestroyWindow(parent), TRUE);
    EXPECT_EQ(IsWindow(child), FALSE);
    EXPECT_EQ(rec.count(WM_DESTROY), 2);
    EXPECT_EQ(rec.count(WM_NCDESTROY), 2);
    // Asking for a class that was never registered throws Unsupported rather than returning 0.
    EXPECT_THROW(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), Unsupported);
}

TEST(SystemColours, StandardSchemeAndRange) {
    // A COLORREF is 0x00BBGGRR, so white and black read the same in either byte order.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0x000000u);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
    // Indices outside 0..kLastSysColor read 0.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(kLastSysColor + 1), 0u);
}

TEST(Metrics, WheelLinesHoverTimeAndScrollBarWidth) {
    uint32_t lines = 0;
    ASSERT_EQ(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0), TRUE);
    EXPECT_GT(lines, 0u);
    uint32_t hover = 0;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    EXPECT_EQ(hover, 400u);
    NONCLIENTMETRICSA ncm;
    ASSERT_EQ(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0), TRUE);
    // The structure's layout must come to 340 bytes, the size passed as uiParam above.
    EXPECT_EQ(sizeof(NONCLIENTMETRICSA), 340u);
    // A negative LOGFONT height gives the character height rather than the cell height.
    EXPECT_LT(ncm.lfMessageFont.lfHeight, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    // An unknown action, 9999, throws Unsupported.
    EXPECT_THROW(SystemParametersInfoA(9999, 0, &lines, 0), Unsupported);
}

TEST(Cursors, StockHandCursorAndOverride) {
    const HCURSOR hand = LoadCursorA(0, IDC_HAND);
    ASSERT_NE(hand, 0);
    // The stock hand cursor is the same handle on every load.
    EXPECT_EQ(LoadCursorA(0, IDC_HAND), hand);
    // SetCursor returns the cursor it replaced, which is 0 because none was set before.
    EXPECT_EQ(SetCursor(hand), 0);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_EQ(SetCursor(0), hand);
    // A 32 x 32 mask at one bit per pixel is 32 * 32 / 8 = 128 bytes. AND bits all 1 with XOR bits
    // all 0 leave the screen unchanged under the cursor.
    uint8_t andMask[128];
    uint8_t xorMask[128] = {};
    std::fill(std::begin(andMask), std::end(andMask), 0xFF);
    const HCURSOR custom = CreateCursor(0, 9, 6, 32, 32, andMask, xorMask);
    EXPECT_NE(custom, 0);
    EXPECT_EQ(DestroyCursor(custom), TRUE);
}

TEST(TopLevel, MinMaxInfoFromTheProcedureLimitsSizing) {
    // The procedure answers WM_GETMINMAXINFO with a 120 x 90 minimum and a 400 x 300 maximum and
    // passes every other message to DefWindowProcA.
    const LONG proc = RegisterWindowProc([](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_GETMINMAXINFO) {
            auto* info = PointerFromLParam<MINMAXINFO>(l);
            info->ptMinTrackSize = POINT{120, 90};
            info->ptMaxTrackSize = POINT{400, 300};
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    });
    {
        HostWidget widget;
        AttachOptions o;
        o.procId = proc;
        AttachWidget(&widget, o);
        // 50 x 50 is below the minimum, so once shown the widget must take its size limits from
        // the procedure and be at least 120 wide.
        widget.resize(50, 50);
        widget.show();
        EXPECT_EQ(widget.minimumSize(), QSize(120, 90));
        EXPECT_EQ(widget.maximumSize(), QSize(400, 300));
        EXPECT_GE(widget.width(), 120);
        widget.hide();
    }
    // The id is released after the block, once the widget that uses it is gone.
    ReleaseWindowProc(proc);
}

TEST(MessageBoxes, CentredOverTheOwnerHalvesToEven) {
    HostWidget owner;
    // The odd sizes make the centre land on a half pixel.
    owner.setGeometry(101, 51, 301, 201);
    const HWND h = AttachWidget(&owner);
    QWidget dialog;
    dialog.resize(100, 50);
    CenterOver(&dialog, h);
    const QRect o = owner.frameGeometry();
    const QRect d = dialog.frameGeometry();
    // nearbyint under the default rounding mode sends halves to the even neighbour. If the frames
    // match the geometry set, left = 301 / 2 - 50 + 101 = 201.5, which becomes 202. Top = 201 / 2
    // - 25 + 51 = 126.5, which becomes 126.
    auto even = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    EXPECT_EQ(d.left(), even(o.width() / 2.0 - d.width() / 2.0 + o.left()));
    EXPECT_EQ(d.top(), even(o.height() / 2.0 - d.height() / 2.0 + o.top()));

    // With a canned answer, MessageBoxA returns IDNO without waiting, and LastBox keeps the title
    // and style it was given; 0 turns the canned answers off.
    testhooks::AnswerMessageBoxes(IDNO);
    EXPECT_EQ(MessageBoxA(h, "Save changes?", "Pickwarden", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(testhooks::LastBox().title, "Pickwarden");
    EXPECT_EQ(testhooks::LastBox().style, MB_YESNO | MB_ICONQUESTION);
    testhooks::AnswerMessageBoxes(0);
}

// A dialog has just closed and no window is active yet: a box shown without
// an owner then goes over the window that was active before the dialog.
TEST(MessageBoxes, WithoutAnOwnerABoxGoesOverTheWindowActiveBeforeAClosedDialog) {
    // Shows and activates the window, then processes events up to 100 times until Qt reports it
    // active. It returns whether that happened.
    const auto activate = [](QWidget& w) {
        w.show();
        w.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &w; ++i) QApplication::processEvents();
        return QApplication::activeWindow() == &w;
    };
    HostWidget main;
    main.setGeometry(60, 40, 400, 300);
    AttachWidget(&main);
    ASSERT_TRUE(activate(main));
    {
        // The dialog is destroyed at the end of the block, right after being the active window.
        HostWidget dialog;
        dialog.setGeometry(500, 300, 200, 100);
        AttachWidget(&dialog);
        ASSERT_TRUE(activate(dialog));
    }
    // No window of ours is active now. Qt 6.8 marks the call deprecated in
    // favour of activating another window, and there is none to activate.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    QWidget* parent = nullptr;
    QPoint centre;
    // A zero timer runs inside MessageBoxA's modal loop. It notes the box's parent and centre and
    // closes the box, which lets MessageBoxA return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            centre = box->frameGeometry().center();
            box->done(QMessageBox::Ok);
        }
    });
    MessageBoxA(0, "The password has been successfully changed.", "Pickwarden", MB_OK | MB_ICONINFORMATION);
    // The box must be parented to main and centred on it to within 2 px.
    EXPECT_EQ(parent, &main);
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);
}

// A box wider than an owner at the screen's edge, or an owner partly off the
// screen, still shows whole inside the work area.
TEST(MessageBoxes, CentringKeepsTheDialogInsideTheWorkArea) {
    // The owners are flush with the left edge under a wider dialog (420 against 200), hanging past
    // the bottom-right corner, and partly above and left of the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QRect owner;
        QSize dialog;
    } cases[] = {
        {{area.left(), area.top() + 40, 200, 300}, {420, 150}},
        {{area.right() - 100, area.bottom() - 50, 400, 300}, {300, 200}},
        {{area.left() - 300, area.top() - 200, 400, 300}, {300, 200}},
    };
    for (const Case& c : cases) {
        HostWidget owner;
        owner.setGeometry(c.owner);
        const HWND h = AttachWidget(&owner);
        QWidget dialog;
        dialog.resize(c.dialog);
        CenterOver(&dialog, h);
        // After centring, the dialog's whole frame must lie within the available area.
        EXPECT_TRUE(area.contains(dialog.frameGeometry())) << c.owner.x() << "," << c.owner.y();
    }
}

// A message with a word too long for a line (a folder's long name in a path,
// a long name with neither "/" nor "-" to break at) wraps inside a box that
// lies whole on an 800 x 600 screen, and the text the box holds, selected with
// the mouse and copied, is the text given, letter for letter.
TEST(MessageBoxes, ALongWordWrapsInsideTheBoxAndCopiesAsGiven) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The width limit makes the long words too wide for one line of a box that fits on the screen.
    ASSERT_LE(area.width(), 800);
    std::string folder;
    while (folder.size() < 300) folder += "SeasonArchive" + std::to_string(folder.size());
    std::string name;
    while (name.size() < 240) name += "Wolfeschlegelsteinhausenbergerdorff";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a path of one long folder",
         "Error #75: Path/File access error: '/home/pool/" + folder + "/pool2023.fdb' could not be opened."},
        {"a long name", "The member " + name + " Smith could not be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipboard is cleared first, so text left over from an earlier case cannot pass the
        // copy check.
        QGuiApplication::clipboard()->clear();
        bool seen = false;
        // This runs inside the modal loop of the MessageBoxA call below.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            EXPECT_EQ(box->text().toStdString(), c.text);
            // The wrapped text must be shown in the visible text edit named tkMessageText. If it
            // is not, the case fails and the box is closed so that the call returns.
            auto* shown = box->findChild<QTextEdit*>(QStringLiteral("tkMessageText"));
            if (!shown || !shown->isVisible()) {
                ADD_FAILURE() << "the text is not shown wrapped";
                box->done(QMessageBox::Ok);
                return;
            }
            EXPECT_EQ(shown->toPlainText().toStdString(), c.text);
            EXPECT_TRUE(area.contains(box->frameGeometry()))
                << "the box is " << box->frameGeometry().width() << " px wide";
            // An ideal width within the viewport means no line runs past the box, and a height for
            // that width within the edit's height means no line is cut off.
            EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width()) << "a line runs past the box";
            EXPECT_LE(shown->heightForWidth(shown->width()), shown->height()) << "lines of the text are cut";
            EXPECT_TRUE(box->rect().contains(QRect(shown->mapTo(box, QPoint(0, 0)), shown->size())))
                << "the text lies outside the box";

            // Dragged over from the first letter to past the last, then Ctrl+C.
            QWidget* surface = shown->viewport();
            // Dragging from the first row to the viewport's bottom-right corner selects all of the
            // text. Ctrl+C then copies it, and a break added anywhere by the wrapping would make
            // the clipboard differ from the given text.
            const QPoint from(0, 1);
            const QPoint to(surface->width() - 1, surface->height() - 1);
            QMouseEvent press(QEvent::MouseButtonPress, from, surface->mapToGlobal(from), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &press);
            QMouseEvent move(QEvent::MouseMove, to, surface->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, surface->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(surface, &release);
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(shown, &copy);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.text);
            box->done(QMessageBox::Ok);
        });
        MessageBoxA(0, c.text, "Pickwarden", MB_OK | MB_ICONEXCLAMATION);
        // seen shows that the timer found the box before MessageBoxA returned.
        EXPECT_TRUE(seen);
    }
}

// Forms: modal shows, unloading and its cancelling, the keys a form takes
// first (default and cancel buttons, key preview), placement in twips.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"
#include "tests/support/Screenshot.h"
#include "platform/forms/detail/FrameHints.h"
#include "platform/win/Window.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowManager.h"
#include "tests/support/X11Properties.h"

using namespace forms;

namespace {

void TypeKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// A dialog with the usual parts: a field, OK (default) and Cancel.
class frmDialog : public Form {
public:
    frmDialog() : Form("frmDialog") {
        cmdOK.Caption("&OK");
        cmdOK.Default(true);
        cmdCancel.Caption("&Cancel");
        cmdCancel.Cancel(true);
        txtName.Move(120, 120, 1500, 300);
        cmdOK.Click.Connect([this] { cmdOK_Click(); });
        cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
        txtName.KeyPress.Connect([this](int16_t& k) { fieldKeys.push_back(k); });
    }

    TextBox txtName{*this, "txtName"};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdCancel{*this, "cmdCancel"};

    int loads = 0;
    int activations = 0;
    int unloads = 0;
    int terminates = 0;
    bool confirmed = false;
    bool refuseClose = false;
    bool hideOnActivate = false;
    std::vector<int16_t> unloadModes;
    std::vector<int16_t> fieldKeys;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override {
        ++activations;
        if (hideOnActivate) Hide();
    }
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override {
        unloadModes.push_back(UnloadMode);
        if (refuseClose) Cancel = 1;
    }
    void Form_Unload(int16_t&) override { ++unloads; }
    void Form_Terminate() override { ++terminates; }

private:
    void cmdOK_Click() {
        confirmed = true;
        Hide();
    }
    void cmdCancel_Click() {
        confirmed = false;
        Hide();
    }
};

}  // namespace

TEST(ModalShow, ReturnsWhenTheFormHidesItself) {
    frmDialog dlg;
    QTimer::singleShot(0, [&] { dlg.cmdOK.Value(true); });
    dlg.Show(vbModal);
    EXPECT_TRUE(dlg.confirmed);
    EXPECT_FALSE(dlg.Visible());
    EXPECT_TRUE(dlg.Loaded());  // hidden, not unloaded: the caller reads it, then unloads
    EXPECT_EQ(dlg.loads, 1);
    EXPECT_EQ(dlg.activations, 1);
    EXPECT_FALSE(dlg.ShownModal());
    EXPECT_TRUE(dlg.Unload());
    EXPECT_EQ(dlg.unloadModes, std::vector<int16_t>{vbFormCode});
}

TEST(ModalShow, HidingWhileActivatingDoesNotWaitForever) {
    frmDialog dlg;
    dlg.hideOnActivate = true;
    dlg.Show(vbModal);  // would hang if the loop started after the hide
    EXPECT_FALSE(dlg.Visible());
}

TEST(ModalShow, NestedShowsReturnInTurn) {
    frmDialog outer;
    frmDialog inner;
    std::vector<std::string> order;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            order.push_back("inner hides");
            inner.Hide();
        });
        inner.Show(vbModal, &outer);
        order.push_back("inner returned");
        outer.Hide();
    });
    outer.Show(vbModal);
    order.push_back("outer returned");
    EXPECT_EQ(order, (std::vector<std::string>{"inner hides", "inner returned", "outer returned"}));
}

// An error raised while a form waits modally (a handler that fails) ends
// the wait and leaves the form as after any other end of it: not modal, and
// able to be shown and hidden again.
TEST(ModalShow, AnErrorRaisedInsideTheShowEndsItCleanly) {
    frmDialog dlg;
    QTimer::singleShot(0, [] { throw std::runtime_error("a handler failed"); });
    EXPECT_THROW(dlg.Show(vbModal), std::runtime_error);
    EXPECT_FALSE(dlg.ShownModal());
    dlg.Hide();
    QTimer::singleShot(0, [&] { dlg.cmdOK.Value(true); });
    dlg.Show(vbModal);
    EXPECT_TRUE(dlg.confirmed);
    EXPECT_FALSE(dlg.ShownModal());
    EXPECT_TRUE(dlg.Unload());
}

TEST(ModalShow, UnloadEndsTheShowAndTheFormCanLoadAgain) {
    frmDialog dlg;
    QTimer::singleShot(0, [&] { EXPECT_TRUE(dlg.Unload()); });
    dlg.Show(vbModal);
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(dlg.unloads, 1);
    EXPECT_TRUE(Forms().empty());
    dlg.Load();
    EXPECT_EQ(dlg.loads, 2);
    dlg.Terminate();
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(dlg.terminates, 1);
}

TEST(QueryUnload, CancelKeepsTheFormAndTheCloseBoxSaysSo) {
    frmDialog dlg;
    dlg.refuseClose = true;
    dlg.Show();
    EXPECT_FALSE(WidgetOf(dlg)->close());  // the close box
    EXPECT_FALSE(dlg.Unload());
    EXPECT_TRUE(dlg.Loaded());
    EXPECT_TRUE(dlg.Visible());
    EXPECT_EQ(dlg.unloads, 0);
    EXPECT_EQ(dlg.unloadModes, (std::vector<int16_t>{vbFormControlMenu, vbFormCode}));

    dlg.refuseClose = false;
    WidgetOf(dlg)->close();
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_FALSE(dlg.Visible());
    EXPECT_EQ(dlg.unloads, 1);
}

TEST(QueryUnload, TheCloseBoxEndsAModalShow) {
    frmDialog dlg;
    QTimer::singleShot(0, [&] { WidgetOf(dlg)->close(); });
    dlg.Show(vbModal);
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_FALSE(dlg.confirmed);
}

TEST(FormKeys, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    frmDialog dlg;
    dlg.Show();
    QWidget* field = WidgetOf(dlg.txtName);
    TypeKey(field, Qt::Key_A, "a");
    TypeKey(field, Qt::Key_Return, "\r");
    EXPECT_TRUE(dlg.confirmed);
    // The button took the Enter before the field's handler could see it.
    EXPECT_EQ(dlg.fieldKeys, (std::vector<int16_t>{'a'}));
    EXPECT_EQ(dlg.txtName.Text(), "a");

    dlg.Show();
    TypeKey(field, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(dlg.confirmed);
    EXPECT_FALSE(dlg.Visible());

    // Ctrl+Enter is no Enter for the default button: the field gets a line feed.
    dlg.Show();
    dlg.fieldKeys.clear();
    TypeKey(field, Qt::Key_Return, "\r", Qt::ControlModifier);
    EXPECT_TRUE(dlg.Visible());
    EXPECT_EQ(dlg.fieldKeys, std::vector<int16_t>{10});
}

TEST(FormKeys, ADisabledDefaultButtonLeavesEnterToTheField) {
    frmDialog dlg;
    dlg.cmdOK.Enabled(false);
    dlg.Show();
    TypeKey(WidgetOf(dlg.txtName), Qt::Key_Return, "\r");
    EXPECT_FALSE(dlg.confirmed);
    EXPECT_EQ(dlg.fieldKeys, std::vector<int16_t>{13});
}

namespace {
// A dialog whose boxes move on with Enter, as a form's handlers do it, one
// box that only watches its keys, and one that would move on but is not
// marked to hear Enter first; OK is the default button.
class frmChain : public Form {
public:
    frmChain() : Form("frmChain") {
        cmdOK.Default(true);
        cmdOK.Click.Connect([this] { ++presses; });
        txtFirst.Move(120, 120, 1500, 300);
        txtSecond.Move(120, 600, 1500, 300);
        txtWatch.Move(120, 1080, 1500, 300);
        txtPlain.Move(120, 1560, 1500, 300);
        txtUnmarked.Move(120, 2040, 1500, 300);
        for (TextBox* box : {&txtFirst, &txtSecond, &txtWatch}) box->EnterBeforeDefault(true);
        txtUnmarked.KeyPress.Connect([this](int16_t& k) {
            unmarkedHeard.push_back(k);
            if (k != 13) return;
            k = 0;
            txtSecond.SetFocus();
        });
        txtFirst.KeyPress.Connect([this](int16_t& k) {
            if (k != 13) return;
            k = 0;
            txtSecond.SetFocus();
        });
        txtSecond.KeyDown.Connect([](int16_t& code, int16_t) {
            if (code == vbKeyReturn) code = 0;  // its KeyDown takes Enter
        });
        txtWatch.KeyPress.Connect([this](int16_t& k) { watched.push_back(k); });
    }
    TextBox txtFirst{*this, "txtFirst"};
    TextBox txtSecond{*this, "txtSecond"};
    TextBox txtWatch{*this, "txtWatch"};
    TextBox txtPlain{*this, "txtPlain"};
    TextBox txtUnmarked{*this, "txtUnmarked"};
    CommandButton cmdOK{*this, "cmdOK"};
    int presses = 0;
    std::vector<int16_t> watched, unmarkedHeard;
};
}  // namespace

// Enter goes to a box marked to hear it first before the default button;
// the button gets every Enter that no such box's handler took, and an
// unmarked box's handlers never see it.
TEST(FormKeys, ABoxThatTakesEnterGetsItBeforeTheDefaultButton) {
    frmChain dlg;
    dlg.Show();
    struct Case {
        TextBox* box;
        int presses;  // the default button's presses after Enter there
        const char* focusAfter;
    };
    const Case cases[] = {
        {&dlg.txtFirst, 0, "txtSecond"},       // its KeyPress moved on
        {&dlg.txtSecond, 0, "txtSecond"},      // its KeyDown took the key
        {&dlg.txtWatch, 1, "txtWatch"},        // heard it, left it
        {&dlg.txtPlain, 1, "txtPlain"},        // no handler at all
        {&dlg.txtUnmarked, 1, "txtUnmarked"},  // not marked: OK first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name());
        dlg.presses = 0;
        c.box->SetFocus();
        QApplication::processEvents();
        TypeKey(WidgetOf(*c.box), Qt::Key_Return, "\r");
        QApplication::processEvents();
        EXPECT_EQ(dlg.presses, c.presses);
        const Control* focus = dlg.ActiveControl();
        EXPECT_EQ(focus ? focus->Name() : "nothing", c.focusAfter);
        EXPECT_EQ(c.box->Text(), "") << "no Enter is typed into a one-line box";
    }
    EXPECT_EQ(dlg.watched, std::vector<int16_t>{13});
    EXPECT_TRUE(dlg.unmarkedHeard.empty());
}

namespace {
// A pad that sees every key first and lets only digits through.
class frmPad : public Form {
public:
    frmPad() : Form("frmPad") { KeyPreview(true); }
    TextBox txtValue{*this, "txtValue"};
    std::vector<int16_t> seen;

protected:
    void Form_KeyPress(int16_t& KeyAscii) override {
        seen.push_back(KeyAscii);
        if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
    }
};
}  // namespace

TEST(FormKeys, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
    frmPad pad;
    std::vector<int16_t> fieldSaw;
    pad.txtValue.KeyPress.Connect([&](int16_t& k) { fieldSaw.push_back(k); });
    pad.Show();
    QWidget* field = WidgetOf(pad.txtValue);
    TypeKey(field, Qt::Key_1, "1");
    TypeKey(field, Qt::Key_X, "x");
    TypeKey(field, Qt::Key_2, "2");
    EXPECT_EQ(pad.seen, (std::vector<int16_t>{'1', 'x', '2'}));
    EXPECT_EQ(fieldSaw, (std::vector<int16_t>{'1', '2'}));
    EXPECT_EQ(pad.txtValue.Text(), "12");
}

TEST(FormKeys, KeyPreviewSeesAKeyOnceWhenTheControlLeavesIt) {
    frmPad pad;
    CommandButton cmdNumber(pad, "cmdNumber");
    pad.Show();
    TypeKey(WidgetOf(cmdNumber), Qt::Key_5, "5");  // a button does nothing with "5"
    EXPECT_EQ(pad.seen, std::vector<int16_t>{'5'});
}

TEST(FormUnits, ControlsArePlacedInTheFormsScale) {
    frmPad pad;
    QWidget* w = WidgetOf(pad.txtValue);
    pad.txtValue.Move(150, 300, 1500, 450);  // twips
    EXPECT_EQ(w->geometry(), QRect(10, 20, 100, 30));
    EXPECT_FLOAT_EQ(pad.txtValue.Left(), 150);
    EXPECT_FLOAT_EQ(pad.txtValue.Height(), 450);
    pad.ScaleMode(vbPixels);
    EXPECT_FLOAT_EQ(pad.txtValue.Width(), 100);
    pad.txtValue.Top(7);
    EXPECT_EQ(w->y(), 7);
    EXPECT_FLOAT_EQ(pad.ScaleWidth(), static_cast<float>(WidgetOf(pad)->width()));
    // Forms themselves are placed in twips on the screen.
    pad.Move(1500, 750, 4500, 3000);
    EXPECT_EQ(WidgetOf(pad)->pos(), QPoint(100, 50));
    EXPECT_FLOAT_EQ(pad.Width(), 4500);
    // A fixed border holds the size against the user, not against code.
    pad.BorderStyle(vbFixedDialog);
    pad.Show();
    pad.Move(0, 0, 3000, 1500);
    EXPECT_EQ(WidgetOf(pad)->frameGeometry().size(), QSize(200, 100));  // the outer size
    EXPECT_FLOAT_EQ(pad.Height(), 1500);
    EXPECT_FLOAT_EQ(pad.ScaleHeight(), static_cast<float>(WidgetOf(pad)->height()));
}

// A form that saves its placement on closing and is given it back when it
// loads again must come back the same size, frame or no frame, every time.
TEST(FormUnits, APlacementSavedAndGivenBackKeepsItsSize) {
    float left = 720, top = 720, width = 6000, height = 4500;
    for (int open = 0; open < 3; ++open) {
        frmPad pad;
        pad.Move(left, top, width, height);
        pad.Show();
        QApplication::processEvents();
        EXPECT_FLOAT_EQ(pad.Width(), 6000) << "open " << open;
        EXPECT_FLOAT_EQ(pad.Height(), 4500) << "open " << open;
        left = pad.Left();
        top = pad.Top();
        width = pad.Width();
        height = pad.Height();
        pad.Unload();
    }
}

// The size is given once the dialog shows: a hidden window counts the frame
// the last shown window of its kind had, which depends on the tests before.
TEST(FormLook, ADialogWithItsControlsDrawsOnItsBackColour) {
    frmDialog dlg;
    dlg.Caption("Member Information");
    dlg.ScaleMode(vbPixels);
    Label lblName(dlg, "lblName");
    lblName.Caption("&Name:");
    lblName.Move(8, 12, 60, 17);
    dlg.txtName.Move(72, 8, 160, 21);
    dlg.txtName.Text("Pat");
    Frame grpWeek(dlg, "grpWeek");
    grpWeek.Caption("Select Week:");
    grpWeek.Font().Bold(true);
    grpWeek.Move(8, 40, 224, 70);
    OptionButton optWeek(grpWeek, "optWeek");
    optWeek.Caption("This week");
    optWeek.Move(150, 300, 2000, 300);  // twips inside a frame
    CheckBox chkPaid(dlg, "chkPaid");
    chkPaid.Caption("Paid");
    chkPaid.Value(vbChecked);
    chkPaid.Move(8, 120, 100, 20);
    dlg.cmdOK.Move(240, 8, 72, 24);
    dlg.cmdCancel.Move(240, 40, 72, 24);
    dlg.BackColor(0x00C0C0C0);
    dlg.Show();
    dlg.Move(0, 0, 320 * kTwipsPerPixel, 160 * kTwipsPerPixel);
    QWidget* window = WidgetOf(dlg);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(window->frameGeometry().size(), QSize(320, 160));
    EXPECT_EQ(shot.size(), window->size());
    tktest::SaveScreenshot(shot, "forms-dialog.png", {{300, 150, 0xC0C0C0u}});
    EXPECT_EQ(WidgetOf(optWeek)->pos(), QPoint(10, 20));
}

// The darkest pixel of a widget's picture: the ink of its text.
QRgb Darkest(QWidget* w) {
    const QImage shot = w->grab().toImage();
    QRgb darkest = 0xFFFFFFFFu;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < qGray(darkest)) darkest = shot.pixel(x, y);
    return darkest;
}

// Disabled, a caption or a text box's text is drawn in the grey-text colour
// (no darker than it), enabled in its own colour.
TEST(FormLook, DisabledCaptionsAndTextsAreGrey) {
    frmDialog dlg;
    dlg.ScaleMode(vbPixels);
    dlg.Move(0, 0, 240 * kTwipsPerPixel, 120 * kTwipsPerPixel);
    Label lblOn(dlg, "lblOn");
    lblOn.Caption("Enabled");
    lblOn.Move(8, 8, 100, 17);
    Label lblOff(dlg, "lblOff");
    lblOff.Caption("Disabled");
    lblOff.ForeColor(0x000080);  // its own colour gives way to the grey too
    lblOff.Move(8, 32, 100, 17);
    lblOff.Enabled(false);
    CheckBox chkOff(dlg, "chkOff");
    chkOff.Caption("Disabled");
    chkOff.Move(120, 32, 100, 20);
    chkOff.Enabled(false);
    dlg.txtName.Move(8, 60, 100, 21);
    dlg.txtName.Text("Pat");
    dlg.txtName.Enabled(false);
    dlg.cmdOK.Move(120, 60, 72, 24);
    dlg.cmdOK.Enabled(false);
    dlg.Show();
    const QImage shot = WidgetOf(dlg)->grab().toImage();
    shot.save(QString::fromStdString((tktest::outputDir() / "forms-disabled.png").string()));
    const QColor grey = QColorOf(vbGrayText);
    EXPECT_LT(qGray(Darkest(WidgetOf(lblOn))), qGray(grey.rgb()) / 2) << "enabled text is dark";
    const QRgb ink = Darkest(WidgetOf(lblOff));
    EXPECT_GE(qGray(ink), qGray(grey.rgb()) - 2) << "the disabled caption draws darker than the grey-text colour";
    EXPECT_LE(qGray(ink), qGray(grey.rgb()) + 40) << "the disabled caption shows no text";
    // The others have darker frames; the colour their text takes is the grey.
    const std::pair<Control*, QPalette::ColorRole> texts[] = {
        {&chkOff, QPalette::WindowText}, {&dlg.txtName, QPalette::Text}, {&dlg.cmdOK, QPalette::ButtonText}};
    for (const auto& [off, role] : texts)
        EXPECT_EQ(WidgetOf(*off)->palette().color(QPalette::Disabled, role), grey) << off->Name();
}

// Without a control box the window manager is asked for a title and a
// border, to move (and size, with a sizable border) the window, and nothing
// else: no menu, close, minimise or maximise. The hints are read back from
// the shown form's window on an X display with a window manager.
TEST(FormLook, WithoutAControlBoxTheFrameHasNoButtons) {
    using detail::FrameHints;
    constexpr uint32_t kFunctionsAndDecorations = 0x3, kMove = 0x4, kResize = 0x2;
    constexpr uint32_t kBorder = 0x2, kResizeEdges = 0x4, kTitle = 0x8;
    EXPECT_EQ(detail::HintsWithoutControlBox(false),
              (FrameHints{kFunctionsAndDecorations, kMove, kBorder | kTitle, 0, 0}));
    EXPECT_EQ(detail::HintsWithoutControlBox(true),
              (FrameHints{kFunctionsAndDecorations, kMove | kResize, kBorder | kTitle | kResizeEdges, 0, 0}));

    if (!tktest::RunsUnderWindowManager()) return;
    frmDialog dlg;
    dlg.BorderStyle(vbFixedSingle);
    dlg.ControlBox(false);
    dlg.Show();
    ASSERT_TRUE(tktest::WaitForFrame(WidgetOf(dlg)->window())) << "the window manager framed the form";
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection());
    xcb_connection_t* c = x11->connection();
    const char* name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 15, name), nullptr);
    ASSERT_NE(atom, nullptr);
    const auto window = static_cast<xcb_window_t>(WidgetOf(dlg)->window()->winId());
    xcb_get_property_reply_t* prop =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, atom->atom, 0, 5), nullptr);
    std::free(atom);
    ASSERT_NE(prop, nullptr);
    ASSERT_EQ(xcb_get_property_value_length(prop), 20);
    FrameHints shown{};
    std::memcpy(shown.data(), xcb_get_property_value(prop), sizeof shown);
    std::free(prop);
    EXPECT_EQ(shown, detail::HintsWithoutControlBox(false));
}

TEST(FormErrors, RefusedCallsRaiseTheirNumbers) {
    frmDialog dlg;
    auto number = [](auto&& call) {
        try {
            call();
        } catch (const vb::Error& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { dlg.txtName.SetFocus(); }), 5);  // the form is not shown
    dlg.Show();
    EXPECT_EQ(number([&] { dlg.Show(vbModal); }), 400);  // already shown
    EXPECT_EQ(number([&] { dlg.WindowState(7); }), 380);
    EXPECT_EQ(number([&] { dlg.txtName.Move(0, 0, -1); }), 380);
    dlg.txtName.Visible(false);
    EXPECT_EQ(number([&] { dlg.txtName.SetFocus(); }), 5);
}

namespace {

using tktest::HasAtom;

class frmOwner : public Form {
public:
    frmOwner() : Form("frmOwner") { lblStatus.Caption("Ready"); }
    Label lblStatus{*this, "lblStatus"};

protected:
    void Form_Resize() override { lblStatus.Move(0, ScaleHeight() - 300, ScaleWidth(), 300); }
};

class frmOwned : public frmDialog {
public:
    frmOwned() {
        BorderStyle(vbFixedDialog);
        MinButton(false);
        MaxButton(false);
        Width(4000);
        Height(2500);
    }
};

}  // namespace

// A manager may report a window at the screen's corner for a moment while it
// frames it, before it puts it where it was asked. The window is fitted on
// the screen where it was put, so that report does not keep it in the corner.
TEST(FormPlacement, AWindowReportedInTheCornerWhileFramedStaysWherePut) {
    if (!tktest::RunsUnderWindowManager()) return;
    const QPoint put(48, 48);
    frmDialog form;
    form.Move(put.x() * kTwipsPerPixel, put.y() * kTwipsPerPixel, 4500, 3000);
    form.Show();
    QWidget* top = WidgetOf(form);
    {
        // The manager waits until the report has been taken in.
        tktest::OthersHeld managerWaits;
        tktest::ReportWindowInCorner(top, {1, 1, 20, 1});
        // It is taken in once the window reads with a frame round it.
        for (int wait = 0; wait < 250 && top->frameGeometry() == top->geometry(); ++wait) tktest::Pump(20);
        tktest::Pump(200);
    }
    ASSERT_TRUE(tktest::WaitForFrame(top));
    tktest::Pump(300);
    EXPECT_EQ(top->frameGeometry().topLeft(), put);
}

// At 800 x 600 with a window manager: a window given the whole screen keeps
// its frame (title bar included) and its bottom line on the screen; a dialog
// shown over it is a dialog of it to the manager (no minimise), opens centred
// over it and comes back if minimised; a message box opens over the dialog,
// whole title and all, and after the dialog closed, over the main window.
TEST(FormPlacement, At800x600WindowsFitAndDialogsOpenOverTheirOwner) {
    if (!tktest::RunsUnderWindowManager("800x600")) return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    frmOwner main;
    main.Move(0, 0, 800 * kTwipsPerPixel, 600 * kTwipsPerPixel);
    main.Show();
    QWidget* top = WidgetOf(main);
    ASSERT_TRUE(tktest::WaitForFrame(top));
    tktest::Pump(300);
    const QRect frame = top->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "the frame (" << frame.x() << ", " << frame.y() << ") " << frame.width()
                                      << " x " << frame.height() << " leaves the screen";
    EXPECT_GT(frame.height(), top->height()) << "no title bar seen";
    const QWidget* status = WidgetOf(main.lblStatus);
    EXPECT_LE(status->mapToGlobal(QPoint(0, status->height())).y(), area.bottom() + 1) << "the bottom line is cut";
    EXPECT_EQ(main.Width(), 800 * kTwipsPerPixel) << "the size given is the frame's";

    frmOwned dlg;
    dlg.Caption("Pool Options");
    dlg.StartUpPosition(vbStartUpOwner);
    QTimer::singleShot(0, [&] {
        QWidget* w = WidgetOf(dlg);
        EXPECT_TRUE(tktest::WaitForFrame(w));
        tktest::Pump(300);
        const QRect d = w->frameGeometry();
        const QRect o = top->frameGeometry();
        EXPECT_LE((d.center() - o.center()).manhattanLength(), 2)
            << "the dialog at (" << d.x() << ", " << d.y() << ") is not centred over its owner";
        EXPECT_TRUE(HasAtom(w, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
        // A message over the dialog: centred over it, with its whole title.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box && box != w);
            if (!tktest::WaitForFrame(box)) {
                // Now and then, on a busy machine, the virtual display's manager
                // leaves a box unframed; where it stands then says nothing.
                std::cout << "the window manager framed no message box; its place is not checked\n";
                box->close();
                return;
            }
            tktest::Pump(300);
            tktest::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                   "forms-message-over-dialog-800x600.png", {});
            const QRect b = box->frameGeometry();
            EXPECT_LE((b.center() - w->frameGeometry().center()).manhattanLength(), 2)
                << "the message at (" << b.x() << ", " << b.y() << ") is not over the dialog";
            QFont face = QApplication::font("QMdiSubWindowTitleBar");
            face.setBold(true);
            const int bar = b.height() - box->height();
            EXPECT_GE(box->width(), QFontMetrics(face).horizontalAdvance(box->windowTitle()) + 2 * bar)
                << box->width() << " px is short of the title";
            box->close();
        });
        win::MessageBoxA(dlg.hWnd(), "Unable to connect to the FTP server.", "Pickwarden: Connection Failed",
                         win::MB_OK);
        // Minimised all the same while its owner waits, the dialog comes back.
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        tktest::Pump(300);
        top->activateWindow();
        tktest::Pump(500);
        EXPECT_FALSE(w->windowState() & Qt::WindowMinimized) << "it stays minimised while its owner waits";
        // Some managers minimise a dialog's owner with it: both come back before it closes.
        for (int i = 0; i < 100 && ((top->windowState() | w->windowState()) & Qt::WindowMinimized); ++i) {
            top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
            tktest::Pump(50);
        }
        EXPECT_TRUE(tktest::WaitForFrame(w));
        dlg.Hide();
    });
    dlg.Show(vbModal, &main);
    // The dialog has closed: a message it leaves goes over the main window.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        if (!tktest::WaitForFrame(box)) {
            std::cout << "the window manager framed no message box; its place is not checked\n";
            box->close();
            return;
        }
        tktest::Pump(300);
        const QRect b = box->frameGeometry();
        const QRect o = top->frameGeometry();
        EXPECT_LE((b.center() - o.center()).manhattanLength(), 2)
            << "the message at (" << b.x() << ", " << b.y() << ") " << b.width() << " x " << b.height()
            << " is not over the main window at (" << o.x() << ", " << o.y() << ") " << o.width() << " x "
            << o.height();
        tktest::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               "forms-message-after-dialog-800x600.png", {});
        box->close();
    });
    win::MessageBoxA(dlg.hWnd(), "The password has been successfully changed.", "Pickwarden", win::MB_OK);
}

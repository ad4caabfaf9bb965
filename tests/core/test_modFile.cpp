// The centred message box and the common-dialog wrappers: filters, default
// extension, cancel results and the folder browser's callback. Dialogs are
// answered by the shell layer's test switch; one message box is shown for
// real on the offscreen platform and answered by code.
#include "core/modFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/modBase.h"
#include "platform/shell/Dialogs.h"
#include "platform/win/Host.h"
#include "platform/win/TestHooks.h"
#include "platform/win/Window.h"
#include "tests/support/TestPaths.h"

namespace {

using shell::FileFilter;
using shell::testhooks::DialogKind;
using shell::testhooks::DialogReply;
using shell::testhooks::DialogRequest;
using tktest::ScratchDir;

// Answers every dialog with the reply the test sets and keeps the requests.
class Dialogs {
public:
    // The hook captures this. While the object lives, every dialog is recorded and answered with
    // the current reply. The destructor installs an empty handler so that no later dialog reaches
    // a destroyed object.
    Dialogs() {
        shell::testhooks::AnswerDialogs([this](const DialogRequest& r) {
            requests.push_back(r);
            return reply;
        });
    }
    ~Dialogs() { shell::testhooks::AnswerDialogs({}); }
    // Copying is deleted because the installed lambda holds this: a copy's destructor would clear
    // the hook while the original still expects answers.
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // Resetting reply first keeps a colour or custom colours set by an earlier answer from leaking
    // into this one.
    void choose(const std::string& path) {
        reply = DialogReply{};
        reply.accept = true;
        reply.path = path;
    }
    void chooseColor(win::COLORREF color) {
        reply = DialogReply{};
        reply.accept = true;
        reply.color = color;
    }
    // A default DialogReply is not accepted, so every wrapper sees a cancel.
    void cancel() { reply = DialogReply{}; }
    // at() throws std::out_of_range when no dialog was opened, because size() - 1 then wraps to
    // the largest size_t.
    const DialogRequest& last() const { return requests.at(requests.size() - 1); }

    DialogReply reply;
    std::vector<DialogRequest> requests;
};

// Real message boxes on the offscreen platform, answered by the window
// layer's switch (or by code) while it lives.
class RealBoxes {
public:
    // Boxes are really shown on the headless platform. The tests that pass 0 answer each box from
    // a timer themselves.
    explicit RealBoxes(int answer) {
        shell::testhooks::ShowDialogsHeadless(true);
        win::testhooks::AnswerMessageBoxes(answer);
    }
    // Undoes the two switches in the reverse order of the constructor.
    ~RealBoxes() {
        win::testhooks::AnswerMessageBoxes(0);
        shell::testhooks::ShowDialogsHeadless(false);
    }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;
};

// The switch answers vbNo, and LastBox records what the box was given. An empty title becomes
// "Application Message", while ProductTitle shows "Pickwarden".
TEST(CenteredMessage, WithoutPresenterTheBoxIsShown) {
    RealBoxes boxes(modFile::vbNo);
    EXPECT_EQ(modFile::ShowMessage("Delete this member?", modFile::vbQuestion | modFile::vbYesNo, ""), modFile::vbNo);
    EXPECT_EQ(win::testhooks::LastBox().title, "Application Message");
    EXPECT_EQ(win::testhooks::LastBox().text, "Delete this member?");
    EXPECT_EQ(win::testhooks::LastBox().style, 36u);
    modFile::ShowMessage("Error #5: x", modFile::vbExclamation, modFile::ProductTitle);
    EXPECT_EQ(win::testhooks::LastBox().title, "Pickwarden");
}

// A real box over an owner window: icon, buttons, centring and the answer.
TEST(CenteredMessage, RealBoxIsCentredOverItsOwner) {
    // Answer 0, so the timer below must click the box itself.
    RealBoxes boxes(0);
    QWidget owner;
    owner.setGeometry(40, 30, 800, 600);
    owner.show();
    const win::HWND handle = win::AttachWidget(&owner);
    bool seen = false;
    // A zero-delay timer fires inside ShowMessage's modal loop, so the box is the active modal
    // widget. If none is found, seen stays false and the check after the call fails.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->windowTitle(), "Pickwarden");
        // vbYesNoCancel gives exactly three buttons.
        EXPECT_EQ(box->buttons().size(), 3);
        const QRect o = owner.frameGeometry();
        const QRect b = box->frameGeometry();
        // One pixel of slack allows for rounding when a size is odd.
        EXPECT_LE(std::abs(b.center().x() - o.center().x()), 1);
        EXPECT_LE(std::abs(b.center().y() - o.center().y()), 1);
        // Clicking No ends the modal loop, so ShowMessage returns vbNo.
        box->button(QMessageBox::No)->click();
    });
    const int32_t answer = modFile::ShowMessage("Save the changes?", modFile::vbQuestion | modFile::vbYesNoCancel,
                                                modFile::ProductTitle, handle);
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, modFile::vbNo);
}

// A box takes the keyboard as it opens: Return presses its default button
// and Esc its cancel button, without a click first.
TEST(CenteredMessage, RealBoxIsAnsweredByTheKeyboardAlone) {
    // The platform constant is cast so that it combines with the int32_t modFile flags.
    constexpr auto kOKCancel = static_cast<int32_t>(win::MB_OKCANCEL);
    RealBoxes boxes(0);
    QWidget owner;
    owner.setGeometry(40, 30, 700, 500);
    owner.show();
    const win::HWND handle = win::AttachWidget(&owner);
    struct Case {
        int32_t style;
        int key;
        // Return presses the default button, which is the first one unless vbDefaultButton2 or 3
        // picks another; Esc presses the cancel button. For example, OKCancel with
        // vbDefaultButton2 answers vbCancel on Return.
        int32_t answer;
    } cases[] = {
        {modFile::vbExclamation, Qt::Key_Return, modFile::vbOK},
        {kOKCancel, Qt::Key_Escape, modFile::vbCancel},
        {kOKCancel | modFile::vbDefaultButton2, Qt::Key_Return, modFile::vbCancel},
        {modFile::vbYesNo | modFile::vbQuestion, Qt::Key_Return, modFile::vbYes},
        {modFile::vbYesNo | modFile::vbDefaultButton2, Qt::Key_Return, modFile::vbNo},
        {modFile::vbYesNoCancel | modFile::vbDefaultButton3, Qt::Key_Return, modFile::vbCancel},
        {modFile::vbYesNoCancel, Qt::Key_Escape, modFile::vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + ", key " + std::to_string(c.key));
        QTimer::singleShot(0, [&] {
            // Events are pumped a few times so that the box finishes opening and receives focus
            // before the key is sent.
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QWidget* focus = QApplication::focusWidget();
            // When focus is outside the box the case fails, but the first button is still clicked
            // so that ShowMessage returns and the loop goes on.
            if (!focus || focus->window() != box) {
                ADD_FAILURE() << "the box opened without the keyboard";
                box->buttons().first()->click();
                return;
            }
            QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(focus, &down);
            QKeyEvent up(QEvent::KeyRelease, c.key, Qt::NoModifier);
            // The release goes to whatever holds focus after the press, since the press may
            // already have closed the box.
            if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &up);
        });
        EXPECT_EQ(modFile::ShowMessage("Replace the logo?", c.style, modFile::ProductTitle, handle), c.answer);
    }
}

// The box is laid out as it opens (a long text wraps, a short one leaves it
// narrow): it is centred with the size it then has, and a narrow box is
// widened so that its title shows whole.
TEST(CenteredMessage, RealBoxIsCentredWithItsFinalSizeAndShowsItsWholeTitle) {
    RealBoxes boxes(0);
    QWidget owner;
    owner.setGeometry(60, 40, 640, 480);
    owner.show();
    const win::HWND handle = win::AttachWidget(&owner);
    // The long text must wrap. The second case pairs a short text with a long title, so its box
    // has to be widened to show the title.
    const std::string longText =
        "Network security cannot be turned on while the Pool Administrator has no password: a Network User "
        "could then open the pool as the Pool Administrator. Give the Pool Administrator a password on the "
        "Members screen first, then turn network security on again.";
    const struct {
        std::string text;
        std::string title;
    } cases[] = {
        {longText, "Pickwarden"},
        {"Connection Failed", "Pickwarden Pool Manager - Web Publishing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            const QRect o = owner.frameGeometry();
            const QRect b = box->frameGeometry();
            EXPECT_LE(std::abs(b.center().x() - o.center().x()), 1) << b.x() << " in " << o.x() << ".." << o.right();
            EXPECT_LE(std::abs(b.center().y() - o.center().y()), 1) << b.y() << " in " << o.y() << ".." << o.bottom();
            // The title bar's icon and close button take room beside the title.
            const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
            // 64 pixels are allowed beside the title's own width.
            EXPECT_GE(box->width(), title.horizontalAdvance(box->windowTitle()) + 64);
            box->buttons().first()->click();
        });
        // The answer is ignored here; only the layout is checked.
        modFile::ShowMessage(c.text, modFile::vbExclamation, c.title, handle);
        EXPECT_TRUE(seen);
    }
}

// Every dialog is cancelled, so ShowOpenDialog returns "" and only the request is checked.
// Descriptions and extensions split on "|" and pair in order as "Desc (*.ext)" with "*.ext", then
// "All Files" is appended. When the list is empty or the counts differ, only "All Files" remains;
// the index is always 1.
TEST(FileDialogWrappers, FilterListFromTheSystemsFilterTexts) {
    Dialogs dialogs;
    dialogs.cancel();
    const FileFilter all{"All Files (*.*)", "*.*"};
    struct Case {
        std::string descriptions;
        std::string extensions;
        std::vector<FileFilter> filters;
    } cases[] = {
        {"", "fdb", {all}},
        {"Football Database", "fdb", {{"Football Database (*.fdb)", "*.fdb"}, all}},
        {"Text|Comma-Delimited File",
         "txt|csv",
         {{"Text (*.txt)", "*.txt"}, {"Comma-Delimited File (*.csv)", "*.csv"}, all}},
        {"Text|Comma-Delimited File", "txt", {all}},  // counts differ
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modFile::ShowOpenDialog(0, "t", "", c.descriptions, c.extensions), "");
        EXPECT_EQ(dialogs.last().filters, c.filters) << c.descriptions;
        EXPECT_EQ(dialogs.last().filterIndex, 1u);
    }
}

TEST(FileDialogWrappers, OpenReturnsExistingFilesOnly) {
    ScratchDir dir("tk-modfile");
    // The chosen file must exist on disk, or the open wrapper returns "".
    std::ofstream(dir / "pool.fdb") << "x";
    Dialogs dialogs;
    dialogs.choose((dir / "pool.fdb").string());
    EXPECT_EQ(modFile::ShowOpenDialog(9, "Open Football Database...", dir.path().string(), "Football Database", "fdb"),
              (dir / "pool.fdb").string());
    const DialogRequest& r = dialogs.last();
    EXPECT_EQ(r.kind, DialogKind::Open);
    EXPECT_EQ(r.owner, 9);
    EXPECT_EQ(r.title, "Open Football Database...");
    EXPECT_EQ(r.initialDir, dir.path().string());
    // The flag value is pinned as the exact word passed to the dialog.
    EXPECT_EQ(r.flags, 6148u);

    dialogs.choose((dir / "other.fdb").string());  // refused: the file does not exist
    EXPECT_EQ(modFile::ShowOpenDialog(9, "t", "", "Football Database", "fdb"), "");
    dialogs.cancel();
    EXPECT_EQ(modFile::ShowOpenDialog(9, "t", "", "Football Database", "fdb"), "");
}

// The extension is added only when there is one filter with a non-empty extension and the typed
// name has no dot among its last four characters. "week5.b" has one there; "my.pool.backup" ends
// in "ckup", so ".bak" is added.
TEST(FileDialogWrappers, SaveAddsTheExtensionForASingleFilter) {
    ScratchDir dir("tk-modfile");
    const std::string d = dir.path().string() + "/";
    Dialogs dialogs;
    struct Case {
        std::string typed;
        std::string descriptions;
        std::string extensions;
        std::string result;
    } cases[] = {
        {"week5", "Backup File", "bak", "week5.bak"},
        {"week5.bak", "Backup File", "bak", "week5.bak"},
        {"week5.b", "Backup File", "bak", "week5.b"},  // a dot among the last four characters
        {"my.pool.backup", "Backup File", "bak", "my.pool.backup.bak"},
        {"ab", "Backup File", "bak", "ab.bak"},  // shorter than the extension
        {"week5", "Text|Comma-Delimited File", "txt|csv", "week5"},
        {"week5", "Backup File", "", "week5"},
    };
    for (const Case& c : cases) {
        dialogs.choose(d + c.typed);
        EXPECT_EQ(modFile::ShowSaveDialog(0, "Backup Database...", d, c.descriptions, c.extensions), d + c.result)
            << c.typed;
    }
    EXPECT_EQ(dialogs.last().kind, DialogKind::Save);
    EXPECT_EQ(dialogs.last().flags, 2052u);  // no overwrite question: callers ask about the final name

    dialogs.cancel();
    EXPECT_EQ(modFile::ShowSaveDialog(0, "t", d, "Backup File", "bak"), "");
    dialogs.choose(d + "nowhere/week5");  // the folder must exist
    EXPECT_EQ(modFile::ShowSaveDialog(0, "t", d, "Backup File", "bak"), "");
}

// Accepting returns the reply's colour, and the request carries the owner and the starting colour.
// Each custom slot starts with the same fill value.
TEST(ColorDialogWrapper, ReturnsTheColourOrMinusOne) {
    Dialogs dialogs;
    dialogs.chooseColor(0x00336699);
    EXPECT_EQ(modFile::ShowColorDialog(4, 0x00FF0000), 0x00336699);
    const DialogRequest& r = dialogs.last();
    EXPECT_EQ(r.kind, DialogKind::Color);
    EXPECT_EQ(r.owner, 4);
    EXPECT_EQ(r.flags, 259u);
    EXPECT_EQ(r.color, 0x00FF0000u);
    for (win::COLORREF slot : r.customColors) EXPECT_EQ(slot, 0xFEFEFEFEu);

    // Custom colours the user defines do not carry into the next call.
    dialogs.reply.customColors = shell::CustomColors{};
    modFile::ShowColorDialog(4, 0);
    modFile::ShowColorDialog(4, 0);
    EXPECT_EQ(dialogs.last().customColors[0], 0xFEFEFEFEu);

    dialogs.cancel();
    // A cancel gives -1 whatever the starting colour, even white.
    EXPECT_EQ(modFile::ShowColorDialog(4, 0), -1);
    EXPECT_EQ(modFile::ShowColorDialog(4, 0x00FFFFFF), -1);
}

// DataFolder is shared state, so SetUp saves it and TearDown restores it. SetUp points it at a
// fresh Pool2023 folder with a trailing "/" beside a site folder.
class FolderBrowserWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = modBase::DataFolder;
        std::filesystem::create_directories(dir_ / "Pool2023");
        std::filesystem::create_directories(dir_ / "site");
        modBase::DataFolder = (dir_ / "Pool2023").string() + "/";
    }
    void TearDown() override { modBase::DataFolder = saved_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    ScratchDir dir_{"tk-modfile"};
    std::string saved_;
};

// With an empty start folder the browser starts on DataFolder, without its trailing "/", as both
// its selection and its status text. LastBrowser's status text then shows the highlighted, chosen
// path.
TEST_F(FolderBrowserWrapper, StartsOnTheDataFolderAndShowsTheHighlightedPath) {
    Dialogs dialogs;
    dialogs.choose(path("site"));
    EXPECT_EQ(modFile::BrowseForFolder(3, "Select a directory", ""), path("site"));
    const DialogRequest& r = dialogs.last();
    EXPECT_EQ(r.kind, DialogKind::Folder);
    EXPECT_EQ(r.title, "Select a directory");
    EXPECT_EQ(r.flags, 5u);
    EXPECT_EQ(r.selectedFolder, path("Pool2023"));
    EXPECT_EQ(r.statusText, path("Pool2023"));
    EXPECT_EQ(shell::testhooks::LastBrowser().statusText, path("site"));
}

TEST_F(FolderBrowserWrapper, GivenStartFolderCancelAndRoot) {
    Dialogs dialogs;
    dialogs.cancel();
    // A given start folder is trimmed of its trailing "/" for the selection, and BrowseStartFolder
    // keeps the value as given, even after a cancel.
    EXPECT_EQ(modFile::BrowseForFolder(3, "t", path("site") + "/"), "");
    EXPECT_EQ(dialogs.last().selectedFolder, path("site"));
    EXPECT_EQ(modFile::BrowseStartFolder, path("site") + "/");
    // The root "/" comes back as is rather than being trimmed to "".
    dialogs.choose("/");
    EXPECT_EQ(modFile::BrowseForFolder(3, "t", ""), "/");
}

}  // namespace

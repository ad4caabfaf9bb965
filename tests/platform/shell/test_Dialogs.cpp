// The common dialogs and the document launcher. Dialogs are answered by the
// test switch, except two that are opened for real under the offscreen
// platform and closed by code.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QTreeView>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/shell/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/win/Host.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace shell;
using namespace std::string_literals;
using testhooks::DialogReply;
using testhooks::DialogRequest;
using tktest::ScratchDir;

// Two NULs close the list; the literal operator keeps every embedded NUL.
const std::string kFdbFilter = "Football Database (*.fdb)\0*.fdb\0All Files (*.*)\0*.*\0\0"s;

// A reply that accepts `path`. A filterIndex of 0 leaves the reply's filter index at zero.
DialogReply Chose(const std::string& path, uint32_t filterIndex = 0) {
    DialogReply r;
    r.accept = true;
    r.path = path;
    r.filterIndex = filterIndex;
    return r;
}
// A value-initialised reply, which the tests treat as the user cancelling.
DialogReply Cancelled() { return DialogReply{}; }
// A colour reply. `custom`, when given, is what the tests expect to be written back into the
// caller's custom-colour array.
DialogReply ChoseColor(COLORREF color, std::optional<CustomColors> custom = std::nullopt) {
    DialogReply r;
    r.accept = true;
    r.color = color;
    r.customColors = custom;
    return r;
}

void Touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

// The tests' own desktop opener: a shell script named as the desktop's, in
// `dir`, which OpenerFolderFirst puts first on PATH for as long as it lives.
void WriteOpener(const ScratchDir& dir, const std::string& body) {
    // Rewriting the script each time lets one folder serve cases with different exit statuses.
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\n" << body;
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
}

// The returned ScopedEnv holds the changed PATH only while it lives, so callers must keep it in a
// named variable.
tktest::ScopedEnv OpenerFolderFirst(const ScratchDir& dir) {
    const char* path = std::getenv("PATH");
    return tktest::ScopedEnv("PATH", dir.path().string() + ":" + (path ? path : ""));
}

// Answers every dialog with `reply` and keeps the last request.
class Answering {
public:
    // Installs a dialog hook that records each request and returns the same reply every time.
    explicit Answering(DialogReply reply) {
        testhooks::AnswerDialogs([this, reply](const DialogRequest& r) {
            requests.push_back(r);
            return reply;
        });
    }
    // Clearing the hook with an empty function matters: later tests expect dialogs without an
    // answer to count as cancelled.
    ~Answering() { testhooks::AnswerDialogs({}); }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
    // Throws std::out_of_range if no dialog was requested.
    const DialogRequest& last() const { return requests.at(requests.size() - 1); }
    std::vector<DialogRequest> requests;
};

// Lets real dialogs show on the offscreen platform for one test.
class ShowingHeadless {
public:
    // Real dialogs are shown on the offscreen platform only while this object lives. The
    // destructor turns this off again, so other tests go back to answers.
    ShowingHeadless() { testhooks::ShowDialogsHeadless(true); }
    ~ShowingHeadless() { testhooks::ShowDialogsHeadless(false); }
    ShowingHeadless(const ShowingHeadless&) = delete;
    ShowingHeadless& operator=(const ShowingHeadless&) = delete;
};

// Runs `act` on the first top-level widget of type T once the event loop
// runs; whatever modal window is still up afterwards is rejected, so a test
// never hangs.
template <class T>
void WhenShown(std::function<void(T*)> act) {
    // A zero-delay timer fires once the dialog's own modal loop is running, so the dialog is
    // visible by then. Only the first visible widget of type T is acted on.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                act(dialog);
                break;
            }
        // Rejects any modal dialog still open after `act`, so a test whose check failed or that
        // found no dialog returns instead of waiting forever.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    });
}

// Builds a request record. The file and title buffer sizes are both `maxFile`, which defaults to
// 260.
OPENFILENAMEA Record(const std::string& filter, uint32_t flags, uint32_t maxFile = 260) {
    OPENFILENAMEA ofn;
    ofn.lpstrFilter = filter;
    ofn.nMaxFile = maxFile;
    ofn.nMaxFileTitle = maxFile;
    ofn.Flags = flags;
    return ofn;
}

// Filter strings are pairs of description and pattern, each ending in NUL, and the list ends at an
// empty entry.
TEST(FileFilter, ParsesPairsUpToTheDoubleNul) {
    EXPECT_EQ(ParseFilter(kFdbFilter),
              (std::vector<FileFilter>{{"Football Database (*.fdb)", "*.fdb"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_TRUE(ParseFilter(std::string()).empty());
    // A description without its pattern is dropped; text after the double NUL is ignored.
    EXPECT_EQ(ParseFilter(std::string("A\0*.a\0B", 8)), (std::vector<FileFilter>{{"A", "*.a"}}));
    // The double NUL after "*.a" ends the list, so the "B" pair in the 13 bytes is never read.
    EXPECT_EQ(ParseFilter(std::string("A\0*.a\0\0B\0*.b\0", 13)), (std::vector<FileFilter>{{"A", "*.a"}}));
}

TEST(FileChecks, RefuseWhatTheFlagsRuleOut) {
    ScratchDir dir("tk-dlg");
    Touch(dir / "there.fdb");
    const std::string there = (dir / "there.fdb").string();
    const std::string missing = (dir / "missing.fdb").string();
    const std::string lostFolder = (dir / "nowhere" / "x.fdb").string();
    struct Case {
        std::string path;
        uint32_t flags;
        bool saving;
        bool refused;
    } cases[] = {
        {there, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false, false},
        {missing, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false, true},
        {dir.path().string(), OFN_FILEMUSTEXIST, false, true},  // a folder is no file
        {missing, OFN_PATHMUSTEXIST, true, false},
        {lostFolder, OFN_PATHMUSTEXIST, true, true},
        {lostFolder, 0, true, false},
    };
    // CheckChosenFile returns a refusal message, and an empty string means the file passes.
    for (const Case& c : cases)
        EXPECT_EQ(!CheckChosenFile(c.path, c.flags, c.saving).empty(), c.refused) << c.path << " " << c.flags;
}

TEST(FileChecks, DefaultExtensionOnlyForNamesWithout) {
    EXPECT_EQ(WithDefaultExtension("/a/pool", "fdb"), "/a/pool.fdb");
    EXPECT_EQ(WithDefaultExtension("/a/pool.txt", "fdb"), "/a/pool.txt");
    EXPECT_EQ(WithDefaultExtension("/a.b/pool", "fdb"), "/a.b/pool.fdb");  // a dot in the folder does not count
    EXPECT_EQ(WithDefaultExtension("/a/pool", ""), "/a/pool");
}

// An answered Open dialog copies its request fields from the record and writes the chosen path,
// file name and filter index back.
TEST(FileDialogs, AnsweredOpenFillsTheRecord) {
    ScratchDir dir("tk-dlg");
    Touch(dir / "pool.fdb");
    Answering answer(Chose((dir / "pool.fdb").string(), 2));
    OPENFILENAMEA ofn = Record(kFdbFilter, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    ofn.hwndOwner = 77;
    ofn.lpstrInitialDir = dir.path().string();
    // A 1-based index past the two filters falls back to the first, so the request shows 1.
    ofn.nFilterIndex = 9;  // out of range: the first is preselected
    ASSERT_TRUE(GetOpenFileNameA(&ofn));

    const DialogRequest& r = answer.last();
    EXPECT_EQ(r.kind, testhooks::DialogKind::Open);
    EXPECT_EQ(r.title, "Open");
    EXPECT_EQ(r.owner, 77);
    EXPECT_EQ(r.initialDir, dir.path().string());
    EXPECT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filterIndex, 1u);
    EXPECT_EQ(ofn.lpstrFile, (dir / "pool.fdb").string());
    EXPECT_EQ(ofn.lpstrFileTitle, "pool.fdb");
    // The filter index the reply chose (2) is written back into the record.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

// A refusal by the flag checks and a cancel both return false with no extended error. Only a
// buffer too short for the answer sets FNERR_BUFFERTOOSMALL.
TEST(FileDialogs, RefusalsCancelAndShortBuffersFail) {
    ScratchDir dir("tk-dlg");
    {
        Answering answer(Chose((dir / "missing.fdb").string()));
        OPENFILENAMEA ofn = Record(kFdbFilter, OFN_FILEMUSTEXIST);
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        // The refusal text is kept for inspection even though the call reports only false.
        EXPECT_NE(testhooks::LastRefusal().find("does not exist"), std::string::npos);
        EXPECT_EQ(CommDlgExtendedError(), CDERR_NONE);
    }
    {
        Answering answer(Cancelled());
        OPENFILENAMEA ofn = Record(kFdbFilter, 0);
        ofn.lpstrFile = "keep";
        EXPECT_FALSE(GetSaveFileNameA(&ofn));
        // A cancelled dialog leaves the record's file field as it was.
        EXPECT_EQ(ofn.lpstrFile, "keep");
        EXPECT_EQ(CommDlgExtendedError(), CDERR_NONE);
    }
    {
        Answering answer(Chose((dir / "a-name-longer-than-the-buffer.fdb").string()));
        // The file buffer holds 8 characters, far fewer than the chosen path.
        OPENFILENAMEA ofn = Record(kFdbFilter, 0, 8);
        EXPECT_FALSE(GetSaveFileNameA(&ofn));
        EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    }
}

// "backup" becomes "backup.bak" before OFN_PATHMUSTEXIST is checked. When no title is set, the
// request shows "Save As".
TEST(FileDialogs, SaveAddsTheDefaultExtensionBeforeChecking) {
    ScratchDir dir("tk-dlg");
    Answering answer(Chose((dir / "backup").string()));
    OPENFILENAMEA ofn = Record(kFdbFilter, OFN_PATHMUSTEXIST);
    ofn.lpstrDefExt = "bak";
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(answer.last().title, "Save As");
    EXPECT_EQ(ofn.lpstrFile, (dir / "backup.bak").string());
}

// With no answer hook and no headless showing, every dialog kind reports cancel: false, or a null
// item for the folder browser.
TEST(FileDialogs, HeadlessWithoutAnswersCountsAsCancelled) {
    OPENFILENAMEA ofn = Record(kFdbFilter, 0);
    EXPECT_FALSE(DialogsCanBeShown());
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    std::array<COLORREF, kCustomColorCount> custom{};
    CHOOSECOLORA cc;
    cc.lpCustColors = &custom;
    EXPECT_FALSE(ChooseColorA(&cc));
    BROWSEINFOA bi;
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
}

// A real file dialog: filters, title, folder, no overwrite question without
// OFN_OVERWRITEPROMPT, placed over its owner, closed by code.
TEST(FileDialogs, RealSaveDialogIsConfiguredAndCentred) {
    ShowingHeadless showing;
    ScratchDir dir("tk-dlg");
    QWidget owner;
    // In the middle of the screen, so that the work area holds nothing back.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A 500 × 400 owner centred in the available area, so centring the dialog over it cannot be
    // pushed back by the screen edge.
    owner.setGeometry(QRect(QPoint(), QSize(500, 400)).translated(area.center() - QPoint(250, 200)));
    owner.show();
    const HWND ownerHandle = win::AttachWidget(&owner);

    OPENFILENAMEA ofn = Record(kFdbFilter, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    ofn.hwndOwner = ownerHandle;
    ofn.lpstrTitle = "Backup Database...";
    ofn.lpstrInitialDir = dir.path().string();
    ofn.lpstrDefExt = "fdb";
    bool seen = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "Backup Database...");
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
        // Each Qt filter is the description followed by its pattern in brackets. The pattern "*.*"
        // becomes "*", and so matches files without a dot too.
        EXPECT_EQ(d->nameFilters(), QStringList({"Football Database (*.fdb) (*.fdb)", "All Files (*.*) (*)"}));
        EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.path().string());
        const QRect o = owner.frameGeometry();
        const QRect g = d->frameGeometry();
        EXPECT_LE(std::abs(g.center().x() - o.center().x()), 1);
        EXPECT_LE(std::abs(g.center().y() - o.center().y()), 1);
        // The name is typed without an extension; lpstrDefExt ("fdb") is expected to turn it into
        // week5.fdb.
        d->selectFile(QString::fromStdString((dir / "week5").string()));
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_TRUE(seen);
    EXPECT_EQ(ofn.lpstrFile, (dir / "week5.fdb").string());
    // The filter in use was the first, and the record gets it as 1, since the index is 1-based.
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

// A CenteringHook with a null owner installs nothing. A real one moves only the first window shown
// while it is pending, then stops pending.
TEST(Centring, HookActsOnTheNextWindowShownOnly) {
    QWidget owner;
    owner.setGeometry(200, 100, 640, 480);
    owner.show();
    const HWND handle = win::AttachWidget(&owner);
    EXPECT_FALSE(CenteringHook(0).Pending());  // no owner: nothing installed

    QDialog first;
    // With the frame the same size as the dialog, the left edge is 640 / 2 − 201 / 2 + 200 = 419.5
    // and the top is 240 − 49.5 + 100 = 290.5. nearbyint rounds these halves to even, giving 420
    // and 290.
    first.resize(201, 99);  // odd sizes: halves go to the even neighbour
    QDialog second;
    second.setGeometry(5, 6, 100, 100);
    {
        CenteringHook hook(handle);
        EXPECT_TRUE(hook.Pending());
        first.show();
        second.show();
        EXPECT_FALSE(hook.Pending());
    }
    const QRect o = owner.frameGeometry();
    const QRect f = first.frameGeometry();
    EXPECT_EQ(f.left(), static_cast<int>(std::nearbyint(o.width() / 2.0 - f.width() / 2.0 + o.left())));
    EXPECT_EQ(f.top(), static_cast<int>(std::nearbyint(o.height() / 2.0 - f.height() / 2.0 + o.top())));
    // The second dialog is shown after the hook has been used, so it keeps the position it was
    // given.
    EXPECT_EQ(second.geometry().topLeft(), QPoint(5, 6));
}

TEST(ColorDialog, AnsweredColourAndCustomColoursRoundTrip) {
    CustomColors custom;
    custom.fill(0x00FEFEFE);
    CustomColors changed = custom;
    changed[3] = 0x00123456;
    // The answer carries a high byte (0x7F) beyond the RGB bytes, and custom slot 3 changed.
    Answering answer(ChoseColor(0x7F00FF00, changed));
    CHOOSECOLORA cc;
    cc.hwndOwner = 5;
    cc.rgbResult = 0x000000FF;
    cc.lpCustColors = &custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    ASSERT_TRUE(ChooseColorA(&cc));
    // With CC_RGBINIT the request starts from the record's colour, and the custom colours are
    // passed in as they were.
    EXPECT_EQ(answer.last().color, 0x000000FFu);
    EXPECT_EQ(answer.last().customColors[0], 0x00FEFEFEu);
    EXPECT_EQ(cc.rgbResult, 0x0000FF00u);  // only the RGB bytes come back
    // The answer's custom colours are copied back into the caller's array.
    EXPECT_EQ(custom, changed);

    // Without CC_RGBINIT the dialog starts on black.
    cc.Flags = CC_FULLOPEN;
    cc.rgbResult = 0x00ABCDEF;
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(answer.last().color, 0u);
}

// Cancelling leaves rgbResult untouched. A record without a custom-colour array fails before any
// dialog, with an extended error set.
TEST(ColorDialog, CancelLeavesTheRecordAndMissingSlotsFail) {
    CustomColors custom{};
    CHOOSECOLORA cc;
    cc.rgbResult = 0x00112233;
    cc.lpCustColors = &custom;
    {
        Answering answer(Cancelled());
        EXPECT_FALSE(ChooseColorA(&cc));
        EXPECT_EQ(cc.rgbResult, 0x00112233u);
    }
    cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_NE(CommDlgExtendedError(), CDERR_NONE);
}

// A real colour dialog: the custom colours are handed in and come back.
TEST(ColorDialog, RealDialogTakesAndReturnsCustomColours) {
    ShowingHeadless showing;
    CustomColors custom;
    custom.fill(0x00FEFEFE);
    // A COLORREF is laid out as 0x00BBGGRR, so 0x00010203 is red 3, green 2, blue 1. In the same
    // way, 0x00336699 opens the dialog on red 0x99.
    custom[0] = 0x00010203;
    CHOOSECOLORA cc;
    cc.rgbResult = 0x00336699;
    cc.lpCustColors = &custom;
    cc.Flags = CC_RGBINIT;
    WhenShown<QColorDialog>([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(0x99, 0x66, 0x33));
        EXPECT_EQ(QColorDialog::customColor(0), QColor(3, 2, 1));
        QColorDialog::setCustomColor(1, QColor(10, 20, 30));
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, 0x00030201u);
    // Slot 1 was set to red 10, green 20, blue 30, which packs to 0x001E140A. Slot 2 was not
    // touched and keeps its fill value.
    EXPECT_EQ(custom[1], 0x001E140Au);
    EXPECT_EQ(custom[2], 0x00FEFEFEu);
}

// The callback steers the browser through its window handle.
struct BrowseScript {
    std::string start;
    std::string status;
    int changes = 0;
    BFFCALLBACK callback() {
        return [this](HWND hwnd, UINT msg, LPARAM lParam, LPARAM) {
            if (msg == BFFM_INITIALIZED) win::SendMessageA(hwnd, BFFM_SETSELECTIONA, win::TRUE, &start);
            if (msg == BFFM_SELCHANGED) {
                ++changes;
                std::string path;
                SHGetPathFromIDListA(win::PointerFromLParam<ITEMIDLIST>(lParam), path);
                status = "at " + path;
                win::SendMessageA(hwnd, BFFM_SETSTATUSTEXTA, 0, &status);
            }
            return 0;
        };
    }
};

TEST(FolderBrowser, CallbackSelectsAndShowsStatus) {
    ScratchDir dir("tk-dlg");
    std::filesystem::create_directory(dir / "site");
    BrowseScript script;
    // The trailing slash is expected to be dropped, since the request reports the folder without
    // it.
    script.start = dir.path().string() + "/";
    Answering answer(Chose((dir / "site").string()));
    BROWSEINFOA bi;
    bi.lpszTitle = "Select a directory";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn = script.callback();
    const ItemIdList item = SHBrowseForFolderA(&bi);
    ASSERT_NE(item, nullptr);

    EXPECT_EQ(answer.last().title, "Select a directory");
    // The request captures the browser's state when it is answered: the start folder and the
    // status it produced.
    EXPECT_EQ(answer.last().selectedFolder, dir.path().string());
    EXPECT_EQ(answer.last().statusText, "at " + dir.path().string());
    EXPECT_EQ(testhooks::LastBrowser().statusText, "at " + (dir / "site").string());
    // The test expects one change for selecting the start folder and one for the answered folder.
    // So the last status names "site".
    EXPECT_EQ(script.changes, 2);
    std::string path;
    EXPECT_TRUE(SHGetPathFromIDListA(item.get(), path));
    EXPECT_EQ(path, (dir / "site").string());
    // pszDisplayName gets only the last component of the chosen path.
    EXPECT_EQ(bi.pszDisplayName, "site");
}

TEST(FolderBrowser, CancelAndMissingFoldersGiveNoItem) {
    ScratchDir dir("tk-dlg");
    BROWSEINFOA bi;
    {
        Answering answer(Cancelled());
        // The same BROWSEINFOA is reused, and both a cancel and an answer naming a folder that
        // does not exist give a null item.
        EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    }
    {
        Answering answer(Chose((dir / "gone").string()));
        EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    }
    std::string path = "old";
    // A null item empties the output string and returns false.
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    EXPECT_EQ(path, "");
    ITEMIDLIST root{"/"};
    EXPECT_TRUE(SHGetPathFromIDListA(&root, path));
    EXPECT_EQ(path, "/");
}

// The real browser: the callback's start folder is selected, clicking
// another folder updates the status line, OK returns it.
TEST(FolderBrowser, RealBrowserFollowsTheTreeAndClosesByCode) {
    ShowingHeadless showing;
    ScratchDir dir("tk-dlg");
    std::filesystem::create_directory(dir / "site");
    BrowseScript script;
    script.start = dir.path().string();
    BROWSEINFOA bi;
    bi.lpszTitle = "Select a directory";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn = script.callback();
    bool seen = false;
    // If the dialog has no tree view with a file-system model, this returns early. `seen` then
    // stays false, so the test fails at the check after the call.
    WhenShown<QDialog>([&](QDialog* d) {
        auto* tree = d->findChild<QTreeView*>();
        auto* model = tree ? qobject_cast<QFileSystemModel*>(tree->model()) : nullptr;
        if (!model) return;
        seen = true;
        EXPECT_EQ(model->filePath(tree->currentIndex()).toStdString(), dir.path().string());
        // Moving the tree's current index is expected to fire the callback's selection change,
        // which sets the status label checked next.
        tree->setCurrentIndex(model->index(QString::fromStdString((dir / "site").string())));
        bool statusShown = false;
        for (auto* label : d->findChildren<QLabel*>())
            statusShown |= label->text().toStdString() == "at " + (dir / "site").string();
        EXPECT_TRUE(statusShown);
        d->accept();
    });
    const ItemIdList item = SHBrowseForFolderA(&bi);
    EXPECT_TRUE(seen);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->path, (dir / "site").string());
}

// With recording on, launches are recorded instead of run. A result above 32 means success.
TEST(Launcher, OpensAddressesAndExistingFilesWithoutAShell) {
    ScratchDir dir("tk-dlg");
    const auto odd = dir / "my pool; rm -rf ~ $(x).htm";
    Touch(odd);
    Touch(dir / "pkwHome.htm");
    testhooks::RecordLaunches(true);
    testhooks::ClearLaunched();
    // Addresses go through unchanged, and an empty operation is treated like "open".
    EXPECT_GT(ShellExecuteA(0, "", "http://www.example.com/pool/pkwHome.htm", "", "", SW_SHOWNORMAL), 32);
    EXPECT_GT(ShellExecuteA(0, "open", odd.string(), "", "", SW_SHOWNORMAL), 32);
    EXPECT_GT(ShellExecuteA(0, "", "pkwHome.htm", "", dir.path().string(), SW_SHOWNORMAL), 32);
    EXPECT_EQ(ShellExecuteA(0, "", (dir / "missing.htm").string(), "", "", SW_SHOWNORMAL), SE_ERR_FNF);
    // A missing file and an empty target fail with SE_ERR_FNF and are not recorded, which leaves
    // three launches.
    EXPECT_EQ(ShellExecuteA(0, "", "", "", "", SW_SHOWNORMAL), SE_ERR_FNF);
    // Any verb other than open, and any parameters, throw win::Unsupported rather than being
    // ignored.
    EXPECT_THROW(ShellExecuteA(0, "print", odd.string(), "", "", SW_SHOWNORMAL), win::Unsupported);
    EXPECT_THROW(ShellExecuteA(0, "", odd.string(), "-x", "", SW_SHOWNORMAL), win::Unsupported);
    testhooks::RecordLaunches(false);

    const auto& launched = testhooks::Launched();
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0], "http://www.example.com/pool/pkwHome.htm");
    // The shell characters in the name survive as part of a file URL. Decoding it gives back the
    // exact path.
    EXPECT_EQ(QUrl(QString::fromStdString(launched[1])).toLocalFile().toStdString(), odd.string());
    EXPECT_EQ(launched[2], "file://" + (dir / "pkwHome.htm").string());
}

// Without recording, the desktop's opener (first on PATH) gets the target
// as one argument, and its failure status (3: no program found for the type)
// is the launcher's failure rather than a silent success.
TEST(Launcher, TheOpenersVerdictIsTheResult) {
    ScratchDir dir("tk-opener");
    const auto document = dir / "pkw settings; $(x).ini";
    Touch(document);
    const tktest::ScopedEnv path = OpenerFolderFirst(dir);
    struct Case {
        int status;
        std::string target;
        int32_t result;  // 0: any success
    };
    // Any non-zero status (3 or 4) maps to SE_ERR_NOASSOC, for files and addresses alike.
    const Case cases[] = {
        {0, document.string(), 0},
        {3, document.string(), SE_ERR_NOASSOC},
        {4, "http://www.example.com/pool/pkwHome.htm", SE_ERR_NOASSOC},
        {0, "http://www.example.com/pool/pkwHome.htm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.target);
        const auto args = dir / "args";
        // Removing the old argument file keeps a round whose opener never ran from passing on the
        // previous round's output.
        std::filesystem::remove(args);
        WriteOpener(dir, "printf '%s|' \"$@\" > '" + args.string() + "'\nexit " + std::to_string(c.status) + "\n");
        const int32_t result = ShellExecuteA(0, "", c.target, "", "", SW_SHOWNORMAL);
        if (c.result == 0) {
            EXPECT_GT(result, 32);
        } else {
            EXPECT_EQ(result, c.result);
        }
        std::ifstream in(args);
        std::string given;
        std::getline(in, given);
        // The script prints each argument followed by "|". A single trailing "|" therefore proves
        // the target arrived as one argument.
        EXPECT_EQ(given, c.target + "|");
    }
}

// An opener that ends at once ends inside the wait's own event processing;
// its verdict is read safely every time.
TEST(Launcher, AnOpenerThatEndsAtOnceIsReadSafelyEveryTime) {
    ScratchDir dir("tk-opener");
    const auto document = dir / "pkw.ini";
    Touch(document);
    WriteOpener(dir, "exit 3\n");
    const tktest::ScopedEnv path = OpenerFolderFirst(dir);
    // An opener that exits at once must give SE_ERR_NOASSOC in every one of 100 rounds.
    for (int round = 0; round < 100; ++round)
        ASSERT_EQ(ShellExecuteA(0, "", document.string(), "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC) << round;
}

// The opener is not waited for: the call returns while it still runs (it
// waits here for the test's word), the window's events go on, and its
// verdict arrives whenever it ends. Openers that end at once are read safely
// every time.
TEST(Launcher, TheNotifyingOpenerReportsItsVerdictWheneverItEnds) {
    ScratchDir dir("tk-opener");
    const auto document = dir / "pkw settings; $(x).ini";
    Touch(document);
    const auto gate = dir / "go";
    const tktest::ScopedEnv path = OpenerFolderFirst(dir);
    auto writeOpener = [&](int status, bool gated) {
        // The gated opener spins until the gate file exists. This keeps it running while the test
        // checks that no verdict has come yet.
        const std::string wait = "while [ ! -e '" + gate.string() + "' ]; do sleep 0.05; done\n";
        WriteOpener(dir, (gated ? wait : "") + "exit " + std::to_string(status) + "\n");
    };
    // Events until every opener has spoken (a bound far above any wait, for a
    // machine twenty times busier, so a lost verdict fails instead of hanging).
    auto settle = [] {
        // Up to 6000 rounds of 20 ms, about two minutes, processing events until no opener is
        // pending.
        for (int spin = 0; spin < 6000 && testhooks::PendingOpeners() > 0; ++spin) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    for (const int status : {3, 0}) {
        SCOPED_TRACE(status);
        std::filesystem::remove(gate);
        writeOpener(status, true);
        std::vector<int32_t> verdicts;
        // ShellExecuteNotify returns as soon as the opener is started. Its exit status arrives
        // later through the callback.
        EXPECT_GT(ShellExecuteNotify(document.string(), "", [&](int32_t r) { verdicts.push_back(r); }), 32);
        EXPECT_EQ(testhooks::PendingOpeners(), 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(verdicts.empty()) << "nothing is said before the opener ends";
        Touch(gate);
        settle();
        ASSERT_EQ(verdicts.size(), 1U);
        if (status == 0)
            EXPECT_GT(verdicts[0], 32);
        else
            EXPECT_EQ(verdicts[0], SE_ERR_NOASSOC);
    }
    // Fifty openers that fail at once run together. Each must report SE_ERR_NOASSOC once.
    writeOpener(3, false);
    int failures = 0;
    for (int round = 0; round < 50; ++round)
        ShellExecuteNotify(document.string(), "", [&](int32_t r) { failures += r == SE_ERR_NOASSOC ? 1 : 0; });
    settle();
    EXPECT_EQ(failures, 50);
    // A missing file is refused synchronously with SE_ERR_FNF, and its callback is never called.
    EXPECT_EQ(ShellExecuteNotify((dir / "missing.ini").string(), "", [](int32_t) { ADD_FAILURE(); }), SE_ERR_FNF);
}

}  // namespace

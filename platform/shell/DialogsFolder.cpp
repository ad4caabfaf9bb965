// The folder browser: a prompt, a tree of the file system's folders, an
// optional status line and OK / Cancel. The window has a handle in the
// window layer so that the caller's callback can steer it with messages.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/shell/Dialogs.h"
#include "platform/win/Host.h"

namespace shell {
namespace {

// The smallest size the browser can be shrunk to; the layout gives any extra height to the tree.
constexpr int kBrowserWidth = 320;
constexpr int kBrowserHeight = 400;
// The only model column left visible; BuildWidgets hides every column after it, so the tree shows
// folder names alone.
constexpr int kNameColumn = 0;
const char* const kBrowserClass = "BrowseForFolder";
const char* const kRootFolder = "/";

// Strips every trailing '/' but keeps a lone "/", so the root stays a path: "/home/a//" becomes
// "/home/a" and "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The dialog and its window handle together. The constructor builds the widgets and then attaches
// a handle whose procedure (the one registered as procId) routes messages back to OnMessage. The
// callback from BROWSEINFOA hears of initialisation and of each change of the current folder.
class FolderBrowser : public QDialog {
public:
    FolderBrowser(QWidget* parent, const BROWSEINFOA& bi, win::LONG procId)
        : QDialog(parent), callback_(bi.lpfn), data_(bi.lParam) {
        BuildWidgets(bi);
        // hwnd_ stays 0 until this returns, so the handle is made only for a fully built dialog.
        hwnd_ = win::AttachWidget(this, {procId, win::Painting::Native, kBrowserClass});
    }
    ~FolderBrowser() override { win::DestroyWindow(hwnd_); }
    FolderBrowser(const FolderBrowser&) = delete;
    FolderBrowser& operator=(const FolderBrowser&) = delete;

    // Browse calls this only after the proc targets this browser, so the callback can already send
    // messages back from its BFFM_INITIALIZED handler.
    void Initialised() { Notify(BFFM_INITIALIZED, 0); }

    // The messages the callback sends.
    win::LRESULT OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
        // Both messages carry a token for a std::string in lParam. A token that does not resolve
        // is ignored, and the message still returns 0.
        switch (msg) {
            case BFFM_SETSELECTIONA:
                // Select's result is dropped: a path that is not an existing folder leaves the
                // selection as it was.
                if (const auto* path = win::PointerFromLParam<std::string>(lParam)) Select(*path);
                return 0;
            case BFFM_SETSTATUSTEXTA:
                if (const auto* text = win::PointerFromLParam<std::string>(lParam))
                    status_->setText(QString::fromStdString(*text));
                return 0;
            default: return win::DefWindowProcA(hwnd_, msg, wParam, lParam);
        }
    }

    // Selects an existing folder; false (selection unchanged) otherwise.
    bool Select(const std::string& path) {
        // The error_code overload keeps is_directory from throwing; any error counts as "not a
        // folder".
        std::error_code ec;
        const std::string folder = WithoutTrailingSlash(path);
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
        const QModelIndex index = model_->index(QString::fromStdString(folder));
        if (!index.isValid()) return false;
        // Making the index current fires currentChanged, so SelectionChanged enables OK and sends
        // BFFM_SELCHANGED to the callback.
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index);
        return true;
    }

    // Empty when nothing is current; otherwise the model's path without a trailing slash, so the
    // root comes back as "/".
    std::string Selected() const {
        const QModelIndex index = tree_->currentIndex();
        return index.isValid() ? WithoutTrailingSlash(model_->filePath(index).toStdString()) : std::string();
    }
    std::string StatusText() const { return status_->text().toStdString(); }

private:
    void BuildWidgets(const BROWSEINFOA& bi) {
        setWindowTitle(QStringLiteral("Browse for Folder"));
        setMinimumSize(kBrowserWidth, kBrowserHeight);
        auto* layout = new QVBoxLayout(this);
        auto* prompt = new QLabel(QString::fromStdString(bi.lpszTitle), this);
        prompt->setWordWrap(true);
        status_ = new QLabel(this);
        // The status label always exists, so BFFM_SETSTATUSTEXTA and StatusText work either way;
        // it is only shown with BIF_STATUSTEXT.
        status_->setVisible((bi.ulFlags & BIF_STATUSTEXT) != 0);
        model_ = new QFileSystemModel(this);
        // Only folders and drives are listed, without the "." and ".." entries.
        model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        model_->setRootPath(QString::fromLatin1(kRootFolder));
        tree_ = new QTreeView(this);
        tree_->setModel(model_);
        tree_->setHeaderHidden(true);
        for (int c = kNameColumn + 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok_ = buttons->button(QDialogButtonBox::Ok);
        // Stays disabled until SelectionChanged sees a valid current folder.
        ok_->setEnabled(false);
        layout->addWidget(prompt);
        layout->addWidget(status_);
        layout->addWidget(tree_, 1);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // currentChanged fires for both the user's clicks and Select, so the callback hears of
        // either.
        connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { SelectionChanged(current); });
    }

    // A current index that turns invalid disables OK and sends nothing.
    void SelectionChanged(const QModelIndex& current) {
        ok_->setEnabled(current.isValid());
        if (!current.isValid()) return;
        // The item and the token made from its address exist only for the duration of this call.
        ITEMIDLIST item{WithoutTrailingSlash(model_->filePath(current).toStdString())};
        const win::LParamPointer token(&item);
        Notify(BFFM_SELCHANGED, token.token());
    }

    void Notify(win::UINT msg, win::LPARAM lParam) {
        // Without a callback, notifications are dropped. data_ is passed back unchanged as the
        // last argument.
        if (callback_) callback_(hwnd_, msg, lParam, data_);
    }

    BFFCALLBACK callback_;
    win::LPARAM data_;
    win::HWND hwnd_ = 0;
    QLabel* status_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The browser's window procedure, registered for one browse and released
// after the browser is gone.
class BrowserProc {
public:
    // Until Target is called, and again after Target(nullptr), messages go to the default
    // procedure instead of a browser.
    BrowserProc()
        : id_(win::RegisterWindowProc([this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
              return browser_ ? browser_->OnMessage(m, w, l) : win::DefWindowProcA(h, m, w, l);
          })) {}
    ~BrowserProc() { win::ReleaseWindowProc(id_); }
    BrowserProc(const BrowserProc&) = delete;
    BrowserProc& operator=(const BrowserProc&) = delete;
    win::LONG Id() const { return id_; }
    void Target(FolderBrowser* browser) { browser_ = browser; }

private:
    FolderBrowser* browser_ = nullptr;
    win::LONG id_;
};

// Returns nothing when no folder is current. pszDisplayName gets the last component:
// "/home/a/docs" gives "docs". For "/", filename() is empty, so the display name is empty.
ItemIdList Chosen(const FolderBrowser& browser, BROWSEINFOA* bi) {
    const std::string folder = browser.Selected();
    if (folder.empty()) return nullptr;
    bi->pszDisplayName = std::filesystem::path(folder).filename().string();
    return std::make_unique<ITEMIDLIST>(ITEMIDLIST{folder});
}

// A snapshot for the answerer, taken after BFFM_INITIALIZED, so it shows any selection or status
// text the callback set there.
testhooks::DialogRequest RequestOf(const BROWSEINFOA& bi, const FolderBrowser& browser) {
    testhooks::DialogRequest r;
    r.kind = testhooks::DialogKind::Folder;
    r.owner = bi.hwndOwner;
    r.title = bi.lpszTitle;
    r.flags = bi.ulFlags;
    r.selectedFolder = browser.Selected();
    r.statusText = browser.StatusText();
    return r;
}

ItemIdList Browse(BROWSEINFOA* bi) {
    // Declared before the browser, so it is destroyed after it; the browser's handle is destroyed
    // while its registration still exists.
    BrowserProc proc;
    FolderBrowser browser(win::WidgetOf(bi->hwndOwner), *bi, proc.Id());
    proc.Target(&browser);
    browser.Initialised();
    bool accepted = false;
    // With an answerer, the dialog is never shown. It counts as accepted only when the reply
    // accepts and its path is an existing folder that Select can make current.
    if (detail::Answerer()) {
        const testhooks::DialogReply reply = detail::Answerer()(RequestOf(*bi, browser));
        accepted = reply.accept && browser.Select(reply.path);
    } else {
        const CenteringHook centring(bi->hwndOwner);
        accepted = browser.exec() == QDialog::Accepted;
    }
    // Recorded whether the browse was accepted or not.
    detail::SetLastBrowser({browser.Selected(), browser.StatusText()});
    ItemIdList result = accepted ? Chosen(browser, bi) : nullptr;
    // Messages the handle receives while the browser is being destroyed on return then go to the
    // default procedure.
    proc.Target(nullptr);
    return result;
}

}  // namespace

ItemIdList SHBrowseForFolderA(BROWSEINFOA* bi) {
    if (bi == nullptr) return nullptr;
    // Widgets need a QApplication; a plain QCoreApplication cannot build the dialog even when an
    // answerer replies for it.
    const bool widgetsRun = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!DialogsCanBeShown() && !(detail::Answerer() && widgetsRun)) {
        detail::ReportNotShown("folder", bi->lpszTitle);
        return nullptr;
    }
    return Browse(bi);
}

BOOL SHGetPathFromIDListA(const ITEMIDLIST* pidl, std::string& path) {
    // Cleared first, so on failure the path is left empty.
    path.clear();
    if (pidl == nullptr || pidl->path.empty()) return win::FALSE;
    path = WithoutTrailingSlash(pidl->path);
    return win::TRUE;
}

}  // namespace shell

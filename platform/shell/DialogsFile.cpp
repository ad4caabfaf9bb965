// The open and save file dialogs: Qt's own (not the desktop's) file dialog,
// so that it can be placed over its owner, with the platform's filter text,
// filter index, flags and default extension.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/shell/Dialogs.h"
#include "platform/win/Host.h"

namespace shell {
namespace {

enum class Mode { Open, Save };

const char* const kOpenTitle = "Open";
const char* const kSaveTitle = "Save As";
const char* const kAllFilesPattern = "*.*";

// "*.*" means every file on the platform; Qt's "*.*" would need a dot.
QString QtPattern(const std::string& pattern) {
    // "*.txt; *.*" becomes "*.txt *": the parts are split on ";", empty ones are skipped, each is
    // trimmed and they are joined with spaces.
    QStringList parts = QString::fromStdString(pattern).split(u';', Qt::SkipEmptyParts);
    for (QString& p : parts) {
        p = p.trimmed();
        if (p == QLatin1String(kAllFilesPattern)) p = QStringLiteral("*");
    }
    return parts.join(u' ');
}

// The description is shown as given; the pattern rides along in brackets
// that the dialog hides (HideNameFilterDetails).
QStringList NameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& f : filters)
        list << QString::fromStdString(f.description) + QStringLiteral(" (") + QtPattern(f.pattern) + u')';
    return list;
}

// An index of 0 or one past the count becomes 1; with no filters at all the answer is also 1.
uint32_t StartIndex(uint32_t requested, size_t count) { return requested >= 1 && requested <= count ? requested : 1; }

testhooks::DialogRequest RequestOf(const OPENFILENAMEA& ofn, Mode mode) {
    testhooks::DialogRequest r;
    r.kind = mode == Mode::Open ? testhooks::DialogKind::Open : testhooks::DialogKind::Save;
    r.owner = ofn.hwndOwner;
    // An empty lpstrTitle falls back to the default title for the mode.
    r.title = !ofn.lpstrTitle.empty() ? ofn.lpstrTitle : (mode == Mode::Open ? kOpenTitle : kSaveTitle);
    r.initialDir = ofn.lpstrInitialDir;
    // lpstrFile is both the starting name here and the result that Deliver writes back.
    r.initialFile = ofn.lpstrFile;
    r.filters = ParseFilter(ofn.lpstrFilter);
    r.filterIndex = StartIndex(ofn.nFilterIndex, r.filters.size());
    r.flags = ofn.Flags;
    return r;
}

// Hands the chosen file back in the record, as far as its buffers allow.
BOOL Deliver(OPENFILENAMEA* ofn, const std::string& path, uint32_t filterIndex) {
    // nMaxFile counts the closing NUL, so a ten-character path needs at least 11. On failure the
    // record keeps its old values and the call returns FALSE even though a file was chosen.
    if (path.size() + 1 > ofn->nMaxFile) {
        detail::SetExtendedError(FNERR_BUFFERTOOSMALL);
        return win::FALSE;
    }
    ofn->lpstrFile = path;
    const std::string title = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    // A file title that does not fit is handed back empty, and no error is set for it.
    ofn->lpstrFileTitle = title.size() + 1 <= ofn->nMaxFileTitle ? title : std::string();
    ofn->nFilterIndex = filterIndex;
    return win::TRUE;
}

// Refuses what the flags rule out and keeps the dialog open, as the
// platform's dialog does.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const OPENFILENAMEA& ofn, Mode mode)
        : QFileDialog(parent), flags_(ofn.Flags), mode_(mode), defExt_(ofn.lpstrDefExt) {}

    void accept() override {
        const QStringList files = selectedFiles();
        // A selection that names a folder goes to Qt, which opens that folder instead of closing;
        // no checks apply.
        if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();  // a folder typed or chosen: the dialog goes into it
            return;
        }
        // The default extension is added before the check, so the check sees the path the caller
        // will receive.
        const std::string path = WithDefaultExtension(files.first().toStdString(), defExt_);
        const std::string refusal = CheckChosenFile(path, flags_, mode_ == Mode::Save);
        // The warning is shown and the dialog stays open, so the user can choose again.
        if (!refusal.empty()) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(refusal));
            return;
        }
        QFileDialog::accept();
    }

private:
    uint32_t flags_;
    Mode mode_;
    std::string defExt_;
};

void Configure(FileDialog& dialog, const testhooks::DialogRequest& r, const OPENFILENAMEA& ofn, Mode mode) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(QString::fromStdString(r.title));
    dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // With ExistingFile, Qt also refuses missing files by itself, ahead of FileDialog::accept.
    const bool mustExist = mode == Mode::Open && (ofn.Flags & OFN_FILEMUSTEXIST) != 0;
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the question is turned off when the flag is
    // absent.
    if (mode == Mode::Save && (ofn.Flags & OFN_OVERWRITEPROMPT) == 0)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!ofn.lpstrDefExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(ofn.lpstrDefExt));
    const QStringList filters = NameFilters(r.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // StartIndex has kept filterIndex within 1..count, so index - 1 is a valid position
        // whenever the list is not empty.
        dialog.selectNameFilter(filters.at(static_cast<int>(r.filterIndex) - 1));
    }
    if (!r.initialDir.empty()) dialog.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.initialFile.empty()) dialog.selectFile(QString::fromStdString(r.initialFile));
}

BOOL ShowReal(OPENFILENAMEA* ofn, const testhooks::DialogRequest& r, Mode mode) {
    FileDialog dialog(win::WidgetOf(ofn->hwndOwner), *ofn, mode);
    Configure(dialog, r, *ofn, mode);
    // Must exist before exec so that it catches the dialog's first show.
    const CenteringHook centring(ofn->hwndOwner);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return win::FALSE;
    // If Qt has already added the suffix, the name now contains a dot and nothing is added twice.
    const std::string path = WithDefaultExtension(dialog.selectedFiles().first().toStdString(), ofn->lpstrDefExt);
    // indexOf is 0-based, so it is shifted to the 1-based index; when no filter matches (-1), the
    // starting index is kept.
    const auto index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    return Deliver(ofn, path, index >= 0 ? static_cast<uint32_t>(index + 1) : r.filterIndex);
}

BOOL Answered(OPENFILENAMEA* ofn, const testhooks::DialogRequest& r, Mode mode) {
    const testhooks::DialogReply reply = detail::Answerer()(r);
    if (!reply.accept) return win::FALSE;
    const std::string path = WithDefaultExtension(reply.path, ofn->lpstrDefExt);
    const std::string refusal = CheckChosenFile(path, ofn->Flags, mode == Mode::Save);
    detail::SetLastRefusal(refusal);
    // The refusal is also recorded by SetLastRefusal above, so a test can read why the choice
    // counted as a cancel.
    if (!refusal.empty()) return win::FALSE;  // a scripted user cannot try again
    // A nonzero reply index is passed on as given, with no range check against the filters.
    return Deliver(ofn, path, reply.filterIndex != 0 ? reply.filterIndex : r.filterIndex);
}

BOOL Run(OPENFILENAMEA* ofn, Mode mode) {
    detail::SetExtendedError(CDERR_NONE);
    // Both results of the previous call are cleared first; a null record then fails with no
    // extended error set.
    detail::SetLastRefusal({});
    if (ofn == nullptr) return win::FALSE;
    const testhooks::DialogRequest request = RequestOf(*ofn, mode);
    // An answer function takes precedence, even when there is no QApplication.
    if (detail::Answerer()) return Answered(ofn, request, mode);
    if (!DialogsCanBeShown()) {
        detail::ReportNotShown(mode == Mode::Open ? "open file" : "save file", request.title);
        return win::FALSE;
    }
    return ShowReal(ofn, request, mode);
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return Run(ofn, Mode::Open); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return Run(ofn, Mode::Save); }

}  // namespace shell

// What the dialogs share: the filter text, the checks of a chosen file, the
// default extension, whether a dialog can be shown, and the test switches.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

#include "platform/shell/Dialogs.h"
#include "platform/win/Host.h"

namespace shell {
namespace {

// A single process-wide instance, built on first use, holds the test switches and what the last
// dialog call left behind.
struct State {
    testhooks::DialogAnswer answer;
    bool showHeadless = false;
    uint32_t extendedError = CDERR_NONE;
    std::string lastRefusal;
    testhooks::BrowserState lastBrowser;
};

State& Shared() {
    static State s;
    return s;
}

// Qt platforms that draw nowhere a person could see.
bool HeadlessPlatform() {
    // Any platform name starting with "minimal" counts as headless.
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name.startsWith(QLatin1String("minimal"));
}

// Returns the text from pos up to the next NUL, or to the end, and moves pos past that NUL; on
// "Text\0*.txt\0\0" from 0 it returns "Text" and leaves pos at 5.
std::string NextField(const std::string& filter, size_t& pos) {
    const size_t end = filter.find('\0', pos);
    std::string field = filter.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? filter.size() : end + 1;
    return field;
}

}  // namespace

// The next window shown anywhere in the application.
class CenteringHook::Filter : public QObject {
public:
    explicit Filter(HWND owner) : owner_(owner) { QCoreApplication::instance()->installEventFilter(this); }
    bool Fired() const { return fired_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once fired it passes every event through; before that it looks only at Show events of
        // widgets.
        if (fired_ || event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Child widgets shown inside a window are skipped, so the first top-level window to show
        // is the one centred.
        if (!widget->isWindow()) return false;
        fired_ = true;
        // Removed before centring so the filter acts only once; it returns false so the show
        // itself goes on.
        QCoreApplication::instance()->removeEventFilter(this);
        win::CenterOver(widget, owner_);
        return false;
    }

private:
    HWND owner_;
    bool fired_ = false;
};

CenteringHook::CenteringHook(HWND owner) {
    // With no owner or no application, filter_ stays null: Pending is false and the destructor
    // deletes nothing.
    if (owner != 0 && QCoreApplication::instance() != nullptr) filter_ = new Filter(owner);
}

// An unfired filter is also taken off the application here, because Qt drops a destroyed object
// from its event filters.
CenteringHook::~CenteringHook() { delete filter_; }

bool CenteringHook::Pending() const { return filter_ != nullptr && !filter_->Fired(); }

// "Text\0*.txt\0All\0*.*\0\0" yields two pairs; the empty field after the last pattern ends the
// loop.
std::vector<FileFilter> ParseFilter(const std::string& filter) {
    std::vector<FileFilter> filters;
    size_t pos = 0;
    while (pos < filter.size()) {
        std::string description = NextField(filter, pos);
        if (description.empty()) break;   // the double NUL
        // For "Docs\0", pos reaches the end right after the description, so that pair is dropped.
        if (pos >= filter.size()) break;  // a description without its pattern
        std::string pattern = NextField(filter, pos);
        filters.push_back({std::move(description), std::move(pattern)});
    }
    return filters;
}

std::string CheckChosenFile(const std::string& path, uint32_t flags, bool saving) {
    namespace fs = std::filesystem;
    // Filesystem errors land in ec, so an unreadable path counts as missing instead of throwing.
    std::error_code ec;
    const fs::path chosen(path);
    if (path.empty()) return "No file name was given.";
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0) {
        // A bare name has no parent path and is not checked here; a relative folder is looked up
        // from the current directory.
        const fs::path folder = chosen.parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return path + "\nThe folder does not exist. Check the path and try again.";
    }
    // Applies only when opening; a folder is not a regular file, so choosing one is refused.
    if (!saving && (flags & OFN_FILEMUSTEXIST) != 0 && !fs::is_regular_file(chosen, ec))
        return path + "\nThe file does not exist. Check the file name and try again.";
    return {};
}

std::string WithDefaultExtension(const std::string& path, const std::string& defExt) {
    // "/tmp/report" with "txt" becomes "/tmp/report.txt", while "/tmp/report.old" and ".profile"
    // stay as they are, because any dot in the name counts as an extension.
    if (defExt.empty() || path.empty()) return path;
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + defExt;
}

// Each dialog call resets this to CDERR_NONE before it starts.
uint32_t CommDlgExtendedError() { return Shared().extendedError; }

bool DialogsCanBeShown() {
    // A QCoreApplication or QGuiApplication alone cannot host widgets, so it answers false.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return Shared().showHeadless || !HeadlessPlatform();
}

namespace detail {

const testhooks::DialogAnswer& Answerer() { return Shared().answer; }
void SetExtendedError(uint32_t error) { Shared().extendedError = error; }
void SetLastRefusal(const std::string& refusal) { Shared().lastRefusal = refusal; }
void SetLastBrowser(const testhooks::BrowserState& state) { Shared().lastBrowser = state; }

void ReportNotShown(const char* what, const std::string& title) {
    std::cerr << "The " << what << " dialog \"" << title
              << "\" cannot be shown without a display; it counts as cancelled.\n";
}

}  // namespace detail

namespace testhooks {
// An empty function turns answering off, because Answerer() then tests false.
void AnswerDialogs(DialogAnswer answer) { Shared().answer = std::move(answer); }
void ShowDialogsHeadless(bool show) { Shared().showHeadless = show; }
const std::string& LastRefusal() { return Shared().lastRefusal; }
const BrowserState& LastBrowser() { return Shared().lastBrowser; }
}  // namespace testhooks

}  // namespace shell

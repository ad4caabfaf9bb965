// The document launcher over the desktop's URL handling. The target is one
// URL, never a command line, so nothing in it can run a command.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>

#include "platform/shell/Launcher.h"
#include "platform/win/Window.h"

namespace shell {
namespace {

struct LaunchRecord {
    bool record = false;
    std::vector<std::string> launched;
};

LaunchRecord& Records() {
    static LaunchRecord r;
    return r;
}

// "http://...", "ftp://...", "mailto:..." (a drive-less Linux path never
// starts with a scheme followed by a colon).
bool HasScheme(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(target).hasMatch();
}

// The URL to open, or an invalid one when the target names nothing.
QUrl TargetUrl(const std::string& file, const std::string& directory) {
    const QString target = QString::fromStdString(file).trimmed();
    if (target.isEmpty()) return {};
    if (HasScheme(target)) return QUrl(target, QUrl::StrictMode);
    QFileInfo info(target);
    if (info.isRelative() && !directory.empty()) info = QFileInfo(QDir(QString::fromStdString(directory)), target);
    if (!info.exists()) return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

constexpr const char* kOpener = "xdg-open";
// The desktop's opener gives up at once when no program takes the type; one
// still running after this long has started the program (or become it).
constexpr auto kOpenerGrace = std::chrono::seconds(5);
constexpr int kOpenerPollMs = 20;

// Hands the URL to the desktop's opener and waits for its verdict: it exits
// with a failure status when no program for the type could be started, which
// would otherwise pass unnoticed. Without the opener, the desktop's own URL
// handling is asked instead.
int32_t OpenWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kOpener));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url) ? kLaunchSucceeded : SE_ERR_NOASSOC;
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        delete process;
        return SE_ERR_NOASSOC;
    }
    const auto deadline = std::chrono::steady_clock::now() + kOpenerGrace;
    while (process->state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kOpenerPollMs);
        process->waitForFinished(kOpenerPollMs);
    }
    if (process->state() != QProcess::NotRunning) return kLaunchSucceeded;  // left to run; deletes itself
    const bool failed = process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0;
    process->deleteLater();
    return failed ? SE_ERR_NOASSOC : kLaunchSucceeded;
}

}  // namespace

int32_t ShellExecuteA(win::HWND, const std::string& operation, const std::string& file, const std::string& parameters,
                      const std::string& directory, int) {
    if (!operation.empty() && operation != "open") throw win::Unsupported("ShellExecuteA: verb \"" + operation + "\"");
    if (!parameters.empty()) throw win::Unsupported("ShellExecuteA: parameters for a document");
    const QUrl url = TargetUrl(file, directory);
    if (!url.isValid()) return SE_ERR_FNF;
    if (Records().record) {
        Records().launched.push_back(url.toString().toStdString());
        return kLaunchSucceeded;
    }
    return OpenWithDesktop(url);
}

namespace testhooks {
void RecordLaunches(bool record) { Records().record = record; }
const std::vector<std::string>& Launched() { return Records().launched; }
void ClearLaunched() { Records().launched.clear(); }
}  // namespace testhooks

}  // namespace shell

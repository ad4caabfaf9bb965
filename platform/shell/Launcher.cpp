// The document launcher over the desktop's URL handling. The target is one
// URL, never a command line, so nothing in it can run a command.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>

#include "platform/shell/Launcher.h"
#include "platform/win/Window.h"

namespace shell {
namespace {

struct LaunchRecord {
    bool record = false;
    std::vector<std::string> launched;
    int pending = 0;  // openers started without waiting, verdict still to come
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
constexpr int kOpenerGraceMs = 5000;

// The opener's one argument: a local file's path, any other target's whole URL.
QString OpenerArgument(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

// The verdict of an opener that has ended.
int32_t OpenerVerdict(bool crashed, int status) { return !crashed && status == 0 ? kLaunchSucceeded : SE_ERR_NOASSOC; }

// Hands the URL to the desktop's opener and takes its verdict: it exits with
// a failure status when no program for the type could be started, which
// would otherwise pass unnoticed. Without the opener, the desktop's own URL
// handling is asked instead.
int32_t OpenWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kOpener));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url) ? kLaunchSucceeded : SE_ERR_NOASSOC;
    const HelperRun run = RunHelper(opener.toStdString(), {OpenerArgument(url).toStdString()}, kOpenerGraceMs, false);
    if (!run.started) return SE_ERR_NOASSOC;
    return run.running ? kLaunchSucceeded : OpenerVerdict(run.crashed, run.status);
}

constexpr int kHelperPollMs = 20;

// Starts the opener on the URL and leaves it running: the process object
// owns itself from here and is deleted by the event loop after its end has
// been reported, so nothing reads it once it is gone.
void OpenWithDesktopLater(const QUrl& url, const std::function<void(int32_t)>& finished) {
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kOpener));
    if (opener.isEmpty()) {
        finished(QDesktopServices::openUrl(url) ? kLaunchSucceeded : SE_ERR_NOASSOC);
        return;
    }
    auto* helper = new QProcess();
    helper->setStandardOutputFile(QProcess::nullDevice());
    helper->setStandardErrorFile(QProcess::nullDevice());
    ++Records().pending;
    const auto report = [helper, finished](int32_t result) {
        helper->deleteLater();
        --Records().pending;
        finished(result);
    };
    QObject::connect(helper, &QProcess::finished, helper, [report](int exitCode, QProcess::ExitStatus exitStatus) {
        report(OpenerVerdict(exitStatus != QProcess::NormalExit, exitCode));
    });
    QObject::connect(helper, &QProcess::errorOccurred, helper, [report](QProcess::ProcessError error) {
        // A started opener's end, however it ends, comes as finished.
        if (error == QProcess::FailedToStart) report(SE_ERR_NOASSOC);
    });
    helper->start(opener, {OpenerArgument(url)});
}

}  // namespace

// The helper is owned here for the whole wait and handed to the event loop
// for deletion only after it: a deletion scheduled before the wait would run
// inside the wait's own event processing as soon as the helper ends, and the
// wait would go on reading the deleted object.
HelperRun RunHelper(const std::string& program, const std::vector<std::string>& args, int graceMs, bool forwardOutput) {
    QStringList arguments;
    for (const auto& a : args) arguments << QString::fromStdString(a);
    auto helper = std::make_unique<QProcess>();
    if (forwardOutput) {
        helper->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    } else {
        helper->setStandardOutputFile(QProcess::nullDevice());
        helper->setStandardErrorFile(QProcess::nullDevice());
    }
    helper->start(QString::fromStdString(program), arguments);
    HelperRun run;
    if (!helper->waitForStarted()) return run;
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (helper->state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kHelperPollMs);
        helper->waitForFinished(kHelperPollMs);
    }
    if (helper->state() != QProcess::NotRunning) {
        // Its end is only noticed by the event loop, which then deletes it.
        QProcess* running = helper.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        run.running = true;
        return run;
    }
    run.crashed = helper->exitStatus() != QProcess::NormalExit;
    run.status = run.crashed ? 0 : helper->exitCode();
    return run;
}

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

int32_t ShellExecuteNotify(const std::string& file, const std::string& directory,
                           std::function<void(int32_t result)> finished) {
    const QUrl url = TargetUrl(file, directory);
    if (!url.isValid()) return SE_ERR_FNF;
    if (Records().record) {
        Records().launched.push_back(url.toString().toStdString());
        finished(kLaunchSucceeded);
        return kLaunchSucceeded;
    }
    OpenWithDesktopLater(url, finished);
    return kLaunchSucceeded;
}

namespace testhooks {
void RecordLaunches(bool record) { Records().record = record; }
const std::vector<std::string>& Launched() { return Records().launched; }
void ClearLaunched() { Records().launched.clear(); }
int PendingOpeners() { return Records().pending; }
}  // namespace testhooks

}  // namespace shell

// The document launcher over the desktop's URL handling. The target is one
// URL, never a command line, so nothing in it can run a command.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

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
    return QDesktopServices::openUrl(url) ? kLaunchSucceeded : SE_ERR_NOASSOC;
}

namespace testhooks {
void RecordLaunches(bool record) { Records().record = record; }
const std::vector<std::string>& Launched() { return Records().launched; }
void ClearLaunched() { Records().launched.clear(); }
}  // namespace testhooks

}  // namespace shell

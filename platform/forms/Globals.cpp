// Screen, App and DoEvents.
#include "platform/forms/Globals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

#include "platform/forms/Form.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"

namespace forms {

// vbDefault, vbCustom and any unknown value give 0, meaning no standard cursor.
win::HCURSOR CursorOf(int16_t pointer) {
    int32_t id = 0;
    switch (pointer) {
        case vbArrow: id = win::IDC_ARROW; break;
        case vbCrosshair: id = win::IDC_CROSS; break;
        case vbIbeam: id = win::IDC_IBEAM; break;
        case vbSizeNESW: id = win::IDC_SIZENESW; break;
        case vbSizeNS: id = win::IDC_SIZENS; break;
        case vbSizeNWSE: id = win::IDC_SIZENWSE; break;
        case vbSizeWE: id = win::IDC_SIZEWE; break;
        case vbUpArrow: id = win::IDC_UPARROW; break;
        case vbHourglass: id = win::IDC_WAIT; break;
        case vbNoDrop: id = win::IDC_NO; break;
        case vbArrowHourglass: id = win::IDC_APPSTARTING; break;
        case vbSizeAll: id = win::IDC_SIZEALL; break;
        default: return 0;
    }
    return win::LoadCursorA(0, id);
}

void ScreenObject::MousePointer(int16_t pointer) {
    // The value is stored even when CursorOf gives 0, so MousePointer reads back exactly what was
    // set.
    mousePointer_ = pointer;
    win::SetCursor(CursorOf(pointer));
}

float ScreenObject::Width() const {
    // This is the pixel size times kTwipsPerPixel. For example, a screen 1920 pixels wide gives
    // 1920 * kTwipsPerPixel twips.
    return static_cast<float>(win::GetSystemMetrics(win::SM_CXSCREEN) * kTwipsPerPixel);
}

float ScreenObject::Height() const {
    return static_cast<float>(win::GetSystemMetrics(win::SM_CYSCREEN) * kTwipsPerPixel);
}

Form* ScreenObject::ActiveForm() const { return detail::ActiveFormSlot(); }

int32_t ScreenObject::FontCount() const { return static_cast<int32_t>(QFontDatabase::families().size()); }

std::string ScreenObject::Fonts(int32_t index) const {
    const QStringList families = QFontDatabase::families();
    // The index is 0-based, running from 0 to FontCount() - 1.
    if (index < 0 || index >= families.size()) vb::Raise(vb::err::SubscriptOutOfRange);
    return families.at(index).toStdString();
}

namespace {
std::filesystem::path ExecutablePath() {
    // Before the Qt application exists, this falls back to the /proc/self/exe link. If that fails,
    // ec is set and the path is empty, so Path and EXEName return empty strings.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath().toStdString();
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}
}  // namespace

std::string AppObject::Path() const { return ExecutablePath().parent_path().string(); }

// stem also drops the extension, so "/opt/app/tally.bin" gives "tally".
std::string AppObject::EXEName() const { return ExecutablePath().stem().string(); }

void AppObject::Version(int16_t major, int16_t minor, int16_t revision) {
    major_ = major;
    minor_ = minor;
    revision_ = revision;
}

int DoEvents() {
    // This handles only the events already pending and does not wait for new ones.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The count is taken after the events have run, so a form unloaded by one of them is no longer
    // counted.
    return static_cast<int>(Forms().size());
}

}  // namespace forms

#pragma once
// What the window suites share: private settings files for the run, a
// captured message box, the stock images, driving a modal window from a
// timer, and the pixel checks of a window's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"

namespace mailtest {

// Program and pool settings files of their own, the stock images, and every
// message box captured.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProgramIni_ = modBase::ProgramIniPath;
        savedPoolIni_ = modBase::PoolIniPath;
        modBase::ProgramIniPath = (dir_ / "pkw.ini").string();
        modBase::PoolIniPath = (dir_ / "pool.ini").string();
        savedImages_ = modBase::ImageLibrary;
        auto images = std::make_shared<clsImages>();
        images->OpenFile((tktest::binDir() / "pkwTools.img").string());
        modBase::ImageLibrary = images;
        log_ = std::make_unique<poolfixture::MessageLog>();
    }
    void TearDown() override {
        log_.reset();
        modBase::ImageLibrary = savedImages_;
        modBase::ProgramIniPath = savedProgramIni_;
        modBase::PoolIniPath = savedPoolIni_;
    }
    void Program(std::string_view section, std::string_view key, std::string_view value) {
        modBase::WriteIniValue(section, key, value, modBase::ProgramIniPath);
    }
    const std::vector<std::string>& Messages() const { return log_->messages; }
    const tktest::ScratchDir& Dir() const { return dir_; }

private:
    tktest::ScratchDir dir_{"tk-mailwin"};
    std::string savedProgramIni_, savedPoolIni_;
    std::shared_ptr<clsImages> savedImages_;
    std::unique_ptr<poolfixture::MessageLog> log_;
};

// The watches of the running test. A watch belongs to the test that made it
// and ends with it: one that never fired (a window the test expects never to
// show) would otherwise look on into the tests after it and run its action,
// with the ended test's locals, on their windows.
inline QObject& TestWatches() {
    struct Ender : ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo&) override {
            if (holder) qDeleteAll(holder->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly));
        }
        QObject* holder = nullptr;
    };
    static QObject* holder = [] {
        auto* h = new QObject(QCoreApplication::instance());
        auto* ender = new Ender;
        ender->holder = h;
        ::testing::UnitTest::GetInstance()->listeners().Append(ender);
        return h;
    }();
    return *holder;
}

// Runs `action` once `ready` holds, looking every 20 ms from the event loop
// (so it runs inside a modal showing). Gives up after `ms` with a failure,
// and ends unfired with the test that made it.
inline void WhenReady(std::function<bool()> ready, std::function<void()> action, int ms = 30000) {
    auto* timer = new QTimer(&TestWatches());
    auto waited = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, ready, action, ms] {
        *waited += 20;
        const bool isReady = ready();
        if (!isReady && *waited < ms) return;
        timer->stop();
        timer->deleteLater();
        if (isReady)
            action();
        else
            ADD_FAILURE() << "the window never got ready";
    });
    timer->start();
}

inline QImage Shot(const forms::Form& form) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    return forms::WidgetOf(form)->grab().toImage();
}

inline void Save(const QImage& shot, const std::string& name) {
    shot.save(QString::fromStdString((tktest::outputDir() / (name + ".png")).string()));
}

// Pixels of the rectangle that differ from `background` (0x00RRGGBB).
inline int Inked(const QImage& shot, const QRect& r, QRgb background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu)) ++n;
    return n;
}

inline QRgb At(const QImage& shot, int x, int y) { return shot.pixel(x, y) & 0xFFFFFFu; }

// The rectangle of a control inside its form's picture.
inline QRect Area(const forms::Control& c, const forms::Form& f) {
    QWidget* w = forms::WidgetOf(c);
    const QPoint topLeft = w->mapTo(forms::WidgetOf(f), QPoint(0, 0));
    return {topLeft, w->size()};
}

}  // namespace mailtest

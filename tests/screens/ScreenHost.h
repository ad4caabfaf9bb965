/*
 * Builds a list screen of the test's own type on a fresh 760 by 560 pixel form for each test, on
 * top of the season fixture. SetUp points the pool settings path at a pool.ini under settings_
 * before the first Make, and TearDown drops the screen and form before restoring that path. Make
 * can run again mid-test, for instance after SetLayout has written a new layout to the program's
 * settings file, so that the new screen reads it. The other helpers read the weeks' IDs, the
 * menu's item keys and a picture of the whole form.
 */
#pragma once
// A list screen on a plain window of the main window's screen size, with a
// pool settings file of its own and the layout chosen in the program's.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/SeasonScreens.h"

namespace screenhost {

class HostForm : public forms::Form {
public:
    HostForm() : forms::Form("frmHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, kWidth * forms::kTwipsPerPixel, kHeight * forms::kTwipsPerPixel);
    }
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 560;
};

template <class Screen>
class ScreenTest : public seasonscreens::SeasonTest {
protected:
    void SetUp() override {
        SeasonTest::SetUp();
        savedPoolIni_ = modBase::PoolIniPath;
        modBase::PoolIniPath = (settings_ / "pool.ini").string();
        Make();
    }
    void TearDown() override {
        Drop();
        modBase::PoolIniPath = savedPoolIni_;
        SeasonTest::TearDown();
    }
    // A fresh screen, e.g. after the layout changed.
    void Make() {
        Drop();
        // Constructs, sizes to the full form, shows and sites the screen in that order, then
        // settles the event queue so its layout has run before the test looks.
        host = std::make_unique<HostForm>();
        screen = std::make_unique<Screen>(*host, ScreenName());
        screen->Move(0, 0, HostForm::kWidth, HostForm::kHeight);
        host->Show();
        screen->Site();
        dlgtest::Settle();
    }
    // Destroys the screen before its form is unloaded and released. With nothing made yet, the
    // reset does nothing and the form is skipped by the check, so SetUp's first Make can call this
    // freely.
    void Drop() {
        screen.reset();
        if (host) {
            host->Unload();
            forms::Release(host);
        }
    }
    void SetLayout(int layout) {
        modBase::WriteIniValue("Settings", "Layout", std::to_string(layout), modBase::ProgramIniPath);
    }
    virtual std::string ScreenName() const = 0;
    // One-based: Week(1) is the lowest WeekID. With n equal to 0, n - 1 wraps to a huge size_t, so
    // at() throws, as it does when n is past the week count.
    int32_t Week(int n) { return WeekIDs().at(static_cast<size_t>(n - 1)); }
    std::vector<int32_t> WeekIDs() {
        std::vector<int32_t> ids;
        auto rs = Db().OpenRecordset("SELECT WeekID FROM tblSchedule ORDER BY WeekID", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).Value().ToLong());
        return ids;
    }
    // Keeps only the entries that are items, so anything else in the menu leaves no key.
    std::vector<std::string> MenuKeys() {
        std::vector<std::string> keys;
        for (const auto& e : screen->mnuAction.Entries())
            if (e.IsItem()) keys.push_back(e.Key);
        return keys;
    }
    QImage Shot() {
        dlgtest::Settle();
        return forms::WidgetOf(*host)->grab().toImage();
    }

    std::unique_ptr<HostForm> host;
    std::unique_ptr<Screen> screen;

private:
    std::string savedPoolIni_;
};

}  // namespace screenhost

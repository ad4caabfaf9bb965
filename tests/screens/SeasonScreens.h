#pragma once
// What the team and member suites share: the 2023 season pool with its final
// scores, built once per build by the project's season builder and copied
// fresh for every test; the image library from the built pack; a private
// program settings file; the messages shown; and look-ups into the pool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/SeasonPack.h"

namespace seasonscreens {

// The season pool of this build, made on first use and shared by the test
// processes of one build.
inline const std::string& SeasonTemplate() {
    static const std::string path = [] {
        const auto file = tktest::outputDir() / ("season-screens-" + poolfixture::FixtureKey() + ".fdb");
        if (std::filesystem::exists(file)) return file.string();
        const std::string building = file.string() + "." + std::to_string(::getpid()) + ".tmp";
        std::filesystem::remove(building);
        SeasonPack::Options options;
        options.withResults = true;
        options.replaceExisting = true;
        SeasonPack::BuildPool(building, options);
        std::filesystem::rename(building, file);
        return file.string();
    }();
    return path;
}

class SeasonTest : public ::testing::Test {
protected:
    void SetUp() override {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        modBase::ImageLibrary = std::make_shared<clsImages>();
        ASSERT_TRUE(modBase::ImageLibrary->OpenFile((tktest::binDir() / "pkwTools.img").string()));
        savedIni_ = modBase::ProgramIniPath;
        modBase::ProgramIniPath = (settings_ / "pkw.ini").string();
        modBase::CurrentSecurity = 0;
        modBase::CurrentMemID = 1;
        pool_ = std::make_unique<poolfixture::OpenPool>(poolfixture::Template{SeasonTemplate()});
        modBase::PoolOpen = true;
    }
    void TearDown() override {
        pool_.reset();
        modBase::PoolOpen = false;
        modBase::ImageLibrary.reset();
        modBase::ProgramIniPath = savedIni_;
        modBase::CurrentSecurity = 0;
        modBase::CurrentMemID = 0;
        forms::Screen.MousePointer(forms::vbDefault);
    }

    dao::Database& Db() { return *modBase::PoolDatabase; }
    void Run(const std::string& sql) { Db().Execute(sql, dao::dbFailOnError); }
    vb::Variant ValueOf(const std::string& sql) {
        auto rs = Db().OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    int32_t Count(const std::string& sql) { return ValueOf(sql).ToLong(); }
    int32_t TeamID(const std::string& init) {
        return ValueOf("SELECT TeamID FROM tblTeams WHERE Init='" + init + "';").ToLong();
    }
    int32_t WeekCount() { return Count("SELECT Count(*) FROM tblSchedule;"); }

    poolfixture::MessageLog log;
    tktest::ScratchDir settings_{"tk-screens-ini"};

private:
    std::unique_ptr<poolfixture::OpenPool> pool_;
    std::string savedIni_;
};

}  // namespace seasonscreens

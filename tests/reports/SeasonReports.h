#pragma once
// The builder suites' pool: the 2023 season with its results and five
// members' picks of weeks 1 and 2 (those of the standings suite), the "PDF
// File" printer chosen, and a report run whose text file is read back line
// by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/forms/Printer.h"
#include "reports/clsReports.h"
#include "scoring/clsResults.h"
#include "tests/scoring/SeasonPool.h"
#include "tests/scoring/WeekLock.h"
#include "tests/support/TestPaths.h"

namespace reporttest {

using Lines = std::vector<std::string>;
using Build = std::function<bool(clsReports&)>;

class SeasonReports : public scoringtest::SeasonPool {
protected:
    void SetUp() override {
        SeasonPool::SetUp();
        savedProgramIni_ = modBase::ProgramIniPath;
        modBase::ProgramIniPath = (dir_ / "pkw.ini").string();
        modBase::DataFolder = dir_.path().string() + "/";
        modBase::WriteIniValue(modBase::ProgramIni::Settings::LastPrinter, forms::kPdfPrinterName,
                               modBase::ProgramIniPath);
        SetOption("Title", "'Office Pool'");
        AddFiveMembersWithPicks();
    }
    void TearDown() override {
        modBase::ProgramIniPath = savedProgramIni_;
        SeasonPool::TearDown();
    }

    // Week 1 straight up, week 2 against the line with confidence ranks.
    void CompleteBothWeeks() {
        SetOption("UseSpread", "0");
        SetOption("UseRanking", "0");
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(1)));
        SetOption("UseSpread", "-1");
        SetOption("UseRanking", "-1");
        SetOption("PushOption", "0");
        ASSERT_TRUE(scoringtest::LockWeek(*modBase::PoolWorkspace, Db(), Week(2)));
    }

    // Builds the report and writes its text file; the file's lines.
    Lines TextOf(const Build& build) {
        clsReports report;
        EXPECT_TRUE(build(report)) << ::testing::PrintToString(Messages());
        if (::testing::Test::HasFailure()) return {};
        report.Page().SetupInformation(1);
        const auto path = dir_ / "report.txt";
        std::filesystem::remove(path);
        report.Page().CreateTextFile(path.string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        Lines lines;
        std::string text = all.str(), line;
        // A report with letters beyond ASCII is UTF-8 behind a byte order mark.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        for (size_t at = 0, next; at < text.size(); at = next + 2) {
            next = text.find("\r\n", at);
            if (next == std::string::npos) next = text.size();
            lines.push_back(text.substr(at, next - at));
        }
        return lines;
    }

    // Leaves only the week's games between these teams on the entry form.
    void EntryGamesOnly(int weekNumber, const std::vector<std::pair<std::string, std::string>>& games) {
        Run("UPDATE tblGames SET IsEntry=0 WHERE WeekID=" + std::to_string(Week(weekNumber)));
        for (const auto& [away, home] : games)
            Run("UPDATE tblGames SET IsEntry=-1 WHERE GameID=" + std::to_string(GameID(away, home)));
    }
    // Moves the week's tie-breaker to the game between these teams.
    void TieGame(int weekNumber, const std::string& away, const std::string& home) {
        Run("UPDATE tblGames SET TieGame=0 WHERE WeekID=" + std::to_string(Week(weekNumber)));
        Run("UPDATE tblGames SET TieGame=-1 WHERE GameID=" + std::to_string(GameID(away, home)));
    }

    const tktest::ScratchDir& Dir() const { return dir_; }

private:
    tktest::ScratchDir dir_{"tk-rpt"};
    std::string savedProgramIni_;
};

// Prints a text file's lines as a C++ table, for writing an expectation.
inline std::string Dump(const Lines& lines) {
    std::string out;
    for (const auto& l : lines) out += "\"" + l + "\",\n";
    return out;
}

}  // namespace reporttest

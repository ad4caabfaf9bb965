// The Games screen and the game editor on a full season pool with 1,000
// members:
//
//   fill   week 1's screen loaded (16 cards built from the games query, the
//          menu and the help), the median of several loads; budget 16 ms
//          of the thread's processor time
//   save   an editor Save that creates a week: the week's row with its
//          per-week rows for every member and team (one transaction), the
//          game's row (one), and the follow-up statements (one). Its budget
//          is 1.5 times what its statements cost committed one by one (the
//          week's row, six seeding statements, the game's row and four
//          follow-ups), measured on this file in the same run just before
//          and just after the Save by running the same statements outside
//          any transaction. A seeding statement puts a row for every member
//          into indexes led by the member, so it writes pages all over the
//          table: one small commit (printed beside it, with the Save's own
//          three) is no measure of it.
//
// A budget in ms is scaled by the fixed work measured around the work
// (bench/FixedWork.h). The program prints the figures and exits 1 when one is
// over its budget.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPool.h"
#include "bench/FixedWork.h"
#include "bench/Verdict.h"
#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "screens/frmGame.h"
#include "screens/scrGames.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kFills = 21;
constexpr double kFillBudgetMs = 16;
constexpr double kSaveBudgetFactor = 1.5;
// A Save that creates a week, one commit per statement: the week's row, its
// six seeding statements, the game's row, and the four follow-up statements.
constexpr int kStatementsPerSave = 1 + 6 + 1 + 4;
// The transactions it makes: the week, the game, the follow-ups.
constexpr int kCommitsPerSave = 3;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class Host : public forms::Form {
public:
    Host() : forms::Form("frmBenchHost") {}
};

double FillMs(int32_t weekID) {
    Host host;
    host.Load();
    host.ScaleMode(forms::vbPixels);
    host.Move(0, 0, 12000, 9000);
    auto screen = std::make_unique<scrGames>(host, "scrGames");
    screen->Move(0, 0, 780, 560);
    host.Show(forms::vbModeless);
    screen->Site();
    std::vector<double> times;
    for (int i = 0; i < kFills; ++i) {
        times.push_back(tkbench::ThreadMsOf([&] { screen->LoadScreen(weekID, "Week #01"); }));
    }
    if (screen->lstGames.IconCount() != 16)
        std::fprintf(stderr, "week 1 shows %d cards\n", screen->lstGames.IconCount());
    screen.reset();
    host.Unload();
    return tkbench::Median(times);
}

// One Save of a new game into a new week; its time in ms, 0 when it did not save.
double SaveMs(int32_t shownWeek) {
    auto dlg = std::make_unique<frmGame>();
    double saveMs = 0;
    QTimer::singleShot(0, [&] {
        dlg->lstAway.SelectItem(dlg->lstAway.ItemKey(1));
        dlg->lstHome.SelectItem(dlg->lstHome.ItemKey(2));
        dlg->txtAway.Text("21");
        dlg->txtHome.Text("17");
        const auto start = Clock::now();
        dlg->cmdSave_Click();
        saveMs = Ms(Clock::now() - start);
        if (dlg->Visible()) dlg->cmdCancel_Click();
    });
    int32_t week = shownWeek, game = 0;
    const bool saved = dlg->AddGame(week, game);
    forms::Release(dlg);
    return saved ? saveMs : 0;
}

// The Save's statements for a new week and game, each committed on its own;
// their time in ms.
double StatementsOneByOneMs(dao::Database& db) {
    const auto start = Clock::now();
    auto schedule = db.OpenRecordset("tblSchedule", dao::dbOpenTable);
    schedule->AddNew();
    schedule->Fields("IsWeekOpen") = vb::Variant(true);
    schedule->Fields("IsNetworkOpen") = vb::Variant(true);
    const int32_t weekID = schedule->Fields("WeekID").Value().ToLong();
    const std::string week = std::to_string(weekID);
    schedule->Update();
    schedule->Close();
    for (const char* table : modBase::kMemberWeekTables)
        db.Execute(modBase::RowsForNewWeek(table, weekID), dao::dbFailOnError);
    db.Execute(modBase::RowsForNewWeek("tblResults", weekID), dao::dbFailOnError);
    auto games = db.OpenRecordset("tblGames", dao::dbOpenTable);
    games->AddNew();
    games->Fields("WeekID") = vb::Variant(weekID);
    games->Fields("AwayID") = vb::Variant(int32_t{1});
    games->Fields("AwayScore") = vb::Variant(int16_t{21});
    games->Fields("HomeID") = vb::Variant(int32_t{2});
    games->Fields("HomeScore") = vb::Variant(int16_t{17});
    games->Fields("IsPlayed") = vb::Variant(true);
    const int32_t gameID = games->Fields("GameID").Value().ToLong();
    games->Update();
    games->Close();
    const clsData catalogue;
    db.Execute(
        "UPDATE tblSchedule SET NumGamesInWeek=NumGamesInWeek+1, NumGamesInList=NumGamesInList+1, "
        "RunningOK=0 WHERE WeekID=" +
            week + ";",
        dao::dbFailOnError);
    db.Execute("UPDATE DISTINCTROW tblGames SET tblGames.TieGame = False WHERE ((tblGames.GameID=" +
                   std::to_string(gameID) + "));",
               dao::dbFailOnError);
    db.Execute(catalogue.qryAwayResults(gameID), dao::dbFailOnError);
    db.Execute(catalogue.qryHomeResults(gameID), dao::dbFailOnError);
    return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    tkbench::PrepareScreens();
    auto& pool = tkbench::BenchPool::Get(kMembers);
    modBase::CurrentSecurity = 0;
    modBase::PoolIniPath = pool.Path() + ".ini";
    modBase::ProgramIniPath = pool.Path() + ".pkw.ini";

    tkbench::FixedWorkAround fixedWork;
    const double fillMs = FillMs(pool.Week(1));
    // Every week of the bench pool is locked, so the editor makes a new one.
    SaveMs(pool.Week(pool.Weeks()));  // once first, as a running program has its windows ready
    double saveMs = 0;
    const double oneByOneBefore = StatementsOneByOneMs(pool.Db());
    const double commitMs = pool.CommitSecondsAround([&] { saveMs = SaveMs(pool.Week(pool.Weeks())); }) * 1000;
    const double oneByOneMs = (oneByOneBefore + StatementsOneByOneMs(pool.Db())) / 2;
    const double saveBudgetMs = kSaveBudgetFactor * oneByOneMs;

    std::printf("week 1 Games screen fill: %.2f ms\n", fillMs);
    std::printf("editor Save creating a week (%d members): %.2f ms\n", kMembers, saveMs);
    std::printf(
        "  its %d statements committed one by one %.2f ms (ratio %.2f, budget %.2f ms); one small commit costs "
        "%.3f ms: as many small commits %.2f ms (ratio %.2f), its own %d commits %.2f ms (ratio %.2f)\n",
        kStatementsPerSave, oneByOneMs, saveMs / oneByOneMs, saveBudgetMs, commitMs, kStatementsPerSave * commitMs,
        saveMs / (kStatementsPerSave * commitMs), kCommitsPerSave, kCommitsPerSave * commitMs,
        saveMs / (kCommitsPerSave * commitMs));
    modBase::ImageLibrary.reset();
    const double scale = fixedWork.Scale();
    tkbench::Check("Games screen fill", fillMs, kFillBudgetMs * scale);
    tkbench::Require("editor Save made the week", saveMs > 0);
    tkbench::Check("editor Save against its statements' commits", saveMs / oneByOneMs, kSaveBudgetFactor, "x");
    return tkbench::Finish();
}

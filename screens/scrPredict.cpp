// Sections: creation; loading; the result grids and their ticks; the
// standings; the menu and the page.
#include "screens/scrPredict.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/modChrome.h"
#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"
#include "winsupport/Pewterkit.h"
#include "scoring/clsRankings.h"
#include "screens/MemberSheet.h"
#include "screens/StandingsTables.h"

namespace {

constexpr const char* kOverview =
    "The Forecast Winners view shows the possible outcome of the member standings based on the away team or the "
    "home team winning the last game in the schedule.";
constexpr const char* kViewHelp = "Use this option to view the member's picks.";
constexpr const char* kCommentHelp = "The Pool Administrator can add or change a comment for this screen.";
constexpr const char* kNotLocked =
    "The pool administrator needs to lock the picks in order to view them from this screen.";

// Grid columns.
constexpr int32_t kNumberColumn = 1;
constexpr int32_t kAwayColumn = 2;
constexpr int32_t kHomeColumn = 3;
constexpr int32_t kTieColumn = 4;
constexpr int32_t kColumns = 4;
constexpr int32_t kNumberWidth = 32;
constexpr int32_t kTeamWidth = 108;
constexpr int32_t kTieWidth = 34;

// The content page.
constexpr int32_t kGamesWidth = 312;
constexpr int32_t kStandingsGap = 3;
// What the tab strip and the grid's edges add to the grid's columns.
constexpr int32_t kGamesEdges = kGamesWidth - (kNumberWidth + 2 * kTeamWidth + kTieWidth);
// The table's sunken edges, two pixels a side.
constexpr int32_t kTableEdges = 4;

// The grids on a page too narrow for the grids and the whole table: a team
// cell's initials and line narrow to fit beside the helmet.
constexpr int32_t kNarrowNumberWidth = 20;
constexpr int32_t kNarrowTeamWidth = 72;
constexpr int32_t kNarrowTieWidth = 30;
constexpr int32_t kNarrowGamesWidth = kGamesEdges + kNarrowNumberWidth + 2 * kNarrowTeamWidth + kNarrowTieWidth;

constexpr int16_t kDeleteKey = 46;

// The result a row's ticks stand for: the tie (push) first, then away, then home.
int32_t TickedResult(const wdSelect& grid, int32_t row) {
    if (grid.CellValue(row, kTieColumn)) return clsGame::kTie;
    if (grid.CellValue(row, kAwayColumn)) return clsGame::kAwayWon;
    if (grid.CellValue(row, kHomeColumn)) return clsGame::kHomeWon;
    return clsGame::kNoResult;
}

// The grid column of a result (1 away, 2 home, 3 tie or push); 0 for none.
int32_t ColumnOf(int32_t result) {
    switch (result) {
        case clsGame::kAwayWon: return kAwayColumn;
        case clsGame::kHomeWon: return kHomeColumn;
        case clsGame::kTie: return kTieColumn;
        default: return 0;
    }
}

bool SameColumns(const standingstables::Columns& a, const standingstables::Columns& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.What == y.What && x.Width == y.Width && x.Caption == y.Caption;
    });
}

template <class Action>
void Reported(Action&& action) {
    try {
        action();
    } catch (const vb::Error& e) {
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

}  // namespace

// ---- creation ----

scrPredict::scrPredict(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Comment, "Possible Winners", "vwPossibles"),
      usrGames(picContent, "usrGames"),
      lstGames(usrGames, "lstGames"),
      lstLines(usrGames, "lstLines"),
      lstStandings(picContent, "lstStandings"),
      lblWarning(picContent, "lblWarning") {
    lstLines.Visible(false);
    lblWarning.BackStyle(forms::vbTransparent);
    lblWarning.WordWrap(true);
    lblWarning.Font().Bold(true);
    lblWarning.Visible(false);

    lstGames.ValueChanged.Connect([this](int32_t row) { GridValueChanged(Grid::Games, row); });
    lstLines.ValueChanged.Connect([this](int32_t row) { GridValueChanged(Grid::Lines, row); });
    lstGames.KeyDown.Connect([this](int16_t& code, int16_t&) { GridKeyDown(Grid::Games, code); });
    lstLines.KeyDown.Connect([this](int16_t& code, int16_t&) { GridKeyDown(Grid::Lines, code); });
    usrGames.TabClicked.Connect([this](const std::string& key) { usrGames_TabClicked(key); });
}

scrPredict::~scrPredict() = default;

// After the frame's set-up, which gives the content box its pixel scale.
void scrPredict::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    standingstables::StyleTable(lstStandings);
    SetUpGrid(lstGames, "Tie");
    SetUpGrid(lstLines, "Push");
}

void scrPredict::SetUpGrid(wdSelect& grid, const char* lastCaption) {
    grid.AllowColumnResizing(false);
    grid.AutoRefresh(false);
    grid.ImageClass(modBase::ImageLibrary);
    grid.AddColumn(kColumns);
    grid.FormatColumn(kNumberColumn, kNumberWidth, "#", int16_t{2});
    grid.FormatColumn(kAwayColumn, kTeamWidth, "Away");
    grid.FormatColumn(kHomeColumn, kTeamWidth, "Home");
    grid.FormatColumn(kTieColumn, kTieWidth, lastCaption, int16_t{2});
    grid.AutoRefresh(true);
}

// ---- loading ----

void scrPredict::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    rankingEnabled_ = false;
    ranked_.reset();
    try {
        KeepWeek(WeekID, WeekDescription);
        showSpread_ = standingstables::PoolOption("ShowSpread");
        useRanking_ = standingstables::PoolOption("UseRanking");
        useSpread_ = standingstables::PoolOption("UseSpread");
        std::vector<std::pair<std::string, std::string>> help{{"Overview", kOverview}, {"View Selections", kViewHelp}};
        if (IsAdministrator()) help.emplace_back("Add Comment", kCommentHelp);
        SetHelp(help);
        std::vector<MenuItem> menu{{}, {"keyPicks", "&View Selections", "sysEdit"}, {}};
        if (IsAdministrator()) menu.insert(menu.end(), {{"keyComment", "Add &Comment", "sysNote"}, {}});
        BuildMenu(menu);
        if (!IsAdministrator() && modBase::IsNetworkOpen(WeekID)) return ShowWarning(kWarningText);
        ShowWarning("");
        BuildGameTabs();
        LoadGames();
        // The table's width follows the pool's options: the page is fitted
        // to them before the members are ranked into it.
        if (area_.Width > 0) PlaceContent(area_);
        rankingEnabled_ = true;
        RankStandings();
        SetStatus("", "");
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrPredict::ShowWarning(const std::string& Text) {
    const bool warn = !Text.empty();
    if (warn) lblWarning.Caption(Text);
    lblWarning.Visible(warn);
    usrGames.Visible(!warn);
    lstStandings.Visible(!warn);
}

// A pool scored against the line shows its lines grid first. The strip
// draws itself at every change: tabs it already has are kept, and a load
// only selects the first grid's tab again.
void scrPredict::BuildGameTabs() {
    std::vector<std::pair<std::string, std::string>> tabs;
    if (useSpread_) tabs.emplace_back("keyLines", "&Lines");
    tabs.emplace_back("keyGames", "&Games");
    if (!HasTabs(tabs)) {
        if (usrGames.TabCount() > 0) usrGames.Clear();
        for (const auto& [key, caption] : tabs) usrGames.AddTab(key, caption);
    }
    usrGames.SelectTab(tabs.front().first);
}

bool scrPredict::HasTabs(const std::vector<std::pair<std::string, std::string>>& Tabs) const {
    if (usrGames.TabCount() != static_cast<int32_t>(Tabs.size())) return false;
    for (int32_t i = 1; i <= usrGames.TabCount(); ++i) {
        const auto& [key, caption] = Tabs[static_cast<size_t>(i - 1)];
        if (usrGames.TabKey(i) != key || usrGames.TabText(key) != caption || !usrGames.TabEnabled(key)) return false;
    }
    return true;
}

void scrPredict::LoadGames() {
    weekGames_ = modData::LoadWeekGames(WeekID(), modData::kRealResults);
    for (wdSelect* grid : {&lstGames, &lstLines}) {
        grid->AutoRefresh(false);
        grid->ClearRows();
    }
    tieGamePlayed_ = false;
    int32_t row = 0;
    for (const auto& game : weekGames_) {
        AddGameRow(*game, ++row);
        if (game->TieGame) tieGamePlayed_ = game->IsPlayed();
    }
    lstGames.AutoRefresh(true);
    lstLines.AutoRefresh(true);
}

std::string scrPredict::TeamText(const clsGame& game, int32_t side) const {
    const std::string& initials = side == clsGame::kAwayFavoured ? game.AwayInitials : game.HomeInitials;
    if (!showSpread_ || game.Spread <= 0 || game.FavID != side) return initials;
    return initials + " (" + modBase::FormatSpread(game.Spread, false) + ")";
}

// The row of one game in both grids, ticked with its stored results (the
// ticks' handlers set the bold cells; nothing is ranked while loading).
void scrPredict::AddGameRow(const clsGame& game, int32_t row) {
    const std::string away = TeamText(game, clsGame::kAwayFavoured);
    const std::string home = TeamText(game, clsGame::kHomeFavoured);
    for (wdSelect* grid : {&lstGames, &lstLines}) {
        grid->AddRow(game.GameID);
        grid->FormatCell(kNumberColumn, row, std::to_string(row));
        grid->FormatCell(kAwayColumn, row, away, "dbT" + std::to_string(game.AwayID), {}, {}, {}, true);
        grid->FormatCell(kHomeColumn, row, home, "dbT" + std::to_string(game.HomeID), {}, {}, {}, true);
        grid->FormatCell(kTieColumn, row, {}, {}, {}, {}, {}, true);
    }
    // Read both results first: ticking the games grid changes nothing in the
    // record's line result, but the handlers read the record back.
    const int32_t gameColumn = ColumnOf(game.GameResult());
    const int32_t lineColumn = ColumnOf(game.LineResult());
    if (gameColumn) lstGames.CellValue(row, gameColumn, true);
    if (lineColumn) lstLines.CellValue(row, lineColumn, true);
}

// ---- the result grids and their ticks ----

void scrPredict::GridValueChanged(Grid grid, int32_t RowNum) {
    if (RowNum < 1 || RowNum > weekGames_.Count()) return;
    Reported([&] { grid == Grid::Games ? GamesValueChanged(RowNum) : LinesValueChanged(RowNum); });
}

void scrPredict::GamesValueChanged(int32_t RowNum) {
    clsGame& game = *weekGames_.Item(RowNum);
    game.GameResult(TickedResult(lstGames, RowNum));
    lstGames.FormatCell(kAwayColumn, RowNum, {}, {}, {}, {}, {}, {}, {}, game.AwayWinner());
    lstGames.FormatCell(kHomeColumn, RowNum, {}, {}, {}, {}, {}, {}, {}, game.HomeWinner());
    RankStandings();
}

// A line result on a game without a straight-up result also gives it that
// result (a push a tie), so one tick makes a game scored against the line
// count; the games grid's handler must not rank in between.
void scrPredict::LinesValueChanged(int32_t RowNum) {
    const bool ranking = rankingEnabled_;
    rankingEnabled_ = false;
    clsGame& game = *weekGames_.Item(RowNum);
    game.LineResult(TickedResult(lstLines, RowNum));
    if (game.LineResult() != clsGame::kNoResult && game.GameResult() == clsGame::kNoResult)
        lstGames.CellValue(RowNum, ColumnOf(game.LineResult()), true);
    lstLines.FormatCell(kAwayColumn, RowNum, {}, {}, {}, {}, {}, {}, {}, game.AwayCovered());
    lstLines.FormatCell(kHomeColumn, RowNum, {}, {}, {}, {}, {}, {}, {}, game.HomeCovered());
    rankingEnabled_ = ranking;
    RankStandings();
}

// Delete withdraws the current row's result in this grid only.
void scrPredict::GridKeyDown(Grid grid, int16_t KeyCode) {
    wdSelect& g = GridOf(grid);
    const int32_t row = g.RowSelected();
    if (KeyCode != kDeleteKey || row < 1) return;
    for (int32_t column : {kAwayColumn, kHomeColumn, kTieColumn}) g.CellValue(row, column, false);
    GridValueChanged(grid, row);
}

void scrPredict::usrGames_TabClicked(const std::string& TabKey) {
    if (TabKey == "keyLines") {
        lstLines.Visible(true);
        lstGames.Visible(false);
    } else if (TabKey == "keyGames") {
        lstGames.Visible(true);
        lstLines.Visible(false);
    }
}

// ---- the standings ----

// Every member ranked again for the results assumed now: one full ranking
// per change, never one while the grids are being filled.
void scrPredict::RankStandings() {
    if (!rankingEnabled_) return;
    ++rankings_;
    // The old standings go first: a ranking that fails leaves the header
    // alone on screen, never the last standings as if they were current.
    struct Repaint {
        wdTable& table;
        ~Repaint() {
            try {
                table.AutoRefresh(true);
            } catch (...) {}
        }
    } repaint{lstStandings};
    ranked_.reset();
    shownColumns_ = StandingsColumns();
    ++fills_;
    standingstables::StartRankedTable(lstStandings, shownColumns_);
    ranked_ = clsRankings().RankMembers(WeekID(), &weekGames_);
    standingstables::AddRankedRows(lstStandings, *ranked_, shownColumns_, tieGamePlayed_);
}

standingstables::Columns scrPredict::StandingsColumns() const {
    return narrow_ ? standingstables::NarrowPredictColumns(useRanking_, tieGamePlayed_, standingsRoom_)
                   : standingstables::PredictColumns(useRanking_, tieGamePlayed_);
}

// The row the user chose stays chosen: nothing was ranked anew.
void scrPredict::FillStandings() {
    const standingstables::Columns cols = StandingsColumns();
    if (!ranked_ || SameColumns(cols, shownColumns_)) return;
    const std::string chosen = lstStandings.CurrentKey();
    shownColumns_ = cols;
    ++fills_;
    standingstables::StartRankedTable(lstStandings, shownColumns_);
    standingstables::AddRankedRows(lstStandings, *ranked_, shownColumns_, tieGamePlayed_);
    if (!chosen.empty()) lstStandings.SelectRow(vb::Variant(chosen));
}

// ---- the menu and the page ----

void scrPredict::OnMenuClicked(const std::string& Key) {
    if (Key == "keyComment")
        EditComment();
    else if (Key == "keyPicks")
        ViewSelections();
}

void scrPredict::ViewSelections() { membersheet::ViewSelections(lstStandings.CurrentKey(), WeekID(), kNotLocked); }

void scrPredict::FitGrids() {
    const std::pair<int32_t, int32_t> widths[] = {
        {kNumberColumn, narrow_ ? kNarrowNumberWidth : kNumberWidth},
        {kAwayColumn, narrow_ ? kNarrowTeamWidth : kTeamWidth},
        {kHomeColumn, narrow_ ? kNarrowTeamWidth : kTeamWidth},
        {kTieColumn, narrow_ ? kNarrowTieWidth : kTieWidth},
    };
    for (wdSelect* grid : {&lstGames, &lstLines})
        for (const auto& [column, width] : widths)
            if (grid->ColumnWidth(column) != width) grid->ColumnWidth(column, width);
}

// The games tab strip down the left, both grids on its page, the standings
// beside it; the warning where the grids start, as wide and high as the page.
// A page too narrow for the strip and the whole table beside it (800 pixels
// of screen) narrows the grids, and the table puts each member's figures
// straight after the name, in what room is left.
void scrPredict::PlaceContent(const Rect& Area) {
    area_ = Area;
    const float width = Area.Width;
    const float height = Area.Height;
    const int32_t bar = win::GetSystemMetrics(win::SM_CXVSCROLL);
    const int32_t wholeTable =
        standingstables::ColumnsWidth(standingstables::PredictColumns(useRanking_, tieGamePlayed_));
    narrow_ = width < static_cast<float>(kGamesWidth + kStandingsGap + wholeTable + kTableEdges + bar);
    modChrome::PassOver([&] { FitGrids(); });
    const float gamesWidth = narrow_ ? kNarrowGamesWidth : kGamesWidth;
    modChrome::PassOver([&] { usrGames.Move(0, 0, gamesWidth, height); });
    const float twipsX = forms::Screen.TwipsPerPixelX();
    const float twipsY = forms::Screen.TwipsPerPixelY();
    const float gridLeft = static_cast<float>(usrGames.ClientLeft()) / twipsX;
    const float gridTop = static_cast<float>(usrGames.ClientTop()) / twipsY;
    for (wdSelect* grid : {&lstGames, &lstLines})
        modChrome::PassOver([&] {
            grid->Move(gridLeft, gridTop, static_cast<float>(usrGames.ClientWidth()) / twipsX,
                       static_cast<float>(usrGames.ClientHeight()) / twipsY);
        });
    const float standingsLeft = usrGames.Left() + usrGames.Width() + kStandingsGap;
    modChrome::PassOver([&] { lstStandings.Move(standingsLeft, 0, width - standingsLeft, usrGames.Height()); });
    modChrome::PassOver([&] { lblWarning.Move(usrGames.Left() + gridLeft, usrGames.Top() + gridTop, width, height); });
    // Room for the table beside its vertical bar, whether that shows now or not.
    const bool barShown =
        lstStandings.ScrollBars && lstStandings.ScrollBars->Visible(Pewterkit::sbVert) != Pewterkit::kFalse;
    standingsRoom_ = lstStandings.AvailableWidth() - (barShown ? 0 : bar);
    modChrome::PassOver([&] { FillStandings(); });
}

// The Entry Form screen. Sections: life and events; loading; the grid; the
// writes; layout and pages.
#include "screens/scrEntry.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kTitle = "Entry Form";
constexpr const char* kViewKey = "vwEntry";
constexpr const char* kGameKeyPrefix = "dbG";
constexpr const char* kTeamImagePrefix = "dbT";
// Character code of the space key, which toggles the highlighted row's check mark.
constexpr int16_t kSpace = 32;

constexpr int32_t kColumns = 4;
constexpr int32_t kCheckColumn = 1;
constexpr int32_t kAwayColumn = 2;
constexpr int32_t kAtColumn = 3;
constexpr int32_t kHomeColumn = 4;
constexpr int32_t kCheckWidth = 48;
constexpr int32_t kTeamWidth = 172;
constexpr int32_t kAtWidth = 32;
constexpr int16_t kCentred = 2;

constexpr const char* kGridFont = "MS Sans Serif";
constexpr float kGridFontSize = 8.25F;

// One game copied out of the query, so the recordset can be closed before the grid is built from
// the copies.
struct GameRow {
    int32_t GameID = 0;
    int32_t AwayID = 0;
    int32_t HomeID = 0;
    std::string AwayTeam;
    std::string HomeTeam;
    bool IsEntry = false;
};

// A null field becomes an empty string here and zero in LongOf.
std::string TextOf(const vb::Variant& v) { return v.IsNull() ? std::string() : vb::Trim(v.Text()); }
int32_t LongOf(const vb::Variant& v) { return v.IsNull() ? 0 : v.ToLong(); }

// The IsEntry flag of each game is read along with it so that games left off the form can be shown
// unchecked.
std::vector<GameRow> ReadGames(int32_t WeekID) {
    const clsData catalogue;
    std::vector<GameRow> games;
    auto rs = modBase::OpenQuery(catalogue.qryGamesByWeek(WeekID, false));
    for (; !rs->Eof(); rs->MoveNext()) {
        GameRow g;
        g.GameID = LongOf(rs->Fields("GameID").Value());
        g.AwayID = LongOf(rs->Fields("AwayID").Value());
        g.HomeID = LongOf(rs->Fields("HomeID").Value());
        g.AwayTeam = TextOf(rs->Fields("AwayTeam").Value());
        g.HomeTeam = TextOf(rs->Fields("HomeTeam").Value());
        const vb::Variant entry = rs->Fields("IsEntry").Value();
        g.IsEntry = !entry.IsNull() && entry.ToBool();
        games.push_back(std::move(g));
    }
    rs->Close();
    return games;
}

// Singular for exactly one game; zero gives "0 games".
std::string GamesText(size_t n) { return n == 1 ? "1 game" : std::to_string(n) + " games"; }

}  // namespace

// ---- life and events ---------------------------------------------------------------------------------------

scrEntry::scrEntry(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Comment, kTitle, kViewKey, "picEntry"),
      picEntry(picContent),
      Grid(picContent, "wdSelect") {}

void scrEntry::UserControl_Initialize() {
    ScreenFrame::UserControl_Initialize();
    picEntry.BackColor(forms::vbWindowBackground);
    // The grid sits in a picture box, which does not site what it holds.
    Grid.Site();
    Grid.AllowColumnResizing(false);
    Grid.Font(forms::Font(kGridFont, kGridFontSize));
    Grid.ImageClass(modBase::ImageLibrary);
    picEntry.Resize.Connect([this] { picEntry_Resize(); });
    Grid.ValueChanged.Connect([this](int32_t RowNum) { wdSelect_ValueChanged(RowNum); });
    // The status shows the grid's row number, which counts games in query order starting at 1, not
    // the game ID.
    Grid.RowSelected.Connect([](int32_t RowNum) { SetSelectStatus("Game #" + std::to_string(RowNum)); });
    Grid.KeyPress.Connect([this](int16_t& KeyAscii) { wdSelect_KeyPress(KeyAscii); });
}

scrEntry::~scrEntry() = default;

// ---- loading -------------------------------------------------------------------------------------------------

void scrEntry::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    try {
        KeepWeek(WeekID, WeekDescription);
        const bool admin = IsAdministrator();
        // Computed before the grid is filled because LoadEntryGames enables the grid from it and
        // WriteEntry refuses writes without it; a closed week or a non-administrator gets a
        // read-only grid.
        canEdit_ = admin && modBase::IsWeekOpen(WeekID);
        const std::string& br = modBase::DoubleLineBreak;
        std::vector<std::pair<std::string, std::string>> help = {
            {"Overview",
             "This form shows all the games that the Pool Administrator has put on the entry form." + br +
                 "This option lets the Pool Administrator exclude a game from the entry form without disrupting the "
                 "league schedule and scores." +
                 br + "The entry form can only be configured while the week is open." + br +
                 "To include a game on the entry form, simply include a check mark at the beginning of the row.  To "
                 "remove a game from the entry form, make sure the game doesn't have a check mark."}};
        if (admin)
            help.emplace_back("Add Comment",
                              "The Pool Administrator can add or change a comment for this screen.  Comments will "
                              "also appear on printed reports.");
        help.emplace_back("Print Entry Form", "Use this option to get a print out of the entry form.");
        SetHelp(help);
        const MenuItem gap;
        std::vector<MenuItem> menu = {gap};
        // The administrator's comment item comes with its own trailing gap, so the print item is
        // separated from it.
        if (admin) menu.insert(menu.end(), {{kCommentKey, "Add &Comment", "sysNote"}, gap});
        menu.insert(menu.end(), {{kPrintKey, "&Print Entry Form", "sysPrint"}, gap});
        BuildMenu(menu);
        LoadEntryGames();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

void scrEntry::OnMenuClicked(const std::string& Key) {
    if (Key == kCommentKey)
        EditComment();  // refuses everybody but the administrator itself
    else if (Key == kPrintKey)
        PrintReport();
}

// ---- the grid -------------------------------------------------------------------------------------------------

// The grid reports every check value it is given; while it fills, nothing is
// written. A failed fill leaves IsLoading set, so the half-filled grid writes
// nothing until the next load.
void scrEntry::LoadEntryGames() {
    // Set before the first cell is touched, since setting check values below raises ValueChanged,
    // which would otherwise write each game back.
    isLoading_ = true;
    Grid.AutoRefresh(false);
    Grid.Clear();
    const std::vector<GameRow> games = ReadGames(WeekID());
    Grid.CreateGrid(kColumns, static_cast<int32_t>(games.size()));
    Grid.FormatColumn(kCheckColumn, kCheckWidth, "#");
    Grid.FormatColumn(kAwayColumn, kTeamWidth, "Away Team");
    Grid.FormatColumn(kAtColumn, kAtWidth, "", kCentred);
    Grid.FormatColumn(kHomeColumn, kTeamWidth, "Home Team");
    int32_t n = 0;
    for (const GameRow& g : games) {
        ++n;
        // The game ID is stored on its row so that ValueChanged can turn a row number back into
        // the game to update.
        Grid.RowID(n, g.GameID);
        Grid.FormatCell(kCheckColumn, n, std::to_string(n), {}, {}, {}, true);
        Grid.FormatCell(kAwayColumn, n, g.AwayTeam, kTeamImagePrefix + std::to_string(g.AwayID));
        Grid.FormatCell(kAtColumn, n, "@");
        Grid.FormatCell(kHomeColumn, n, g.HomeTeam, kTeamImagePrefix + std::to_string(g.HomeID));
        Grid.CellValue(n, kCheckColumn, g.IsEntry);
    }
    Grid.Enabled(canEdit_);
    Grid.AutoRefresh(true);
    SetStatus(GamesText(games.size()), "");
    isLoading_ = false;
}

void scrEntry::wdSelect_ValueChanged(int32_t RowNum) {
    if (isLoading_) return;
    // The row's game ID is turned into a "dbG" key here, which WriteEntry converts back to the ID
    // with KeyToID.
    const std::string key = kGameKeyPrefix + std::to_string(Grid.RowID(RowNum));
    // The new check value decides the write: checked puts the game on the form, unchecked takes it
    // off.
    if (Grid.CellValue(RowNum, kCheckColumn))
        IncludeGame(key);
    else
        ExcludeGame(key);
}

void scrEntry::wdSelect_KeyPress(int16_t& KeyAscii) {
    // A disabled grid, a read-only one, ignores the space key entirely.
    if (KeyAscii != kSpace || !Grid.Enabled()) return;
    const int32_t row = Grid.RowSelected();
    // Row 0 means nothing is highlighted. Flipping the value raises ValueChanged, which writes the
    // change.
    if (row > 0) Grid.CellValue(row, kCheckColumn, !Grid.CellValue(row, kCheckColumn));
    Grid.Refresh();
}

// ---- the writes -------------------------------------------------------------------------------------------------

void scrEntry::IncludeGame(const std::string& Key) { WriteEntry(Key, true); }
void scrEntry::ExcludeGame(const std::string& Key) { WriteEntry(Key, false); }

// The game's flag, the week's count of form games and its forecast flag are
// one change. The count is taken from the games themselves, so a failure or
// another copy of the program changing the same form never leaves it adrift.
void scrEntry::WriteEntry(const std::string& Key, bool OnForm) {
    // Checked again here as well as through the disabled grid, because this is the only path that
    // writes to the pool.
    if (!IsAdministrator() || !canEdit_) return;
    try {
        namespace sql = dao::sql;
        const std::string week = sql::Integer(WeekID());
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        dao::Database& pool = modBase::Pool();
        pool.Execute("UPDATE tblGames SET IsEntry=" + sql::Boolean(OnForm) +
                         " WHERE GameID=" + sql::Integer(modBase::KeyToID(Key)),
                     dao::dbFailOnError);
        // The count is taken after the game's flag is updated, so it already includes this change.
        // With five games on the form, unchecking one writes 0 to that game and then 4 to the
        // schedule. The literal -1 is the database's stored true value.
        auto count = modBase::OpenQuery("SELECT Count(*) AS N FROM tblGames WHERE WeekID=" + week + " AND IsEntry=-1;");
        const int32_t games = count->Fields("N").Value().ToLong();
        count->Close();
        // RunningOK is cleared whenever the form changes, alongside the new game count.
        pool.Execute(
            "UPDATE tblSchedule SET RunningOK=0, NumGamesInList=" + sql::Integer(games) + " WHERE WeekID=" + week + ";",
            dao::dbFailOnError);
        // Commit is reached only when all three statements succeed; an exception skips it and goes
        // straight to ReportError.
        transaction.Commit();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// ---- layout and pages -------------------------------------------------------------------------------------------

// The frame places the content box; the grid follows its size.
void scrEntry::PlaceContent(const Rect& Area) {
    (void)Area;
    // The area is ignored; the grid is sized from the content box, which the frame has already
    // placed.
    picEntry_Resize();
}

void scrEntry::picEntry_Resize() {
    try {
        // The grid is stretched from the box's top-left corner to its full scale size, and any
        // error during the move is ignored.
        Grid.Move(0, 0, static_cast<float>(picEntry.ScaleWidth()), static_cast<float>(picEntry.ScaleHeight()));
    } catch (...) {}
}

// The frame shows and hides the content box with the grid in it.
void scrEntry::ShowContent(bool Visible) { (void)Visible; }

// The Games screen: its menu and help, the card template, loading and
// refreshing cards, and the add, edit, delete, comment and print actions.
#include "screens/scrGames.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/frmGame.h"

namespace {

namespace sql = dao::sql;

constexpr int32_t kHeaderBand = 0x006010;  // RGB(16, 96, 0)
constexpr int32_t kHighlight = 0x00A430;   // RGB(48, 164, 0)
constexpr int32_t kInactive = 0xA4A4A4;    // RGB(164, 164, 164)
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;

// Alignment values passed to AddCell for left, right and centred cell text.
constexpr int16_t kLeft = 0;
constexpr int16_t kRight = 1;
constexpr int16_t kCentred = 2;
// Passed to AddCellLine when the border cell is outlined.
constexpr int32_t kBoxLine = 0;
// Layout argument given to SetIconFrame along with the card size and gap.
constexpr int32_t kFlowInRows = 0;

// TieBreaker field text for a game that is not the week's tie-breaker. Any other text puts "* "
// before the card's schedule text, in both LoadGames and RefreshGame.
constexpr const char* kNotTieBreaker = "---";
// Font the constructor sets on the card list.
constexpr const char* kFontName = "MS Sans Serif";
constexpr float kFontSize = 8.25F;

// Queries come from modBase::QueryCatalogue when it is set. Otherwise they come from a
// function-local clsData, built on the first call and kept from then on.
const clsData& catalogue() {
    static const clsData own;
    return modBase::QueryCatalogue ? *modBase::QueryCatalogue : own;
}

// Null and Empty are treated as false before any conversion, so a blank field never reaches
// ToBool.
bool IsTrue(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }
// Null or Empty reads as 0, so an unplayed game's blank AwayScore gives 0; WriteCard then hides it
// through its played check.
int32_t Whole(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong(); }

// Exclamation box with the product title, used for the selection and lock warnings.
void Warn(const std::string& text) { modFile::ShowMessage(text, modFile::vbExclamation, modFile::ProductTitle); }

}  // namespace

// Redraw is switched off here; LoadGames turns it on after the first fill. The selection signal
// goes to lstGames_IconSelected, which shows the card's position in the status bar.
scrGames::scrGames(forms::ControlContainer& container, std::string name)
    : ScreenFrame(container, std::move(name), Kind::Cards, "Game Schedule", kViewKey) {
    lstGames.ImageClass(modBase::ImageLibrary);
    forms::Font font = lstGames.Font();
    font.Name(kFontName);
    font.Size(kFontSize);
    lstGames.Font(font);
    lstGames.AutoRefresh(false);
    lstGames.IconSelected.Connect([this](const std::string& IconKey) { lstGames_IconSelected(IconKey); });
    HandleCardKeys(lstGames);
    UseMainList(lstGames);
}

scrGames::~scrGames() = default;

// ---- frame --------------------------------------------------------------------------

void scrGames::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    // KeepWeek runs first because LoadGames reads WeekID(). An exception is reported, not passed
    // on, so a failed load leaves the screen in place.
    try {
        KeepWeek(WeekID, WeekDescription);
        BuildHelp();
        BuildMenuItems();
        LoadGames();
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// Keys must match those built in BuildMenuItems. Any other key, including a gap's, does nothing;
// each action also checks the user's level itself.
void scrGames::OnMenuClicked(const std::string& Key) {
    if (Key == "keyAdd")
        AddGame();
    else if (Key == "keyEdit")
        EditGame();
    else if (Key == "keyDelete")
        DeleteGame();
    else if (Key == "keyComment")
        EditComment();
    else if (Key == "keyPrint")
        PrintGames();
}

// An administrator's list is gap, Add, Edit, gap, Delete, gap, Comment, gap, Print, gap, ten
// entries in all; other users get gap, Print, gap.
void scrGames::BuildMenuItems() {
    const MenuItem gap{};
    std::vector<MenuItem> items{gap};
    if (IsAdministrator()) {
        items.insert(items.end(), {{"keyAdd", "&Add Game", "sysGame"},
                                   {"keyEdit", "&Edit Game", "sysEdit"},
                                   gap,
                                   {"keyDelete", "&Delete Game", "sysDelete"},
                                   gap,
                                   {"keyComment", "Add &Comment", "sysNote"},
                                   gap});
    }
    items.insert(items.end(), {{"keyPrint", "Print &Games", "sysPrint"}, gap});
    BuildMenu(items);
}

// Other users get the short overview and the print topic; an administrator gets six topics. The
// print text is shared through kPrintHelp.
void scrGames::BuildHelp() {
    constexpr const char* kPrintHelp = "Use this option to get a print out of the game schedule.";
    if (!IsAdministrator()) {
        SetHelp({{"Overview", "This form shows the game schedule for the current week."}, {"Print Games", kPrintHelp}});
        return;
    }
    SetHelp({{"Overview",
              "This form shows the game schedule for the current week.  If creating a schedule from scratch, the "
              "schedule has to be created in order.  The game scores can be entered by editing the games (clicking "
              "on Edit Games or by double-clicking on them).  If the pool is configured to go against the spread, "
              "then that information would be entered by editing the game as well."},
             {"Add Game", "Only Pool Administrators can add a game to the schedule."},
             {"Edit Game",
              "To enter the scores, or to update game information, highlight a game to edit it (or double-click on "
              "it)."},
             {"Delete Game",
              "Highlight a game in order to delete it.  Once a game is deleted, it cannot be restored.  If no games "
              "are left, then the week gets deleted as well."},
             {"Add Comment",
              "The Pool Administrator can add or change a comment for this screen.  Comments will also appear on "
              "printed reports."},
             {"Print Games", kPrintHelp}});
}

// ---- cards ----------------------------------------------------------------------------

void scrGames::BuildTemplate() {
    // Cell rectangles use pixels within the kCardWidth by kCardHeight card: header band rows 0 to
    // 18, away row 20 to 36, home row 38 to 54, with scores in columns 176 to 199. LoadGames
    // rebuilds the template right after each ClearSet.
    lstGames.SetIconFrame(kCardWidth, kCardHeight, kCardGap, kFlowInRows);
    lstGames.HighlightColor(kHighlight);
    lstGames.InactiveColor(kInactive);
    lstGames.InactiveTextColor(kBlack);
    lstGames.AddCell("keyBorder", 0, 0, 200, 56);
    lstGames.AddCell("keyHeader", 0, 0, 200, 18, kHeaderBand, forms::vbWindowText, kLeft, true);
    lstGames.AddCell("keySchedule", 1, 1, 120, 17, kHeaderBand, kWhite, kLeft, true);
    lstGames.AddCell("keyLine", 120, 1, 199, 17, kHeaderBand, kWhite, kRight, true);
    lstGames.AddCell("keyAway", 2, 20, 176, 36);
    lstGames.AddCell("keyAwayScore", 176, 20, 199, 36, forms::vbWindowBackground, forms::vbWindowText, kCentred);
    lstGames.AddCell("keyHome", 2, 38, 176, 54);
    lstGames.AddCell("keyHomeScore", 176, 38, 199, 54, forms::vbWindowBackground, forms::vbWindowText, kCentred);
    // Outlines the full-card border cell so every card gets a frame.
    lstGames.AddCellLine("keyBorder", forms::vbButtonFace, kBoxLine);
}

// Remembers the selected key, stops redraw, clears the set and rebuilds every card from the week's
// games. It then restores redraw, shows the count and tries to reselect the remembered key.
// ShowSpread is read once per load and applies to every card.
void scrGames::LoadGames() {
    try {
        const bool showSpread = IsTrue(modBase::GetPoolSetting("ShowSpread"));
        const std::string current = lstGames.IconSelected();
        lstGames.AutoRefresh(false);
        lstGames.ClearSet();
        BuildTemplate();
        const auto rs = modBase::OpenQuery(catalogue().qryGamesByWeek(WeekID(), false));
        // Locks are freed right after the query opens, before the rows are walked.
        dao::DBEngine::Idle(dao::dbFreeLocks);
        for (; !rs->Eof(); rs->MoveNext()) {
            // The card key is "key" plus the trimmed GameID, so 42 gives "key42". WriteCard builds
            // the same key, and KeyToID reads it back in the edit and delete actions.
            const std::string key = "key" + vb::Trim(rs->Fields("GameID").Value().ToString());
            lstGames.AddIcon(key);
            const std::string when = rs->Fields("DateInfo").Value().Text();
            const bool tieBreaker = rs->Fields("TieBreaker").Value().Text() != kNotTieBreaker;
            // A tie-breaker scheduled as "Sun 1:00" shows as "* Sun 1:00".
            lstGames.FormatCell(key, "keySchedule", tieBreaker ? "* " + when : when);
            WriteCard(*rs, showSpread);
        }
        lstGames.AutoRefresh(true);
        const int32_t count = lstGames.IconCount();
        // One game shows "1 game"; 0 or 3 show "0 games" or "3 games".
        SetStatus(count == 1 ? "1 game" : vb::CStr(count) + " games", "");
        rs->Close();
        // Reselecting happens after redraw is back on. An empty key, meaning nothing was selected,
        // skips it.
        if (!current.empty()) lstGames.SelectIcon(vb::Variant(current));
    } catch (const std::exception& e) {
        // Redraw is restored here too, so a failed load does not leave the list frozen.
        lstGames.AutoRefresh(true);
        ReportError(vb::FromException(e));
    }
}

// The card key is built the same way as in LoadGames, so the cells land on the card just added or
// found.
void scrGames::WriteCard(const dao::Recordset& Row, bool ShowSpread) {
    auto field = [&](const char* name) { return Row.Fields(name).Value(); };
    const std::string key = "key" + vb::Trim(field("GameID").ToString());
    // FavID 1 shows the away initials plus FormatSpread of the spread, and FavID 2 the home
    // initials. With no favourite, only a negative spread is shown on its own; anything else
    // leaves the line empty.
    if (ShowSpread) {
        const int32_t favourite = Whole(field("FavID"));
        const int32_t spread = Whole(field("Spread"));
        std::string line;
        if (favourite == 1)
            line = field("AwayInit").Text() + " " + modBase::FormatSpread(spread, false);
        else if (favourite == 2)
            line = field("HomeInit").Text() + " " + modBase::FormatSpread(spread, false);
        else if (spread < 0)
            line = modBase::FormatSpread(spread, false);
        lstGames.FormatCell(key, "keyLine", line);
    }
    const bool played = IsTrue(field("IsPlayed"));
    const int32_t awayScore = Whole(field("AwayScore"));
    const int32_t homeScore = Whole(field("HomeScore"));
    // Only a played game has a winner; a tie marks neither side, and an unplayed game shows empty
    // score text even though Whole read both scores as 0.
    const bool awayWon = played && awayScore > homeScore;
    const bool homeWon = played && homeScore > awayScore;
    const auto score = [&](int32_t value) { return played ? vb::CStr(value) : std::string(); };
    lstGames.FormatCell(key, "keyAwayScore", score(awayScore), {}, {}, awayWon);
    lstGames.FormatCell(key, "keyHomeScore", score(homeScore), {}, {}, homeWon);
    // Each team cell gets the image key "dbT" plus the team ID, so AwayID 7 gives "dbT7". The
    // winner flag goes to both the team cell and its score cell.
    lstGames.FormatCell(key, "keyAway", field("AwayTeam").Text(), "dbT" + vb::Trim(field("AwayID").ToString()), {},
                        awayWon);
    lstGames.FormatCell(key, "keyHome", field("HomeTeam").Text(), "dbT" + vb::Trim(field("HomeID").ToString()), {},
                        homeWon);
}

// Reads one game by ID and adds its card when the key is missing, as after AddGame. Only that card
// is written, except for the tie-breaker mark, which is kept to one card.
void scrGames::RefreshGame(int32_t GameID) {
    try {
        const bool showSpread = IsTrue(modBase::GetPoolSetting("ShowSpread"));
        const auto rs = modBase::OpenQuery(catalogue().qryGameByID(GameID));
        dao::DBEngine::Idle(dao::dbFreeLocks);
        const std::string key = "key" + vb::Trim(rs->Fields("GameID").Value().ToString());
        lstGames.AutoRefresh(false);
        if (!lstGames.KeyExist(key)) lstGames.AddIcon(key);
        const std::string when = rs->Fields("DateInfo").Value().Text();
        // Before marking this card, every card containing "*" loses it and is trimmed, so "* Sun
        // 1:00" becomes "Sun 1:00". This card is then rewritten with the mark, so at most one card
        // carries it.
        if (rs->Fields("TieBreaker").Value().Text() != kNotTieBreaker) {
            // One star in the week: the mark leaves every other card.
            for (int32_t i = 1; i <= lstGames.IconCount(); ++i) {
                // Cards are walked by position from 1 to IconCount. InStr returns a position from
                // 1, so a value above 0 means the star was found.
                const std::string shown = lstGames.IconText(vb::Variant(i), "keySchedule");
                if (vb::InStr(shown, "*") > 0)
                    lstGames.FormatCell(lstGames.IconKey(i), "keySchedule", vb::Trim(vb::Replace(shown, "*", "")));
            }
            lstGames.FormatCell(key, "keySchedule", "* " + when);
        } else {
            lstGames.FormatCell(key, "keySchedule", when);
        }
        WriteCard(*rs, showSpread);
        lstGames.AutoRefresh(true);
        rs->Close();
    } catch (const std::exception& e) {
        lstGames.AutoRefresh(true);
        ReportError(vb::FromException(e));
    }
}

// The status shows the selected card's position from IconIndex, for example "Game #3", not its
// GameID.
void scrGames::lstGames_IconSelected(const std::string&) { SetSelectStatus("Game #" + vb::CStr(lstGames.IconIndex())); }

// ---- actions --------------------------------------------------------------------------

void scrGames::UpdateWeek(int32_t NewWeekID) {
    // With a main window, its week selector takes the week and reloads this screen. Otherwise the
    // screen reloads itself, keeping its description only when the week is unchanged; a new week
    // gets an empty description.
    if (frmMain* main = MainWindow()) {
        main->weekSelector.UpdateWeek(NewWeekID);
        return;
    }
    // Hosted on its own (no main window to reload it): reload itself.
    LoadScreen(NewWeekID, NewWeekID == WeekID() ? WeekDescription() : std::string());
}

// The editor may change week as well as set game, since adding a game can create a week. The
// selector moves first, which reloads the cards; RefreshGame then makes sure the new card exists
// before it is selected as "key" plus the ID.
void scrGames::AddGame() {
    if (!IsAdministrator()) return;
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        int32_t week = WeekID();
        int32_t game = 0;
        auto editor = std::make_unique<frmGame>();
        if (editor->AddGame(week, game)) {
            UpdateWeek(week);
            RefreshGame(game);
            lstGames.SelectIcon(vb::Variant("key" + vb::CStr(game)));
        }
        forms::Release(editor);
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// The lock check uses the selector's week when a main window exists, and the screen's own week
// otherwise.
void scrGames::EditGame() {
    if (!IsAdministrator()) return;
    try {
        frmMain* main = MainWindow();
        const int32_t selectorWeek = main ? main->weekSelector.WeekID() : WeekID();
        if (!modBase::IsWeekOpen(selectorWeek)) {
            Warn(kNoEditWhileLocked);
            return;
        }
        forms::Screen.MousePointer(forms::vbHourglass);
        const std::string selected = lstGames.IconSelected();
        if (selected.empty()) {
            forms::Screen.MousePointer(forms::vbDefault);
            Warn(kSelectToEdit);
            return;
        }
        const int32_t game = modBase::KeyToID(selected);
        auto editor = std::make_unique<frmGame>();
        if (!editor->EditGame(game)) {
            editor->Unload();
            forms::Release(editor);
            forms::Screen.MousePointer(forms::vbDefault);
            return;
        }
        // The card is refreshed, and the editor unloaded, before UpdateWeek reloads the screen
        // with the edited data.
        RefreshGame(game);
        editor->Unload();
        forms::Release(editor);
        UpdateWeek(WeekID());
        // On to the next card, or round to the first.
        const int32_t index = lstGames.IconIndex();
        // Selection moves on one card and wraps: index 3 of 5 goes to 4, and index 5 of 5 goes
        // back to 1.
        lstGames.SelectIcon(vb::Variant(index < lstGames.IconCount() ? index + 1 : 1));
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// Checks run in order: a selection, an open week, then the user's confirmation. Only then does
// RemoveGame change the database.
void scrGames::DeleteGame() {
    if (!IsAdministrator()) return;
    try {
        const std::string selected = lstGames.IconSelected();
        if (selected.empty()) {
            Warn(kSelectToDelete);
            return;
        }
        if (!modBase::IsWeekOpen(WeekID())) {
            Warn(kNoDeleteWhileLocked);
            return;
        }
        const int32_t game = modBase::KeyToID(selected);
        if (modFile::ShowMessage(kConfirmDelete, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle) !=
            modFile::vbYes)
            return;
        forms::Screen.MousePointer(forms::vbHourglass);
        // The selector's list as it stands before the delete reloads it.
        frmMain* main = MainWindow();
        // The selector's count and first two week IDs are read before RemoveGame, because moving
        // the selector afterwards reloads its list.
        const int32_t weeks = main ? main->weekSelector.WeekCount() : 0;
        const int32_t first = main ? main->weekSelector.WeekIndexID(1) : 0;
        const int32_t second = main ? main->weekSelector.WeekIndexID(2) : 0;
        const int32_t week = WeekID();
        if (RemoveGame(game)) {
            // The first week the selector still lists (the deleted one may have stood first).
            UpdateWeek(weeks <= 1 ? 0 : first == week ? second : first);
        }
        // The selected card is removed whether or not the week went with the game.
        lstGames.DeleteIcon(vb::Variant(lstGames.IconSelected()));
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

// The game's facts are read first, read-only and outside the transaction. When the ID is not
// found, the defaults stay false and 0, so only the delete and the schedule count run. True is
// returned only when the week's schedule row was deleted.
bool scrGames::RemoveGame(int32_t GameID) {
    auto& db = modBase::Pool();
    const int32_t week = WeekID();
    // What the game was: on the entry form, played, and between whom.
    bool onForm = false, played = false;
    int32_t away = 0, home = 0;
    {
        const auto rs = db.OpenRecordset("tblGames", dao::dbOpenTable, dao::dbReadOnly);
        rs->Index("PrimaryKey");
        rs->Seek("=", GameID);
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (!rs->NoMatch()) {
            onForm = IsTrue(rs->Fields("IsEntry").Value());
            played = IsTrue(rs->Fields("IsPlayed").Value());
            away = Whole(rs->Fields("AwayID").Value());
            home = Whole(rs->Fields("HomeID").Value());
        }
        rs->Close();
    }
    // The game, its result and the week's counts go together or not at all.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    // dbFailOnError turns a failed statement into an exception, which skips the Commit below.
    db.Execute("DELETE FROM tblGames WHERE GameID=" + sql::Integer(GameID), dao::dbFailOnError);
    if (played) {
        // A deleted game's result leaves both teams' rows of the week; the
        // rows are rebuilt from the games the teams still have that week.
        const std::string teams = sql::Integer(away) + ", " + sql::Integer(home);
        db.Execute(
            "UPDATE tblResults SET Win=0, Loss=0, Tie=0, Scored=0, Allowed=0, HomeWin=0, HomeLoss=0, "
            "HomeTie=0, AwayWin=0, AwayLoss=0, AwayTie=0, DivWin=0, DivLoss=0, DivTie=0 WHERE WeekID=" +
                sql::Integer(week) + " AND TeamID IN (" + teams + ");",
            dao::dbFailOnError);
        // Every game either team still has that week is replayed in GameID order through the
        // catalogue's away and home results queries, rebuilding the rows just zeroed.
        const auto remaining =
            modBase::OpenQuery("SELECT GameID FROM tblGames WHERE WeekID=" + sql::Integer(week) + " AND (AwayID IN (" +
                               teams + ") OR HomeID IN (" + teams + ")) ORDER BY GameID;");
        for (; !remaining->Eof(); remaining->MoveNext()) {
            const int32_t other = remaining->Fields("GameID").Value().ToLong();
            db.Execute(catalogue().qryAwayResults(other), dao::dbFailOnError);
            db.Execute(catalogue().qryHomeResults(other), dao::dbFailOnError);
        }
    }
    bool weekGone = false;
    const auto schedule = db.OpenRecordset("tblSchedule", dao::dbOpenTable);
    schedule->Index("PrimaryKey");
    schedule->Seek("=", week);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (!schedule->NoMatch()) {
        const int32_t inWeek = Whole(schedule->Fields("NumGamesInWeek").Value());
        // The week is deleted when this was its last game, 1 or fewer left. Otherwise 3 becomes 2,
        // and NumGamesInList drops by one only when the game was on the entry form.
        if (inWeek <= 1) {
            // The week's per-week rows go with it.
            schedule->Delete();
            weekGone = true;
        } else {
            schedule->Edit();
            schedule->Fields("NumGamesInWeek") = vb::Variant(static_cast<int16_t>(inWeek - 1));
            if (onForm)
                schedule->Fields("NumGamesInList") =
                    vb::Variant(static_cast<int16_t>(Whole(schedule->Fields("NumGamesInList").Value()) - 1));
            // The week's forecast no longer matches its games.
            schedule->Fields("RunningOK") = vb::Variant(false);
            schedule->Update();
        }
    }
    schedule->Close();
    transaction.Commit();
    return weekGone;
}

// Both forward to the frame's shared comment editor and report printer, so the menu and the action
// hooks share one entry point.
void scrGames::EditComment() { ScreenFrame::EditComment(); }

void scrGames::PrintGames() { PrintReport(); }

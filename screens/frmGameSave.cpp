// The game editor's Save: the checks in their order, then in one transaction
// a new week when asked for, the game's row and the statements that keep the
// week and both teams' results in step with it; after the commit, the
// remembered date and time. Also the creation of a week with its per-week
// rows.
#include <exception>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/frmGame.h"

namespace {

namespace sql = dao::sql;

const clsData& catalogue() {
    static const clsData own;
    return modBase::QueryCatalogue ? *modBase::QueryCatalogue : own;
}

void Run(const std::string& sql) { modBase::Pool().Execute(sql, dao::dbFailOnError); }

bool Filled(const std::string& Text) { return !vb::Trim(Text).empty(); }

}  // namespace

void frmGame::cmdCancel_Click() {
    saved_ = false;
    Hide();
}

void frmGame::cmdSave_Click() {
    // What leaving a score box does holds however Save was reached.
    txtScore_LostFocus(txtAway);
    txtScore_LostFocus(txtHome);
    if (!ScoresFit()) return;
    if (const char* refusal = FailedCheck()) {
        modFile::ShowMessage(refusal, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
        return;
    }
    try {
        // The new week, the game's row, the week's counts and flag, the
        // tie-breaker mark and both teams' results are one change: a failure
        // or a crash anywhere in it leaves the pool as it was, and the dialog
        // (its game and week as the pool still holds them) can save again.
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        const int32_t week = SaveWeek();
        if (week == 0) return;
        forms::Screen.MousePointer(forms::vbHourglass);
        const bool added = gameID_ == 0;
        const int32_t game = WriteGame(week);
        if (game == 0) return;
        RunFollowUps(week, game, added);
        transaction.Commit();
        // From here on a Save updates this row in its week instead of adding another.
        weekID_ = week;
        gameID_ = game;
        RememberDateAndTime();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return;
    }
    // The hourglass stays: the Games screen restores it once its cards are rebuilt.
    saved_ = true;
    Hide();
}

// A score the column cannot hold is refused in the dialog, naming the box,
// before anything is written.
bool frmGame::ScoresFit() {
    const std::pair<wdText*, const char*> boxes[] = {{&txtAway, kAwayScoreRange}, {&txtHome, kHomeScoreRange}};
    for (const auto& [box, refusal] : boxes) {
        if (!Filled(box->Text()) || vb::Val(box->Text()) <= kMaxScore) continue;
        modFile::ShowMessage(refusal, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
        try {
            box->SetFocus();
        } catch (const std::exception&) {
            // A hidden page: the box cannot take the focus.
        }
        return false;
    }
    return true;
}

const char* frmGame::FailedCheck() const {
    if (awayKey_.empty() || homeKey_.empty()) return kNeedTeams;
    if (awayKey_ == homeKey_) return kSameTeam;
    if (!lineInUse_) return nullptr;
    const bool favoured = OptLine1.Value() || OptLine2.Value();
    const bool properLine = SelectedSpread() >= 1;
    if (favoured && !properLine) return kFavouriteWithoutLine;
    if (properLine && !favoured) return kLineWithoutFavourite;
    return nullptr;
}

int32_t frmGame::SelectedSpread() const {
    const int32_t index = LineList.ListIndex();
    return index < 0 ? 0 : LineList.ItemData(index);
}

// The week the game goes into: the shown or edited one, the stored game's
// own, or a new one made inside the save's transaction (0, with the messages
// shown, when it cannot be made).
int32_t frmGame::SaveWeek() {
    if (!addMode_ || gameID_ != 0 || !OptWeek1.Value()) return weekID_;
    const int32_t week = CreateWeek();
    if (week == 0)
        modFile::ShowMessage(kNoNewWeek, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
    return week;
}

// The game's row, edited or added in `Week`: its ID, or 0 when the row to
// edit has gone (with the message shown).
int32_t frmGame::WriteGame(int32_t Week) {
    const auto rs = modBase::Pool().OpenRecordset("tblGames", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    if (gameID_ != 0) {
        rs->Seek("=", gameID_);
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (rs->NoMatch()) {
            rs->Close();
            forms::Screen.MousePointer(forms::vbDefault);
            modFile::ShowMessage(kGameGone, modFile::vbExclamation, modFile::ProductTitle,
                                 static_cast<int32_t>(hWnd()));
            return 0;
        }
        rs->Edit();
    } else {
        rs->AddNew();
        rs->Fields("WeekID") = vb::Variant(Week);
    }
    rs->Fields("Date") = vb::Variant(vb::DateValue(GameDate.value()));
    rs->Fields("Time") = vb::Variant(vb::TimeValue(GameClock.value()));
    rs->Fields("AwayID") = vb::Variant(modBase::KeyToID(awayKey_));
    rs->Fields("AwayScore") = vb::Variant(vb::Val(txtAway.Text()));
    rs->Fields("HomeID") = vb::Variant(modBase::KeyToID(homeKey_));
    rs->Fields("HomeScore") = vb::Variant(vb::Val(txtHome.Text()));
    if (lineInUse_) {
        const int16_t favourite = OptLine1.Value() ? 1 : OptLine2.Value() ? 2 : 0;
        rs->Fields("FavID") = vb::Variant(favourite);
        rs->Fields("Spread") = vb::Variant(static_cast<int16_t>(SelectedSpread()));
    }
    rs->Fields("IsPlayed") = vb::Variant(Filled(txtAway.Text()) && Filled(txtHome.Text()));
    const int32_t stored = rs->Fields("GameID").Value().ToLong();
    rs->Update();
    rs->Close();
    return gameID_ != 0 ? gameID_ : stored;
}

// Runs inside the save's transaction, after the game's row.
void frmGame::RunFollowUps(int32_t Week, int32_t Game, bool Added) {
    const std::string week = sql::Integer(Week);
    const std::string game = sql::Integer(Game);
    if (Added) {
        // Added to the stored counts, so copies sharing the pool never lose one.
        Run("UPDATE tblSchedule SET NumGamesInWeek=NumGamesInWeek+1, NumGamesInList=NumGamesInList+1, RunningOK=0 "
            "WHERE WeekID=" +
            week + ";");
    } else {
        Run("UPDATE tblSchedule SET RunningOK=0 WHERE WeekID=" + week + ";");
    }
    if (chkTie.Value() == forms::vbChecked)
        Run("UPDATE DISTINCTROW tblGames SET tblGames.TieGame = IIf([GameID]=" + game +
            ",True,False) WHERE ((tblGames.WeekID=" + week + "));");
    else
        Run("UPDATE DISTINCTROW tblGames SET tblGames.TieGame = False WHERE ((tblGames.GameID=" + game + "));");
    Run(catalogue().qryAwayResults(Game));
    Run(catalogue().qryHomeResults(Game));
}

void frmGame::RememberDateAndTime() {
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastDate, GameDate.value(), modBase::PoolIniPath);
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastTime, GameClock.value(), modBase::PoolIniPath);
}

int32_t frmGame::CreateWeek() {
    try {
        const auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
        // The week and its per-week rows go in together, so a failure leaves
        // no week short of some of its rows; inside the save's transaction
        // they are kept only with the game.
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        rs->AddNew();
        rs->Fields("IsWeekOpen") = vb::Variant(true);
        rs->Fields("IsNetworkOpen") = vb::Variant(true);
        rs->Fields("NumGamesInWeek") = vb::Variant(int16_t{0});
        rs->Fields("NumGamesInList") = vb::Variant(int16_t{0});
        const int32_t weekID = rs->Fields("WeekID").Value().ToLong();
        rs->Update();
        rs->Close();
        for (const char* table : modBase::kMemberWeekTables) Run(modBase::RowsForNewWeek(table, weekID));
        Run(modBase::RowsForNewWeek("tblResults", weekID));
        transaction.Commit();
        return weekID;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return 0;
    }
}

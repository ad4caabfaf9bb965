// The game editor's Save: the checks in their order, a new week when asked
// for, the game's row in one transaction, then (in a second one) the
// statements that keep the week and both teams' results in step with it, and
// the remembered date and time. Also the creation of a week with its
// per-week rows.
#include <exception>
#include <optional>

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
    if (!EnsureWeek()) return;
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        if (!WriteGame()) return;
        RunFollowUps();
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

bool frmGame::EnsureWeek() {
    if (!addMode_ || !OptWeek1.Value()) return true;
    // One new week per dialog: a Save after a failed one puts the game into
    // the week already made rather than leaving an empty week behind.
    if (createdWeekID_ == 0) {
        createdWeekID_ = CreateWeek();
        if (createdWeekID_ == 0) {
            modFile::ShowMessage(kNoNewWeek, modFile::vbExclamation, modFile::ProductTitle,
                                 static_cast<int32_t>(hWnd()));
            return false;
        }
    }
    weekID_ = createdWeekID_;
    return true;
}

bool frmGame::WriteGame() {
    const auto rs = modBase::Pool().OpenRecordset("tblGames", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    std::optional<dao::TransactionGuard> transaction;
    if (gameID_ != 0) {
        rs->Seek("=", gameID_);
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (rs->NoMatch()) {
            rs->Close();
            forms::Screen.MousePointer(forms::vbDefault);
            modFile::ShowMessage(kGameGone, modFile::vbExclamation, modFile::ProductTitle,
                                 static_cast<int32_t>(hWnd()));
            return false;
        }
        transaction.emplace(modBase::OpenPoolWorkspace());
        rs->Edit();
    } else {
        transaction.emplace(modBase::OpenPoolWorkspace());
        rs->AddNew();
        rs->Fields("WeekID") = vb::Variant(weekID_);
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
    transaction->Commit();
    rs->Close();
    if (gameID_ == 0) {
        // From here on a Save updates this row instead of adding another.
        gameID_ = stored;
        countPending_ = true;
    }
    return true;
}

void frmGame::RunFollowUps() {
    const std::string week = sql::Integer(weekID_);
    const std::string game = sql::Integer(gameID_);
    // The week's counts and flag, the tie-breaker mark and both teams' results
    // go in together: a failure leaves none of them, and the next Save runs
    // them all again.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    if (countPending_) {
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
    Run(catalogue().qryAwayResults(gameID_));
    Run(catalogue().qryHomeResults(gameID_));
    transaction.Commit();
    countPending_ = false;
}

void frmGame::RememberDateAndTime() {
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastDate, GameDate.value(), modBase::PoolIniPath);
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastTime, GameClock.value(), modBase::PoolIniPath);
}

int32_t frmGame::CreateWeek() {
    try {
        const auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
        // The week and its per-week rows go in together, so a failure leaves
        // no week short of some of its rows.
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

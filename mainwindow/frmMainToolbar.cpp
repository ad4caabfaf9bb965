// The toolbar's buttons: stepping through the weeks, reloading, the pool
// setup, and the administrator's toggles that lock a week's picks and
// complete a week.
#include <exception>
#include <memory>
#include <string>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmWeek.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/win/Window.h"
#include "scoring/clsResults.h"

namespace {

constexpr const char* kOnlyAdminSetup = "Only pool administrators can change the pool setup.";
constexpr const char* kOnlyAdminLockWeek = "Only pool administrators can lock a week.";
constexpr const char* kOnlyAdminLockPicks = "Only pool administrators can lock the picks.";
constexpr const char* kPicksOfLockedWeek = "You can't unlock the picks if the week is already locked.";
constexpr const char* kOnlyAdminStatus = "Only Pool Administrators can change the status of the week.";
constexpr const char* kWeekNotFound = "Unable to locate the week information in the database.";
// The platform's double-click time: a toggle press this soon after the last
// toggle action ended is the second click of a double-click.
constexpr uint32_t kDoubleClickMs = 500;

void message(const char* text, int32_t icon) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, icon, modFile::ProductTitle);
}

bool isAdministrator() { return modBase::CurrentSecurity == 0; }

template <class Step>
void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // The toggles keep what they show; the next week change sets them again.
    }
}

// The week's row of tblSchedule, positioned by its key; NoMatch when there is none.
std::shared_ptr<dao::Recordset> seekWeek(int32_t WeekID) {
    auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", WeekID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    return rs;
}

// Marks a toggle action as running for as long as it lives.
class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

}  // namespace

void frmMain::usrToolbar_ButtonPressed(const std::string& Key) {
    if (weekList.Visible()) HideWeekList();
    if (Key == "keyPrev") {
        weekSelector.SelectPrevWeek();
    } else if (Key == "keyNext") {
        weekSelector.SelectNextWeek();
    } else if (Key == "keyPicks" || Key == "keyLock") {
        if (syncingToggles_) return;
        // A press that arrives while a toggle's action runs, or the second
        // click of a double-click on the toggle that just acted, would undo
        // it at once. The other toggle, clicked as soon, acts.
        const bool secondClick =
            Key == lastToggle_ && toggleEnded_ && win::GetTickCount() - *toggleEnded_ < kDoubleClickMs;
        if (toggleRunning_ || secondClick) {
            if (!toggleRunning_) ignoringErrors([&] { SetTogglesFromWeek(weekSelector.WeekID()); });
            return;
        }
        {
            const Running running(toggleRunning_);
            if (Key == "keyPicks")
                SetPicksLocked(usrToolbar.value(Key));
            else
                SetWeekLocked(usrToolbar.value(Key));
        }
        lastToggle_ = Key;
        toggleEnded_ = win::GetTickCount();
    } else if (Key == "keySetup") {
        if (isAdministrator())
            ShowPoolSetup();
        else
            message(kOnlyAdminSetup, modFile::vbInformation);
    } else if (Key == "keyStatus") {
        ShowWeekStatus();
    } else if (Key == "keyRefresh") {
        try {
            weekSelector.UpdateWeek(weekSelector.WeekID());
            ShowMenuScreen(actionMenu.MenuSelected());
        } catch (const std::exception& e) {
            modBase::ShowError(vb::FromException(e));
        }
    }
}

void frmMain::SetPicksLocked(bool Locked) {
    const int32_t weekID = weekSelector.WeekID();
    try {
        usrToolbar.Image("keyPicks", Locked ? wdWeek::kCompletedImage : wdWeek::kOpenImage);
        if (!isAdministrator()) {
            message(kOnlyAdminLockPicks, modFile::vbExclamation);
            SetTogglesFromWeek(weekID);
            return;
        }
        if (!Locked && !modBase::IsWeekOpen(weekID)) {
            message(kPicksOfLockedWeek, modFile::vbExclamation);
            syncingToggles_ = true;
            usrToolbar.value("keyPicks", true);
            usrToolbar.Image("keyPicks", wdWeek::kCompletedImage);
            syncingToggles_ = false;
            return;
        }
        forms::Screen.MousePointer(forms::vbHourglass);
        auto rs = seekWeek(weekID);
        if (rs->NoMatch()) {
            rs->Close();
            message(kWeekNotFound, modFile::vbExclamation);
            return;
        }
        dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
        rs->Edit();
        rs->Fields("IsNetworkOpen") = vb::Variant(!Locked);
        rs->Update();
        transaction.Commit();
        rs->Close();
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        syncingToggles_ = false;
        modBase::ShowError(vb::FromException(e));
        // Nothing was saved: the toggles show the week as the pool still holds it.
        ignoringErrors([&] { SetTogglesFromWeek(weekID); });
    }
}

void frmMain::SetWeekLocked(bool Locked) {
    const int32_t weekID = weekSelector.WeekID();
    try {
        usrToolbar.Image("keyLock", Locked ? wdWeek::kCompletedImage : wdWeek::kOpenImage);
        if (!isAdministrator()) {
            message(kOnlyAdminLockWeek, modFile::vbExclamation);
            syncingToggles_ = true;
            usrToolbar.value("keyLock", !Locked);
            usrToolbar.Image("keyLock", Locked ? wdWeek::kOpenImage : wdWeek::kCompletedImage);
            syncingToggles_ = false;
            return;
        }
        forms::Screen.MousePointer(forms::vbHourglass);
        auto rs = seekWeek(weekID);
        if (rs->NoMatch()) {
            rs->Close();
            message(kWeekNotFound, modFile::vbExclamation);
            return;
        }
        bool computed = true;
        {
            // The flags, the cleared ranks and the new standings are one
            // change: a failure or a crash anywhere leaves the week as it was.
            dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
            rs->Edit();
            rs->Fields("IsWeekOpen") = vb::Variant(!Locked);
            if (Locked) rs->Fields("IsNetworkOpen") = vb::Variant(false);
            rs->Update();
            if (Locked) {
                const std::string week = std::to_string(weekID);
                modBase::Pool().Execute("UPDATE tblWeek SET Rank=0, Trail='' WHERE WeekID=" + week + ";",
                                        dao::dbFailOnError);
                modBase::Pool().Execute("UPDATE tblSeason SET Rank=0, Trail='' WHERE WeekID=" + week + ";",
                                        dao::dbFailOnError);
                clsResults results;
                computed = results.CalculateWeekStandings(weekID, true);
            }
            if (computed) transaction.Commit();
        }
        rs->Close();
        if (computed && Locked) {
            wdWeek_WeekChanged(weekID);
            RefreshScreen("keyStandings");
        } else {
            // A failed computation has shown its error: the toggles show the
            // week as it still is.
            SetTogglesFromWeek(weekID);
        }
        weekSelector.UpdateWeek(weekID);
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        syncingToggles_ = false;
        modBase::ShowError(vb::FromException(e));
        try {
            SetTogglesFromWeek(weekID);
        } catch (const std::exception&) {}
    }
}

void frmMain::ShowPoolSetup() {
    if (!isAdministrator()) return;
    forms::Screen.MousePointer(forms::vbHourglass);
    if (SetupPool && SetupPool(*this, weekSelector.WeekID())) RefreshScreen("");
    forms::Screen.MousePointer(forms::vbDefault);
}

void frmMain::ShowWeekStatus() {
    if (!modBase::PoolOpen) return;
    if (!isAdministrator()) {
        message(kOnlyAdminStatus, modFile::vbInformation);
        return;
    }
    const int32_t weekID = weekSelector.WeekID();
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        bool updateWinnings = false;
        bool closed = false;
        {
            // The dialog compiles a closed week's standings with its flags.
            auto dialog = std::make_unique<frmWeek>(*this);
            closed = dialog->ChangeWeekStatus(weekID, updateWinnings);
            forms::Release(dialog);
        }
        if (closed) {
            wdWeek_WeekChanged(weekID);
            RefreshScreen("keyStandings");
        }
        forms::Screen.MousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

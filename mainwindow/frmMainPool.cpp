// Opening, loading and closing a pool; new pool IDs.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <random>
#include <vector>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/Screens.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// Must equal the Program field of the file's tblVersion row; CheckPoolFile refuses any other file
// as not a pool before it reads anything else.
constexpr const char* kProgramName = "Tallykeep";
constexpr const char* kProductCaption = "Pickwarden";
constexpr const char* kAdministratorName = "Pool Administrator";
constexpr const char* kOpenTitle = "Open Football Database...";
constexpr const char* kFilterName = "Football Database";
constexpr const char* kFilterExtension = "fdb";

// Shown both for a file whose Program field does not match and for the database errors that mean
// the file is not a readable pool.
constexpr const char* kNotPoolFormat = modBase::kNotPoolFormatText;
constexpr const char* kNotValidPath = " is not a valid path or filename.";
constexpr const char* kLocked =
    "The database is either locked or you do not have permission to open this file.  See your network "
    "administrator.";
constexpr const char* kRepaired =
    "Pickwarden has successfully repaired this corrupted database.  Corruption can occur from not properly exiting "
    "the program.";

// A pool ID is six capitals, fourteen digits and six capitals: 6 + 14 + 6 = 26 characters, the
// exact length IsValidPoolID accepts.
constexpr int kPoolIDLetters = 6;
constexpr int kPoolIDDigits = 14;
constexpr int kLetters = 26;
// Layout figures: the gap before grouped menu items, and the week placeholder's height, its extra
// width and the toolbar's right margin, all in pixels.
constexpr int kMenuGap = 8;
constexpr int kWeekPlaceHeight = 21;
constexpr int kWeekPlaceExtra = 50;
constexpr int kToolbarRightMargin = 16;
// Only measured, never shown: the text width of this widest week label sizes the toolbar slot that
// holds the week selector.
constexpr const char* kWeekSample = "Week #00: 00/00 - 00/00";

// The pointer is reset first so an hourglass set by the open does not stay over the message box.
void showError(const std::string& text, int32_t icon) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, icon, modFile::ProductTitle);
}

// A Null or Empty field counts as false, so it is never converted to a bool.
bool flagOf(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }

// Closes a database however the scope is left.
class ClosingDatabase {
public:
    // Owns the only reference this scope keeps; Release hands it on and Close ends it early.
    explicit ClosingDatabase(std::shared_ptr<dao::Database> db) : db_(std::move(db)) {}
    ~ClosingDatabase() { Close(); }
    ClosingDatabase(const ClosingDatabase&) = delete;
    ClosingDatabase& operator=(const ClosingDatabase&) = delete;
    // Lets the wrapper be used like the database itself.
    dao::Database* operator->() const { return db_.get(); }
    // Hands the open database over instead of closing it.
    std::shared_ptr<dao::Database> Release() { return std::move(db_); }
    // The pointer is moved out before closing, so an explicit Close followed by the destructor
    // closes once; errors are swallowed because this also runs from the destructor.
    void Close() noexcept {
        try {
            if (auto db = std::move(db_)) db->Close();
        } catch (...) {}
    }

private:
    std::shared_ptr<dao::Database> db_;
};

// Security level 0 is the administrator, the level LoginUser gives every user of a pool without
// security.
bool isAdministrator() { return modBase::CurrentSecurity == 0; }

// The week the pool was left on: one of its weeks, else the default week when
// the pool has it, else its first. A pool without weeks takes any.
int32_t storedWeek() {
    const modBase::IniKey& key = modBase::PoolIni::Settings::LastWeekID;
    std::vector<int32_t> weeks;
    // All week IDs in ascending order, so weeks.front() is the first week.
    for (auto rs = modBase::OpenQuery("SELECT WeekID FROM tblSchedule ORDER BY WeekID;"); !rs->Eof(); rs->MoveNext())
        weeks.push_back(rs->Fields(0).Value().ToLong());
    // With no weeks every ID passes, so an empty schedule never reaches weeks.front().
    const auto isWeek = [&](int32_t id) {
        return weeks.empty() || std::find(weeks.begin(), weeks.end(), id) != weeks.end();
    };
    const int32_t byDefault = vb::CLng(modBase::DefaultValue(key));
    // Example: weeks {3, 4, 5} and a default of 1 give a fallback of 3; a default of 4 stays 4.
    const int32_t fallback = isWeek(byDefault) ? byDefault : weeks.front();
    // The stored value is read with isWeek as its test and fallback as the value to use otherwise.
    return modBase::ReadIniLong(key, modBase::PoolIniPath, isWeek, fallback);
}

}  // namespace

// ---- opening ------------------------------------------------------------------------------

bool frmMain::OpenDB(std::string FileName) {
    // Only one pool is open at a time: the current one is saved and closed before the next is
    // chosen.
    if (modBase::PoolOpen) ClosePool();
    if (FileName.empty()) {
        // No file name means the user picks one; cancelling the dialog gives an empty name and the
        // open ends with false.
        FileName = modFile::ShowOpenDialog(hWnd(), kOpenTitle, modBase::DataFolder, kFilterName, kFilterExtension);
        if (FileName.empty()) return false;
    }
    // The hourglass covers the whole open and is reset whatever OpenChecked returns.
    forms::Screen.MousePointer(forms::vbHourglass);
    Refresh();
    const bool result = OpenChecked(FileName);
    forms::Screen.MousePointer(forms::vbDefault);
    return result;
}

bool frmMain::OpenChecked(const std::string& FileName) {
    bool useSecurity = false;
    bool isNew = false;
    bool repaired = false;
    // The checked file is handed to the loading, which then keys it only
    // once; but it is closed before the login, so that nothing holds the
    // pool while a dialog waits for the user (another copy may back it up).
    std::shared_ptr<dao::Database> checked;
    // Runs once, or twice when the first pass ends in a successful repair; the repaired flag stops
    // a third pass.
    for (;;) {
        // Reset each pass and set by CheckPoolFile only once OpenDatabase has succeeded, so it
        // tells a file that never opened from one that failed later.
        bool keyAccepted = false;
        try {
            // Called inside the try so a failure to create the workspace is handled like any other
            // open error.
            modBase::ProgramWorkspace();
            if (CheckPoolFile(FileName, useSecurity, isNew, checked, keyAccepted) == FileCheck::Refused) return false;
            break;
        } catch (const std::exception& ex) {
            const vb::Error e = vb::FromException(ex);
            // A file the database password does not open at all is not a
            // damaged pool: a repair could not read it either. It is left
            // untouched, with no copy made.
            if (e.Number() == dao::err::UnrecognizedFormat && !keyAccepted) {
                showError(modBase::UnopenedPoolMessage(FileName), modFile::vbCritical);
                return false;
            }
            // Only these two errors are worth a repair; every other error goes straight to
            // HandleOpenError.
            const bool damaged = e.Number() == dao::err::DatabaseCorrupt || e.Number() == dao::err::UnrecognizedFormat;
            // One repair per open: a file still damaged after it is refused.
            if (!damaged || repaired) return HandleOpenError(e, FileName, false);
            repaired = true;
            // A failed repair has said why, and that a backup is the way back.
            if (!RepairDatabase(FileName)) return false;
            showError(kRepaired, modFile::vbInformation);
            // The message box reset the pointer, and the retry that follows is still part of the
            // open.
            forms::Screen.MousePointer(forms::vbHourglass);
        }
    }
    // From here the checked database is closed on every path, including a failed login or an
    // exception.
    ClosingDatabase keep(std::move(checked));
    // With security on, the login dialog follows, so the file is released first; without it the
    // open file is kept until LoadPool has its own.
    if (useSecurity) keep.Close();
    if (!LoginUser(FileName, useSecurity)) return false;
    try {
        LoadPool(FileName);
        keep.Close();
        // Lays out the header again now that LoadPool has built the toolbar.
        picHeader_Resize();
        // Only an administrator can run the setup, so a new pool opened by anyone else just opens.
        if (isNew && isAdministrator()) RunSetupForNewPool();
    } catch (const std::exception& ex) {
        // Passing true means an error outside the listed numbers still reports the pool as opened,
        // after its message.
        return HandleOpenError(vb::FromException(ex), FileName, true);
    }
    return true;
}

namespace {

// The database layer says why a file is refused when it knows (a link at the
// lock file's name, a read-only disk, a path too long): that reason alone,
// as the plain text would send the user looking for another copy that has
// the pool open.
std::string LockedMessage(const vb::Error& e) {
    // A description equal to the stock text for the number carries no specific reason, so the
    // general locked text is used.
    return e.Description() == vb::ErrorText(e.Number()) ? std::string(kLocked) : e.Description();
}

}  // namespace

// Result matters only in the default case; every listed error ends the open with false.
bool frmMain::HandleOpenError(const vb::Error& e, const std::string& FileName, bool Result) {
    switch (e.Number()) {
        case vb::err::DeviceUnavailable:
        case dao::err::FileNotFound:
        case dao::err::InvalidPath: showError(FileName + kNotValidPath, modFile::vbCritical); return false;
        case dao::err::ObjectNotFound:
        case dao::err::ItemNotFound:
        case dao::err::DatabaseCorrupt:
        case dao::err::UnrecognizedFormat: showError(kNotPoolFormat, modFile::vbCritical); return false;
        case dao::err::FileLocked: showError(LockedMessage(e), modFile::vbCritical); return false;
        default: showError(vb::ErrorOccurredMessage(e.Number()), modFile::vbCritical); return Result;
    }
}

frmMain::FileCheck frmMain::CheckPoolFile(const std::string& FileName, bool& UseSecurity, bool& IsNew,
                                          std::shared_ptr<dao::Database>& Checked, bool& KeyAccepted) {
    // Closed on every return or exception unless Release hands it to the caller at the end.
    ClosingDatabase db(modBase::ProgramWorkspace().OpenDatabase(FileName, false, false, modBase::PoolConnect()));
    KeyAccepted = true;
    std::string poolID;
    {
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
        // Frees the read locks taken by opening the table, so the checks hold nothing on the file.
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (rs->Fields("Program").Value().Text() != kProgramName) {
            showError(kNotPoolFormat, modFile::vbCritical);
            return FileCheck::Refused;
        }
        const vb::Variant version = rs->Fields("Version").Value();
        // The Version text must parse to this program's season year; a Null version is refused the
        // same way.
        if (version.IsNull() || vb::Val(version.Text()) != modBase::SeasonYear) {
            showError(
                "This is an incompatible database to use with the " + std::to_string(modBase::SeasonYear) + " version",
                modFile::vbCritical);
            return FileCheck::Refused;
        }
        UseSecurity = flagOf(rs->Fields("UseSecurity").Value());
        poolID = vb::Trim(rs->Fields("PoolID").Value().Text());
        rs->Close();
    }
    // The pool ID names the pool's settings file: anything but the shape this
    // program gives one counts as none, and the pool gets a fresh ID.
    IsNew = !IsValidPoolID(poolID);
    // The new ID is written back through a writable table recordset, so the next open finds a
    // valid ID and IsNew is false then.
    if (IsNew) {
        poolID = NewPoolID();
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable);
        rs->Edit();
        rs->Fields("PoolID") = vb::Variant(poolID);
        rs->Update();
        rs->Close();
    }
    // The pool's settings file follows the program settings file's rule.
    const std::string refusal = modBase::SettingsFileRefusal(modBase::DataFolder + poolID + ".ini");
    if (!refusal.empty()) {
        showError(refusal, modFile::vbCritical);
        return FileCheck::Refused;
    }
    // Set only after every check has passed; the settings file name and firstTimeFor in the logo
    // code rely on this ID.
    modBase::CurrentPoolID = poolID;
    modBase::PoolIniPath = modBase::DataFolder + poolID + ".ini";
    Checked = db.Release();
    return FileCheck::Passed;
}

bool frmMain::LoginUser(const std::string& FileName, bool UseSecurity) {
    // Without security everyone is member 1 with administrator rights and no dialog.
    if (!UseSecurity) {
        modBase::CurrentMemID = 1;
        modBase::CurrentSecurity = 0;
        modBase::CurrentUserName = kAdministratorName;
        return true;
    }
    auto login = std::make_unique<frmLogin>();
    const bool ok = login->LoginOK(FileName);
    // The login form is released whether or not the login succeeded.
    forms::Release(login);
    if (ok) Refresh();
    return ok;
}

void frmMain::RunSetupForNewPool() {
    Show();
    Refresh();
    // SetupPool may be empty; the screen is refreshed only when the setup reports true.
    if (SetupPool && SetupPool(*this, weekSelector.WeekID())) RefreshScreen("");
}

// ---- loading -------------------------------------------------------------------------------

template <class Step>
void frmMain::ReportedStep(Step&& step) {
    // Each step's error is shown and swallowed, so one failing step never stops the steps after
    // it.
    try {
        step();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmMain::LoadPool(const std::string& FileName) {
    namespace PoolSettings = modBase::PoolIni::Settings;
    warmUp_.HoldUntilPainted();
    // If this open fails, the error is shown and the remaining steps still run against whatever
    // PoolDatabase holds.
    ReportedStep([&] {
        modBase::PoolDatabase =
            modBase::ProgramWorkspace().OpenDatabase(FileName, false, false, modBase::PoolConnect());
    });
    ReportedStep([&] { lblTitle.Caption(vb::Trim(modBase::GetPoolSetting("Title").Text())); });
    ReportedStep([&] { modBase::WriteIniValue(PoolSettings::File, modBase::Pool().Name(), modBase::PoolIniPath); });
    ReportedStep([&] { weekSelector.Enabled(true); });
    ReportedStep([&] { BuildMenu(); });
    ReportedStep([&] { LoadTeamLogos(); });
    // The last week is read from the pool's settings file, so it needs PoolIniPath from
    // CheckPoolFile.
    ReportedStep([&] { weekSelector.UpdateWeek(storedWeek()); });
    // Set before the remaining steps and whatever failed above, so a later ClosePool still saves
    // settings and closes the database.
    modBase::PoolOpen = true;
    ReportedStep([&] { BuildToolbar(); });
    // Only administrators get the two toggles, so only their states are set.
    if (isAdministrator()) ReportedStep([&] { SetTogglesFromFlags(weekSelector.WeekID()); });
    ReportedStep([&] { statusBar.PanelText("keyLogin", "Login: " + modBase::CurrentUserName); });
    ReportedStep([&] { SelectLastMenu(); });
}

void frmMain::BuildMenu() {
    // Refreshing is off while the menu is rebuilt and back on once all items are in.
    actionMenu.AutoRefresh(false);
    actionMenu.Clear();
    for (const MenuScreen& item : MenuScreens()) {
        // The gap is added before the audience test, so an administrator-only item hidden from
        // others still leaves its gap.
        if (item.Gap == MenuGap::Before) actionMenu.AddGap(kMenuGap);
        if (item.Audience == MenuAudience::AdministratorOnly && !isAdministrator()) continue;
        actionMenu.AddMenu(item.Key, item.MenuText, item.Place == MenuPlace::SubTopic);
    }
    actionMenu.AutoRefresh(true);
}

void frmMain::BuildToolbar() {
    // The slot is the sample label's width plus 50 pixels, enough for the selector's widest week
    // text.
    const int32_t weekWidth = vb::CLng(static_cast<double>(weekSelector.TextWidth(kWeekSample) + kWeekPlaceExtra));
    usrToolbar.Clear();
    usrToolbar.AddButton("keyPrev", wdToolBar::kPush, "sysPrevious", "Previous", "Go to previous week in the schedule");
    usrToolbar.AddButton("keyWeek", wdToolBar::kPlaceholder, "", "", "", "", weekWidth, kWeekPlaceHeight);
    usrToolbar.AddButton("keyNext", wdToolBar::kPush, "sysNext", "Next", "Go to the next week in the schedule");
    usrToolbar.AddButton("gap02", wdToolBar::kSeparator);
    if (isAdministrator()) {
        usrToolbar.AddButton("keyPicks", wdToolBar::kToggle, "sysQuestion", "Picks Locked",
                             "Controls access to the pick selections");
        usrToolbar.AddButton("keyLock", wdToolBar::kToggle, "sysQuestion", "Week Completed",
                             "Compiles the member standings for the week");
        usrToolbar.AddButton("gap025", wdToolBar::kSeparator);
        usrToolbar.AddButton("keySetup", wdToolBar::kPush, "sysTools", "Pool Setup", "Setup pool rules (F9)");
        usrToolbar.AddButton("gap03", wdToolBar::kSeparator);
    }
    usrToolbar.AddButton("keyRefresh", wdToolBar::kPush, "sysRefresh", "", "Refresh (F5)");
    // The week selector control is placed into the placeholder made for it above.
    usrToolbar.MoveControl("keyWeek", weekSelector);
    usrToolbar.AutoSize();
    // Right-aligned with a 16-pixel margin and centred vertically: in an 800-wide header a
    // 600-wide toolbar starts at 184.
    usrToolbar.Move(picHeader.ScaleWidth() - (usrToolbar.Width() + kToolbarRightMargin),
                    picHeader.ScaleHeight() / 2 - usrToolbar.Height() / 2);
    usrToolbar.Visible(true);
}

void frmMain::SetTogglesFromFlags(int32_t WeekID) {
    // While the toggle values are set, syncingToggles_ is true so the button handler ignores the
    // presses those changes raise; the destructor clears it even on an exception.
    struct Sync {
        bool& flag;
        explicit Sync(bool& f) : flag(f) { flag = true; }
        ~Sync() { flag = false; }
    } sync(syncingToggles_);
    auto set = [&](const char* key, bool locked) {
        usrToolbar.Image(key, locked ? wdWeek::kCompletedImage : wdWeek::kOpenImage);
        usrToolbar.value(key, locked);
    };
    // A closed week shows both toggles locked, whatever its network flag holds.
    if (!modBase::IsWeekOpen(WeekID)) {
        set("keyPicks", true);
        set("keyLock", true);
        return;
    }
    set("keyLock", false);
    set("keyPicks", !modBase::IsNetworkOpen(WeekID));
}

void frmMain::SelectLastMenu() {
    const std::string last = modBase::ReadIniValue(modBase::PoolIni::Settings::LastMenu, modBase::PoolIniPath);
    // A saved key the menu no longer has, such as an administrator item for another user, falls
    // back to the pool centre.
    actionMenu.MenuSelected(actionMenu.KeyExists(last) ? last : std::string("keyPool"));
}

// ---- closing -------------------------------------------------------------------------------

void frmMain::ClosePool() {
    namespace PoolSettings = modBase::PoolIni::Settings;
    // Settings are saved and the database closed only for an open pool; the screen reset below
    // runs either way.
    if (modBase::PoolOpen) {
        ReportedStep([&] {
            // A pool without weeks has none selected (0), which is no week to come back to.
            if (weekSelector.WeekID() > 0)
                modBase::WriteIniValue(PoolSettings::LastWeekID, std::to_string(weekSelector.WeekID()),
                                       modBase::PoolIniPath);
            modBase::WriteIniValue(PoolSettings::LastMenu, actionMenu.MenuSelected(), modBase::PoolIniPath);
        });
        ReportedStep([&] {
            // Moved out first, so the global is empty even if Close throws.
            auto db = std::move(modBase::PoolDatabase);
            if (db) db->Close();
        });
    }
    ReportedStep([&] { usrToolbar.Visible(false); });
    ReportedStep([&] { lblTitle.Caption(kProductCaption); });
    ReportedStep([&] {
        actionMenu.Clear();
        actionMenu.AddMenu("keyPool", "Pool Center");
    });
    ReportedStep([&] { weekSelector.Enabled(false); });
    ReportedStep([&] {
        // Empties the login, selection and help panels of the status bar.
        for (const char* key : {"keyLogin", "keySelect", "keyHelp"}) statusBar.PanelText(key, "");
    });
    ReportedStep([&] { ClearTeamLogos(); });
    ReportedStep([&] { Caption(kProductCaption); });
    // Cleared before the pool centre is selected, so that screen sees no pool open.
    modBase::PoolOpen = false;
    ReportedStep([&] { actionMenu.MenuSelected("keyPool"); });
}

// ---- pool IDs ----------------------------------------------------------------------------------

std::string frmMain::NewPoolID() {
    // Seeded once per run from the steady clock mixed with the wall clock, so IDs made in the same
    // second still differ by their letters.
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::time(nullptr)));
    std::uniform_int_distribution<int> letter(0, kLetters - 1);
    auto letters = [&] {
        std::string text;
        // Each letter is drawn uniformly from A to Z.
        for (int i = 0; i < kPoolIDLetters; ++i) text += static_cast<char>('A' + letter(generator));
        return text;
    };
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    char stamp[32];
    // Local time as year, month, day, hour, minute and second: 4 + 2 × 5 = 14 digits, matching
    // kPoolIDDigits.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                  t->tm_hour, t->tm_min, t->tm_sec);
    return letters() + stamp + letters();
}

bool frmMain::IsValidPoolID(const std::string& PoolID) {
    // A wrong length fails at once, so the range checks below never go past the string's end.
    if (PoolID.size() != static_cast<size_t>(2 * kPoolIDLetters + kPoolIDDigits)) return false;
    // True when every character in the count characters starting at from passes test.
    auto all = [&](size_t from, size_t count, auto test) {
        return std::all_of(PoolID.begin() + static_cast<long>(from), PoolID.begin() + static_cast<long>(from + count),
                           [&](char c) { return test(c); });
    };
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Letters in 0–5, digits in 6–19, letters in 20–25.
    return all(0, kPoolIDLetters, capital) && all(kPoolIDLetters, kPoolIDDigits, digit) &&
           all(kPoolIDLetters + kPoolIDDigits, kPoolIDLetters, capital);
}

#pragma once
// The program's main window: a header band with the pool title, the toolbar
// (with the week selector on it) and the maker's logo; the action menu down
// the left; the status bar along the bottom; the week selector's drop-down
// list; and every screen as a hidden child, one shown at a time right of the
// menu. It opens, loads and closes pool files, keeps the teams' logos in the
// image library and locks and completes weeks from its toolbar. Once it has
// painted with a pool open, it reads the week's rows at idle
// (clsPoolWarmUp), so that a screen's first click finds them in the cache.
//
// Implementation, by topic:
//   frmMain.cpp         loading, placement, layout, menu clicks, week changes,
//                       the drop-down list, closing and unloading
//   frmMainPool.cpp     opening, loading and closing a pool; pool IDs
//   frmMainRepair.cpp   repairing a damaged pool file
//   frmMainLogos.cpp    team logos in the image library
//   frmMainToolbar.cpp  the toolbar's buttons and the week locks
//   frmMainArt.cpp      the program icon and the maker's logo
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/wdList.h"
#include "controls/wdMenu.h"
#include "controls/wdStatus.h"
#include "controls/wdToolBar.h"
#include "controls/wdWeek.h"
#include "mainwindow/clsPoolWarmUp.h"
#include "mainwindow/Screens.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace dao {
class Database;
}  // namespace dao

class frmMain : public forms::Form {
public:
    // When the screens are made: each when it is first asked for, all of them
    // one by one while the program is idle once the window has shown, or all
    // with the window. The program makes them with the window: made before
    // the window loads, a screen costs a few milliseconds at no size, while
    // one made later, beside an open pool, costs its first click ten times
    // that. The other two ways are kept for the benchmark that weighs them.
    // However made, a screen is sited (its controls set up) when it is first
    // asked for once the window has loaded, which costs its first click little.
    enum class ScreenMaking { AtFirstUse, AtIdle, WithWindow };
    // How the window makes its screens and warms the week's rows; the
    // default is the program's.
    struct Making {
        ScreenMaking Screens = ScreenMaking::WithWindow;
        clsPoolWarmUp::Options WarmUp;
    };

    frmMain();
    explicit frmMain(Making making);
    ~frmMain() override;

    // ---- controls (names as the window knows them) ----
    forms::PictureBox picHeader{*this, "picHeader"};
    forms::Label lblTitle{picHeader, "lblTitle"};
    forms::Label lblName{picHeader, "lblName"};
    forms::PictureBox picLogo{picHeader, "picLogo"};
    wdToolBar usrToolbar{picHeader, "usrToolbar"};
    wdWeek weekSelector{usrToolbar, "wdWeek"};
    wdMenu actionMenu{*this, "wdMenu"};
    wdList weekList{*this, "wdList"};
    wdStatus statusBar{*this, "wdStatus"};
    forms::PictureBox picLoad{*this, "picLoad"};
    forms::PictureBox picDraw{*this, "picDraw"};
    forms::PictureBox picMask{*this, "picMask"};
    forms::PictureBox TextBox{*this, "TextBox"};
    // The reports measure wrapped text in this box: multi-line, in an
    // inch-scaled container, so its width is a report column's width. Made
    // when first asked for: a multi-line box is among the costliest controls
    // to make, and nothing the window shows at start needs it.
    forms::TextBox& txtWrap();

    // True once every screen is made.
    bool AllScreensMade() const;

    // Every screen, in the order of the key table (all of them made now).
    const std::vector<std::unique_ptr<ScreenControl>>& Screens();
    // The screen of a name, made when first asked for; nullptr when no key shows it.
    ScreenControl* Screen(const std::string& ScreenName);
    // The screen now shown, nullptr when none.
    ScreenControl* ShownScreen() const;
    // The reading, at idle, of the rows the screens read first for the week shown.
    const clsPoolWarmUp& PoolWarmUp() const { return warmUp_; }

    // ---- public members ----
    // Shows the screen of a menu key; an empty key reloads the shown screen.
    void RefreshScreen(const std::string& SelectMenu);
    // Opens a pool file (empty: ask for one); true when it was opened and loaded.
    bool OpenDB(std::string FileName);
    // Closes the pool and puts the window into its no-pool state.
    void ClosePool();
    // Makes or replaces the image "dbT" & TeamID from a logo's bitmap bytes.
    bool AddTeamLogo(int32_t TeamID, const std::string& Logo);
    // Lays the header out (also after a pool is loaded).
    void picHeader_Resize();

    // Shows the pool setup dialog over the main window for the week; true
    // when the options were saved. The dialog's library sits above this one,
    // so the program sets it at start-up; tests replace it to answer as the
    // dialog would. Unset, no dialog shows.
    static std::function<bool(frmMain& Main, int32_t WeekID)> SetupPool;

    // For the toolbar actions' callers and checks.
    void usrToolbar_ButtonPressed(const std::string& Key);
    void SetPicksLocked(bool Locked);
    void SetWeekLocked(bool Locked);
    void ShowPoolSetup();
    // The week status dialog for the selected week (the toolbar key
    // "keyStatus", offered by a right click on the week selector).
    void ShowWeekStatus();
    bool SyncingToggles() const { return syncingToggles_; }

    // The weeks' drop-down list and the week change, as their events run them.
    void wdWeek_RequestListOpen();
    void wdWeek_RequestListClose();
    void wdWeek_WeekChanged(int32_t NewWeekID);
    void wdList_KeyPress(int16_t& KeyAscii);
    void wdList_LostFocus();
    void picLogo_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void scrPool_OnChangedDatabases();

    // The drawing size of the header band, in pixels.
    static constexpr int kHeaderHeight = 89;
    static constexpr int kMenuWidth = 125;
    static constexpr int kLogoWidth = 324;
    static constexpr int kLogoHeight = 64;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // frmMain.cpp
    void ConnectEvents();
    void SetUpControls();
    void RestorePlacement();
    void SavePlacement();
    void AddStatusPanels();
    void ShowProgress(const std::string& What, int32_t Done, int32_t Total);
    void AutoOpen();
    void ShowMenuScreen(const std::string& Key);
    void LoadScreenOf(const MenuScreen& entry);
    void PlaceScreen(ScreenControl& screen);
    void SetTogglesFromWeek(int32_t WeekID);
    void wdWeek_WeekUpdated();
    void HideWeekList();

    // frmMainPool.cpp
    enum class FileCheck { Passed, Refused };
    FileCheck CheckPoolFile(const std::string& FileName, bool& UseSecurity, bool& IsNew,
                            std::shared_ptr<dao::Database>& Checked, bool& KeyAccepted);
    bool OpenChecked(const std::string& FileName);
    bool HandleOpenError(const vb::Error& e, const std::string& FileName, bool Result);
    bool LoginUser(const std::string& FileName, bool UseSecurity);
    void LoadPool(const std::string& FileName);
    void BuildMenu();
    void BuildToolbar();
    void SetTogglesFromFlags(int32_t WeekID);
    void SelectLastMenu();
    void RunSetupForNewPool();
    template <class Step>
    void ReportedStep(Step&& step);

public:
    // The pool ID of a new pool: 6 capitals, the date and time as 14 digits, 6 capitals.
    static std::string NewPoolID();
    // Whether a stored pool ID has the shape NewPoolID gives; anything else counts as none.
    static bool IsValidPoolID(const std::string& PoolID);
    // Replaces the file with a compacted copy, keeping the original beside it.
    bool RepairDatabase(const std::string& FileName);

private:
    // frmMainLogos.cpp
    void LoadTeamLogos();
    void ClearTeamLogos();
    void DrawHelmetMask();
    // Paints a decoded logo with the helmet mask into the image library.
    void StoreTeamLogo(int32_t TeamID, const forms::PicturePtr& Picture);

    // frmMainArt.cpp
    void SetUpArt();

    // Makes the next screen not made yet, one per idle turn of the events.
    void StartMakingScreens();
    void MakeScreenAtIdle();

    // Inside the TextBox picture box: declared after it, so it is destroyed
    // first. Empty until first asked for.
    std::unique_ptr<forms::TextBox> txtWrap_;
    // One slot for each entry of the key table, empty until that screen is
    // made (see ScreenMaking).
    std::vector<std::unique_ptr<ScreenControl>> screens_;
    const ScreenMaking makeScreens_;
    clsPoolWarmUp warmUp_;
    // The thread timer that makes the screens at idle; 0 when none runs.
    int32_t idleTimer_ = 0;
    // The restored placement, applied again once the window has its frame
    // (before it is shown the frame's size is not known).
    struct Placement {
        float left, top, width, height;
    };
    std::optional<Placement> placement_;
    bool syncingToggles_ = false;
    bool toggleRunning_ = false;
    // The toggle whose action ended last, and when (the platform's tick
    // count): the second click of a double-click on that same toggle, which
    // arrives after its action, is ignored.
    std::string lastToggle_;
    // When a long action's progress was last painted (the tick count).
    std::optional<uint32_t> progressShown_;
    std::optional<uint32_t> toggleEnded_;
};

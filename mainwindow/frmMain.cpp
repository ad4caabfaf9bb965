// The main window. Sections: its events and the screens, made one at idle;
// loading (controls, placement, status panels, the pool opened at start);
// layout; menu clicks; week changes; the weeks' drop-down list; the logo;
// closing and unloading.
#include "mainwindow/frmMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/scrPool.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Folders.h"
#include "platform/shell/Launcher.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

namespace Settings = modBase::ProgramIni::Settings;

constexpr const char* kProductCaption = "Pickwarden";
constexpr const char* kLongName = "Tallyreach";
constexpr const char* kLogoToolTip = "Visit Vantrel on the internet...";
constexpr const char* kSelectionFormsOpen = "Some selection forms are still open.";
constexpr const char* kPickSheetTag = "dbM";
constexpr const char* kWeekItemPrefix = "key";

constexpr float kTitlePoints = 16;
constexpr float kNamePoints = 9.75F;
constexpr float kChromePoints = 8.25F;
constexpr int kWorkSurfaceSide = 16;
constexpr int kStatusDesignHeight = 20;

// Header layout, in pixels.
// The status panel a long action's progress is shown in, and how often.
constexpr const char* kProgressPanel = "keyHelp";
constexpr uint32_t kProgressIntervalMs = 100;
constexpr int kTitleLeft = 8;
constexpr int kTitleTop = 4;
constexpr int kToolbarLeft = 4;
constexpr int kToolbarBelowTitle = 8;
constexpr int kLogoMargin = 4;

// The drop-down list, in pixels.
constexpr int kListRowHeight = 18;
constexpr int kListExtra = 4;
constexpr int kListBottomReserve = 25;
constexpr int kListInset = 2;
constexpr int kListArrowsInset = 33;
constexpr int kListArrowsNarrowing = 34;
constexpr float kListTopAdjustTwips = 2;

constexpr int16_t kEnter = 13;

// Status panels.
struct PanelSpec {
    const char* Key;
    int32_t Width;
    int16_t Alignment;
};
constexpr PanelSpec kPanels[] = {
    {"keyVersion", 84, 2}, {"keyLogin", 180, 2}, {"keyInfo", 120, 2}, {"keySelect", 180, 2}, {"keyHelp", 180, 0},
};

constexpr int32_t kGapTopColor = 0x40A4C8;       // RGB(200, 164, 64)
constexpr int32_t kToolbarHighlight = 0xFF0000;  // RGB(0, 0, 255)
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;

// A window step whose failure must not stop the steps after it.
template <class Step>
void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // The control keeps what it had; the next step runs.
    }
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

void writeNumber(const modBase::IniKey& key, float value) {
    modBase::WriteIniValue(key, std::to_string(static_cast<int64_t>(std::lround(value))), modBase::ProgramIniPath);
}

}  // namespace

std::function<bool(frmMain& Main, int32_t WeekID)> frmMain::SetupPool;

frmMain::frmMain() : frmMain(Making{}) {}

frmMain::frmMain(Making making)
    : forms::Form("frmMain"), screens_(MenuScreens().size()), makeScreens_(making.Screens), warmUp_(making.WarmUp) {
    if (makeScreens_ == ScreenMaking::WithWindow) Screens();
    // F5 refreshes and F9 opens the pool setup, as the toolbar's buttons do,
    // wherever the focus is.
    KeyPreview(true);
    ConnectEvents();
}

frmMain::~frmMain() {
    if (idleTimer_) win::KillTimer(0, idleTimer_);
    // Never left pointing at a window that is gone.
    if (modBase::Progress) modBase::Progress = nullptr;
}

void frmMain::ConnectEvents() {
    actionMenu.MenuClicked.Connect([this](const std::string& Key) {
        // A screen's own loading errors it reports itself; one that escapes
        // still gets the error message, and the window goes on.
        try {
            ShowMenuScreen(Key);
        } catch (const std::exception& e) {
            modBase::ShowError(vb::FromException(e));
        }
    });
    weekSelector.WeekChanged.Connect([this](int32_t id) { wdWeek_WeekChanged(id); });
    weekSelector.WeekUpdated.Connect([this] { wdWeek_WeekUpdated(); });
    weekSelector.RequestListOpen.Connect([this] { wdWeek_RequestListOpen(); });
    weekSelector.RequestListClose.Connect([this] { wdWeek_RequestListClose(); });
    weekSelector.ContextMenu.Connect([this] { usrToolbar_ButtonPressed("keyStatus"); });
    weekList.KeyPress.Connect([this](int16_t& k) { wdList_KeyPress(k); });
    weekList.LostFocus.Connect([this] { wdList_LostFocus(); });
    usrToolbar.ButtonPressed.Connect([this](const std::string& Key) { usrToolbar_ButtonPressed(Key); });
    picHeader.Resize.Connect([this] { picHeader_Resize(); });
    // The header paints with every paint of the whole window: the pool's rows
    // are warmed only once the user has the window to look at.
    picHeader.Paint.Connect([this] { warmUp_.Painted(); });
    picLogo.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { picLogo_MouseDown(b, s, x, y); });
    if (auto* pool = dynamic_cast<scrPool*>(Screen("scrPool")))
        pool->OnChangedDatabases.Connect([this] { scrPool_OnChangedDatabases(); });
}

ScreenControl* frmMain::Screen(const std::string& ScreenName) {
    const auto& table = MenuScreens();
    for (size_t i = 0; i < table.size(); ++i) {
        if (ScreenName != table[i].ScreenName) continue;
        if (!screens_[i]) {
            auto screen = MakeScreen(*this, table[i]);
            screen->Visible(false);
            // Sited here, when first asked for once the window has loaded,
            // and not as it loads: siting every screen then would make the
            // start pay for what only a click on each screen needs.
            screen->SiteWhenAsked();
            screens_[i] = std::move(screen);
        }
        if (Loaded()) screens_[i]->Site();
        return screens_[i].get();
    }
    return nullptr;
}

const std::vector<std::unique_ptr<ScreenControl>>& frmMain::Screens() {
    for (const MenuScreen& entry : MenuScreens()) Screen(entry.ScreenName);
    return screens_;
}

bool frmMain::AllScreensMade() const {
    return std::all_of(screens_.begin(), screens_.end(), [](const auto& s) { return s != nullptr; });
}

// A screen made when first asked for costs its first click the making of all
// its windows. Started as the window loads, the timer's first turn comes once
// the window is shown; from then on one screen is made a turn, between the
// user's events, so each is ready before the user gets to it.
void frmMain::StartMakingScreens() {
    if (makeScreens_ != ScreenMaking::AtIdle || idleTimer_ || AllScreensMade()) return;
    idleTimer_ = win::SetTimer(0, 0, 0, [this](win::HWND, win::UINT, int32_t, uint32_t) { MakeScreenAtIdle(); });
}

void frmMain::MakeScreenAtIdle() {
    // One a turn, so that a click waits for one screen at most; a window
    // unloaded meanwhile makes no more.
    const auto next = std::find(screens_.begin(), screens_.end(), nullptr);
    if (Loaded() && next != screens_.end()) {
        const auto index = static_cast<size_t>(next - screens_.begin());
        ignoringErrors([&] { Screen(MenuScreens()[index].ScreenName); });
        if (!AllScreensMade()) return;
    }
    win::KillTimer(0, idleTimer_);
    idleTimer_ = 0;
}

ScreenControl* frmMain::ShownScreen() const {
    for (const auto& s : screens_)
        if (s && s->Visible()) return s.get();
    return nullptr;
}

// ---- loading ---------------------------------------------------------------------------

void frmMain::Form_Load() {
    ignoringErrors([] { modBase::QueryCatalogue = std::make_shared<clsData>(); });
    ignoringErrors([this] { SetUpControls(); });
    ignoringErrors([this] { RestorePlacement(); });
    ignoringErrors([this] {
        usrToolbar.ImageClass(modBase::ImageLibrary);
        usrToolbar.BackColor(forms::vbWindowBackground);
        weekList.ImageClass(modBase::ImageLibrary);
    });
    ignoringErrors([this] { AddStatusPanels(); });
    modBase::Progress = [this](const std::string& What, int32_t Done, int32_t Total) {
        ignoringErrors([&] { ShowProgress(What, Done, Total); });
    };
    ignoringErrors([this] {
        weekSelector.ImageClass(modBase::ImageLibrary);
        weekSelector.ListObject(&weekList);
    });
    ignoringErrors([this] { ClosePool(); });
    ignoringErrors([this] { AutoOpen(); });
    StartMakingScreens();
}

void frmMain::SetUpControls() {
    ScaleMode(forms::vbPixels);
    Caption(kProductCaption);
    BackColor(forms::vbWindowBackground);
    SetUpArt();

    picHeader.ScaleMode(forms::vbPixels);
    picHeader.BorderStyle(forms::vbBorderNone);
    picHeader.BackColor(forms::vbWindowBackground);
    picHeader.Move(0, 0, static_cast<float>(ScaleWidth()), kHeaderHeight);
    for (forms::Label* label : {&lblTitle, &lblName}) {
        label->BackStyle(forms::vbTransparent);
        label->AutoSize(true);
        label->Font().Name("Verdana");
        label->Font().Bold(true);
    }
    lblTitle.Caption("");
    lblTitle.Font().Size(kTitlePoints);
    lblName.Alignment(forms::vbRightJustify);
    lblName.Font().Size(kNamePoints);
    lblName.Caption(kLongName);

    picLogo.BorderStyle(forms::vbBorderNone);
    picLogo.ToolTipText(kLogoToolTip);

    usrToolbar.Visible(false);
    usrToolbar.AppColor(forms::vbWindowBackground);
    usrToolbar.Border(false);
    usrToolbar.Rounded(true);
    usrToolbar.ShowButtons(false);
    usrToolbar.HighlightColor(kToolbarHighlight);
    weekSelector.Enabled(false);

    actionMenu.BackStartColor(kWhite);
    actionMenu.BackEndColor(forms::vbButtonFace);
    actionMenu.GapTopColor(kGapTopColor);
    actionMenu.SelectBackColor(kWhite);
    actionMenu.ShowHighlight(true);
    actionMenu.TopBorder(false);
    actionMenu.ForeColor(kBlack);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&actionMenu, &usrToolbar, &weekList}) {
        c->Font().Name("MS Sans Serif");
        c->Font().Size(kChromePoints);
    }
    actionMenu.Move(0, kHeaderHeight, kMenuWidth, 0);
    statusBar.Move(0, ScaleHeight() - kStatusDesignHeight, ScaleWidth(), kStatusDesignHeight);

    weekList.Border(wdList::BorderRaised);
    HideWeekList();

    // Sized before their kept images are made, so each is made once, small.
    for (forms::PictureBox* box : {&picLoad, &picDraw, &picMask, &TextBox}) {
        box->Visible(false);
        box->ScaleMode(forms::vbPixels);
        box->BorderStyle(forms::vbBorderNone);
        box->Move(0, 0, kWorkSurfaceSide, kWorkSurfaceSide);
        box->AutoRedraw(true);
    }
    TextBox.ScaleMode(forms::vbInches);
    DrawHelmetMask();
}

forms::TextBox& frmMain::txtWrap() {
    if (!txtWrap_) {
        auto box = std::make_unique<forms::TextBox>(TextBox, "txtWrap", -1, forms::TextBox::Lines::Multi);
        box->ScrollBars(forms::vbSBNone);
        box->Font().Name("Arial");
        box->Font().Size(kChromePoints);
        txtWrap_ = std::move(box);
    }
    return *txtWrap_;
}

void frmMain::RestorePlacement() {
    const auto [left, top, width, height] = modBase::ReadPlacement(Settings::Left, Settings::Top, Settings::Width,
                                                                   Settings::Height, modBase::ProgramIniPath);
    // Fitted before it is sized: a huge stored size never makes a huge window.
    MoveOnWorkArea(left, top, width, height);
    placement_ = Placement{left, top, width, height};
    if (modBase::ReadIniLong(Settings::State, modBase::ProgramIniPath) == forms::vbMaximized)
        WindowState(forms::vbMaximized);
    if (WindowState() != forms::vbNormal) return;
    if (left < 0 || left > forms::Screen.Width()) placement_->left = 0;
    if (top < 0 || top > forms::Screen.Height()) placement_->top = 0;
    MoveOnWorkArea(placement_->left, placement_->top, width, height);
    // A placement kept on a larger screen comes back whole on this one.
    FitWorkArea();
    placement_ = Placement{Left(), Top(), Width(), Height()};
}

void frmMain::AddStatusPanels() {
    statusBar.Font().Name("MS Sans Serif");
    statusBar.Font().Size(kChromePoints);
    const std::string version = "v" + twoDigits(forms::App.Major()) + "." + twoDigits(forms::App.Minor()) + "." +
                                std::to_string(forms::App.Revision());
    for (const PanelSpec& p : kPanels)
        statusBar.AddPanel(p.Key, p.Width, std::string(p.Key) == "keyVersion" ? version : "", p.Alignment);
}

void frmMain::ShowProgress(const std::string& What, int32_t Done, int32_t Total) {
    // Painted now, as the action runs on; at most every so often, so that
    // showing it costs the action nothing worth measuring.
    if (Done >= Total) {
        progressShown_.reset();
        statusBar.PanelText(kProgressPanel, "");
    } else {
        const uint32_t now = win::GetTickCount();
        if (progressShown_ && now - *progressShown_ < kProgressIntervalMs) return;
        progressShown_ = now;
        statusBar.PanelText(kProgressPanel, What + ": " + std::to_string(Done) + " of " + std::to_string(Total));
    }
    statusBar.Refresh();
}

void frmMain::AutoOpen() {
    const std::string file = modBase::ReadIniValue(Settings::AutoDB, modBase::ProgramIniPath);
    // A pool that is gone is passed over in silence; one this account is
    // kept from (a group's folder it is not let into) is opened, so that the
    // opening says why it cannot be, instead of an empty window.
    if (!file.empty() && (modBase::FileExists(file) || shell::EntryOutOfReach(file))) OpenDB(file);
}

void frmMain::scrPool_OnChangedDatabases() { AutoOpen(); }

void frmMain::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (Shift != 0 || !modBase::PoolOpen) return;
    if (KeyCode == forms::vbKeyF5) {
        KeyCode = 0;
        usrToolbar_ButtonPressed("keyRefresh");
    } else if (KeyCode == forms::vbKeyF9) {
        // Only where the button is there to be pressed: the administrator's
        // toolbar, shown, with the button enabled.
        if (!usrToolbar.Visible() || !usrToolbar.Enabled("keySetup")) return;
        KeyCode = 0;
        usrToolbar_ButtonPressed("keySetup");
    }
}

void frmMain::Form_Activate() {
    forms::Screen.MousePointer(forms::vbDefault);
    if (!placement_) return;
    const Placement p = *placement_;
    placement_.reset();
    if (WindowState() != forms::vbNormal) return;
    ignoringErrors([&] {
        Move(p.left, p.top, p.width, p.height);
        // Shown, the window's frame is known: the whole of it goes on the screen.
        FitWorkArea();
    });
}

// ---- layout ------------------------------------------------------------------------------

void frmMain::Form_Resize() {
    ignoringErrors([this] {
        const float innerWidth = ScaleWidth();
        const float innerHeight = ScaleHeight();
        statusBar.Move(0, innerHeight - statusBar.Height(), innerWidth, statusBar.Height());
        picHeader.Move(0, 0, innerWidth);
        const float menuHeight = std::max(0.0F, innerHeight - picHeader.Height() - statusBar.Height());
        actionMenu.Move(0, picHeader.Height(), actionMenu.Width(), menuHeight);
        if (ScreenControl* shown = ShownScreen()) PlaceScreen(*shown);
    });
}

void frmMain::PlaceScreen(ScreenControl& screen) {
    screen.Move(actionMenu.Width(), actionMenu.Top(), std::max(0.0F, ScaleWidth() - actionMenu.Width()),
                actionMenu.Height());
}

void frmMain::picHeader_Resize() {
    ignoringErrors([this] { lblTitle.Move(kTitleLeft, kTitleTop); });
    ignoringErrors([this] { usrToolbar.Move(kToolbarLeft, lblTitle.Top() + lblTitle.Height() + kToolbarBelowTitle); });
    ignoringErrors([this] {
        float x = picHeader.ScaleWidth() - (picLogo.Width() + kLogoMargin);
        const float toolbarRight = usrToolbar.Left() + usrToolbar.Width() + kLogoMargin;
        if (usrToolbar.Visible() && toolbarRight > x) x = toolbarRight;
        picLogo.Move(x, 0);
    });
    ignoringErrors([this] {
        float y = picHeader.ScaleWidth() - (lblName.Width() + kLogoMargin);
        if (picLogo.Left() > y) y = picLogo.Left();
        lblName.Move(y, picLogo.Height());
    });
}

// ---- menu clicks and screens -------------------------------------------------------------

void frmMain::ShowMenuScreen(const std::string& Key) {
    const MenuScreen* entry = FindMenuScreen(Key);
    ScreenControl* shown = entry ? Screen(entry->ScreenName) : nullptr;
    // Placed before it loads: a screen whose content follows the page's
    // width (Possible Winners' columns) fills it once, at the size it is
    // shown at, and not again when the screen first takes its place.
    if (shown) {
        PlaceScreen(*shown);
        LoadScreenOf(*entry);
    }
    // Only now the others go, so the window never shows an empty area: they
    // go before the screen shows, so that the area they leave is painted
    // once, by the screen, and not by it again for their going.
    for (const auto& s : screens_)
        if (s && s.get() != shown) s->Visible(false);
    if (shown) shown->Visible(true);
}

void frmMain::LoadScreenOf(const MenuScreen& entry) {
    ScreenControl* screen = Screen(entry.ScreenName);
    if (!screen) return;
    if (entry.TakesWeek)
        screen->LoadScreen(weekSelector.WeekID(), weekSelector.WeekDescription().Text());
    else
        screen->LoadScreen(0, "");
}

void frmMain::RefreshScreen(const std::string& SelectMenu) {
    if (!SelectMenu.empty()) {
        actionMenu.MenuSelected(SelectMenu);
        return;
    }
    try {
        ShowMenuScreen(actionMenu.MenuSelected());
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

// ---- week changes --------------------------------------------------------------------------

void frmMain::wdWeek_WeekChanged(int32_t NewWeekID) {
    warmUp_.Week(NewWeekID);
    try {
        SetTogglesFromWeek(NewWeekID);
        const std::string key = actionMenu.MenuSelected();
        const MenuScreen* entry = FindMenuScreen(key);
        // The Pool Center has no week; hidden screens load when next shown.
        if (entry && key != "keyPool") LoadScreenOf(*entry);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmMain::wdWeek_WeekUpdated() { wdWeek_WeekChanged(weekSelector.WeekID()); }

void frmMain::SetTogglesFromWeek(int32_t WeekID) {
    auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", WeekID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (!rs->NoMatch()) {
        auto flag = [&](const char* column) {
            const vb::Variant v = rs->Fields(column).Value();
            return !v.IsNull() && v.ToBool();
        };
        const bool picksOpen = flag("IsNetworkOpen");
        const bool weekOpen = flag("IsWeekOpen");
        syncingToggles_ = true;
        for (const auto& [key, open] : {std::pair{"keyPicks", picksOpen}, std::pair{"keyLock", weekOpen}}) {
            usrToolbar.value(key, !open);
            usrToolbar.Image(key, open ? wdWeek::kOpenImage : wdWeek::kCompletedImage);
        }
        syncingToggles_ = false;
    }
    rs->Close();
}

// ---- the weeks' drop-down list ----------------------------------------------------------------

void frmMain::wdWeek_RequestListOpen() {
    ignoringErrors([this] {
        float listHeight = static_cast<float>(weekList.ItemCount() * kListRowHeight + kListExtra);
        const float bottom = usrToolbar.ChildYToPixels(weekSelector.Top() + weekSelector.Height());
        const float headerTop = picHeader.Top();
        if (bottom + headerTop - 1 + listHeight > ScaleHeight())
            listHeight = std::round(ScaleHeight() - (bottom + headerTop + kListBottomReserve));
        const float selectorLeft = std::trunc(usrToolbar.ChildXToPixels(weekSelector.Left()));
        const float selectorWidth = std::trunc(usrToolbar.ChildWidthToPixels(weekSelector.Width()));
        const float base = usrToolbar.Left() + picHeader.Left() + selectorLeft;
        const bool arrows = weekSelector.ShowArrows();
        const float left = base + (arrows ? kListArrowsInset : kListInset);
        const float width = selectorWidth - (arrows ? kListArrowsNarrowing : kListInset);
        const float top = usrToolbar.Top() + std::trunc(bottom - kListTopAdjustTwips / forms::kTwipsPerPixel);
        weekList.Move(left, top, std::max(0.0F, width), std::max(0.0F, listHeight));
    });
    ignoringErrors([this] {
        weekList.SelectItem(kWeekItemPrefix + std::to_string(weekSelector.WeekID()));
        weekList.AutoRefresh(true);
        weekList.Visible(true);
        weekList.ZOrder(forms::vbBringToFront);
        weekList.SetFocus();
    });
}

// The selector refills the list at every reload of the weeks: while nobody
// sees it, it is not repainted for each row.
void frmMain::HideWeekList() {
    weekList.Visible(false);
    weekList.AutoRefresh(false);
}

void frmMain::wdWeek_RequestListClose() {
    ignoringErrors([this] { HideWeekList(); });
    ignoringErrors([this] { weekSelector.SetFocus(); });
}

void frmMain::wdList_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != kEnter) return;
    KeyAscii = 0;
    ignoringErrors([this] {
        HideWeekList();
        weekSelector.UpdateWeek(modBase::KeyToID(weekList.CurrentItem()));
    });
    ignoringErrors([this] { weekSelector.SetFocus(); });
}

void frmMain::wdList_LostFocus() {
    if (!weekList.Visible()) return;
    wdWeek_RequestListClose();
}

// ---- the logo ----------------------------------------------------------------------------------

void frmMain::picLogo_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != forms::vbLeftButton) return;
    try {
        const std::string address(modBase::ProgramIni::PoolSection::HomePage.Default);
        const int32_t result = shell::ShellExecuteA(hWnd(), "", address, "", "", shell::SW_SHOWNORMAL);
        if (result <= shell::SE_ERR_NOASSOC + 1)
            throw vb::Error(vb::err::FileNotFound, "frmMain", "The web page could not be opened.");
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

// ---- closing and unloading ---------------------------------------------------------------------

void frmMain::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    std::vector<forms::Form*> sheets;
    for (forms::Form* f : forms::Forms())
        if (f->Tag().rfind(kPickSheetTag, 0) == 0) sheets.push_back(f);
    if (sheets.empty()) return;
    modFile::ShowMessage(kSelectionFormsOpen, modFile::vbExclamation, modFile::ProductTitle, hWnd());
    Cancel = 1;
    // The sheets the message speaks of come into view, none left minimised.
    for (forms::Form* sheet : sheets) {
        ignoringErrors([sheet] {
            if (sheet->WindowState() == forms::vbMinimized) sheet->WindowState(forms::vbNormal);
            sheet->ZOrder(forms::vbBringToFront);
        });
    }
}

void frmMain::Form_Unload(int16_t& Cancel) {
    warmUp_.Stop();
    ignoringErrors([this] {
        if (modBase::PoolOpen) ClosePool();
    });
    ignoringErrors([this] { SavePlacement(); });
    modBase::Progress = nullptr;
    modBase::QueryCatalogue.reset();
    modBase::ImageLibrary.reset();
}

void frmMain::SavePlacement() {
    const int16_t state = WindowState();
    modBase::WriteIniValue(Settings::State, std::to_string(state), modBase::ProgramIniPath);
    if (state != forms::vbNormal) return;
    writeNumber(Settings::Left, Left());
    writeNumber(Settings::Top, Top());
    writeNumber(Settings::Width, Width());
    writeNumber(Settings::Height, Height());
}

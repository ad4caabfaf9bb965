/*
 * Builds the Pool Center screen: a banner, an action menu, one tab, and an icon list of cards over
 * the tab's client area. Initialize sets the controls' look and the card template once; LoadScreen
 * rebuilds the menu and the cards from the static card table, filtered by installation, pool state
 * and security level. Arrange places the controls for the stored layout whenever the menu is
 * rebuilt or the screen resized. A card runs through mnuAction_MenuClicked, which dispatches on
 * the selected icon's key to an action that shows a dialog and, where a file was chosen, hands it
 * to the main window's OpenDB; backup, restore and publishing go through replaceable static
 * function objects.
 */
#include "mainwindow/scrPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "controls/DrawScreenHeader.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/PoolFileDialogs.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmLayout.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmNew.h"
#include "mainwindow/frmOpen.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/win/Window.h"

namespace {

constexpr const char* kTitle = "Pool Center";
// Both the menu's only item and a card's double-click arrive with this key, so
// mnuAction_MenuClicked handles them alike.
constexpr const char* kActionKey = "keyAction";
constexpr const char* kNoCard = "An action icon needs to be selected from the list.";
constexpr const char* kNotAdministrator = "Only the Pool Administrator can replace the open database with another one.";

// Colours (0x00BBGGRR).
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kMenuEnd = 0x808080;
constexpr int32_t kMenuDark = 0x404040;
constexpr int32_t kMenuLight = 0xE0E0E0;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kOrange = 0x0080FF;
constexpr int32_t kBlue = 0xFF0000;
// One font size shared by the menu, the tabs and the card list.
constexpr float kChromePoints = 8.25F;

// Arrangement, in pixels.
constexpr int kMargin = 8;
constexpr int kBannerHeight = 32;
constexpr int kBelowBanner = 4;
constexpr int kStripMenuHeight = 28;
constexpr int kPanelMenuWidth = 165;
constexpr int kMenuGap = 8;
constexpr int kTabHeight = 32;
constexpr int kFlatTabs = 2;

// The cards, all of one template.
constexpr int32_t kCardWidth = 186;
constexpr int32_t kCardHeight = 78;
constexpr int32_t kCardGap = 16;
constexpr int32_t kCardsInRows = 0;
constexpr double kCardTitlePoints = 10;

// A text cell's rectangle inside a card, in the card's own pixels (Left, Top, Right, Bottom).
struct CellSpec {
    const char* Key;
    int32_t Left, Top, Right, Bottom;
};
// Four line cells stacked under the title cell, which ends at 22: 23–36, 36–49, 49–62, 62–77. A
// card's description line i goes into cell i, so the table keeps every card to at most four lines.
constexpr CellSpec kLineCells[] = {
    {"keyLine1", 1, 23, 185, 36},
    {"keyLine2", 1, 36, 185, 49},
    {"keyLine3", 1, 49, 185, 62},
    {"keyLine4", 1, 62, 185, 77},
};

// Who is offered a card.
enum class Offered { Always, ReplacingPool, BackingUp, Publishing, NoPoolOpen };

// Key is both the icon's key in the list and the key mnuAction_MenuClicked dispatches on; When
// decides who sees the card.
struct Card {
    const char* Key;
    const char* Title;
    const char* Image;
    std::vector<const char*> Lines;
    Offered When;
};

// Built on first call and kept; its order is both the order of the cards shown and the order
// CardKeys returns.
const std::vector<Card>& cards() {
    static const std::vector<Card> table = {
        {"keyOpen",
         "Open Database",
         "sysOpen",
         {"Opens an existing database, either", "on the harddrive, or on the local", "network."},
         Offered::Always},
        {"keyNew",
         "New Database",
         "sysNew",
         {"Creates a new database from", "scratch.  New databases do not", "have a schedule."},
         Offered::ReplacingPool},
        {"keyBackup",
         "Backup Database",
         "sysBackup",
         {"Backs up the current database.  It is", "important to backup weekly,", "especially if using as a network",
          "database."},
         Offered::BackingUp},
        {"keyRestore",
         "Restore Database",
         "sysRestore",
         {"Restores a database from an", "existing backed up file."},
         Offered::ReplacingPool},
        {"keyWeb",
         "Publish Website",
         "sysInternet",
         {"A Pool Administrator can create", "some basic HTML files from the", "database."},
         Offered::Publishing},
        {"keyLayout",
         "Change Layout",
         "sysDivision",
         {"Change the layout of the program to", "accommodate different screen sizes."},
         Offered::Always},
        {"keySetup",
         "Rerun Setup",
         "sysTools",
         {"Reruns the initialization wizard to", "setup the program for first time use."},
         Offered::NoPoolOpen},
        {"keyAbout", "About...", "sysVantrel", {"Information about this program."}, Offered::Always},
    };
    return table;
}

// Security level 0 counts as the administrator, as in MayReplacePool. Example: a network client
// with no pool open gets Always and NoPoolOpen only, so keyOpen, keyLayout, keySetup and keyAbout.
bool offered(Offered when, bool networkClient, bool poolOpen, int16_t security) {
    const bool administrator = security == 0;
    switch (when) {
        case Offered::Always: return true;
        // A network client uses the pool on the network. While a pool is
        // open, only its administrator may put another file in its place.
        case Offered::ReplacingPool: return !networkClient && (!poolOpen || administrator);
        case Offered::BackingUp: return !networkClient && poolOpen;
        case Offered::Publishing: return poolOpen && administrator;
        case Offered::NoPoolOpen: return !poolOpen;
    }
    // Reached only for a value outside the enum's listed ones.
    return false;
}

// Only exceptions derived from std::exception are swallowed; any other kind still leaves Arrange.
template <class Step>
void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // A placement that fails is skipped; the next one runs.
    }
}

// The tab control reports its client area in twips, while the screen is arranged in pixels.
float pixels(int32_t twips) { return static_cast<float>(twips) / forms::kTwipsPerPixel; }

// The layout setting from the program's ini file, read by both BuildMenu and ChangeScreenLayout.
int32_t storedLayout() { return modBase::ReadIniLong(modBase::ProgramIni::Settings::Layout, modBase::ProgramIniPath); }

// The pointer is reset first, so an hourglass set by an action does not stay over the message box.
void message(const char* text, int32_t icon) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, icon, modFile::ProductTitle);
}

}  // namespace

// Backup and restore default to the pool-file dialogs; WebsiteDialog starts empty, so
// PublishWebsite does nothing until it is set.
std::function<void(forms::Form* Owner)> scrPool::BackupDialog = &poolfiles::ShowBackupDialog;
std::function<void(forms::Form* Owner)> scrPool::RestoreDialog = &poolfiles::ShowRestoreDialog;
std::function<void(forms::Form* Owner)> scrPool::WebsiteDialog;

scrPool::scrPool(forms::ControlContainer& container, std::string name)
    : ScreenControl(container, std::move(name)),
      picLabel(*this, "picLabel"),
      mnuAction(*this, "mnuAction"),
      tabScreen(*this, "tabScreen"),
      lstItems(*this, "lstItems") {
    BackColor(forms::vbWindowBackground);
    mnuAction.MenuClicked.Connect([this](const std::string& Key) { mnuAction_MenuClicked(Key); });
    // A double-click on a card runs it as the menu would.
    lstItems.IconDblClicked.Connect([this](const std::string&) { mnuAction_MenuClicked(kActionKey); });
    picLabel.Paint.Connect([this] { PaintBanner(); });
    // A new size is drawn by the paint the size change brings: drawn at once,
    // outside a paint, the banner would be drawn twice and its window would
    // keep an image of its own from then on.
    picLabel.Resize.Connect([this] { win::InvalidateRect(picLabel.hWnd(), nullptr, win::FALSE); });
}

scrPool::~scrPool() = default;

// Null when the parent is not a frmMain; every caller here checks before use or passes it on as
// the owner.
frmMain* scrPool::MainWindow() const { return dynamic_cast<frmMain*>(Parent()); }

// The same filter as BuildCards, but over the given arguments instead of the program's current
// state, so the keys match the cards shown for that state.
std::vector<std::string> scrPool::CardKeys(bool NetworkClient, bool PoolOpen, int16_t Security) {
    std::vector<std::string> keys;
    for (const Card& card : cards())
        if (offered(card.When, NetworkClient, PoolOpen, Security)) keys.emplace_back(card.Key);
    return keys;
}

// ---- creating, loading and arranging ----------------------------------------------------

void scrPool::UserControl_Initialize() {
    picLabel.BackColor(forms::vbWindowBackground);
    picLabel.ForeColor(forms::vbWindowText);
    picLabel.BorderStyle(forms::vbBorderNone);
    picLabel.ScaleMode(forms::vbPixels);

    mnuAction.AllowRepeat(true);
    mnuAction.BackEndColor(kMenuEnd);
    mnuAction.ForeColor(kBlack);
    mnuAction.TopBorder(false);
    mnuAction.GapTopColor(kMenuDark);
    mnuAction.GapBottomColor(kMenuLight);
    mnuAction.HeaderBackColor(kMenuDark);
    mnuAction.HeaderForeColor(kYellow);
    mnuAction.HeaderText("Action Items");
    mnuAction.SelectBackColor(kWhite);
    mnuAction.ShowGapLines(true);
    mnuAction.RoundCorners(true);

    tabScreen.TabHeight(kTabHeight);
    tabScreen.Style(kFlatTabs);
    tabScreen.AppColor(forms::vbWindowBackground);
    tabScreen.BackColor(kOrange);
    tabScreen.ActiveTabColor(kBlue);
    tabScreen.ActiveTextColor(kWhite);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&mnuAction, &tabScreen}) {
        c->Font().Name("MS Sans Serif");
        c->Font().Size(kChromePoints);
    }
    tabScreen.AddTab("keyForm", "&Form");
    tabScreen.SelectTab("keyForm");

    // Drawing is held off while the template and cards are built; BuildCards refreshes once when
    // done.
    lstItems.AutoRefresh(false);
    lstItems.Font().Name("Tahoma");
    lstItems.Font().Size(kChromePoints);
    MakeTemplate();
}

// The title cell spans 4,3 to 183,22 with an image and a larger font, just above the first line
// cell.
void scrPool::MakeTemplate() {
    lstItems.ImageClass(modBase::ImageLibrary);
    lstItems.SetIconFrame(kCardWidth, kCardHeight, kCardGap, kCardsInRows);
    lstItems.AddCell("keyTitle", 4, 3, 183, 22, forms::vbWindowBackground, forms::vbWindowText, 0, true);
    for (const CellSpec& c : kLineCells) lstItems.AddCell(c.Key, c.Left, c.Top, c.Right, c.Bottom);
}

// Also called after a layout change or a setup rerun, since it reads the layout, pool state and
// security level afresh.
void scrPool::LoadScreen(int32_t /*WeekID*/, const std::string& /*WeekDescription*/) {
    // The image library is replaced when the program loads its pack again.
    lstItems.ImageClass(modBase::ImageLibrary);
    BuildMenu();
    BuildCards();
    if (frmMain* main = MainWindow()) {
        main->statusBar.PanelText("keyInfo", "");
        main->statusBar.PanelText("keySelect", "");
    }
}

// Arrange runs inside the rebuild because the stored layout may have switched between a strip and
// a panel menu, and the other controls follow the menu's position.
void scrPool::BuildMenu() {
    mnuAction.AutoRefresh(false);
    mnuAction.Clear();
    mnuAction.Layout(storedLayout());
    mnuAction.AddGap(kMenuGap);
    mnuAction.AddMenu(kActionKey, "Select &Action", false, "sysEdit");
    mnuAction.AddGap(kMenuGap);
    Arrange();
    mnuAction.AutoRefresh(true);
}

// Cards not offered for the current state get no icon, so the list shows only the actions the user
// may take.
void scrPool::BuildCards() {
    lstItems.AutoRefresh(false);
    lstItems.Clear();
    for (const Card& card : cards()) {
        if (!offered(card.When, modBase::NetworkClient, modBase::PoolOpen, modBase::CurrentSecurity)) continue;
        lstItems.AddIcon(card.Key);
        lstItems.FormatCell(card.Key, "keyTitle", std::string(card.Title), std::string(card.Image), kCardTitlePoints,
                            true);
        // The first description line fills keyLine1, the second keyLine2, and so on; unused cells
        // stay empty.
        for (size_t i = 0; i < card.Lines.size(); ++i)
            lstItems.FormatCell(card.Key, kLineCells[i].Key, std::string(card.Lines[i]));
    }
    lstItems.Refresh();
    lstItems.AutoRefresh(true);
}

// Horizontal: banner across the top, the menu strip under it at the banner's width, tabs filling
// the rest. Otherwise: the menu as a full-height left panel, the banner to its right, tabs under
// the banner. Example, 600 by 400 horizontal: banner 8,8,584,32; menu top 8+32+4=44, height 28;
// tabs top 44+28+8=80, height 400-(72+16)=312, ending 8 above the bottom.
void scrPool::Arrange() {
    const float W = ScaleWidth();
    const float H = ScaleHeight();
    // Keeps widths and heights at zero when the screen is smaller than its margins.
    auto nonNegative = [](float v) { return std::max(0.0F, v); };
    if (mnuAction.Layout() == wdMenu::kHorizontal) {
        ignoringErrors([&] { picLabel.Move(kMargin, kMargin, nonNegative(W - 2 * kMargin), kBannerHeight); });
        ignoringErrors([&] {
            mnuAction.Move(kMargin, picLabel.Top() + picLabel.Height() + kBelowBanner, picLabel.Width(),
                           kStripMenuHeight);
        });
        ignoringErrors([&] {
            const float top = mnuAction.Top() + mnuAction.Height() + kMargin;
            tabScreen.Move(kMargin, top, nonNegative(W - 2 * kMargin),
                           nonNegative(H - (mnuAction.Top() + mnuAction.Height() + 2 * kMargin)));
        });
    } else {
        ignoringErrors([&] { mnuAction.Move(kMargin, kMargin, kPanelMenuWidth, nonNegative(H - 2 * kMargin)); });
        // Example, 600 by 400: the panel is 165 wide at 8, so the banner starts at 181 and is
        // 600-189=411 wide; the tabs below it start at 44 and are 400-52=348 high.
        ignoringErrors([&] {
            const float left = mnuAction.Left() + mnuAction.Width() + kMargin;
            picLabel.Move(left, kMargin, nonNegative(W - (left + kMargin)), kBannerHeight);
        });
        ignoringErrors([&] {
            tabScreen.Move(picLabel.Left(), picLabel.Top() + picLabel.Height() + kBelowBanner, picLabel.Width(),
                           nonNegative(H - (picLabel.Height() + kBelowBanner + 2 * kMargin)));
        });
    }
    // The card list covers the tab's client area and is brought to the front so it draws above the
    // tab control.
    ignoringErrors([&] {
        lstItems.Move(tabScreen.Left() + pixels(tabScreen.ClientLeft()),
                      tabScreen.Top() + pixels(tabScreen.ClientTop()), pixels(tabScreen.ClientWidth()),
                      pixels(tabScreen.ClientHeight()));
        lstItems.ZOrder(forms::vbBringToFront);
    });
}

void scrPool::PaintBanner() { modBase::DrawScreenHeader(picLabel, kTitle); }

// ---- actions ----------------------------------------------------------------------------

void scrPool::mnuAction_MenuClicked(const std::string& Key) {
    // Other menu keys are ignored.
    if (Key != kActionKey) return;
    const std::string card = lstItems.IconSelected();
    if (card == "keyOpen") {
        OpenDatabase();
    } else if (card == "keyNew") {
        NewDatabase();
    } else if (card == "keyBackup") {
        BackupDatabase();
    } else if (card == "keyRestore") {
        RestoreDatabase();
    } else if (card == "keySetup") {
        RerunSetup();
    } else if (card == "keyWeb") {
        PublishWebsite();
    } else if (card == "keyLayout") {
        ChangeScreenLayout();
    } else if (card == "keyAbout") {
        ShowAbout();
    } else if (card.empty()) {
        message(kNoCard, modFile::vbExclamation);
    }
}

// The actions are public, so NewDatabase and RestoreDatabase check this again even though their
// cards are hidden from others.
bool scrPool::MayReplacePool() const { return !modBase::PoolOpen || modBase::CurrentSecurity == 0; }

void scrPool::OpenDatabase() {
    std::string path;
    bool chosen = false;
    {
        auto dialog = std::make_unique<frmOpen>();
        chosen = dialog->SelectDB(path);
        // The dialog is released before OpenDB runs, and the path is used only when SelectDB
        // reported a choice.
        forms::Release(dialog);
    }
    if (frmMain* main = MainWindow(); main && chosen) main->OpenDB(path);
}

void scrPool::NewDatabase() {
    if (!MayReplacePool()) {
        message(kNotAdministrator, modFile::vbInformation);
        return;
    }
    // The hourglass covers building the dialog and is reset after the dialog is destroyed at the
    // block's end.
    forms::Screen.MousePointer(forms::vbHourglass);
    std::string path;
    {
        frmNew dialog;
        if (dialog.CreateNewDB()) path = dialog.FileName();
    }
    forms::Screen.MousePointer(forms::vbDefault);
    // An empty path means no database was created, and nothing is opened.
    if (frmMain* main = MainWindow(); main && !path.empty()) main->OpenDB(path);
}

// No level check here: the card filter alone keeps backup to a pool open outside a network client.
void scrPool::BackupDatabase() {
    forms::Screen.MousePointer(forms::vbHourglass);
    if (BackupDialog) BackupDialog(MainWindow());
    forms::Screen.MousePointer(forms::vbDefault);
}

void scrPool::RestoreDatabase() {
    if (!MayReplacePool()) {
        message(kNotAdministrator, modFile::vbInformation);
        return;
    }
    if (RestoreDialog) RestoreDialog(MainWindow());
}

// Offered only to the Pool Administrator with a pool open; checked here too,
// whatever reached the action.
void scrPool::PublishWebsite() {
    if (!modBase::PoolOpen || modBase::CurrentSecurity != 0) return;
    forms::Screen.MousePointer(forms::vbHourglass);
    if (WebsiteDialog) WebsiteDialog(MainWindow());
    forms::Screen.MousePointer(forms::vbDefault);
}

void scrPool::ChangeScreenLayout() {
    // Passed in and out: the dialog starts at the stored layout and returns the one chosen.
    int32_t layout = storedLayout();
    bool chosen = false;
    {
        auto dialog = std::make_unique<frmLayout>();
        chosen = dialog->ChangeLayout(layout);
        forms::Release(dialog);
    }
    if (!chosen) return;
    modBase::WriteIniValue(modBase::ProgramIni::Settings::Layout, std::to_string(layout), modBase::ProgramIniPath);
    // Rebuilding the screen rereads the setting just written, so the menu and the arrangement take
    // the new layout.
    LoadScreen(0, "");
}

void scrPool::RerunSetup() {
    if (!modBase::RunProgramSetup(true)) return;
    // Raised before the reload, which then reads whatever state the setup left.
    OnChangedDatabases();
    // The installation may have changed, and with it the cards.
    LoadScreen(0, "");
}

void scrPool::ShowAbout() { frmAbout::ShowAbout(MainWindow()); }

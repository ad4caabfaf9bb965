// The frame of the pool setup dialog: building the pages in their order
// with a step-wise error trap, the tabs by level and pool, the help texts by
// tab and node, the maintenance controls, and the save order.
#include "setup/frmOptions.h"

#include <utility>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>

#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/shell/Launcher.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"

namespace {

// Design measures are in twips at 15 per pixel; px turns them into pixels for the pixel-scaled
// form, e.g. px(120) = 8 and px(6555) = 437.
constexpr float kTwipsPerPixel = 15;
constexpr float px(float twips) { return twips / kTwipsPerPixel; }

// Design size of the window in twips.
constexpr float kWindowWidth = 9315;
constexpr float kWindowHeight = 7680;
constexpr int32_t kStatusHeight = 20;  // 300 twips
constexpr int32_t kPathPanelWidth = 250;
constexpr int32_t kWhite = 0xFFFFFF;

// Tab keys; tab clicks and help choice compare them upper-cased.
constexpr const char* kOptions = "keyOptions";
constexpr const char* kStandings = "keyStandings";
constexpr const char* kPayout = "keyPayout";
constexpr const char* kMailTab = "keyMail";

}  // namespace

// Handlers are connected once per dialog object, and the four pages' controls are set up in page
// order: Options, Standings, Account, Mail.
frmOptions::frmOptions() : forms::Form("frmOptions") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    cmdINI.Click.Connect([this] { cmdINI_Click(); });
    Tabs.TabClicked.Connect([this](const std::string& Key) { wdTabs_TabClicked(Key); });
    // The pages measure in pixels; their controls are placed right after.
    for (forms::PictureBox* page : {&picFrame, &picStandings, &picAccount, &picMail}) page->ScaleMode(forms::vbPixels);
    SetUpOptionsPage();
    SetUpStandingsPage();
    SetUpAccountPage();
    SetUpMailPage();
}

frmOptions::~frmOptions() = default;

// A fresh dialog is built per call; the title reaches the main window's caption as soon as it is
// saved, while a shift of game times is only noted and acted on after the dialog is released.
bool frmOptions::ForMainWindow(frmMain& Main, int32_t WeekID) {
    auto dialog = std::make_unique<frmOptions>();
    dialog->TitleSaved.Connect([&Main](const std::string& Title) { Main.lblTitle.Caption(Title); });
    bool timesShifted = false;
    dialog->GameTimesShifted.Connect([&timesShifted] { timesShifted = true; });
    // Returns only after the modal dialog has been hidden and unloaded.
    const bool saved = dialog->SetupPool(WeekID);
    forms::Release(dialog);
    // The week list shows each week's date range, which a kickoff moved
    // across midnight changes.
    if (timesShifted) Main.weekSelector.UpdateWeek(Main.weekSelector.WeekID());
    return saved;
}

bool frmOptions::SetupPool(int32_t WeekID) {
    // The week and the saved flag are set before Load, because Form_Load and the save handler read
    // them.
    weekID_ = WeekID;
    saved_ = false;
    Load();
    // Modal: control comes back here only after Save or Cancel hides the dialog.
    Show(forms::vbModal, dialogs::MainWindow());
    // The flag is copied before Unload.
    const bool saved = saved_;
    Unload();
    return saved;
}

template <class Step>
void frmOptions::LoadStep(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        forms::Screen.MousePointer(forms::vbHourglass);
    }
}

void frmOptions::Form_Load() {
    // Security level 0 is the Pool Administrator, the same level SecurityNewlyWithoutPassword
    // queries for.
    administrator_ = modBase::CurrentSecurity == 0;
    // Set across the filling steps and cleared only after the tabs are made and the pages laid out
    // again, before the trees are refreshed.
    loading_ = true;
    LoadStep([&] { SetUpFrame(); });
    // The trees get their size before they are filled, so expanding a
    // branch that fits needs no scrolling (the pages are laid out again
    // once the tabs are made).
    LoadStep([&] { LayOutPages(); });
    if (modBase::PoolOpen) {
        // With the admin switch on, the clear-key box, the settings file's path and a status panel
        // with the pool's name are shown.
        if (modBase::AdminSwitch) {
            LoadStep([&] {
                chkClear.Visible(true);
                PathTextBox.Visible(true);
                PathTextBox.Text(modBase::ProgramIniPath);
                wdStatus1.AddPanel("dbPath", kPathPanelWidth, modBase::Pool().Name());
            });
        }
        LoadStep([&] {
            // options_ keeps the options as read; SecurityNewlyWithoutPassword compares against it
            // to tell whether security is newly turned on.
            options_ = modBase::ReadPoolOptions();
            LoadTitleAndZone();
        });
        LoadStep([&] {
            // Only the administrator can type fees; other users cannot change the title or the
            // time zone.
            if (administrator_) {
                txtPayWeek.Enabled(true);
                txtPaySeason.Enabled(true);
            } else {
                txtTitle.Enabled(false);
                lstZones.Enabled(false);
            }
        });
        LoadStep([&] { FillFees(); });
        LoadStep([&] { BuildStandingsTree(); });
        LoadStep([&] { BuildRulesTree(); });
    } else {
        LoadStep([&] {
            modBase::SetControlEnabled(txtTitle, false);
            modBase::SetControlEnabled(lstZones, false);
            modBase::SetControlEnabled(txtPayWeek, false);
            modBase::SetControlEnabled(txtPaySeason, false);
        });
    }
    if (modBase::AdminSwitch) LoadStep([&] { cmdINI.Visible(true); });
    // Tabs are added after the pages are filled; the second LayOutPages then fits the pages to the
    // tab control's client area.
    LoadStep([&] { AddTabs(); });
    LoadStep([&] { LayOutPages(); });
    loading_ = false;
    LoadStep([&] {
        wdRules.Refresh();
        wdStandings.Refresh();
    });
    // The Options page is the first one selected.
    LoadStep([&] { Tabs.SelectTab(kOptions); });
    LoadStep([&] { LoadMailSettings(); });
}

void frmOptions::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmOptions::SetUpFrame() {
    // The icon is taken from the main window when there is one other than this dialog.
    if (forms::Form* main = dialogs::MainWindow(); main && main != this) Icon(main->Icon());
    Caption("Pool Options");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    // The window size is set in twips before the form switches to pixels; the controls below are
    // placed with px().
    Width(kWindowWidth);
    Height(kWindowHeight);
    ScaleMode(forms::vbPixels);

    // E.g. px(120) = 8 and px(3135) = 209, so the help panel sits at 8,8 and is 209 by 437 pixels.
    Help.Move(px(120), px(120), px(3135), px(6555));
    Help.RoundedCorners(true);
    dialogs::ColourHelp(Help);
    Tabs.Move(px(3420), px(120), px(5775), px(6555));
    Tabs.InactiveTabColor(forms::vbApplicationWorkspace);
    Tabs.InactiveTextColor(kWhite);
    for (forms::PictureBox* page : {&picFrame, &picStandings, &picAccount, &picMail}) {
        page->Visible(false);
        page->BorderStyle(forms::vbBorderNone);
    }
    chkClear.Caption(" Clear Pool Key");
    chkClear.Move(px(120), px(6900), px(1800), px(255));
    chkClear.Visible(false);
    cmdINI.Caption("INI File");
    cmdINI.Move(px(1980), px(6840), px(1095), px(375));
    cmdINI.Visible(false);
    PathTextBox.Move(px(3240), px(6900), px(3855), px(285));
    PathTextBox.Locked(true);
    PathTextBox.Visible(false);
    cmdSave.Caption("&Save");
    cmdSave.Move(px(7140), px(6840), px(1005), px(375));
    cmdCancel.Caption("&Cancel");
    cmdCancel.Move(px(8205), px(6840), px(1005), px(375));
    // Esc leaves the dialog without saving, as in every other dialog.
    cmdCancel.Cancel(true);
    wdStatus1.ShowGrip(false);
    // The status bar spans the bottom 20 pixels of the client area; this needs the pixel scale set
    // above.
    wdStatus1.Move(0, ScaleHeight() - kStatusHeight, ScaleWidth(), kStatusHeight);
}

void frmOptions::AddTabs() {
    Tabs.AddTab(kOptions, "&Options");
    // The Accounting tab exists only for the administrator, and the payouts are loaded only then.
    Tabs.AddTab(kStandings, "S&tandings", modBase::PoolOpen);
    if (administrator_) {
        Tabs.AddTab(kPayout, "&Accounting", modBase::PoolOpen);
        LoadPayouts();
    }
    Tabs.AddTab(kMailTab, "e&Mail");
}

void frmOptions::LayOutPages() {
    // The tab control's client measures are in twips and are converted, while Left and Top are
    // already in the form's pixels.
    const float left = Tabs.Left() + px(static_cast<float>(Tabs.ClientLeft()));
    const float top = Tabs.Top() + px(static_cast<float>(Tabs.ClientTop()));
    const float width = px(static_cast<float>(Tabs.ClientWidth()));
    const float height = px(static_cast<float>(Tabs.ClientHeight()));
    for (forms::PictureBox* page : {&picFrame, &picStandings, &picAccount, &picMail}) {
        page->Move(left, top, width, height);
        page->BackColor(forms::vbButtonFace);
        // Each page is brought in front of the tab control so it covers the tab body.
        page->ZOrder(forms::vbBringToFront);
    }
    LayOutOptionsPage();
    LayOutAccountPage();
    LayOutStandingsPage();
}

void frmOptions::wdTabs_TabClicked(const std::string& Key) {
    // Keys compare trimmed and upper-cased, e.g. " keyMail" matches kMailTab.
    const std::string key = vb::UCase(vb::Trim(Key));
    const std::pair<forms::PictureBox*, const char*> pages[] = {
        {&picFrame, kOptions}, {&picStandings, kStandings}, {&picAccount, kPayout}, {&picMail, kMailTab}};
    // The chosen page shows before the others hide: a focus on the page
    // that hides goes on to the chosen page's controls, not past them to OK.
    for (const auto& [page, pageKey] : pages)
        if (key == vb::UCase(pageKey)) page->Visible(true);
    for (const auto& [page, pageKey] : pages)
        if (key != vb::UCase(pageKey)) page->Visible(false);
    if (key == vb::UCase(kStandings)) {
        // On the Standings page the up and down buttons are shown only to the administrator.
        cmdUp.Visible(administrator_);
        cmdDown.Visible(administrator_);
    }
    ShowTabHelp();
}

// ---- help ---------------------------------------------------------------------

void frmOptions::AddHelp(const std::string& Topic, const std::string& Description) {
    // helpTopics_ mirrors the panel's topics in order; ShowTabHelp clears both together.
    Help.AddHelp(Topic, Description);
    helpTopics_.push_back(Topic);
}

void frmOptions::ShowTabHelp() {
    Help.Clear();
    helpTopics_.clear();
    // The help follows the selected tab, and on the Options and Standings tabs also the selected
    // tree node.
    const std::string tab = vb::UCase(Tabs.TabSelected());
    if (tab == vb::UCase(kOptions)) {
        AddOptionsHelp();
    } else if (tab == vb::UCase(kStandings)) {
        AddStandingsHelp();
    } else if (tab == vb::UCase(kPayout)) {
        AddHelp("Overview",
                "If using the program to track your accounting records, then this option can be used to make life "
                "easier.  If the pool is configured to use a weekly entry fee and/or a seasonal entry fee, then "
                "those values should be placed in their respective fields." +
                    modBase::DoubleLineBreak +
                    "When closing the week, the program can calculate the winning amounts for the members by using "
                    "a payout schedule.  For example, if the payout schedule has 1st place getting $10 and 2nd "
                    "place $5, then the 1st and 2nd place winners for the week will each get $10 and $5 "
                    "respectively.  If two members finish first, then both members divide the 1st and 2nd place "
                    "earnings, in this case, $7.50 each.");
    } else if (tab == vb::UCase(kMailTab)) {
        AddHelp("Overview",
                "The use of this email function is for sending text versions of the printable reports to members "
                "of the pool who have an email address filled out in their profile." +
                    modBase::DoubleLineBreak +
                    "The SMTP email setup requires that you know the name or the IP address of the SMTP server.  "
                    "Your network administrator can supply that information." +
                    modBase::DoubleLineBreak + "AOL does not support Microsoft Outlook or SMTP email." +
                    modBase::DoubleLineBreak + "This information stays private on your computer.");
    }
}

void frmOptions::AddOptionsHelp() {
    AddHelp("Overview",
            "To setup the pool to run according to your own rules, select the options by checkmarking which rules "
            "apply." +
                modBase::DoubleLineBreak +
                "The Pool Administrator can control the title of the pool and can set the time zone for the pool.  "
                "Changing the time zone will update each existing game's current starting time.");
    // The node decides the extra topics; a node under a branch repeats the branch's topic first,
    // e.g. keyTie2 gives Overview, "In case of a tie game", then "Tie Option 2:".
    const std::string node = wdRules.NodeSelected();
    auto rankings = [&] {
        AddHelp("Confidence Rankings",
                "Rankings are when members place a confidence value on a game, and win or lose those points based "
                "on the game's outcome.");
    };
    auto tie = [&] {
        AddHelp("In case of a tie game", "This shows the criteria in which you set the rules in case of a tie game.");
    };
    auto line = [&] {
        AddHelp("Latest Line",
                "Use this option to show or hide latest line information.  If you choose to hide it, you cannot run "
                "a pool against the latest line.");
    };
    auto spread = [&] {
        AddHelp("Against Latest Line",
                "You can have members make their selections against the spread (which you can add by editing the "
                "games).");
    };
    auto push = [&] {
        AddHelp("In case of pushed game",
                "If using the spread, these rules would apply when a push occurs (a team wins by the exact margin "
                "of the spread).");
    };
    if (node == "keySecurity") {
        AddHelp("Security",
                "Use network security to password protect the access to the database.  When user open the "
                "database, a login form will appear requesting their password.");
    } else if (node == "keySaveAll") {
        AddHelp("Pick Forms Must Be Complete",
                "Checking this option will not let a selection form be saved unless it is completely filled out.");
    } else if (node == "keyRules") {
        AddHelp("Rules", "This shows the criteria in which you set the rules for your pool.");
    } else if (node == "keyStraight") {
        AddHelp("Straight Picks", "Checking this option will run a pool where only the winning teams are selected.");
    } else if (node == "keyRanking") {
        rankings();
    } else if (node == "keyDuplicate") {
        rankings();
        AddHelp("Duplicate Values",
                "If using rankings, this option allows members to use duplicate values for rankings.");
    } else if (node == "keyExceed") {
        rankings();
        AddHelp("Exceed Maximum",
                "When using confidence rankings, this option would allow users to put in a confidence value that is "
                "higher than the total number of games being played on the entry form.");
    } else if (node == "keyTieGame") {
        tie();
    } else if (node == "keyTie1") {
        tie();
        AddHelp("Tie Option 1:", "The members do not win nor lose points.  It's as if the game was never played.");
    } else if (node == "keyTie2") {
        tie();
        AddHelp("Tie Option 2:", "All of the members with a selection will win the points.");
    } else if (node == "keyTie3") {
        tie();
        AddHelp("Tie Option 3:", "All of the members with a selection will lose the points.");
    } else if (node == "keyLine") {
        line();
    } else if (node == "keySpread") {
        line();
        spread();
    } else if (node == "keyPushGame" || node == "keyPush1" || node == "keyPush2" || node == "keyPush3") {
        line();
        spread();
        push();
        if (node == "keyPush1")
            AddHelp("Push Option 1:",
                    "The members win or lose their points based on their team selection and if that team won or not.");
        else if (node == "keyPush2")
            AddHelp("Push Option 2:", "All of the members with a selection will win the points.");
        else if (node == "keyPush3")
            AddHelp("Push Option 3:", "All of the members with a selection will lose the points.");
    }
}

namespace {

// One entry per standings criterion; a null seasonText means the week text serves the season too.
struct CriterionHelp {
    const char* weekTopic;
    const char* seasonTopic;  // nullptr: no season criterion
    const char* weekText;
    const char* seasonText;
};

// Row n describes criterion number n, so the order must follow the criterion numbers 1 to 9.
constexpr CriterionHelp kCriterionHelp[] = {
    {"Most Points Won", "Most Points Won",
     "If using confidence rankings, this is the sum of the rankings for games that were won.  If not using "
     "rankings, then the points would be equal to the game points.",
     nullptr},
    {"Least Points Lost", "Least Points Lost",
     "If using confidence rankings, this is the sum of the rankings for games that were lost.  If not using "
     "rankings, then the points would be equal to the game points.",
     nullptr},
    {"Best Point Percentage", "Best Point Percentage",
     "If using confidence rankings, this is the percentage of the ranking values that were correct.  If not using "
     "rankings, then the percentage would be the same as the game percentage.",
     nullptr},
    {"Most Games Won", "Most Games Won", "This is the sum of the games that were won.", nullptr},
    {"Least Games Lost", "Least Games Lost", "This is the sum of the games that were lost.", nullptr},
    {"Best Game Percentage", "Best Games Percentage", "This is the percentage of the games that were correct.",
     nullptr},
    {"Lowest Tie Breaker Difference", "Lowest Tie Breaker Average",
     "This would favor members who have the closest prediction of the total score of the tie breaker game.",
     "This is the member's average difference from the tie breaker total."},
    {"Favor Tie Winner Picked", nullptr, "This would favor members that picked the winner of the tie breaker game.",
     nullptr},
    {"Favor <= Tie Breaker Total", nullptr,
     "This would favor members that keep their tie breaker points equal or under the tie breaker game point total.",
     nullptr},
};

}  // namespace

void frmOptions::AddStandingsHelp() {
    AddHelp("Overview",
            "Use these settings to determine how the weekly and seasonal winners will be determined." +
                modBase::DoubleLineBreak +
                "If you do not want to use a certain criteria, uncheck that criteria.  But if you want to place a "
                "higher importance on another criteria, simply highlight that option, and move it up or down.");
    const std::string node = wdStandings.NodeSelected();
    // The first seven characters separate branch nodes (keyWeek, keySeas) from criterion nodes
    // (sysWeek, sysSeas).
    const std::string head = vb::Left(node, 7);
    auto criterionAt = [&](int32_t from, bool season) -> int32_t {
        // The position is the number read from character From on, e.g. "sysWeek3" from 8 gives 3,
        // hence WeekCriteria[2]; a position outside 1 to the rule count gives 0.
        const int32_t position = static_cast<int32_t>(vb::Val(vb::Mid(node, from)));
        if (season)
            return position >= 1 && position <= modBase::SeasonTieRuleCount
                       ? SeasonCriteria[static_cast<size_t>(position - 1)].Criterion
                       : 0;
        return position >= 1 && position <= modBase::WeekTieRuleCount
                   ? WeekCriteria[static_cast<size_t>(position - 1)].Criterion
                   : 0;
    };
    auto addCriterion = [&](int32_t criterion, bool season) {
        // Criterion 0, or one beyond the table, adds no topic.
        if (criterion < 1 || criterion > static_cast<int32_t>(std::size(kCriterionHelp))) return;
        const CriterionHelp& h = kCriterionHelp[criterion - 1];
        const char* topic = season ? h.seasonTopic : h.weekTopic;
        if (!topic) return;
        // E.g. criterion 7 on the season tree gives "Lowest Tie Breaker Average" with its own
        // text, while criterion 1 gives "Most Points Won" with the week text.
        AddHelp(topic, season && h.seasonText ? h.seasonText : h.weekText);
    };
    if (head == "keyWeek")
        AddHelp("Week Standings", "This shows the criteria in which you can sort the weekly winners.");
    else if (head == "keySeas")
        AddHelp("Season Standings", "This shows the criteria in which you can sort the seasonal winners.");
    else if (head == "sysWeek")
        addCriterion(criterionAt(8, false), false);
    else if (head == "sysSeas")
        addCriterion(criterionAt(10, true), true);
}

// ---- maintenance ----------------------------------------------------------------

void frmOptions::cmdINI_Click() {
    // The settings file opens in the desktop's editor for text files; the
    // path goes over whole, never through a command line.
    // The opener is not waited for: it may take long to find (or fail to
    // find) an editor, and its verdict is told whenever it comes, the dialog
    // working meanwhile and perhaps closed by then (so nothing of it is used).
    const std::string path = modBase::ProgramIniPath;
    // The path is captured by value, so the report needs nothing of the handler's frame.
    const auto report = [path](int32_t result) {
        // SE_ERR_NOASSOC means no application is associated with the file type; any other result
        // up to kLastLaunchFailure is reported as not opened.
        if (result == shell::SE_ERR_NOASSOC)
            modFile::ShowMessage(kNoEditor + path, modFile::vbExclamation, modFile::ProductTitle);
        else if (result <= kLastLaunchFailure)
            modFile::ShowMessage(kIniNotOpened + path, modFile::vbExclamation, modFile::ProductTitle);
    };
    const int32_t result = shell::ShellExecuteNotify(path, "", report);
    // A failure known at once is reported here through the same lambda.
    if (result <= kLastLaunchFailure) report(result);
}

// ---- save -----------------------------------------------------------------------

void frmOptions::cmdCancel_Click() {
    // Cancel writes nothing, and SetupPool then returns false.
    saved_ = false;
    Hide();
}

// A mail number that would be read back as not understood is refused on
// the eMail page, its box focused and the words why shown; true when one was.
bool frmOptions::MailNumbersRefused() {
    const Refusal refusal = MailRefusal();
    // RefuseOn brings the eMail page forward before the focus goes to the box.
    if (refusal.AtFault) RefuseOn(kMailTab, *refusal.AtFault, refusal.Message);
    return refusal.AtFault != nullptr;
}

void frmOptions::cmdSave_Click() {
    // Refused before anything is written.
    if (MailNumbersRefused()) return;
    try {
        // Mail settings are written before the pool checks, so a later pool refusal leaves them
        // written and the dialog open.
        WriteMailSettings();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return;
    }
    // Pool options are written only with an open pool and an administrator; other users still save
    // the mail settings and count as saved.
    if (modBase::PoolOpen && administrator_) {
        if (!PoolChecksPass()) return;
        forms::Screen.MousePointer(forms::vbHourglass);
        bool timesShifted = false;
        try {
            // On an error the dialog stays open, and neither the title nor a time shift is
            // announced.
            timesShifted = SavePool();
        } catch (const std::exception& e) {
            modBase::ShowError(vb::FromException(e));
            return;
        }
        // Raised only after SavePool returns, i.e. after its commit.
        TitleSaved(vb::Trim(txtTitle.Text()));
        if (timesShifted) GameTimesShifted();
    }
    saved_ = true;
    Hide();
}

// The page of the box at fault comes forward, so the focus can go back to it.
bool frmOptions::RefuseOn(const char* Page, forms::Control& AtFault, const std::string& Message) {
    Tabs.SelectTab(Page);
    dialogs::RefuseAt(*this, AtFault, Message, modFile::vbExclamation);
    // Always false, so a check can return its result directly.
    return false;
}

bool frmOptions::PoolChecksPass() {
    // Checks run in the order title, week fee, season fee, security; the first failure stops the
    // save and brings its page forward.
    if (vb::Trim(txtTitle.Text()).empty()) return RefuseOn(kOptions, txtTitle, kMissingTitle);
    // FeeRefusal gives an empty message for an acceptable fee.
    if (const std::string m = FeeRefusal(txtPayWeek, kBadWeekFee, kWeekFeeName); !m.empty())
        return RefuseOn(kPayout, txtPayWeek, m);
    if (const std::string m = FeeRefusal(txtPaySeason, kBadSeasonFee, kSeasonFeeName); !m.empty())
        return RefuseOn(kPayout, txtPaySeason, m);
    if (SecurityNewlyWithoutPassword()) {
        wdRules.SelectNode("keySecurity");
        return RefuseOn(kOptions, wdRules, kSecurityWithoutPassword);
    }
    return true;
}

// Network security with a Pool Administrator who has no password would let
// anyone log in as that administrator with an empty box.
bool frmOptions::SecurityNewlyWithoutPassword() {
    // Only a change from off to on is checked: an option already on in options_, or unchecked in
    // the tree, passes.
    if (options_.UseSecurity || !wdRules.NodeValue("keySecurity")) return false;
    // Counts administrators (Security 0) whose password is null or blank after Trim.
    auto rs = modBase::OpenQuery(
        "SELECT Count(*) AS Missing FROM tblMembers WHERE Security=0 AND (Password Is Null OR Trim(Password)='');");
    return !rs->Eof() && rs->Fields(0).Value().ToLong() > 0;
}

// One workspace transaction over every write of the pool, so a failure
// anywhere leaves the games, the options row and the payouts as they were.
bool frmOptions::SavePool() {
    // The two standings lists are built before the transaction begins.
    const std::string weekList = WeekStandingsText();
    const std::string seasonList = SeasonStandingsText();
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    // With no zone selected, ShiftGameTimes is not called and no shift is reported.
    const bool timesShifted =
        lstZones.ListIndex() >= 0 && ShiftGameTimes(modBase::GetPoolSetting("TimeZone").ToLong(), lstZones.ListIndex());
    auto rs = modBase::Pool().OpenRecordset("tblVersion", dao::dbOpenTable);
    rs->Edit();
    rs->Fields("Title") = vb::Variant(vb::Trim(txtTitle.Text()));
    // abs stores a negative amount as positive, e.g. a typed -5 becomes 5.
    rs->Fields("WeekMoney") = vb::Variant(std::abs(dialogs::AmountOf(txtPayWeek.Text())));
    rs->Fields("SeasonMoney") = vb::Variant(std::abs(dialogs::AmountOf(txtPaySeason.Text())));
    // A stored zone the list could not show stays as it is.
    if (lstZones.ListIndex() >= 0) rs->Fields("TimeZone") = vb::Variant(static_cast<int16_t>(lstZones.ListIndex()));
    // A checked Clear Pool Key stores an empty PoolID.
    if (chkClear.Value() == forms::vbChecked) rs->Fields("PoolID") = vb::Variant(std::string());
    WriteRules(*rs);
    rs->Fields("WeekStandings") = vb::Variant(weekList);
    rs->Fields("SeasonStandings") = vb::Variant(seasonList);
    rs->Update();
    rs->Close();
    SavePayouts();
    // Only a week above 0 is touched, e.g. week 12 runs "UPDATE tblSchedule SET RunningOK=0 WHERE
    // WeekID=12;".
    if (weekID_ > 0)
        modBase::Pool().Execute("UPDATE tblSchedule SET RunningOK=0 WHERE WeekID=" + std::to_string(weekID_) + ";",
                                dao::dbFailOnError);
    // Commit is the last write, after the options row, the payouts and the schedule update.
    transaction.Commit();
    // cmdSave_Click raises GameTimesShifted from this result.
    return timesShifted;
}

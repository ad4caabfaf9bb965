// The game editor's window: building the two pages, the week options and the
// team lists, the name strips, the latest line with its favourite, the score
// boxes, the page help, and the two entry methods.
#include "screens/frmGame.h"

#include <cmath>
#include <exception>
#include <vector>

#include "controls/frmNumpad.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/SqlLiteral.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "winsupport/Pewterkit.h"

namespace {

namespace sql = dao::sql;

// Places in pixels.
struct Rect {
    // Place hands these to Move unchanged, in the container's scale (pixels for the pages and
    // strips); PlaceInFrame turns them into twips first.
    float left, top, width, height;
};

// The client size handed to SetUpFixedDialog; Save and Cancel end at 531 and 599 across and at 343
// down, inside 606 by 350.
constexpr int kClientWidth = 606;
constexpr int kClientHeight = 350;

// The help panel runs from 8 to 185 across, and the tab control starts at 196, to its right.
constexpr Rect kHelp{8, 8, 177, 297};
constexpr Rect kTabs{196, 8, 401, 297};
constexpr Rect kSave{464, 316, 67, 27};
constexpr Rect kCancel{532, 316, 67, 27};

// The teams page.
constexpr Rect kWeekGroup{8, 8, 381, 73};
// Both options go through PlaceInFrame, so their 8 by 20 and 8 by 44 become twips measured from
// the group's corner.
constexpr Rect kCurrentWeek{8, 20, 311, 17};  // inside the group
constexpr Rect kNewWeek{8, 44, 311, 17};
// The away column fills 8 to 193 and the home column 200 to 385, with each label 20 pixels above
// its list.
constexpr Rect kAwayLabel{8, 88, 185, 17};
constexpr Rect kAwayList{8, 108, 185, 153};
constexpr Rect kHomeLabel{200, 88, 185, 17};
constexpr Rect kHomeList{200, 108, 185, 153};

// The details page.
constexpr Rect kTeamsHeader{8, 8, 209, 15};
// The headers sit over their columns: Scores at 224 matches the score boxes' 224 and 53, and
// Latest Line covers the favourite options at 286 and the list from 308 to 383.
constexpr Rect kScoresHeader{224, 8, 53, 15};
constexpr Rect kLineHeader{284, 8, 97, 15};
constexpr Rect kAwayStrip{8, 28, 209, 17};
constexpr Rect kHomeStrip{8, 54, 209, 17};
constexpr Rect kAwayScore{224, 26, 53, 21};
constexpr Rect kHomeScore{224, 52, 53, 21};
// The favourite options share their strip's top (28 and 54), so OptLine_Click can move the list to
// the strip's Top and land beside the chosen option.
constexpr Rect kAwayFavourite{286, 28, 16, 17};
constexpr Rect kHomeFavourite{286, 54, 16, 17};
// The list's starting top; CentreLineList and OptLine_Click move it afterwards. No height is
// given, so the combo keeps its own.
constexpr float kLineLeft = 308;
constexpr float kLineTop = 38;
constexpr float kLineWidth = 75;
constexpr Rect kDate{20, 112, 177, 121};
constexpr Rect kClock{220, 112, 141, 121};
constexpr Rect kTie{12, 240, 211, 15};

// The name strips: the logo at the corner, the text beside it.
constexpr int32_t kStripTextLeft = 20;
constexpr int32_t kStripTextTop = 2;

constexpr const char* kFontName = "MS Sans Serif";
constexpr float kFontSize = 8.25F;
constexpr int32_t kWhite = 0xFFFFFF;

// Keys of the two tabs; tabGame_TabClicked acts on these two only and ignores any other key.
constexpr const char* kTeamsTab = "keyNew";
constexpr const char* kDetailsTab = "keyGame";

// Line entries that are no line: "No Line", "Off", "Pick 'em".
constexpr int32_t kNoLine = 0;
constexpr int32_t kOff = -1;
constexpr int32_t kPickEm = -2;

// Used for a new week (WeekID 0), when every team is free.
constexpr const char* kTeamsAllSql = "SELECT * FROM tblTeams ORDER BY City, Name;";

// Pixels in, twips out, as a float; PlaceInFrame truncates fractional pixels to int before calling
// this.
float twips(int pixels) { return static_cast<float>(pixels * forms::kTwipsPerPixel); }

template <class ControlType>
void Place(ControlType& c, const Rect& r) {
    c.Move(r.left, r.top, r.width, r.height);
}
// A control inside a frame, which places its children in twips.
template <class ControlType>
void PlaceInFrame(ControlType& c, const Rect& r) {
    c.Move(twips(static_cast<int>(r.left)), twips(static_cast<int>(r.top)), twips(static_cast<int>(r.width)),
           twips(static_cast<int>(r.height)));
}

// The teams not yet playing in the week, by city and name.
std::string FreeTeamsSql(int32_t WeekID) {
    const std::string week = sql::Integer(WeekID);
    // A team that appears as away or as home in any game of the week is left out, so a team cannot
    // be scheduled twice in one week.
    return "SELECT tblTeams.TeamID, tblTeams.City, tblTeams.Name, tblTeams.Init, tblTeams.Division FROM tblTeams "
           "WHERE (((tblTeams.TeamID) NOT IN (SELECT AwayID AS TeamID FROM tblGames WHERE WeekID=" +
           week +
           ") "
           "AND (tblTeams.TeamID) NOT IN (SELECT HomeID AS TeamID FROM tblGames WHERE WeekID=" +
           week +
           "))) "
           "ORDER BY City, Name;";
}

// ShowPageHelp joins these paragraphs with a double line break under one "Overview" entry.
const std::vector<const char*> kTeamsHelp = {
    "To create a game, two teams have to be selected from the lists below.",
    "To add a game to the current week, select the option for the current week.  This list will show the teams "
    "that have not been schedule for the week.",
    "To create a new week, select the option for the new week.  Weeks get created in order, so if creating a new "
    "schedule, start with week 1, then week 2, etc.",
    "When the two teams are selected, go to the 'Game Details' tab to enter the game information."};
const std::vector<const char*> kDetailsHelp = {
    "Enter the scores for the teams.  If trying to make the game 'unplayed', simply leave both score boxes as "
    "empty.",
    "If you are showing latest line information, the controls for entering that information is to the right of the "
    "score boxes.  Select a favorite and choose the spread.",
    "The game date and time can be changed, but the week that it is in cannot be changed.",
    "Only one game in the week can be designated as a tie breaker game."};

// The week number the main window's selector shows (0 without one).
int32_t ShownWeekNumber() {
    // If the main window is not a frmMain, the cast gives null and the caption shows "Week #00".
    auto* main = dynamic_cast<frmMain*>(dialogs::MainWindow());
    return main ? main->weekSelector.WeekNum().ToLong() : 0;
}

}  // namespace

frmGame::frmGame() : forms::Form("frmGame") {
    // The pages and strips measure in pixels before anything is placed on them.
    for (forms::PictureBox* surface : {&picWeek, &picGame, &picAway, &picHome}) surface->ScaleMode(forms::vbPixels);
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    tabGame.TabClicked.Connect([this](const std::string& Key) { tabGame_TabClicked(Key); });
    // Both week options share one handler by index: 0 lists the shown week's free teams, 1 lists
    // all teams.
    OptWeek0.Click.Connect([this] { OptWeek_Click(0); });
    OptWeek1.Click.Connect([this] { OptWeek_Click(1); });
    OptLine1.Click.Connect([this] { OptLine_Click(1); });
    OptLine2.Click.Connect([this] { OptLine_Click(2); });
    LineList.Click.Connect([this] { LineList_Click(); });
    // The list is captured by pointer, so one handler serves both, and lstTeam_ItemSelected tells
    // them apart by address.
    for (wdList* list : {&lstAway, &lstHome}) {
        list->ItemSelected.Connect([this, list](const std::string& Key) { lstTeam_ItemSelected(*list, Key); });
        list->ItemValueChanged.Connect([this, list](const std::string& Key) { lstTeam_ItemValueChanged(*list, Key); });
    }
    // The strips paint from the key and text fields, so choosing a team or reading a game only has
    // to set those fields and refresh.
    picAway.Paint.Connect([this] { PaintTeam(picAway, awayKey_, awayText_); });
    picHome.Paint.Connect([this] { PaintTeam(picHome, homeKey_, homeText_); });
    txtAway.ButtonClicked.Connect([this] { txtScore_ButtonClicked(txtAway); });
    txtHome.ButtonClicked.Connect([this] { txtScore_ButtonClicked(txtHome); });
    txtAway.LostFocus.Connect([this] { txtScore_LostFocus(txtAway); });
    txtHome.LostFocus.Connect([this] { txtScore_LostFocus(txtHome); });
    // Enter in the away box moves to the home box, and Enter in the home box moves to Save.
    txtAway.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtHome); });
    txtHome.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdSave); });
}

frmGame::~frmGame() = default;

// ---- load ---------------------------------------------------------------------

template <class Step>
void frmGame::LoadStep(Step&& step) {
    // Only std::exception is caught; anything else leaves Form_Load.
    try {
        step();
    } catch (const std::exception&) {
        // A step that fails is skipped; the dialog works with what it has.
    }
}

// The order matters: PlacePages reads tabGame's client area, which is only known after SetUpFrame
// has placed the tab control.
void frmGame::Form_Load() {
    LoadStep([&] { SetUpFrame(); });
    LoadStep([&] { SetUpWeekPage(); });
    LoadStep([&] { SetUpGamePage(); });
    LoadStep([&] { PlacePages(); });
    LoadStep([&] {
        // A failed read shows its own message and reads as False: no line.
        const vb::Variant showSpread = modBase::GetPoolSetting("ShowSpread");
        // A Null or Empty setting counts as no line, the same as False.
        if (!showSpread.IsNull() && !showSpread.IsEmpty() && showSpread.ToBool())
            FillLineList();
        else
            HideLine();
    });
    // These become the defaults for a new game; ReadGame overwrites them when editing.
    LoadStep([&] { ReadLastDateAndTime(); });
    LoadStep([&] { dialogs::ColourHelp(Help); });
}

void frmGame::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmGame::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    // The close box is Cancel: the entry method that waits unloads the dialog.
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    cmdCancel_Click();
}

void frmGame::SetUpFrame() {
    dialogs::SetUpFixedDialog(*this, "Game Information", kClientWidth, kClientHeight);

    Place(Help, kHelp);
    Help.RoundedCorners(true);
    Place(tabGame, kTabs);
    tabGame.Font(forms::Font(kFontName, kFontSize));
    tabGame.InactiveTabColor(forms::vbApplicationWorkspace);
    tabGame.InactiveTextColor(kWhite);
    cmdSave.Caption("&Save");
    Place(cmdSave, kSave);
    cmdCancel.Caption("&Cancel");
    // With Cancel set, Esc presses this button as well.
    cmdCancel.Cancel(true);
    Place(cmdCancel, kCancel);
}

void frmGame::SetUpWeekPage() {
    grpWeek.Caption("Select Week:");
    grpWeek.Font().Bold(true);
    Place(grpWeek, kWeekGroup);
    OptWeek0.Font().Bold(false);
    OptWeek1.Font().Bold(false);
    // OptWeek0's caption is set later, from AddGame and the tab handler, because it includes the
    // shown week and the current date and time.
    PlaceInFrame(OptWeek0, kCurrentWeek);
    OptWeek1.Caption(" Create A &New Week In Season");
    PlaceInFrame(OptWeek1, kNewWeek);
    lblName0.Caption("Away Team");
    lblName1.Caption("Home Team");
    for (forms::Label* label : {&lblName0, &lblName1}) label->Alignment(forms::vbCenter);
    Place(lblName0, kAwayLabel);
    Place(lblName1, kHomeLabel);
    Place(lstAway, kAwayList);
    Place(lstHome, kHomeList);
    for (wdList* list : {&lstAway, &lstHome}) {
        // Both lists show option-style items drawn with the shared image library; LoadTeamLists
        // gives each item its "dbT" key as the third argument.
        list->Style(wdList::StyleOption);
        list->ImageClass(modBase::ImageLibrary);
    }
}

void frmGame::SetUpGamePage() {
    const std::pair<forms::Label*, const char*> headers[] = {
        {&lblName2, "Teams"}, {&lblName3, "Scores"}, {&lblName4, "Latest Line"}};
    for (const auto& [label, caption] : headers) {
        label->UseMnemonic(false);
        label->Caption(caption);
        label->Alignment(forms::vbCenter);
        label->BackColor(forms::vbButtonShadow);
        label->ForeColor(kWhite);
    }
    Place(lblName2, kTeamsHeader);
    Place(lblName3, kScoresHeader);
    Place(lblName4, kLineHeader);
    for (forms::PictureBox* strip : {&picAway, &picHome}) {
        strip->BorderStyle(forms::vbBorderNone);
        strip->Font(forms::Font(kFontName, kFontSize, true));
        // Disabled strips take no mouse input, but their Paint handlers still draw them.
        strip->Enabled(false);
    }
    Place(picAway, kAwayStrip);
    Place(picHome, kHomeStrip);
    for (wdText* box : {&txtAway, &txtHome}) box->Alignment(forms::vbCenter);
    Place(txtAway, kAwayScore);
    Place(txtHome, kHomeScore);
    Place(OptLine1, kAwayFavourite);
    Place(OptLine2, kHomeFavourite);
    // Only left, top and width are given; the combo sets its own height.
    LineList.Move(kLineLeft, kLineTop, kLineWidth);
    GameDate.Border(false);
    Place(GameDate, kDate);
    GameClock.Border(false);
    Place(GameClock, kClock);
    chkTie.Caption(" &Establish this game as the tie breaker");
    Place(chkTie, kTie);
}

void frmGame::PlacePages() {
    // Left and Top are in pixels while the client values are in twips, so the latter are divided;
    // for example, 60 twips at 15 per pixel adds 4 to 196.
    const float left = tabGame.Left() + static_cast<float>(tabGame.ClientLeft()) / forms::kTwipsPerPixel;
    const float top = tabGame.Top() + static_cast<float>(tabGame.ClientTop()) / forms::kTwipsPerPixel;
    const float width = static_cast<float>(tabGame.ClientWidth()) / forms::kTwipsPerPixel;
    const float height = static_cast<float>(tabGame.ClientHeight()) / forms::kTwipsPerPixel;
    // Both pages start out hidden and raised above the tab control. A tab click shows one of them,
    // and EditGame shows picGame directly.
    for (forms::PictureBox* page : {&picGame, &picWeek}) {
        page->BorderStyle(forms::vbBorderNone);
        page->BackColor(forms::vbButtonFace);
        page->Visible(false);
        page->Move(left, top, width, height);
        page->ZOrder(forms::vbBringToFront);
    }
}

void frmGame::FillLineList() {
    LineList.Clear();
    // These three entries come first, so with the 199 spreads the list holds 202 entries, matching
    // kLineEntries.
    const std::pair<const char*, int32_t> special[] = {{"No Line", kNoLine}, {"Off", kOff}, {"Pick 'em", kPickEm}};
    for (const auto& [text, data] : special) {
        LineList.AddItem(text);
        LineList.ItemData(LineList.NewIndex(), data);
    }
    for (int32_t n = 1; n <= kMaxHalfPoints; ++n) {
        LineList.AddItem(LineText(n));
        LineList.ItemData(LineList.NewIndex(), n);
    }
    lineInUse_ = true;
    // Index 0 selects "No Line", which ChooseLine keeps when a game's spread matches no entry.
    LineList.ListIndex(0);
}

// The list stays empty here, so ChooseLine finds no match and SelectedSpread has nothing chosen.
void frmGame::HideLine() {
    lineInUse_ = false;
    OptLine1.Visible(false);
    OptLine2.Visible(false);
    LineList.Visible(false);
}

void frmGame::ReadLastDateAndTime() {
    GameDate.value(modBase::ReadIniValue(modBase::PoolIni::Settings::LastDate, modBase::PoolIniPath));
    GameClock.value(modBase::ReadIniValue(modBase::PoolIni::Settings::LastTime, modBase::PoolIniPath));
}

// ---- texts --------------------------------------------------------------------

std::string frmGame::LineText(int32_t HalfPoints) { return modBase::FormatSpread(HalfPoints, false); }

std::string frmGame::LeftScore(const std::string& Text) {
    if (!vb::IsNumeric(Text)) return "";
    // VB Int rounds down, so " -3.7" becomes -3.7, then -4, then 4 after fabs, and "7.9" becomes
    // "7".
    try {
        return vb::CStr(std::fabs(vb::Int(vb::CDbl(vb::Trim(Text)))));
    } catch (const vb::Error&) {
        return "";  // numeric to the test but no plain number ("$5", "(3)")
    }
}

std::string frmGame::PadScore(const std::string& Typed) {
    // An empty result (keypad cancelled) comes back as "", and the box keeps its text.
    if (Typed.empty()) return "";
    const double value = vb::Val(Typed);
    // Val reads the leading number; 300 or -1 is refused. RoundHalfEven turns 2.5 into "2" and 3.5
    // into "4".
    if (value < 0 || value > kMaxScore) return "";
    return vb::CStr(vb::RoundHalfEven(value));
}

std::string frmGame::CurrentWeekCaption() const {
    // For week 3 this reads " &Week #03 - Current Schedule: " followed by the date with its
    // weekday and then the time, both taken from the details page's controls.
    return " &Week #" + vb::Format(static_cast<double>(ShownWeekNumber()), "00") +
           " - Current Schedule: " + vb::Format(vb::Variant(GameDate.value()), "ddd mm/dd/yyyy") + " " +
           GameClock.value();
}

// ---- pages and help -----------------------------------------------------------

void frmGame::tabGame_TabClicked(const std::string& Key) {
    if (Key == kTeamsTab) {
        // The caption is rebuilt on each visit, so a date or time changed on the details page
        // shows here. A disabled option (no open week) keeps its caption.
        if (OptWeek0.Enabled()) OptWeek0.Caption(CurrentWeekCaption());
        picWeek.Visible(true);
        picGame.Visible(false);
    } else if (Key == kDetailsTab) {
        picGame.Visible(true);
        picWeek.Visible(false);
        // Refreshing makes the strips repaint with whatever teams were picked on the teams page.
        picAway.Refresh();
        picHome.Refresh();
    } else {
        return;
    }
    ShowPageHelp(Key);
}

void frmGame::ShowPageHelp(const std::string& Key) {
    // Any key other than the teams key gets the details help; the tab handler passes only the two
    // known keys.
    const auto& paragraphs = Key == kTeamsTab ? kTeamsHelp : kDetailsHelp;
    std::string text;
    for (const char* paragraph : paragraphs) {
        if (!text.empty()) text += modBase::DoubleLineBreak;
        text += paragraph;
    }
    Help.Clear();
    Help.AddHelp("Overview", text);
    // A change of height lays the panel out again for its new text.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);
}

// ---- week options and team lists ----------------------------------------------

void frmGame::OptWeek_Click(int Index) { LoadTeamLists(Index == 0 ? weekID_ : 0); }

void frmGame::LoadTeamLists(int32_t WeekID) {
    // Editing has no teams page, so the lists are never filled then.
    if (!addMode_) return;
    try {
        for (wdList* list : {&lstAway, &lstHome}) {
            // Redraw is held off while both lists are refilled, and turned back on after the
            // recordset is closed.
            list->AutoRefresh(false);
            list->Clear();
        }
        const auto rs = modBase::OpenQuery(WeekID != 0 ? FreeTeamsSql(WeekID) : std::string(kTeamsAllSql));
        dao::DBEngine::Idle(dao::dbFreeLocks);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Keys take the form "dbT" plus the TeamID, the same form ReadGame builds, so
            // PaintTeam finds the team's image under either path. Both lists get identical items.
            const std::string key = "dbT" + vb::Trim(rs->Fields("TeamID").Value().ToString());
            const std::string text =
                vb::Trim(rs->Fields("City").Value().Text()) + " " + vb::Trim(rs->Fields("Name").Value().Text());
            lstAway.AddItem(key, vb::Variant(text), key);
            lstHome.AddItem(key, vb::Variant(text), key);
        }
        rs->Close();
        for (wdList* list : {&lstAway, &lstHome}) list->AutoRefresh(true);
    } catch (const std::exception& e) {
        // The error is shown, and the lists keep whatever rows were added before the failure.
        modBase::ShowError(vb::FromException(e));
    }
}

void frmGame::lstTeam_ItemSelected(wdList& List, const std::string& ItemKey) {
    if (&List == &lstAway) {
        // The key and text kept here are what PaintTeam draws and what AwayKey and HomeKey report
        // to Save.
        awayKey_ = ItemKey;
        awayText_ = List.ItemText(ItemKey);
    } else {
        homeKey_ = ItemKey;
        homeText_ = List.ItemText(ItemKey);
    }
    List.ItemValue(ItemKey, true);
}

void frmGame::lstTeam_ItemValueChanged(wdList& List, const std::string& ItemKey) {
    // A ticked item becomes the selection, so ticking an item and selecting it end in the same
    // state.
    if (List.ItemValue(ItemKey)) List.ItemSelected(ItemKey, true);
}

void frmGame::PaintTeam(forms::PictureBox& Strip, const std::string& Key, const std::string& Text) {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(Strip.ScaleWidth());
    const auto height = static_cast<int32_t>(Strip.ScaleHeight());
    // Drawing goes to a device context sized to the strip's pixel scale and reaches the strip only
    // through Blast. If SetupDC fails, nothing is drawn.
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(static_cast<int32_t>(Strip.hDC()), width, height)) return;
    dc->ChangeFont(kFontName, kFontSize, kTrue);
    dc->Backcolor(forms::vbButtonFace);
    // The logo is drawn only when there is both an image library and a chosen team; with no team
    // the strip shows just its text, which is empty before any pick.
    if (modBase::ImageLibrary && !Key.empty())
        modBase::ImageLibrary->DrawImage(vb::Variant(Key), static_cast<gdi::HDC>(dc->hDC()), 0, 0,
                                         modBase::TranslateColor(forms::vbButtonFace), clsImages::kDrawOnBackground);
    dc->DrawText(kStripTextLeft, kStripTextTop, width, height, Text, 0, kTrue);
    dc->Blast(0, 0);
}

// ---- latest line --------------------------------------------------------------

void frmGame::LineList_Click() {
    const int32_t index = LineList.ListIndex();
    // A real spread (ItemData 1 or more) leaves the favourite alone. No Line, Off, Pick 'em or no
    // selection (index -1) clears both favourite options and centres the list between them.
    if (index >= 0 && LineList.ItemData(index) >= 1) return;
    OptLine1.Value(false);
    OptLine2.Value(false);
    CentreLineList();
}

void frmGame::CentreLineList() {
    // With the favourites at 28 and 54 and 17 high, the span is 43 and the midpoint 49.5; the
    // list's top is that midpoint less half the list's height.
    const float first = OptLine1.Top();
    const float span = OptLine2.Top() + OptLine2.Height() - first;
    LineList.Top(first + span / 2 - LineList.Height() / 2);
}

// Moves the list beside the favourite's strip: 28 for away, 54 for home, both in picGame's pixels
// like the list.
void frmGame::OptLine_Click(int Index) { LineList.Top(Index == 1 ? picAway.Top() : picHome.Top()); }

void frmGame::ChooseLine(int32_t Spread) {
    // The first entry whose ItemData equals the spread is chosen. With no match, the selection
    // stays as it was.
    for (int32_t i = 0; i < LineList.ListCount(); ++i) {
        if (LineList.ItemData(i) == Spread) {
            LineList.ListIndex(i);
            return;
        }
    }
}

// ---- score boxes --------------------------------------------------------------

void frmGame::txtScore_ButtonClicked(wdText& Box) {
    // The keypad result goes through PadScore, so an out-of-range or cancelled entry leaves the
    // box as it was.
    const std::string score = PadScore(modBase::ShowNumpad(*this, Box, false));
    if (!score.empty()) Box.Text(score);
}

void frmGame::txtScore_LostFocus(wdText& Box) { Box.Text(LeftScore(Box.Text())); }

// ---- entry methods ------------------------------------------------------------

bool frmGame::AddGame(int32_t& WeekID, int32_t& GameID) {
    // Load runs Form_Load before anything else here touches the controls.
    Load();
    addMode_ = true;
    saved_ = false;
    tabGame.AddTab(kTeamsTab, "Select &Teams");
    tabGame.AddTab(kDetailsTab, "&Game Details");
    tabGame.SelectTab(kTeamsTab);
    // A week that is not open counts as none: only a new week can be chosen, and weekID_ 0 makes
    // OptWeek_Click list every team.
    weekID_ = modBase::IsWeekOpen(WeekID) ? WeekID : 0;
    if (weekID_ <= 0) {
        OptWeek0.Enabled(false);
        OptWeek1.Value(true);
    } else {
        OptWeek0.Caption(CurrentWeekCaption());
        OptWeek0.Value(true);
    }
    // The modal Show returns once the dialog is hidden; saved_ is read after that, and the week
    // and game IDs are copied out only when it is set.
    Show(forms::vbModal, dialogs::MainWindow());
    const bool saved = saved_;
    if (saved) {
        WeekID = weekID_;
        GameID = gameID_;
    }
    // AddGame unloads the dialog itself, unlike EditGame.
    Unload();
    return saved;
}

bool frmGame::EditGame(int32_t GameID) {
    Load();
    addMode_ = false;
    saved_ = false;
    try {
        // Only the details tab exists, so an edited game keeps its teams and its week.
        tabGame.AddTab(kDetailsTab, "&Game Details");
        tabGame.SelectTab(kDetailsTab);
        if (!ReadGame(GameID)) {
            // The pointer is reset so the message box does not appear under a busy cursor.
            forms::Screen.MousePointer(forms::vbDefault);
            modFile::ShowMessage(kGameNotFound, modFile::vbExclamation, modFile::ProductTitle,
                                 static_cast<int32_t>(hWnd()));
            return false;
        }
        // No tab click shows the page here, so it is made visible directly.
        picGame.Visible(true);
        Show(forms::vbModal, dialogs::MainWindow());
        return saved_;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

bool frmGame::ReadGame(int32_t GameID) {
    // The table is opened read-only and searched by its primary key index.
    const auto rs = modBase::Pool().OpenRecordset("tblGames", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", GameID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    // No match returns before any field is written, so gameID_ and weekID_ keep their values.
    if (rs->NoMatch()) {
        rs->Close();
        return false;
    }
    auto field = [&](const char* name) { return rs->Fields(name).Value(); };
    gameID_ = GameID;
    weekID_ = field("WeekID").ToLong();
    const int32_t awayID = field("AwayID").ToLong();
    const int32_t homeID = field("HomeID").ToLong();
    // Keys are built the same way LoadTeamLists builds them, so the strips paint the same images,
    // with names from GetTeamName.
    awayKey_ = "dbT" + vb::CStr(awayID);
    awayText_ = modBase::GetTeamName(awayID, true);
    homeKey_ = "dbT" + vb::CStr(homeID);
    homeText_ = modBase::GetTeamName(homeID, true);
    GameDate.value(vb::Format(field("Date"), "mm/dd/yyyy"));
    GameClock.value(vb::Format(field("Time"), "hh:mm am/pm"));
    // A Null flag reads as false.
    auto flag = [&](const char* name) { return !field(name).IsNull() && field(name).ToBool(); };
    chkTie.Value(flag("TieGame") ? forms::vbChecked : forms::vbUnchecked);
    // Score boxes are filled only for a played game; an unplayed game keeps both boxes empty, as
    // the details help describes.
    if (flag("IsPlayed")) {
        txtAway.Text(field("AwayScore").ToString());
        txtHome.Text(field("HomeScore").ToString());
    }
    // A Null FavID reads as 0; only 1 (away) and 2 (home) tick an option.
    const int32_t favourite = field("FavID").IsNull() ? 0 : field("FavID").ToLong();
    if (favourite == 1 || favourite == 2) OptLine(favourite).Value(true);
    // A Null spread chooses No Line. When the line is hidden, the list is empty and nothing is
    // chosen.
    ChooseLine(field("Spread").IsNull() ? kNoLine : field("Spread").ToLong());
    rs->Close();
    return true;
}

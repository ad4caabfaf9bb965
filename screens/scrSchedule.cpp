// The team schedule screen.
//
// Sections: set-up and layout; loading; the team list and the drop-down;
// the schedule table; the banner; print.
#include "screens/scrSchedule.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "winsupport/Pewterkit.h"

namespace {

// Prefix of every team key: the list items, their images, the picker box's image, the banner's
// image and the opponent cells all join it to the team's ID, so ShowTeam can find a team in the
// list from its ID alone.
constexpr const char* kTeamPrefix = "dbT";
// Key of the menu slot that holds the picker; PlacePicker places nothing until SetUpMenu has added
// it.
constexpr const char* kListSlot = "keyList";
// The value of mnuAction.Layout() that means the menu is a horizontal strip rather than a panel
// down the side.
constexpr int32_t kHorizontal = 1;
constexpr int32_t kSlotWidth = 182;  // the picker box in the horizontal menu
constexpr int32_t kSlotHeight = 32;  // the list in the vertical menu, grown to the menu's foot
// Room kept between the foot of the grown list and the foot of the menu.
constexpr int32_t kSlotFootGap = 4;
constexpr int32_t kDropDownInset = 3;
// Each team adds 18 pixels to the drop-down and the border adds 4: with 10 teams the list asks for
// 18 * 10 + 4 = 184 pixels.
constexpr int32_t kItemHeight = 18;
constexpr int32_t kDropDownBorder = 4;
constexpr int32_t kScreenFootGap = 8;
// The sunken border is for the list down the menu panel; the flat one is for the list that drops
// under the box.
constexpr int16_t kSunkenBorder = 1;
constexpr int16_t kFlatBorder = 3;
// The table starts 4 + 21 + 4 = 29 pixels under the page's top.
constexpr int32_t kTeamBannerHeight = 21;
constexpr int32_t kTeamBannerGap = 4;
constexpr int16_t kKeyEscape = 27;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kKeyEnter = 13;

// Teams come in city, then name order, which is the order of the list.
constexpr const char* kTeamsQuery =
    "SELECT tblTeams.TeamID, tblTeams.City, tblTeams.Name FROM tblTeams ORDER BY tblTeams.City, tblTeams.Name;";

// The header row and the week rows, in pixels.
constexpr int32_t kHeaderGreen = 0x008000;  // RGB(0, 128, 0)
// Both width tables add up to 515. "Opponent" (188) spans the away mark and the team (16 + 172),
// and "Results" (58) spans the result and the score (16 + 42).
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kHeaderWidths[] = {205, 188, 58, 64};
constexpr const char* kHeaderTexts[] = {"Schedule", "Opponent", "Results", "Record"};
constexpr int32_t kRowWidths[] = {205, 16, 172, 16, 42, 64};
// Alignment codes as FormatCell takes them.
constexpr int16_t kAlignLeft = 0;
constexpr int16_t kAlignCentre = 2;

// Banner drawing, in pixels.
constexpr int32_t kImageLeft = 2;
constexpr int32_t kImageTop = 2;
constexpr int32_t kTextLeft = 22;
constexpr int32_t kTextTop = 4;

// A null or empty field gives an empty string; any other value gives its text with the spaces
// trimmed off.
std::string text(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : vb::Trim(v.Text()); }

// A week with a game keys its row "key", the week as three digits at least,
// "-" and the opponent: the separator keeps weeks of 1000 and more apart
// from the opponent.
std::string rowKey(int32_t WeekID, int32_t Opponent) {
    // Week 5 against team 12 gives "key005-12"; week 1000 gives "key1000-12".
    return "key" + vb::Format(static_cast<double>(WeekID), "000") + "-" + std::to_string(Opponent);
}

// The schedule in week order, and within a week by kick-off.
std::string scheduleQuery(int32_t TeamID) {
    const clsData localCatalogue;
    // The shared catalogue is used when one is set; otherwise a default clsData made here supplies
    // the query.
    const clsData& catalogue = modBase::QueryCatalogue ? *modBase::QueryCatalogue : localCatalogue;
    std::string sql = catalogue.qryTeamSchedule(TeamID);
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' ')) sql.pop_back();
    return sql + " ORDER BY tblSchedule.WeekID, qryOpponents.Date, qryOpponents.Time;";
}

// Runs one step and swallows only a std::exception, so any other kind of throw still leaves the
// caller.
template <class Step>
void guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // A step of the picker that fails is passed over; the next one runs.
    }
}

}  // namespace

// ---- set-up and layout --------------------------------------------------------

scrSchedule::scrSchedule(forms::ControlContainer& container, const std::string& name)
    : ScreenFrame(container, name, Kind::Table, "Team Schedules", "") {
    lstTeams.ImageClass(modBase::ImageLibrary);
    lstSchedule.ImageClass(modBase::ImageLibrary);
    // Both pickers stay hidden until SetUpMenu shows the one that suits the menu's layout.
    lstTeams.Visible(false);
    selTeams.Visible(false);
    selTeams.DownArrow(true);
    selTeams.Locked(true);
    picTeam.BorderStyle(forms::vbBorderNone);
    picTeam.ScaleMode(forms::vbPixels);
    SetHelp({{"Overview",
              "This form shows the schedule for a selected team.  Select a team from the list in order to view their "
              "schedule.  Double-click on a team in the schedule to jump to that team's schedule."},
             {"Print Schedule", "Use this option to print the team schedule."}});
    lstTeams.ItemSelected.Connect([this](const std::string& Key) { lstTeams_ItemSelected(Key); });
    lstTeams.MouseDown.Connect([this](int16_t&, int16_t&, float&, float&) { lstTeams_MouseDown(); });
    lstTeams.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) { lstTeams_KeyDown(KeyCode); });
    lstTeams.KeyPress.Connect([this](int16_t& KeyAscii) { lstTeams_KeyPress(KeyAscii); });
    lstTeams.LostFocus.Connect([this] { lstTeams_LostFocus(); });
    selTeams.ButtonClicked.Connect([this] { selTeams_ButtonClicked(); });
    selTeams.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) { selTeams_KeyDown(KeyCode); });
    lstSchedule.RowDblClicked.Connect([this](const std::string& Key) { lstSchedule_RowDblClicked(Key); });
    picTeam.Paint.Connect([this] { picTeam_Paint(); });
}

scrSchedule::~scrSchedule() = default;

bool scrSchedule::HorizontalLayout() const { return mnuAction.Layout() == kHorizontal; }

// The team banner 4 pixels under the page's top, the table under it to the page's foot.
void scrSchedule::PlaceContent(const Rect& Area) {
    // Each placement is guarded, so a failing one does not stop the rest. With Area.Top 100 and
    // Height 400, the banner goes at 104 and the table at 129 with height 371. An area shorter
    // than 29 pixels gives the table a height of 0.
    guarded([&] { PlacePicker(); });
    guarded([&] { picTeam.Move(Area.Left, Area.Top + kTeamBannerGap, Area.Width, kTeamBannerHeight); });
    guarded([&] {
        const float top = Area.Top + kTeamBannerGap + kTeamBannerHeight + kTeamBannerGap;
        lstSchedule.Move(Area.Left, top, Area.Width, std::max(0.0F, Area.Height - (top - Area.Top)));
    });
}

void scrSchedule::ShowContent(bool Visible) {
    picTeam.Visible(Visible);
    lstSchedule.Visible(Visible);
}

// The picker over the menu's slot: the box in the strip, the list down the
// panel to 4 pixels above the menu's foot.
void scrSchedule::PlacePicker() {
    // Before SetUpMenu has run there is no slot to cover.
    if (!mnuAction.KeyExists(kListSlot)) return;
    int32_t left = 0, top = 0, width = 0, height = 0;
    mnuAction.GetMenuRect(kListSlot, left, top, width, height);
    if (HorizontalLayout()) {
        selTeams.Move(mnuAction.Left() + static_cast<float>(left), mnuAction.Top() + static_cast<float>(top),
                      static_cast<float>(width), static_cast<float>(height));
        selTeams.ZOrder(forms::vbBringToFront);
        return;
    }
    // Down the panel the slot grows to 4 pixels above the menu's foot. A menu 600 high with the
    // slot's top at 200 gives 396. The slot is only resized when that is positive and differs from
    // its present height.
    const int32_t grown = static_cast<int32_t>(mnuAction.Height()) - (top + kSlotFootGap);
    if (grown > 0 && grown != height) {
        mnuAction.MenuHeight(kListSlot, grown);
        // The rectangle is read again because resizing the slot can change it.
        mnuAction.GetMenuRect(kListSlot, left, top, width, height);
    }
    lstTeams.Move(mnuAction.Left() + static_cast<float>(left), mnuAction.Top() + static_cast<float>(top),
                  static_cast<float>(width), static_cast<float>(height));
    lstTeams.ZOrder(forms::vbBringToFront);
}

// The menu is rebuilt on each load. Refresh stays off while the print item and the picker slot are
// added, and is turned on again before Layout.
void scrSchedule::SetUpMenu() {
    const MenuItem gap;
    BuildMenu({gap, {"keyPrint", "&Print Schedule", "sysPrint"}, gap});
    mnuAction.AutoRefresh(false);
    if (HorizontalLayout()) {
        // The strip takes a 182-pixel slot for the box. The panel takes a 32-pixel slot that
        // PlacePicker later grows down the panel.
        mnuAction.AddControl(kListSlot, kSlotWidth);
        selTeams.Visible(true);
        lstTeams.Border(kFlatBorder);
        lstTeams.Visible(false);
    } else {
        mnuAction.AddControl(kListSlot, kSlotHeight);
        lstTeams.Border(kSunkenBorder);
        lstTeams.Visible(true);
        selTeams.Visible(false);
    }
    mnuAction.AddGap(kMenuGap);
    mnuAction.AutoRefresh(true);
    Layout();
}

// ---- loading ------------------------------------------------------------------

void scrSchedule::LoadScreen(int32_t WeekID, const std::string& WeekDescription) {
    LoadScreen(WeekID, WeekDescription, 0);
}

// The order matters. The week is kept first because LoadTeamSchedule compares rows against
// WeekID(), and the teams are loaded before ShowTeam looks one up in the list.
void scrSchedule::LoadScreen(int32_t WeekID, const std::string& WeekDescription, int32_t UseTeamID) {
    KeepWeek(WeekID, WeekDescription);
    SetUpMenu();
    LoadTeams();
    // A team given by the caller is stored as the remembered one; 0 falls back to the stored team.
    int32_t team = UseTeamID;
    if (team != 0)
        RememberTeam(team);
    else
        team = RememberedTeam();
    // Zero, or a negative remembered value, shows no team.
    if (team <= 0) {
        ShowNoTeam();
        return;
    }
    ShowTeam(team);
}

// A remembered team that is not a whole number counts as none.
int32_t scrSchedule::RememberedTeam() {
    // Without a pool settings file nothing is remembered.
    if (modBase::PoolIniPath.empty()) return 0;
    const std::string stored =
        vb::Trim(modBase::ReadIniValue(modBase::PoolIni::Settings::LastTeamSelected, modBase::PoolIniPath));
    // Nine characters at most keep std::stoi within int32_t: 999999999 is the largest value that
    // can pass.
    if (stored.empty() || stored.size() > 9) return 0;
    // Only digits and a leading minus pass: "12" gives 12, while "1a" and "+3" give 0.
    for (size_t i = 0; i < stored.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(stored[i])) && !(i == 0 && stored[i] == '-')) return 0;
    // A lone minus would make std::stoi throw.
    if (stored == "-") return 0;
    return std::stoi(stored);
}

void scrSchedule::RememberTeam(int32_t TeamID) {
    // Without a pool settings file the choice is not stored.
    if (modBase::PoolIniPath.empty()) return;
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastTeamSelected, std::to_string(TeamID), modBase::PoolIniPath);
}

// Shows a team by its ID, in both layouts alike: a team that does not exist
// shows as none.
void scrSchedule::ShowTeam(int32_t TeamID) {
    const std::string name = modBase::GetTeamName(TeamID, true);
    // An ID with no team name shows the empty screen.
    if (name.empty()) {
        ShowNoTeam();
        return;
    }
    // Down the menu panel the list's selection loads the schedule.
    const std::string key = kTeamPrefix + std::to_string(TeamID);
    // A team that is not in the list, or any team in the horizontal layout, is chosen directly.
    if (!HorizontalLayout() && lstTeams.KeyExist(key)) {
        lstTeams.SelectItem(key);
        return;
    }
    ChooseTeam(TeamID, name);
}

void scrSchedule::ShowNoTeam() {
    // Clears the state first, so the banner paints the blocked image with kNoTeamBanner. The
    // remembered team is left as it was.
    teamID_ = 0;
    teamKey_.clear();
    teamName_.clear();
    selTeams.Image("");
    selTeams.Text("");
    lstSchedule.Clear();
    picTeam_Paint();
}

void scrSchedule::ChooseTeam(int32_t TeamID, const std::string& Name) {
    // The key and name are set before loading and painting, because picTeam_Paint and
    // PrintSchedule read them.
    teamID_ = TeamID;
    teamKey_ = kTeamPrefix + std::to_string(TeamID);
    teamName_ = Name;
    selTeams.Image(teamKey_);
    selTeams.Text(teamName_);
    LoadTeamSchedule(TeamID);
    picTeam_Paint();
    SetSelectStatus(teamName_);
}

void scrSchedule::SelectFormTab() {
    // Switches only when another tab is showing.
    if (tabScreen.TabSelected() != kFormTab) tabScreen.SelectTab(kFormTab);
}

// ---- the team list and the drop-down --------------------------------------------

void scrSchedule::LoadTeams() {
    try {
        // Refresh is off while the list is refilled. Each item is keyed and imaged "dbT" plus the
        // ID and shows "City Name".
        lstTeams.AutoRefresh(false);
        lstTeams.Clear();
        auto rs = modBase::OpenQuery(kTeamsQuery);
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string id = text(rs->Fields("TeamID").Value());
            lstTeams.AddItem(kTeamPrefix + id,
                             vb::Variant(text(rs->Fields("City").Value()) + " " + text(rs->Fields("Name").Value())),
                             kTeamPrefix + id);
        }
        rs->Close();
        lstTeams.AutoRefresh(true);
        const int32_t count = lstTeams.ItemCount();
        // The status reads "1 team" for one team and "N teams" otherwise, including "0 teams".
        SetStatus(count == 1 ? "1 team" : std::to_string(count) + " teams", "");
    } catch (const std::exception& e) {
        // Refresh is turned back on so a failed load does not leave the list frozen.
        lstTeams.AutoRefresh(true);
        modBase::ShowError(vb::FromException(e));
    }
}

void scrSchedule::lstTeams_ItemSelected(const std::string& ItemKey) {
    // In the horizontal layout the list is the drop-down, and taking an item there goes through
    // MouseDown and KeyPress instead.
    if (HorizontalLayout()) return;
    const int32_t id = modBase::KeyToID(ItemKey);
    RememberTeam(id);
    ChooseTeam(id, lstTeams.ItemText(ItemKey));
    SelectFormTab();
}

void scrSchedule::selTeams_ButtonClicked() {
    // The drop-down opens only in the horizontal layout, and not while it is already open.
    if (!HorizontalLayout() || lstTeams.Visible()) return;
    guarded([&] {
        // The picker box lies over the menu's slot, in the screen's pixels.
        const int32_t left = static_cast<int32_t>(selTeams.Left()) + kDropDownInset;
        const int32_t top = static_cast<int32_t>(selTeams.Top() + selTeams.Height());
        const int32_t width = static_cast<int32_t>(selTeams.Width()) - kDropDownInset;
        int32_t height = kItemHeight * lstTeams.ItemCount() + kDropDownBorder;
        const auto inner = static_cast<int32_t>(ScaleHeight());
        if (inner < top + height) height = inner - (top + kScreenFootGap);
        lstTeams.Move(static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                      static_cast<float>(std::max(0, height)));
    });
    guarded([&] {
        // The present team is highlighted when the list opens.
        if (!teamKey_.empty()) lstTeams.SelectItem(teamKey_);
    });
    guarded([&] { lstTeams.Visible(true); });
    guarded([&] { lstTeams.ZOrder(forms::vbBringToFront); });
    // Focus moves to the list so that Enter, Escape and leaving the list reach its handlers.
    guarded([&] { lstTeams.SetFocus(); });
}

void scrSchedule::selTeams_KeyDown(int16_t& KeyCode) {
    if (HorizontalLayout() && KeyCode == kKeyDown) selTeams_ButtonClicked();
}

void scrSchedule::CloseDropDown() {
    // The list is hidden before focus returns to the box. Its LostFocus handler then finds it
    // hidden and does not close it a second time.
    guarded([&] { lstTeams.Visible(false); });
    guarded([&] { selTeams.SetFocus(); });
}

void scrSchedule::TakeDropDownItem() {
    // With no current item the drop-down just closes.
    const std::string key = lstTeams.CurrentItem();
    if (key.empty()) {
        CloseDropDown();
        return;
    }
    const int32_t id = modBase::KeyToID(key);
    // The ID and name are read before the list closes, and each later step is guarded on its own.
    const std::string name = lstTeams.ItemText(key);
    CloseDropDown();
    guarded([&] { RememberTeam(id); });
    guarded([&] { ChooseTeam(id, name); });
    guarded([&] { SelectFormTab(); });
}

void scrSchedule::lstTeams_MouseDown() {
    if (HorizontalLayout()) TakeDropDownItem();
}

void scrSchedule::lstTeams_KeyDown(int16_t& KeyCode) {
    if (HorizontalLayout() && KeyCode == kKeyEscape) CloseDropDown();
}

void scrSchedule::lstTeams_KeyPress(int16_t& KeyAscii) {
    if (!HorizontalLayout() || KeyAscii != kKeyEnter) return;
    // Zeroing KeyAscii consumes the Enter so the list does nothing more with it.
    KeyAscii = 0;
    TakeDropDownItem();
}

void scrSchedule::lstTeams_LostFocus() {
    // Leaving the open drop-down closes it without a change of team.
    if (HorizontalLayout() && lstTeams.Visible()) CloseDropDown();
}

// ---- the schedule table -----------------------------------------------------------

int32_t scrSchedule::OpponentOfKey(const std::string& RowKey) {
    // The header "top1" and the "gap" rows fail this test or the dash test and give 0.
    if (RowKey.rfind("key", 0) != 0) return 0;
    const size_t dash = RowKey.find('-', 3);
    if (dash == std::string::npos) return 0;
    // "key005-12" becomes "key12" for KeyToID.
    return modBase::KeyToID("key" + RowKey.substr(dash + 1));
}

void scrSchedule::LoadTeamSchedule(int32_t TeamID) {
    try {
        lstSchedule.AutoRefresh(false);
        lstSchedule.Clear();
        auto rs = modBase::OpenQuery(scheduleQuery(TeamID));
        // The header row comes first: each cell is green with white text, and FormatCell counts
        // columns from 1.
        lstSchedule.AddRow("top1", false);
        for (size_t c = 0; c < std::size(kHeaderWidths); ++c) {
            lstSchedule.AddCell(vb::Variant("top1"), kHeaderWidths[c], kHeaderGreen, kWhite);
            lstSchedule.FormatCell(vb::Variant("top1"), static_cast<int32_t>(c + 1), vb::Variant(kAlignCentre),
                                   std::nullopt, vb::Variant(kHeaderTexts[c]), std::nullopt, true);
        }
        // n counts every row, games or not, so "Week #03" means the third row. The record counts
        // only the results below it.
        int32_t n = 0, wins = 0, losses = 0, ties = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++n;
            const vb::Variant opponent = rs->Fields("TeamID").Value();
            const int32_t week = rs->Fields("WeekID").Value().ToLong();
            // A week without an opponent is keyed "gap" plus its row number, which keeps the keys
            // unique.
            const std::string key = opponent.IsNull() ? "gap" + std::to_string(n) : rowKey(week, opponent.ToLong());
            const vb::Variant row(key);
            lstSchedule.AddRow(key, true);
            // Six cells, matching kRowWidths: date, away mark, opponent, result, score, record.
            for (int32_t w : kRowWidths) lstSchedule.AddCell(row, w);
            lstSchedule.FormatCell(row, 1, vb::Variant(kAlignLeft), vb::Variant("sysDate"),
                                   vb::Variant("Week #" + vb::Format(static_cast<double>(n), "00") + ": " +
                                               text(rs->Fields("Schedule").Value())));
            const vb::Variant away = rs->Fields("Away").Value();
            if (!away.IsNull() && away.ToBool())
                lstSchedule.FormatCell(row, 2, vb::Variant(kAlignCentre), std::nullopt, vb::Variant("@"));
            if (!opponent.IsNull())
                lstSchedule.FormatCell(row, 3, vb::Variant(kAlignLeft), vb::Variant(kTeamPrefix + text(opponent)),
                                       vb::Variant(text(rs->Fields("Team").Value())));
            const vb::Variant played = rs->Fields("IsPlayed").Value();
            // Weeks after the screen's week, and unplayed games, get no result, score or record
            // and add nothing to the tally.
            if (week > WeekID() || played.IsNull() || !played.ToBool()) continue;
            const std::string result = text(rs->Fields("Results").Value());
            // Results W, L, W give "2-1"; a later T gives "2-1-1". The ties appear only once there
            // is one.
            wins += result == "W";
            losses += result == "L";
            ties += result == "T";
            std::string record = std::to_string(wins) + "-" + std::to_string(losses);
            if (ties > 0) record += "-" + std::to_string(ties);
            lstSchedule.FormatCell(row, 4, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(result));
            lstSchedule.FormatCell(
                row, 5, vb::Variant(kAlignCentre), std::nullopt,
                vb::Variant(text(rs->Fields("TeamScore").Value()) + "-" + text(rs->Fields("OtherScore").Value())));
            lstSchedule.FormatCell(row, 6, vb::Variant(kAlignCentre), std::nullopt, vb::Variant(record));
        }
        // Refresh is turned on again only after every row is in.
        lstSchedule.AutoRefresh(true);
        rs->Close();
    } catch (const std::exception& e) {
        lstSchedule.AutoRefresh(true);
        forms::Screen.MousePointer(forms::vbDefault);
        modBase::ShowError(vb::FromException(e));
    }
}

// Rows without an opponent, and the header, do nothing. Otherwise the opponent is remembered and
// shown, which down the panel also selects it in the list.
void scrSchedule::lstSchedule_RowDblClicked(const std::string& RowKey) {
    const int32_t opponent = OpponentOfKey(RowKey);
    if (opponent == 0) return;
    RememberTeam(opponent);
    ShowTeam(opponent);
}

// ---- the banner --------------------------------------------------------------------

void scrSchedule::picTeam_Paint() {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(picTeam.ScaleWidth());
    const auto height = static_cast<int32_t>(picTeam.ScaleHeight());
    // A box with no size is not painted.
    if (width <= 0 || height <= 0) return;
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(static_cast<int32_t>(picTeam.hDC()), width, height)) return;
    dc->ChangeFont(Font().Name(), Font().Size(), kTrue);
    dc->Backcolor(forms::vbWindowBackground);
    // A chosen team draws its own image and name; otherwise the blocked image and kNoTeamBanner.
    const bool chosen = !teamName_.empty();
    // The image is drawn only when an image library is set; the text is drawn either way.
    if (modBase::ImageLibrary)
        modBase::ImageLibrary->DrawImage(
            vb::Variant(chosen ? teamKey_ : std::string("sysBlocked")), static_cast<gdi::HDC>(dc->hDC()), kImageLeft,
            kImageTop, modBase::TranslateColor(forms::vbWindowBackground), clsImages::kDrawOnBackground);
    dc->DrawText(kTextLeft, kTextTop, width, height, chosen ? teamName_ : kNoTeamBanner, 0, kTrue);
    dc->Blast(0, 0);
}

// ---- print ------------------------------------------------------------------------------

void scrSchedule::OnMenuClicked(const std::string& Key) {
    if (Key == "keyPrint") PrintSchedule();
}

void scrSchedule::PrintSchedule() {
    // With no team chosen, a message is shown and nothing is printed.
    if (teamName_.empty()) {
        modFile::ShowMessage(kNoTeamToPrint, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    PrintReportOf("vwTeams", "Schedule", teamKey_, teamName_);
}

// The Standings page: the week's nine and the season's seven tie-breaker
// criteria in one tree, each ticked on or off and moved up or down. The two
// tables are the truth Save writes; the tree only shows them.
#include <string>

#include "platform/forms/Constants.h"
#include "platform/vb/Color.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "setup/frmOptions.h"

namespace {

// Divides by 15, so px(1125) gives 75.
constexpr float px(float twips) { return twips / 15; }
constexpr int32_t kGreen = 2;  // the palette's green
// Gaps used by LayOutStandingsPage: kMargin around the tree, kButtonRoom of page height kept under
// it, kButtonGapBelow between the tree and the buttons, and kButtonGap between the two buttons.
constexpr int32_t kMargin = 4;
constexpr int32_t kButtonRoom = 40;
constexpr int32_t kButtonGapBelow = 6;
constexpr int32_t kButtonGap = 2;

constexpr const char* kWeekHeading = "keyWeek";
constexpr const char* kSeasonHeading = "keySeason";
// Each criterion node's key is one of these prefixes followed by its two-digit position.
constexpr const char* kWeekPrefix = "sysWeek";
constexpr const char* kSeasonPrefix = "sysSeason";

// Position 3 under "sysWeek" gives "sysWeek03". The fixed two digits let the handlers read the
// position back with Right(key, 2), which allows positions up to 99.
std::string nodeKey(const char* prefix, int32_t position) {
    return prefix + vb::Format(static_cast<double>(position), "00");
}

// Position 3 gives "3.  " followed by the criterion's name.
std::string nodeText(int32_t position, const std::string& name) { return std::to_string(position) + ".  " + name; }

// rfind from index 0 can match only at the start of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

template <size_t N>
std::string listText(const std::array<frmOptions::CriterionEntry, N>& table) {
    // Writes each entry in table order as its criterion number plus -Y when active or -N when not:
    // entry 4 on followed by entry 2 off gives "4-Y,2-N".
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) text += ",";
        text += std::to_string(table[i].Criterion) + (table[i].IsActive ? "-Y" : "-N");
    }
    return text;
}

}  // namespace

void frmOptions::SetUpStandingsPage() {
    wdStandings.AutoRefresh(false);
    wdStandings.ErrorChecking(false);
    wdStandings.Font().Name("MS Sans Serif");
    wdStandings.Font().Size(8.25f);
    cmdUp.Caption("Move &Up");
    cmdDown.Caption("Move &Down");
    // Both buttons are sized here at the origin; LayOutStandingsPage gives them their places.
    cmdUp.Move(0, 0, px(1125), px(345));
    cmdDown.Move(0, 0, px(1125), px(345));
    cmdUp.Click.Connect([this] { cmdUp_Click(); });
    cmdDown.Click.Connect([this] { cmdDown_Click(); });
    wdStandings.NodeValueChanged.Connect([this](const std::string& Key) { wdStandings_NodeValueChanged(Key); });
    wdStandings.NodeSelected.Connect([this](const std::string&) { ShowTabHelp(); });
}

template <size_t N>
void frmOptions::LoadCriteria(std::array<CriterionEntry, N>& Table, std::string_view Stored, const char* Prefix,
                              const char* Parent, std::string (*Name)(int32_t)) {
    // The engine's own reading of a stored list: an empty list is the
    // default, a malformed item loads as the standings read it.
    const auto rules = modBase::ReadTieRules(Stored, static_cast<int32_t>(N));
    // Slots past the end of what ReadTieRules returns keep whatever Table already holds. Every
    // slot gets a check node under Parent, ticked from the table and disabled for
    // non-administrators.
    for (size_t i = 0; i < N; ++i) {
        const auto position = static_cast<int32_t>(i + 1);
        if (i < rules.size()) Table[i] = {rules[i].Active, rules[i].Number};
        const std::string key = nodeKey(Prefix, position);
        wdStandings.AddNode(key, Parent, nodeText(position, Name(Table[i].Criterion)), "", wdTree::CheckNode);
        wdStandings.NodeValue(key, Table[i].IsActive);
        if (!administrator_) wdStandings.NodeEnabled(key, false);
    }
}

void frmOptions::BuildStandingsTree() {
    wdStandings.ImageClass(modBase::ImageLibrary);
    // The headings are added before LoadCriteria adds their children.
    wdStandings.AddNode(kWeekHeading, "", "Week Standings");
    wdStandings.AddNode(kSeasonHeading, "", "Season Standings");
    LoadCriteria(WeekCriteria, options_.WeekStandings, kWeekPrefix, kWeekHeading, &modBase::WeekTieRuleName);
    LoadCriteria(SeasonCriteria, options_.SeasonStandings, kSeasonPrefix, kSeasonHeading, &modBase::SeasonTieRuleName);
    for (const char* heading : {kWeekHeading, kSeasonHeading})
        wdStandings.FormatNode(heading, {}, true, {}, {}, {}, vb::QBColor(kGreen));
    // Both headings are expanded and the week heading is selected before the single Refresh.
    wdStandings.ExpandTree(kSeasonHeading);
    wdStandings.ExpandTree(kWeekHeading);
    wdStandings.SelectNode(kWeekHeading);
    wdStandings.Refresh();
}

void frmOptions::LayOutStandingsPage() {
    const float width = picStandings.ScaleWidth();
    const float height = picStandings.ScaleHeight();
    // The tree sits inside the margins with kButtonRoom left under it. For a page 300 high, the
    // tree is 260 high at top 4, and both buttons sit at 270, with Down placed kButtonGap to the
    // right of Up.
    wdStandings.Move(kMargin, kMargin, width - 2 * kMargin, height - kButtonRoom);
    const float top = wdStandings.Top() + wdStandings.Height() + kButtonGapBelow;
    cmdUp.Move(kMargin, top);
    cmdDown.Move(cmdUp.Left() + cmdUp.Width() + kButtonGap, top);
}

void frmOptions::wdStandings_NodeValueChanged(const std::string& NodeKey) {
    const bool now = wdStandings.NodeValue(NodeKey);
    wdStandings.FormatNode(NodeKey, {}, now);
    // The last two characters give the position, so "sysWeek03" updates WeekCriteria[2]. A heading
    // such as "keyWeek" yields "ek", which Val reads as 0; that fails the range checks, so only
    // the heading's format changes.
    const auto position = static_cast<size_t>(vb::Val(vb::Right(NodeKey, 2)));
    if (startsWith(NodeKey, kWeekPrefix) && position >= 1 && position <= WeekCriteria.size())
        WeekCriteria[position - 1].IsActive = now;
    else if (startsWith(NodeKey, kSeasonPrefix) && position >= 1 && position <= SeasonCriteria.size())
        SeasonCriteria[position - 1].IsActive = now;
    // The redraw is skipped while loading_ is set.
    if (!loading_) wdStandings.Refresh();
}

template <size_t N>
void frmOptions::ShowCriteria(const std::array<CriterionEntry, N>& Table, const char* Prefix,
                              std::string (*Name)(int32_t)) {
    // Rewrites every node's text and tick from Table. Keys stay tied to positions, so after a swap
    // the tree shows the new order.
    for (size_t i = 0; i < N; ++i) {
        const auto position = static_cast<int32_t>(i + 1);
        const std::string key = nodeKey(Prefix, position);
        wdStandings.NodeText(key, nodeText(position, Name(Table[i].Criterion)));
        wdStandings.NodeValue(key, Table[i].IsActive);
    }
}

// Step -1 moves the selected criterion up, +1 down; the tick moves with it.
template <size_t N>
void frmOptions::MoveCriterion(std::array<CriterionEntry, N>& Table, const char* Prefix, std::string (*Name)(int32_t),
                               int32_t Step) {
    const std::string selected = wdStandings.NodeSelected();
    // A selection under the other heading, or a heading itself, returns here. This is what lets
    // both click handlers call MoveCriterion for both tables.
    if (!startsWith(selected, Prefix)) return;
    const auto position = static_cast<int32_t>(vb::Val(vb::Right(selected, 2)));
    const int32_t target = position + Step;
    // Moving the first entry up or the last one down stops here: position 1 with Step -1 gives a
    // target of 0.
    if (position < 1 || position > static_cast<int32_t>(N) || target < 1 || target > static_cast<int32_t>(N)) return;
    // Swapping whole entries keeps each criterion's tick with it.
    std::swap(Table[static_cast<size_t>(position - 1)], Table[static_cast<size_t>(target - 1)]);
    ShowCriteria(Table, Prefix, Name);
    // The selection follows the moved criterion to its new position.
    wdStandings.SelectNode(nodeKey(Prefix, target));
    wdStandings.Refresh();
}

void frmOptions::cmdUp_Click() {
    // Only the call whose prefix matches the selected node moves anything.
    MoveCriterion(WeekCriteria, kWeekPrefix, &modBase::WeekTieRuleName, -1);
    MoveCriterion(SeasonCriteria, kSeasonPrefix, &modBase::SeasonTieRuleName, -1);
}

void frmOptions::cmdDown_Click() {
    MoveCriterion(WeekCriteria, kWeekPrefix, &modBase::WeekTieRuleName, +1);
    MoveCriterion(SeasonCriteria, kSeasonPrefix, &modBase::SeasonTieRuleName, +1);
}

// Texts built from the tables in their current order, with their current ticks.
std::string frmOptions::WeekStandingsText() const { return listText(WeekCriteria); }
std::string frmOptions::SeasonStandingsText() const { return listText(SeasonCriteria); }

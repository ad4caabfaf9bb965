// The Options page: the pool's title, its time zone and the rules tree, and
// the shift of every stored kick-off when the zone changes.
#include <string>

#include "core/clsData.h"
#include "core/modBaseControls.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Color.h"
#include "setup/frmOptions.h"

namespace {

// Divides by 15, so px(420) gives 28.
constexpr float px(float twips) { return twips / 15; }
// Height LayOutOptionsPage keeps clear above the rules tree.
constexpr int32_t kTreeTop = 54;

// A zone is stored as its index in this list. Entries run one hour apart from GMT -12 at index 0
// to +12 at index 24, so index 12 is GMT and the offset in hours is the index minus 12.
constexpr const char* kZones[frmOptions::kZoneCount] = {
    "GMT -12:00 Eniwetok, Kwajalein",
    "GMT -11:00 Midway Island, Samoa",
    "GMT -10:00 Hawaii",
    "GMT -09:00 Alaska",
    "GMT -08:00 Pacific Time",
    "GMT -07:00 Mountain Time",
    "GMT -06:00 Central Time",
    "GMT -05:00 Eastern Time",
    "GMT -04:00 Atlantic Time",
    "GMT -03:00 Greenland",
    "GMT -02:00 Mid-Atlantic",
    "GMT -01:00 Azores",
    "GMT -00:00 Greenwich Mean Time",
    "GMT +01:00 Amsterdam",
    "GMT +02:00 Cairo",
    "GMT +03:00 Moscow",
    "GMT +04:00 Abu Dhabi, Muscat",
    "GMT +05:00 Ekaternburg",
    "GMT +06:00 Astana, Dhaka",
    "GMT +07:00 Bangkok, Hanoi, Jakarta",
    "GMT +08:00 Beijing, Hong Kong",
    "GMT +09:00 Seoul, Toyko",
    "GMT +10:00 Melbourne, Sydney",
    "GMT +11:00 Magadan, Solomon Islands",
    "GMT +12:00 Fiji, Kamchatka",
};

// One tree row: its key, its parent's key ("" for the root), its caption, and whether it is a
// plain heading, a check box or an option.
struct RuleNode {
    const char* key;
    const char* parent;
    const char* text;
    int32_t kind;
};

// Each parent is listed before its children, and BuildRulesTree adds the nodes in this order. The
// non-administrator pass walks the same list to disable every node that is not a plain heading.
constexpr RuleNode kRuleNodes[] = {
    {"keyRules", "", "Pool Rules", wdTree::PlainNode},
    {"keySecurity", "keyRules", "Use Network Security", wdTree::CheckNode},
    {"keySaveAll", "keyRules", "Pick Forms Must Be Completed To Save", wdTree::CheckNode},
    {"keyType", "keyRules", "Pool Type", wdTree::PlainNode},
    {"keyStraight", "keyType", "Just Pick Winners & Losers", wdTree::OptionNode},
    {"keyRanking", "keyType", "Use Confidence Rankings", wdTree::OptionNode},
    {"keyDuplicate", "keyRanking", "Allow Duplicate Rankings", wdTree::CheckNode},
    {"keyExceed", "keyRanking", "Allow Rank Value To Exceed Game Count", wdTree::CheckNode},
    {"keyTieGame", "keyRules", "In Case Of Tie Game...", wdTree::PlainNode},
    {"keyTie1", "keyTieGame", "Members do not win nor lose points", wdTree::OptionNode},
    {"keyTie2", "keyTieGame", "All members will win the points", wdTree::OptionNode},
    {"keyTie3", "keyTieGame", "All members will lose the points", wdTree::OptionNode},
    {"keyLine", "keyRules", "Show Latest Line Information", wdTree::CheckNode},
    {"keySpread", "keyLine", "Calculate Picks Against the Latest Line", wdTree::CheckNode},
    {"keyPushGame", "keySpread", "In Case Of Push...", wdTree::PlainNode},
    {"keyPush1", "keyPushGame", "Members get points based on selection", wdTree::OptionNode},
    {"keyPush2", "keyPushGame", "All members will win the points", wdTree::OptionNode},
    {"keyPush3", "keyPushGame", "All members will lose the points", wdTree::OptionNode},
};

// The three choices in stored order: a TieOption or PushOption of 0 means the first key and 2 the
// last.
constexpr const char* kPushOptions[] = {"keyPush1", "keyPush2", "keyPush3"};
constexpr const char* kTieOptions[] = {"keyTie1", "keyTie2", "keyTie3"};

// The index of the first selected option, -1 when none is.
int32_t selectedOption(const wdTree& tree, const char* const (&keys)[3]) {
    // Keys are checked in order, so if more than one reads true the lowest index is returned.
    for (int32_t i = 0; i < 3; ++i)
        if (tree.NodeValue(keys[i])) return i;
    return -1;
}

}  // namespace

void frmOptions::SetUpOptionsPage() {
    lblTitle.Caption("Pool Title:");
    lblZones.Caption("Time Zone:");
    for (forms::Label* l : {&lblTitle, &lblZones}) l->BackStyle(forms::vbTransparent);
    lblTitle.Move(px(180), px(90), px(1155), px(255));
    txtTitle.Move(px(1380), px(60), px(4050), px(315));
    // Typing in the title is capped at kTitleLength characters.
    txtTitle.MaxLength(kTitleLength);
    lblZones.Move(px(180), px(450), px(1155), px(255));
    lstZones.Move(px(1380), px(420), px(4050), px(315));
    // With AutoRefresh off, the tree redraws only at the explicit Refresh calls in BuildRulesTree
    // and wdRules_NodeValueChanged.
    wdRules.AutoRefresh(false);
    wdRules.ErrorChecking(false);
    // Focusing the title selects all of its text. Enter then steps from the title to the zone
    // list, and from there to the rules tree.
    txtTitle.GotFocus.Connect([this] { modBase::SelectAllText(txtTitle); });
    txtTitle.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, lstZones); });
    lstZones.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, wdRules); });
    wdRules.NodeValueChanged.Connect([this](const std::string& Key) { wdRules_NodeValueChanged(Key); });
    // Selecting any node calls ShowTabHelp.
    wdRules.NodeSelected.Connect([this](const std::string&) { ShowTabHelp(); });
}

void frmOptions::LoadTitleAndZone() {
    txtTitle.Text(options_.Title);
    // The list is filled in kZones order, so ListIndex equals the stored zone index.
    for (const char* zone : kZones) lstZones.AddItem(zone);
    // A zone the list does not hold is reported, and the list stays without
    // a selection; a save then keeps the stored zone.
    lstZones.ListIndex(options_.TimeZone);
}

void frmOptions::BuildRulesTree() {
    wdRules.ImageClass(modBase::ImageLibrary);
    for (const RuleNode& n : kRuleNodes) wdRules.AddNode(n.key, n.parent, n.text, "", n.kind);
    // The root and the three group headings get a third FormatNode argument of true, plus a
    // colour: RGB(0,128,0) for the root and RGB(128,0,0) for the headings.
    const int32_t darkGreen = vb::RGB(0, 128, 0);
    const int32_t darkRed = vb::RGB(128, 0, 0);
    wdRules.FormatNode("keyRules", {}, true, {}, {}, {}, darkGreen);
    for (const char* heading : {"keyType", "keyTieGame", "keyPushGame"})
        wdRules.FormatNode(heading, {}, true, {}, {}, {}, darkRed);
    // These dependent choices start disabled. wdRules_NodeValueChanged enables Duplicate and
    // Exceed when Ranking is chosen, Spread when Line is ticked, and the push options along with
    // Spread.
    for (const char* key : {"keyDuplicate", "keyExceed", "keySpread", "keyPush1", "keyPush2", "keyPush3"})
        wdRules.NodeEnabled(key, false);
    for (const char* key :
         {"keyRules", "keyType", "keyRanking", "keyStraight", "keyTieGame", "keyLine", "keySpread", "keyPushGame"})
        wdRules.ExpandTree(key);

    wdRules.NodeValue("keySecurity", options_.UseSecurity);
    wdRules.NodeValue("keySaveAll", options_.SaveAllSelections);
    // Exactly one pool-type option is set: Ranking when UseRanking is true, Straight otherwise.
    wdRules.NodeValue(options_.UseRanking ? "keyRanking" : "keyStraight", true);
    wdRules.NodeValue("keyDuplicate", options_.AllowDuplicate);
    wdRules.NodeValue("keyExceed", options_.AllowHighRanking);
    wdRules.NodeValue("keyLine", options_.ShowSpread);
    wdRules.NodeValue("keySpread", options_.UseSpread);
    // An option outside 0..2 names no node and selects nothing.
    wdRules.NodeValue("keyTie" + std::to_string(options_.TieOption + 1), true);
    wdRules.NodeValue("keyPush" + std::to_string(options_.PushOption + 1), true);

    // A non-administrator sees the same values, but every check box and option is disabled; the
    // plain headings stay enabled.
    if (!administrator_) {
        for (const RuleNode& n : kRuleNodes)
            if (n.kind != wdTree::PlainNode) wdRules.NodeEnabled(n.key, false);
    }
    // A single Refresh draws the whole tree once loading is done.
    wdRules.SelectNode("keyRules");
    wdRules.Refresh();
}

void frmOptions::LayOutOptionsPage() {
    // The tree takes picFrame's full width and all of its height below kTreeTop.
    wdRules.Move(0, kTreeTop, picFrame.ScaleWidth(), picFrame.ScaleHeight() - kTreeTop);
}

// Keeps the dependent rules in step with the node that changed, then formats that node by its new
// value. Redraws are skipped while loading_ is set.
void frmOptions::wdRules_NodeValueChanged(const std::string& NodeKey) {
    const bool now = wdRules.NodeValue(NodeKey);
    if (NodeKey == "keyRanking" && now) {
        wdRules.NodeEnabled("keyDuplicate", true);
        wdRules.NodeEnabled("keyExceed", true);
    } else if (NodeKey == "keyStraight" && now) {
        // Switching to plain picks clears and disables both ranking rules, so WriteRules then
        // reads both as off.
        for (const char* key : {"keyDuplicate", "keyExceed"}) {
            wdRules.NodeValue(key, false);
            wdRules.NodeEnabled(key, false);
        }
    } else if (NodeKey == "keyLine") {
        if (now) {
            wdRules.NodeEnabled("keySpread", true);
        } else {
            // Turning the line off clears and disables Spread as well.
            wdRules.NodeValue("keySpread", false);
            wdRules.NodeEnabled("keySpread", false);
        }
    } else if (NodeKey == "keySpread") {
        // The push options are only enabled or disabled along with Spread; their ticked values are
        // kept.
        for (const char* key : kPushOptions) wdRules.NodeEnabled(key, now);
    }
    wdRules.FormatNode(NodeKey, {}, now);
    if (!loading_) wdRules.Refresh();
}

// Copies each rule from the tree into the current record. A tie or push group with no option
// selected leaves that field's stored value untouched. TieOption 1 is read from keyTie2 and
// written back as 1, mirroring BuildRulesTree's +1.
void frmOptions::WriteRules(dao::Recordset& rs) {
    rs.Fields("UseSecurity") = vb::Variant(wdRules.NodeValue("keySecurity"));
    rs.Fields("SaveAllSelections") = vb::Variant(wdRules.NodeValue("keySaveAll"));
    rs.Fields("UseRanking") = vb::Variant(wdRules.NodeValue("keyRanking"));
    rs.Fields("AllowDuplicate") = vb::Variant(wdRules.NodeValue("keyDuplicate"));
    rs.Fields("AllowHighRanking") = vb::Variant(wdRules.NodeValue("keyExceed"));
    rs.Fields("ShowSpread") = vb::Variant(wdRules.NodeValue("keyLine"));
    rs.Fields("UseSpread") = vb::Variant(wdRules.NodeValue("keySpread"));
    if (const int32_t tie = selectedOption(wdRules, kTieOptions); tie >= 0)
        rs.Fields("TieOption") = vb::Variant(static_cast<int16_t>(tie));
    if (const int32_t push = selectedOption(wdRules, kPushOptions); push >= 0)
        rs.Fields("PushOption") = vb::Variant(static_cast<int16_t>(push));
}

// Runs inside the save's transaction: a kick-off pushed past midnight moves
// to the next or previous day, so every game keeps its moment.
bool frmOptions::ShiftGameTimes(int32_t OldZone, int32_t NewZone) {
    // Returns false and runs nothing when the zone is unchanged, and true once the update has run.
    if (OldZone == NewZone) return false;
    const clsData catalogue;
    // The query gets the difference in list positions, which equals the difference in hours: going
    // from Eastern (7) to Pacific (4) passes -3.
    modBase::Pool().Execute(catalogue.qryUpdateTimeZone(NewZone - OldZone), dao::dbFailOnError);
    return true;
}

// The tree: its store's rules (keys, parents, options, deleting, sorting),
// expanding and collapsing with scrolling, the glyph tiles each row shows,
// the zones a press can hit, the keys, and the focus colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/wdTree.h"
#include "core/modFile.h"
#include "platform/forms/TextBox.h"
#include "tests/controls/CardGridTreeHost.h"

namespace {

using namespace Pewterkit;
using l2test::Hosted;

constexpr int kWidth = 200;
constexpr int kShownRows = 5;

class Tree : public ::testing::Test {
protected:
    Tree() : host(kWidth, wdTree::kRowHeight * kShownRows) {
        tree().Border(false);
        tree().Move(10, 10, kWidth, wdTree::kRowHeight * kShownRows);
        l2test::Settle();
        modFile::SetMessagePresenter([this](const std::string& text, int32_t style, const std::string& title, int32_t) {
            messages.push_back(title + ": " + text);
            EXPECT_EQ(style, modFile::vbExclamation);
            return modFile::vbOK;
        });
        tree().NodeValueChanged.Connect([this](const std::string& k) { log.push_back("value " + k); });
        tree().NodeSelected.Connect([this](const std::string& k) { log.push_back("select " + k); });
        tree().NodeExpanded.Connect([this](const std::string& k) { log.push_back("expand " + k); });
        tree().NodeCollapsed.Connect([this](const std::string& k) { log.push_back("collapse " + k); });
        tree().NodeDblClicked.Connect([this](const std::string& k) { log.push_back("dbl " + k); });
        tree().NodeMouseDown.Connect(
            [this](const std::string& k, int16_t b) { log.push_back("down " + k + " " + std::to_string(b)); });
        tree().KeyDown.Connect([this](int16_t& c, int16_t&) { log.push_back("key " + std::to_string(c)); });
    }
    ~Tree() override { modFile::SetMessagePresenter({}); }
    wdTree& tree() { return host.ctl; }
    win::HWND h() { return tree().hWnd(); }

    // The pool setup's rules tree in small: a group with a check node and an
    // option group of three.
    void Rules() {
        tree().AddNode("grp", "", "Pool Rules");
        tree().AddNode("chk", "grp", "Use spread", "", wdTree::CheckNode);
        tree().AddNode("opt", "grp", "Ties");
        tree().AddNode("o1", "opt", "Half", "", wdTree::OptionNode);
        tree().AddNode("o2", "opt", "Loss", "", wdTree::OptionNode);
        tree().AddNode("o3", "opt", "Win", "", wdTree::OptionNode);
        tree().ExpandTree("grp");
        tree().ExpandTree("opt");
        tree().TreeScroll->Value(sbVert, 0);
        log.clear();
    }
    // The middle of visible row r (1-based), unscrolled.
    static int Y(int r) { return (r - 1) * wdTree::kRowHeight + wdTree::kRowHeight / 2; }

    Hosted<wdTree> host;
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

using Keys = std::vector<std::string>;

TEST_F(Tree, AddNodeChecksKeysAndParentsOnlyWhenAsked) {
    tree().AddNode("a", "", "A");
    tree().AddNode("a", "", "again");
    tree().AddNode("b", "zz", "B");
    EXPECT_EQ(tree().NodeCount(), 1);
    EXPECT_EQ(messages, (Keys{"wdTree_AddNode: The node a already exists in the tree.",
                              "wdTree_AddNode: The parental node zz does not exist in the tree."}));
    messages.clear();
    tree().ErrorChecking(false);
    tree().AddNode("a", "", "again");
    tree().AddNode("b", "zz", "B");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tree().NodeCount(), 3);
    EXPECT_EQ(tree().NodeIndex("a"), 1);
    EXPECT_EQ(tree().NodeText("a"), "A");
    EXPECT_EQ(tree().NodeKey(2), "a");
    EXPECT_EQ(tree().NodeParent("b"), "zz");  // a root that remembers its parent key
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"a", "a", "b"}));
    // Keys compare exactly.
    EXPECT_FALSE(tree().NodeExist("A"));
    EXPECT_FALSE(tree().NodeExist("a "));
    EXPECT_EQ(tree().NodeKey(0), "");
    EXPECT_EQ(tree().NodeKey(4), "");
    EXPECT_FALSE(tree().NodeEnabled("nope"));
    EXPECT_EQ(tree().NodeChildren("nope"), 0);
}

TEST_F(Tree, DuplicateKeysNamingThemselvesDoNotLoopTheTree) {
    tree().ErrorChecking(false);
    tree().AddNode("x", "x", "self-named parent");  // no "x" yet: a root
    tree().AddNode("y", "", "Y");
    tree().DeleteNode("y");  // the recount looks every parent key up again
    tree().SortBranch("");
    tree().Refresh();
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"x"}));
    EXPECT_EQ(tree().NodeChildren("x"), 0);
}

TEST_F(Tree, OptionsAndChecksChangeByTheirRules) {
    Rules();
    tree().NodeValue("chk", true);
    tree().NodeValue("chk", true);  // the same value raises nothing
    EXPECT_EQ(log, (Keys{"value chk"}));
    log.clear();
    // Setting an option to False still chooses it.
    tree().NodeValue("o2", false);
    EXPECT_TRUE(tree().NodeValue("o2"));
    tree().NodeValue("o3", true);
    EXPECT_FALSE(tree().NodeValue("o2"));
    EXPECT_EQ(log, (Keys{"value o2", "value o2", "value o3"}));
    // Plain nodes take no value.
    tree().NodeValue("grp", true);
    EXPECT_FALSE(tree().NodeValue("grp"));

    // Choosing clears every sibling that is set, check nodes included, in store order.
    tree().ErrorChecking(false);
    wdTree t2(host.form, "t2");
    t2.Site();
    std::vector<std::string> changes;
    t2.NodeValueChanged.Connect([&](const std::string& k) { changes.push_back(k); });
    t2.AddNode("c", "", "check", "", wdTree::CheckNode);
    t2.AddNode("p", "", "opt 1", "", wdTree::OptionNode);
    t2.AddNode("q", "", "opt 2", "", wdTree::OptionNode);
    t2.NodeValue("q", true);
    t2.NodeValue("c", true);
    changes.clear();
    t2.NodeValue("p", true);
    EXPECT_EQ(changes, (Keys{"c", "p", "q"}));
    EXPECT_FALSE(t2.NodeValue("c"));
}

TEST_F(Tree, DeletingMovesTheSelectionByItsRules) {
    struct Case {
        const char* selected;
        const char* deleted;
        const char* expected;  // "" for no selection event
    };
    const Case cases[] = {
        {"b3", "b3", "b2"},  // the parent's last child: the row above
        {"b1", "b1", "b2"},  // later siblings: the next one, at the same row
        {"c", "c", "b3"},    // the last row: the new last row
        {"b3", "a", ""},     // a node before the selection: it stays selected
        {"b2", "b", "c"},    // gone with its parent, beyond the last row: the last row
    };
    for (const auto& c : cases) {
        tree().Clear();
        tree().AddNode("a", "", "A");
        tree().AddNode("b", "", "B");
        tree().AddNode("b1", "b", "B1");
        tree().AddNode("b2", "b", "B2");
        tree().AddNode("b3", "b", "B3");
        tree().AddNode("c", "", "C");
        tree().ExpandTree("b");
        tree().SelectNode(c.selected);
        log.clear();
        tree().DeleteNode(c.deleted);
        const Keys expected = *c.expected ? Keys{std::string("select ") + c.expected} : Keys{};
        EXPECT_EQ(log, expected) << c.deleted;
        EXPECT_EQ(tree().NodeSelected(), *c.expected ? c.expected : c.selected) << c.deleted;
        if (tree().NodeExist("b")) {
            EXPECT_EQ(tree().NodeChildren("b"), 3 - (c.deleted[0] == 'b' ? 1 : 0));
        }
    }
    // A key no node has: the message, whatever ErrorChecking says.
    tree().ErrorChecking(false);
    tree().DeleteNode("zz");
    EXPECT_EQ(messages, (Keys{"wdTree_DeleteNode: The node zz does not exist in the tree."}));
    // The only node: an empty tree without message or event.
    tree().Clear();
    tree().AddNode("only", "", "Only");
    tree().SelectNode("only");
    log.clear();
    tree().DeleteNode("only");
    EXPECT_EQ(tree().NodeCount(), 0);
    EXPECT_EQ(tree().NodeSelected(), "");
    EXPECT_TRUE(log.empty());
}

TEST_F(Tree, ExpandAndCollapseRaiseTheirEventsOnlyWhenSomethingChanges) {
    tree().AddNode("g", "", "Group");
    tree().AddNode("leaf", "g", "Leaf");
    tree().AddNode("sub", "leaf", "Sub");
    tree().ExpandTree("leaf");  // under a collapsed ancestor: flagged, no rows
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"g"}));
    tree().ExpandTree("sub");  // childless
    tree().ExpandTree("g");
    tree().ExpandTree("g");  // already expanded
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"g", "leaf", "sub"}));
    EXPECT_EQ(log, (Keys{"expand leaf", "expand g"}));
    // Collapsing while a descendant is selected moves the selection up.
    tree().SelectNode("sub");
    log.clear();
    tree().CollapseTree("g");
    EXPECT_EQ(log, (Keys{"collapse g", "select g"}));
    EXPECT_EQ(tree().NodeSelected(), "g");
    // SelectNode of a hidden node expands its ancestors silently.
    log.clear();
    tree().SelectNode("sub");
    EXPECT_EQ(log, (Keys{"select sub"}));
    EXPECT_TRUE(tree().NodeVisible("sub"));
    // Clear raises nothing.
    log.clear();
    tree().Clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tree().NodeSelected(), "");
}

TEST_F(Tree, ExpandingMoreThanAPageBringsTheNodeToTheTop) {
    tree().AddNode("top", "", "Top");
    tree().AddNode("big", "", "Big");
    for (int i = 1; i <= 8; ++i) tree().AddNode("k" + std::to_string(i), "big", "Kid " + std::to_string(i));
    tree().AddNode("end", "", "End");
    EXPECT_EQ(tree().TreeScroll->Visible(sbVert), kFalse);
    tree().ExpandTree("big");
    // 11 rows in 5: the bar scrolls; the node's row (2) goes to the top.
    EXPECT_EQ(tree().TreeScroll->Visible(sbVert), kTrue);
    EXPECT_EQ(tree().TreeScroll->Max(sbVert), 11 * 18 - 90);
    EXPECT_EQ(tree().TreeScroll->Value(sbVert), 18);
    // Collapsing from there scrolls back so the node stays in view.
    tree().CollapseTree("big");
    EXPECT_EQ(tree().TreeScroll->Visible(sbVert), kFalse);
    EXPECT_EQ(tree().TreeScroll->Value(sbVert), tree().TreeScroll->Min(sbVert));
}

TEST_F(Tree, RowsShowTheirGlyphTiles) {
    tree().AddNode("r", "", "Root");
    EXPECT_EQ(tree().TileOf("r"), 76);
    tree().AddNode("s", "", "Second");
    EXPECT_EQ(tree().TileOf("r"), 57);
    EXPECT_EQ(tree().TileOf("s"), 38);
    tree().AddNode("r1", "r", "Child");
    EXPECT_EQ(tree().TileOf("r"), 133);
    tree().ExpandTree("r");
    EXPECT_EQ(tree().TileOf("r"), 209);
    tree().DeleteNode("s");
    EXPECT_EQ(tree().TileOf("r"), 228);
    tree().CollapseTree("r");
    EXPECT_EQ(tree().TileOf("r"), 152);

    // Level 2 under a last child whose parent has later siblings: the
    // grandparent's line passes at x 8, the parent's (at x 27) does not.
    tree().Clear();
    tree().AddNode("g", "", "Grand");
    tree().AddNode("p", "g", "Parent");
    tree().AddNode("n", "p", "Node");
    tree().AddNode("g2", "", "Next");
    tree().SelectNode("n");
    ASSERT_EQ(tree().VisibleKeys(), (Keys{"g", "p", "n", "g2"}));
    EXPECT_EQ(tree().TileOf("n"), 38);
    const gdi::HDC dc = tree().hDC();
    const uint32_t shadow = l2test::Sys(forms::vbButtonShadow);
    const uint32_t window = l2test::Sys(forms::vbWindowBackground);
    const int top = 2 * wdTree::kRowHeight;
    EXPECT_EQ(l2test::PixelOf(dc, 8, top + 1), shadow);
    EXPECT_EQ(l2test::PixelOf(dc, 19 + 8, top + 1), window);
    // Its own tile at x 38: upper half line and the arm.
    EXPECT_EQ(l2test::PixelOf(dc, 38 + 8, top + 9), shadow);
    EXPECT_EQ(l2test::PixelOf(dc, 38 + 8, top + 11), window);
    EXPECT_EQ(l2test::PixelOf(dc, 38 + 16, top + 9), shadow);
    // The strip's collapsed box: outline in shadow, plus in the dark shadow.
    EXPECT_EQ(l2test::PixelOf(tree().GlyphStrip(), 95 + 4, 5), shadow);
    EXPECT_EQ(l2test::PixelOf(tree().GlyphStrip(), 95 + 12, 13), shadow);
    EXPECT_EQ(l2test::PixelOf(tree().GlyphStrip(), 95 + 8, 7), l2test::Sys(forms::vb3DDKShadow));
    EXPECT_EQ(l2test::PixelOf(tree().GlyphStrip(), 171 + 8, 7), window);
}

TEST_F(Tree, PressesHitGlyphBoxOrTextZones) {
    Rules();
    // Rows: grp, chk, opt, o1, o2, o3; chk is row 2 at level 1: gx = 19.
    const int gx = 19;
    l2test::Click(h(), gx + 17, Y(2));  // between the glyph and the box
    EXPECT_TRUE(log.empty());
    l2test::Click(h(), gx + 38, Y(2));  // still the box
    EXPECT_EQ(log, (Keys{"value chk"}));
    EXPECT_TRUE(tree().NodeValue("chk"));
    log.clear();
    l2test::Click(h(), gx + 39, Y(2));  // the text
    EXPECT_EQ(log, (Keys{"select chk", "down chk 1"}));
    // A right press on the box selects and reports, and toggles nothing.
    log.clear();
    l2test::Click(h(), 2 * 19 + 30, Y(4), 2);  // o1 is at level 2
    EXPECT_EQ(log, (Keys{"select o1", "down o1 2"}));
    EXPECT_FALSE(tree().NodeValue("o1"));
    // A disabled box ignores the left button and selects nothing.
    tree().NodeEnabled("o2", false);
    log.clear();
    l2test::Click(h(), 2 * 19 + 30, Y(5));
    EXPECT_TRUE(log.empty());
    // A double click on a box inverts it twice.
    l2test::DoubleClick(h(), gx + 30, Y(2));
    EXPECT_EQ(log, (Keys{"value chk", "value chk"}));
    // The glyph of a parent collapses it; a double click there toggles twice.
    log.clear();
    l2test::Click(h(), 3, Y(1));
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"grp"}));
    l2test::DoubleClick(h(), 3, Y(1));
    // The selection (chk) went with the collapse to its parent.
    EXPECT_EQ(log, (Keys{"collapse grp", "select grp", "expand grp", "collapse grp"}));
    // A double click on a parent's text selects it, then toggles it.
    log.clear();
    l2test::DoubleClick(h(), 30, Y(1));
    EXPECT_EQ(log, (Keys{"down grp 1", "down grp 1", "expand grp", "dbl grp"}));
}

TEST_F(Tree, KeysMoveSelectToggleAndScroll) {
    Rules();
    tree().AddNode("wide", "", std::string(60, 'W'));
    tree().Refresh();
    ASSERT_EQ(tree().TreeScroll->Visible(sbHorz), kTrue);
    // Nothing selected: Down selects the first row whose top is in the window.
    tree().TreeScroll->Value(sbVert, 5);
    l2test::KeyDown(h(), win::VK_DOWN);
    EXPECT_EQ(tree().NodeSelected(), "chk");
    l2test::KeyDown(h(), win::VK_NEXT);  // four whole rows fit above the horizontal bar
    EXPECT_EQ(tree().NodeSelected(), tree().VisibleKeys()[1 + tree().InnerHeight() / 18]);
    // Space toggles the selected check; on a disabled node it only passes the key on.
    tree().SelectNode("chk");
    log.clear();
    l2test::KeyDown(h(), win::VK_SPACE);
    EXPECT_EQ(log, (Keys{"value chk", "key 32"}));
    tree().NodeEnabled("chk", false);
    log.clear();
    l2test::KeyDown(h(), win::VK_SPACE);
    EXPECT_EQ(log, (Keys{"key 32"}));
    // Left and Right on a childless node scroll fully left or right.
    log.clear();
    l2test::KeyDown(h(), win::VK_LEFT);
    EXPECT_EQ(log, (Keys{"key 37"}));
    l2test::KeyDown(h(), win::VK_RIGHT);
    EXPECT_EQ(tree().TreeScroll->Value(sbHorz), tree().TreeScroll->Max(sbHorz));
    // On a parent they collapse and expand.
    tree().SelectNode("opt");
    l2test::KeyDown(h(), win::VK_LEFT);
    EXPECT_FALSE(tree().NodeVisible("o1"));
    l2test::KeyDown(h(), win::VK_RIGHT);
    EXPECT_TRUE(tree().NodeVisible("o1"));
}

TEST_F(Tree, SortBranchOrdersTextsAndRecounts) {
    tree().AddNode("x", "", "b");
    tree().AddNode("y", "", "B ");
    tree().AddNode("z", "", "a");
    tree().AddNode("z1", "z", "kid");
    tree().AddNode("y1", "y", "kid");
    tree().AddNode("y2", "y", "kid 2");
    tree().SelectNode("x");
    tree().SortBranch("");
    EXPECT_EQ(tree().NodeKey(1), "z");
    EXPECT_EQ(tree().NodeKey(2), "x");  // "b" and "B " compare equal and keep their order
    EXPECT_EQ(tree().NodeKey(3), "y");
    EXPECT_EQ(tree().NodeChildren("z"), 1);
    EXPECT_EQ(tree().NodeChildren("y"), 2);
    EXPECT_EQ(tree().NodeChildren("x"), 0);
    EXPECT_EQ(tree().NodeSelected(), "x");
    EXPECT_EQ(tree().TileOf("y"), 152 - 38);  // now the last root: collapsed, last child
}

TEST_F(Tree, FormatNodeAndImagesChangeOnlyWhatIsGiven) {
    tree().AddNode("n", "", "Node");
    tree().FormatNode("n", {}, {}, true, {}, {}, 0x0000FF);
    tree().FormatNode("n", {}, true);
    tree().Refresh();
    // Without a library no image is taken; an empty key changes nothing.
    tree().NodeImage("n", "sysKey");
    EXPECT_EQ(tree().NodeImage("n"), "");
    auto lib = std::make_shared<clsImages>();
    l2test::AddSolidImage(*lib, "a", 0x00FF00);
    l2test::AddSolidImage(*lib, "b", 0x0000FF);
    tree().ImageClass(lib);
    tree().NodeImage("n", "b");
    tree().NodeImage("n", "");
    EXPECT_EQ(tree().NodeImage("n"), "b");
    // The image sits at textX - 19 = 19: a deletion before it re-indexes it.
    EXPECT_EQ(l2test::PixelOf(tree().hDC(), 19 + 8, 8), 0xFF0000u);
    lib->DeleteImage("a");
    tree().Refresh();
    EXPECT_EQ(l2test::PixelOf(tree().hDC(), 19 + 8, 8), 0xFF0000u);
    lib->Clear();
    EXPECT_EQ(tree().NodeImage("n"), "");
}

TEST_F(Tree, SelectionColoursFollowTheFocus) {
    Rules();
    tree().SetFocus();
    l2test::Settle();
    tree().SelectNode("chk");
    const gdi::HDC dc = tree().hDC();
    const int textX = 19 + 19 + 19;
    EXPECT_EQ(l2test::PixelOf(dc, textX + 2, Y(2)), l2test::Sys(forms::vbHighlight));
    forms::TextBox other(host.form, "txtOther");
    other.Move(10, 200, 100, 20);
    other.SetFocus();
    l2test::Settle();
    EXPECT_EQ(l2test::PixelOf(dc, textX + 2, Y(2)), l2test::Sys(forms::vbButtonFace));
    EXPECT_EQ(l2test::PixelOf(dc, textX, Y(2) - 8), l2test::Sys(forms::vbButtonFace));  // no focus rectangle left
}

TEST_F(Tree, SavedPropertiesKeepTheirDefaults) {
    tree().Border(true);
    auto bag = tree().SaveProperties();
    for (const char* name : {"Border", "AutoRefresh", "ErrorChecking"}) EXPECT_FALSE(bag.Contains(name)) << name;
    tree().AutoRefresh(false);
    tree().ErrorChecking(false);
    bag = tree().SaveProperties();
    EXPECT_FALSE(bag.ReadProperty("AutoRefresh", true).ToBool());
    EXPECT_FALSE(bag.ReadProperty("ErrorChecking", true).ToBool());
    // While AutoRefresh is off the rows keep the last rebuild until Refresh.
    tree().AddNode("n", "", "N");
    EXPECT_TRUE(tree().VisibleKeys().empty());
    tree().Refresh();
    EXPECT_EQ(tree().VisibleKeys(), (Keys{"n"}));
}

}  // namespace

namespace {

// The pool setup's two trees in one, for a person to look at:
// test-output/wdTree-rules.png.
TEST(TreeSheet, PoolRules) {
    tktest::ScratchDir scratch("l2-tree");
    auto lib = std::make_shared<clsImages>();
    l2test::LoadSeason(*lib, scratch);
    l2test::Hosted<wdTree> host(300, 18 * 14 + 4);
    auto& t = host.ctl;
    t.ImageClass(lib);
    t.AutoRefresh(false);
    t.AddNode("rules", "", "Pool Rules", "sysTools");
    t.AddNode("rank", "rules", "Use confidence rankings", "", wdTree::CheckNode);
    t.AddNode("dup", "rules", "Allow duplicate ranks", "", wdTree::CheckNode);
    t.AddNode("spread", "rules", "Pick against the spread", "sysDice", wdTree::CheckNode);
    t.AddNode("ties", "rules", "Tie games count as");
    t.AddNode("t1", "ties", "Half a win", "", wdTree::OptionNode);
    t.AddNode("t2", "ties", "A loss", "", wdTree::OptionNode);
    t.AddNode("t3", "ties", "A win", "", wdTree::OptionNode);
    t.AddNode("week", "", "Week Standings", "sysWeek");
    const char* criteria[] = {"Most games won", "Most points", "Closest tie-breaker guess", "Fewest games lost"};
    for (int i = 0; i < 4; ++i) t.AddNode("w" + std::to_string(i), "week", criteria[i], "", wdTree::CheckNode);
    t.AddNode("season", "", "Season Standings", "sysSeason");
    t.AddNode("s0", "season", "Most games won", "", wdTree::CheckNode);
    t.NodeValue("rank", true);
    t.NodeValue("t1", true);
    t.NodeValue("w0", true);
    t.NodeValue("w2", true);
    t.NodeEnabled("dup", false);
    t.FormatNode("rules", {}, true);
    t.FormatNode("week", {}, true);
    t.FormatNode("season", {}, true);
    t.ExpandTree("rules");
    t.ExpandTree("ties");
    t.ExpandTree("week");
    t.Refresh();
    t.SetFocus();
    l2test::Settle();
    t.SelectNode("spread");
    EXPECT_EQ(t.VisibleKeys().size(), 14u);
    l2test::SaveGrab(t, "wdTree-rules");
}

}  // namespace

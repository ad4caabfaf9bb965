// The tree's store, visible rows and the operations on them.
// Sections: life and saved properties; properties; lookups and setters;
// adding; the visible rows and scrolling; expanding and collapsing; sorting;
// deleting; image library.
#include "controls/wdTree.h"

#include <algorithm>

#include "controls/ListScrollRule.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

using namespace Pewterkit;

// A row's width: the indent, the glyph tile and gap, the text, and a tile
// for a box and one for an image.
constexpr int32_t kRowBaseWidth = 23;
// The room a check or option box adds to a row; plain nodes have none.
constexpr int32_t kBoxRoom = 19;
// The room an image adds to a row, only when the node's image was found in the library.
constexpr int32_t kImageRoom = 19;

// Sorting and branch matching ignore case and outer spaces: " ab " and "AB" compare equal.
std::string Folded(const std::string& s) { return vb::UCase(vb::Trim(s)); }

}  // namespace

// ---- life and saved properties -------------------------------------------------------------------

wdTree::wdTree(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    // Pixel scale, so row heights, text widths and scroll values share one unit.
    ScaleMode(forms::vbPixels);
    forms::UserControl::BackColor(forms::vbWindowBackground);
    BorderStyle(forms::vbBorderSingle);
}

// The same teardown runs as in UserControl_Terminate.
wdTree::~wdTree() { UserControl_Terminate(); }

void wdTree::UserControl_Initialize() {
    border_ = true;
    BuildGlyphStrip();
    // The scroll bars belong to a helper object; its Change event repaints the rows, so every
    // value change, including the animation steps, shows at once.
    TreeScroll = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { PaintRows(); });
    scrollEvents_ = com::EventConnection::Connect(TreeScroll.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    // The bars are made on the control's own window.
    TreeScroll->Create(hWnd());
    TreeScroll->Orientation(sbBoth);
    // Both bars start hidden and disabled with one row per small step; FitScrollBars shows them
    // when the content outgrows the window.
    for (auto bar : {sbHorz, sbVert}) {
        TreeScroll->SmallChange(bar, kRowHeight);
        TreeScroll->Visible(bar, kFalse);
        TreeScroll->Enabled(bar, kFalse);
    }
    // Until saved properties are read, the tree rebuilds on each change and checks keys when
    // adding.
    autoRefresh_ = true;
    errorChecking_ = true;
}

// A new instance takes the container's ambient font.
void wdTree::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void wdTree::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    border_ = PropBag.ReadProperty("Border", true).ToBool();
    autoRefresh_ = PropBag.ReadProperty("AutoRefresh", true).ToBool();
    errorChecking_ = PropBag.ReadProperty("ErrorChecking", true).ToBool();
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    // The window border follows the saved flag.
    BorderStyle(border_ ? forms::vbBorderSingle : forms::vbBorderNone);
}

void wdTree::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // Each default here matches the one ReadProperty is given.
    PropBag.WriteProperty("Border", border_, true);
    PropBag.WriteProperty("AutoRefresh", autoRefresh_, true);
    PropBag.WriteProperty("ErrorChecking", errorChecking_, true);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

// A new size changes how much content fits, so the bars are fitted before painting.
void wdTree::UserControl_Resize() {
    FitScrollBars();
    PaintRows();
}

void wdTree::UserControl_EnterFocus() {
    // Focus changes how the rows are painted, so each change repaints.
    hasFocus_ = true;
    PaintRows();
}

void wdTree::UserControl_ExitFocus() {
    hasFocus_ = false;
    PaintRows();
}

void wdTree::UserControl_Terminate() {
    // Clear without painting: the window is going away.
    Select(0, 0);
    nodes_.clear();
    rows_.clear();
    ReleaseGlyphStrip();
    DisconnectImages();
    images_.reset();
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    TreeScroll.Reset();
}

// ---- properties -------------------------------------------------------------------------------------

void wdTree::ImageClass(std::shared_ptr<clsImages> ActiveImageClass) {
    // Handlers on the old library are removed first, so it no longer calls into this tree.
    DisconnectImages();
    images_ = std::move(ActiveImageClass);
    // Null leaves the tree with no library; nodes keep the image indexes they have.
    if (!images_) return;
    imageDeletedId_ = images_->ImageDeleted.Connect([this] { Images_Deleted(); });
    imagesClearedId_ = images_->ImagesCleared.Connect([this] { Images_Cleared(); });
}

void wdTree::AutoRefresh(bool value) {
    autoRefresh_ = value;
    PropertyChanged("AutoRefresh");
    if (!value) return;
    // Nodes added while refreshing was off have no rows yet, so turning it on rebuilds them.
    RebuildRows(true);
    PaintRows();
}

void wdTree::Border(bool value) {
    border_ = value;
    PropertyChanged("Border");
    // The border changes the client size, so the bars are fitted again.
    BorderStyle(value ? forms::vbBorderSingle : forms::vbBorderNone);
    FitScrollBars();
    PaintRows();
}

void wdTree::ErrorChecking(bool value) {
    errorChecking_ = value;
    PropertyChanged("ErrorChecking");
}

void wdTree::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    RebuildRows(true);
    PaintRows();
}

void wdTree::Refresh() {
    // Rows are rebuilt from the store and the bars fitted before painting.
    RebuildRows(true);
    PaintRows();
}

// ---- lookups and setters ----------------------------------------------------------------------------

int32_t wdTree::IndexOfKey(const std::string& key) const {
    // Positions are 1-based and the first match wins, so with duplicate keys every by-key call
    // reaches the earliest node.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].Key == key) return static_cast<int32_t>(i + 1);
    return 0;
}

wdTree::Node* wdTree::Find(const std::string& key) {
    const int32_t i = IndexOfKey(key);
    return i > 0 ? &At(i) : nullptr;
}

const wdTree::Node* wdTree::Find(const std::string& key) const { return const_cast<wdTree*>(this)->Find(key); }

// An index outside the store, including 0 for no selection, gives an empty key.
std::string wdTree::SelectedKey() const {
    return selectedIndex_ > 0 && selectedIndex_ <= NodeCount() ? At(selectedIndex_).Key : std::string();
}

bool wdTree::NodeValue(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n && n->Value;
}

void wdTree::NodeValue(const std::string& NodeKey, bool value) {
    const int32_t i = IndexOfKey(NodeKey);
    if (i == 0) return;
    Node& n = At(i);
    if (n.NodeType == CheckNode) {
        // Setting a check node to the value it has raises nothing.
        if (n.Value == value) return;
        n.Value = value;
        UpdateRow(n);
        // Without focus and with refreshing off the row changes but is not painted.
        if (hasFocus_ || autoRefresh_) PaintRows();
        // The event comes after the store and the row are updated.
        NodeValueChanged(NodeKey);
    } else if (n.NodeType == OptionNode) {
        // Setting an option's value always chooses it.
        if (SelectOption(n.ParentIndex, i) && (hasFocus_ || autoRefresh_)) PaintRows();
    }
}

int32_t wdTree::NodeChildren(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n ? n->Children : 0;
}

bool wdTree::NodeEnabled(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n && n->Enabled;
}

// Copies the node into its row, when it has one, and repaints.
void wdTree::UpdateRow(const Node& node) {
    // Rows hold copies of nodes, so a node's change shows only once it is copied here or the rows
    // are rebuilt.
    for (auto& r : rows_)
        if (r.Index == node.Index) {
            r.Text = node.Text;
            r.Enabled = node.Enabled;
            r.Value = node.Value;
            r.ImageIndex = node.ImageIndex;
            r.ImageKey = node.ImageKey;
        }
}

void wdTree::NodeEnabled(const std::string& NodeKey, bool value) {
    Node* n = Find(NodeKey);
    if (!n) return;
    n->Enabled = value;
    // With refreshing off, or the node hidden, only the store changes; the next rebuild copies it.
    if (!autoRefresh_ || RowOf(n->Index) == 0) return;
    UpdateRow(*n);
    PaintRows();
}

std::string wdTree::NodeImage(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n ? n->ImageKey : std::string();
}

void wdTree::NodeImage(const std::string& NodeKey, const std::string& value) {
    Node* n = Find(NodeKey);
    if (!n || !images_) return;
    // A key the library does not know leaves the node's image unchanged.
    const int32_t index = images_->ReturnIndex(value);
    if (index <= 0) return;
    n->ImageKey = value;
    n->ImageIndex = index;
    if (!autoRefresh_ || RowOf(n->Index) == 0) return;
    UpdateRow(*n);
    PaintRows();
}

std::string wdTree::NodeKey(int32_t NodeIndex) const {
    // Outside the store the key is empty.
    return NodeIndex >= 1 && NodeIndex <= NodeCount() ? At(NodeIndex).Key : std::string();
}

std::string wdTree::NodeParent(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n ? n->ParentKey : std::string();
}

std::string wdTree::NodeTag(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n ? n->Tag : std::string();
}

void wdTree::NodeTag(const std::string& NodeKey, const std::string& value) {
    // The tag is never painted, so no repaint follows.
    if (Node* n = Find(NodeKey)) n->Tag = value;
}

std::string wdTree::NodeText(const std::string& NodeKey) const {
    const Node* n = Find(NodeKey);
    return n ? n->Text : std::string();
}

void wdTree::NodeText(const std::string& NodeKey, const std::string& value) {
    Node* n = Find(NodeKey);
    if (!n) return;
    n->Text = value;
    if (!autoRefresh_ || RowOf(n->Index) == 0) return;
    UpdateRow(*n);
    PaintRows();
}

bool wdTree::NodeVisible(const std::string& NodeKey) const {
    // Visible means having a row, that is every ancestor expanded, whether or not the row is
    // scrolled into view.
    return std::any_of(rows_.begin(), rows_.end(), [&](const Node& r) { return r.Key == NodeKey; });
}

void wdTree::FormatNode(const std::string& NodeKey, std::optional<float>, std::optional<bool> FontBold,
                        std::optional<bool> FontItalic, std::optional<bool> FontUnderline,
                        std::optional<bool> FontStrike, std::optional<int32_t> FontColor) {
    Node* n = Find(NodeKey);
    if (!n) return;
    // Only the styles passed in change; the size argument is ignored.
    if (FontBold) n->Bold = *FontBold;
    if (FontItalic) n->Italic = *FontItalic;
    if (FontUnderline) n->Underline = *FontUnderline;
    if (FontStrike) n->Strike = *FontStrike;
    if (FontColor) n->ForeColor = *FontColor;
    if (!autoRefresh_) return;
    // Bold changes the measured width, so rows and bars are rebuilt.
    RebuildRows(true);
    PaintRows();
}

void wdTree::Select(int32_t index, int32_t row) {
    // Neither paints nor raises an event, so callers can move the selection quietly.
    selectedIndex_ = index;
    selectedRow_ = row;
}

void wdTree::SelectNode(const std::string& NodeKey) {
    const int32_t i = IndexOfKey(NodeKey);
    // Choosing the selected node again does nothing and raises nothing.
    if (i == 0 || i == selectedIndex_) return;
    selectedIndex_ = i;
    // Expands every closed ancestor and scrolls the node into view before its row is read.
    EnsureVisible(i, true);
    selectedRow_ = RowOf(i);
    PaintRows();
    // NodeSelected follows the repaint.
    NodeSelected.Raise(NodeKey);
}

void wdTree::ShowNode(const std::string& NodeKey) {
    const int32_t i = IndexOfKey(NodeKey);
    // Unlike SelectNode, the selection stays where it was.
    if (i > 0) EnsureVisible(i, true);
}

// ---- the store's links ------------------------------------------------------------------------------

void wdTree::MarkLastChild(int32_t parentIndex) {
    // Among children of a parent, the last in store order is marked; a parentIndex of 0 marks the
    // last root.
    int32_t last = 0;
    for (auto& n : nodes_) {
        if (n.ParentIndex != parentIndex) continue;
        n.IsLast = false;
        last = n.Index;
    }
    if (last > 0) At(last).IsLast = true;
}

// The node a parent key names. A key that leads back to the node itself
// (possible with duplicate keys) would loop every walk up the tree, so such
// a node counts as a root.
int32_t wdTree::ParentOf(int32_t index) const {
    const Node& n = At(index);
    if (n.ParentKey.empty()) return 0;
    int32_t p = IndexOfKey(n.ParentKey);
    // The walk is capped at NodeCount steps. Example: A's parent is B and B's parent is A;
    // ParentOf(A) finds B, climbs to A, meets itself and returns 0.
    for (int32_t up = p, steps = 0; up > 0 && steps <= NodeCount(); ++steps) {
        if (up == index) return 0;
        const std::string& key = At(up).ParentKey;
        up = key.empty() ? 0 : IndexOfKey(key);
    }
    return p;
}

void wdTree::Recount() {
    // Parents come first because each node's count is found from its children's ParentIndex.
    for (auto& n : nodes_) n.ParentIndex = ParentOf(n.Index);
    // Counts are reset before counting, so a sort or delete never adds to old counts.
    for (auto& n : nodes_) n.Children = 0;
    for (const auto& n : nodes_)
        if (n.ParentIndex > 0) ++At(n.ParentIndex).Children;
}

bool wdTree::IsDescendant(int32_t index, int32_t ancestor) const {
    // Capped at NodeCount steps, so a parent chain that loops ends with false.
    for (int32_t p = At(index).ParentIndex, steps = 0; p > 0 && steps <= NodeCount(); p = At(p).ParentIndex, ++steps)
        if (p == ancestor) return true;
    return false;
}

// Chooses one option of a group; raises NodeValueChanged for each node it
// changes, at once and in store order. Handlers may change the tree, so each
// step re-reads the store.
bool wdTree::SelectOption(int32_t parentIndex, int32_t nodeIndex) {
    bool changed = false;
    // NodeCount is read again on each pass, since a handler may add or delete nodes.
    for (int32_t i = 1; i <= NodeCount(); ++i) {
        Node& n = At(i);
        if (n.ParentIndex != parentIndex) continue;
        const bool chosen = i == nodeIndex;
        if (n.Value == chosen) continue;
        n.Value = chosen;
        UpdateRow(n);
        changed = true;
        // A copy of the key is raised, since the handler may change the store the node lives in.
        const std::string key = n.Key;
        NodeValueChanged(key);
    }
    return changed;
}

bool wdTree::ShowMessage(const std::string& text, const std::string& title) const {
    // An exclamation box with only OK; the result is always false.
    modFile::ShowMessage(text, modFile::vbExclamation | modFile::vbOKOnly, title);
    return false;
}

// ---- adding ----------------------------------------------------------------------------------------------

void wdTree::AddNode(const std::string& Key, const std::string& Parent, const std::string& Text,
                     const std::string& ImageKey, int32_t NodeType) {
    // With ErrorChecking off a duplicate key is added, and a parent key that is not found makes
    // the node a root at level 0.
    if (errorChecking_) {
        if (IndexOfKey(Key) > 0) {
            ShowMessage("The node " + Key + " already exists in the tree.", "wdTree_AddNode");
            return;
        }
        if (!Parent.empty() && IndexOfKey(Parent) == 0) {
            ShowMessage("The parental node " + Parent + " does not exist in the tree.", "wdTree_AddNode");
            return;
        }
    }
    Node n;
    n.Key = Key;
    n.Text = Text;
    n.ParentKey = Parent;
    n.NodeType = NodeType;
    n.ForeColor = forms::vbWindowText;
    if (images_ && !ImageKey.empty()) n.ImageIndex = images_->ReturnIndex(ImageKey);
    // The image key is kept only when the library found it.
    if (n.ImageIndex > 0) n.ImageKey = ImageKey;
    // A node under an earlier duplicate key hangs under the first node with that key.
    const int32_t parent = Parent.empty() ? 0 : IndexOfKey(Parent);
    if (parent > 0) {
        ++At(parent).Children;
        n.ParentIndex = parent;
        n.Level = At(parent).Level + 1;
    }
    // A node's Index is always its 1-based place in the store.
    n.Index = NodeCount() + 1;
    nodes_.push_back(std::move(n));
    // The new node is now the last of its siblings.
    MarkLastChild(parent);
    // Rows and bars are rebuilt but nothing is painted.
    if (autoRefresh_) RebuildRows(true);
}

// ---- the visible rows and scrolling -------------------------------------------------------------------

void wdTree::RebuildRows(bool withRanges) {
    // Rows come from the roots in store order, each followed by its expanded children.
    rows_.clear();
    contentWidth_ = 0;
    for (int32_t i = 1; i <= NodeCount(); ++i)
        if (At(i).ParentIndex == 0) AppendRows(i, 0);
    contentHeight_ = kRowHeight * static_cast<int32_t>(rows_.size());
    // A selected node whose row is hidden gets row 0.
    selectedRow_ = RowOf(selectedIndex_);
    // Passing false leaves the bars' ranges alone, so CollapseTree can animate within the old
    // range first.
    if (withRanges) FitScrollBars();
}

// A node's row, then its children's rows when it is expanded. The depth is
// bounded by the store's size, so no link can make the walk endless.
void wdTree::AppendRows(int32_t index, int depth) {
    if (depth > NodeCount()) return;
    const Node& n = At(index);
    rows_.push_back(n);
    contentWidth_ = std::max(contentWidth_, RowWidth(n));
    // Collapsed or childless nodes add only their own row.
    if (!n.Expanded || n.Children == 0) return;
    // Children follow store order, so sorting the store sorts the rows.
    for (int32_t c = 1; c <= NodeCount(); ++c)
        if (c != index && At(c).ParentIndex == index) AppendRows(c, depth + 1);
}

int32_t wdTree::RowWidth(const Node& node) const {
    // Example: a level 0 check node with an image and text 40 pixels wide is 23 + 40 + 19 + 19 =
    // 101 pixels.
    return node.Level * kIndent + kRowBaseWidth + MeasureText(node) + (node.NodeType != PlainNode ? kBoxRoom : 0) +
           (node.ImageIndex > 0 ? kImageRoom : 0);
}

// The text's width on the control's own DC, in its font with the node's
// bold flag (the other styles are not applied when measuring). A copy of the
// font is measured so the control's own font object is left as it is.
int32_t wdTree::MeasureText(const Node& node) const {
    forms::Font f = Font();
    f.Bold(node.Bold);
    f.Italic(false);
    f.Underline(false);
    f.Strikethrough(false);
    const gdi::HDC dc = const_cast<wdTree*>(this)->hDC();
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, f.Handle());
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32A(dc, node.Text, -1, &size);
    // The DC gets its old font back once the text is measured.
    if (old) gdi::SelectObject(dc, old);
    return size.cx;
}

int32_t wdTree::RowOf(int32_t index) const {
    // Returns the 1-based row of a node, or 0 when it has none.
    if (index <= 0) return 0;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].Index == index) return static_cast<int32_t>(r + 1);
    return 0;
}

std::vector<std::string> wdTree::VisibleKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : rows_) keys.push_back(r.Key);
    return keys;
}

int32_t wdTree::InnerWidth() const {
    win::RECT rc{};
    win::GetClientRect(hWnd(), &rc);
    return rc.right - rc.left;
}

int32_t wdTree::InnerHeight() const {
    win::RECT rc{};
    win::GetClientRect(hWnd(), &rc);
    return rc.bottom - rc.top;
}

void wdTree::FitScrollBars() {
    if (!TreeScroll) return;
    // Each bar is sized to its content against the client area in the same direction.
    listscroll::PassOver([&] { listscroll::Fit(*TreeScroll, sbHorz, contentWidth_, InnerWidth()); });
    listscroll::PassOver([&] { listscroll::Fit(*TreeScroll, sbVert, contentHeight_, InnerHeight()); });
}

int32_t wdTree::HorizontalPosition() const { return listscroll::Position(TreeScroll.Get(), sbHorz); }
int32_t wdTree::VerticalPosition() const { return listscroll::Position(TreeScroll.Get(), sbVert); }

void wdTree::EnsureVisible(int32_t index, bool expanding) {
    // An index outside the store does nothing.
    if (nodes_.empty() || index <= 0 || index > NodeCount()) return;
    if (expanding && RowOf(index) == 0) {
        // Every ancestor is opened, at most Level steps up.
        for (int32_t p = At(index).ParentIndex, steps = 0; p > 0 && steps < At(index).Level;
             p = At(p).ParentIndex, ++steps)
            At(p).Expanded = true;
        RebuildRows(true);
        FitScrollBars();
        PaintRows();
    }
    const int32_t row = RowOf(index);
    if (row == 0 || !TreeScroll) return;
    // The row's top relative to the visible area.
    const int32_t y = (row - 1) * kRowHeight - VerticalPosition();
    const int32_t height = InnerHeight();
    if (y >= 0 && y + kRowHeight <= height) return;
    // A row above the view becomes the top row; a row below becomes the bottom row, capped at the
    // bar's maximum.
    if (y < 0)
        TreeScroll->Value(sbVert, std::max((row - 1) * kRowHeight, 0));
    else
        TreeScroll->Value(sbVert, std::min(row * kRowHeight - height, TreeScroll->Max(sbVert)));
}

int32_t wdTree::RowTop(int32_t index) const {
    const int32_t height = InnerHeight();
    int32_t top = -VerticalPosition();
    for (const auto& r : rows_) {
        if (top >= height) break;
        // A row partly above the view gives its negative top; a row wholly above, below the view
        // or hidden gives 0.
        if (r.Index == index) return top + kRowHeight > 0 ? top : 0;
        top += kRowHeight;
    }
    return 0;
}

int32_t wdTree::FirstRowOnScreen() const {
    const int32_t height = InnerHeight();
    int32_t top = -VerticalPosition();
    for (size_t r = 0; r < rows_.size(); ++r, top += kRowHeight) {
        // Returns the 1-based number of the first row whose top is at or below the view's top; 0
        // when none is in view.
        if (top >= height) return 0;
        if (top >= 0) return static_cast<int32_t>(r + 1);
    }
    return 0;
}

// Three rows a step with a short pause, each step repainting through the
// bar's Change event; then the exact target.
void wdTree::AnimateUpTo(int32_t target) {
    const int32_t current = TreeScroll->Value(sbVert);
    if (target > current) {
        // Steps may stop short of the target; the last line sets it exactly.
        for (int32_t v = current; v <= target; v += kScrollStep) {
            TreeScroll->Value(sbVert, v);
            win::Sleep(kPauseAfterStepMs);
        }
    }
    TreeScroll->Value(sbVert, target);
}

void wdTree::AnimateDownTo(int32_t target) {
    // Starts at the current value, so the first step repaints without moving.
    for (int32_t v = TreeScroll->Value(sbVert); v >= target; v -= kScrollStep) {
        TreeScroll->Value(sbVert, v);
        win::Sleep(kPauseAfterStepMs);
    }
    TreeScroll->Value(sbVert, target);
}

// ---- expanding and collapsing ----------------------------------------------------------------------------

void wdTree::ExpandTree(const std::string& NodeKey) {
    const int32_t i = IndexOfKey(NodeKey);
    // No children, already expanded or unknown: nothing changes and NodeExpanded is not raised.
    if (i == 0 || At(i).Children == 0 || At(i).Expanded) return;
    const auto before = static_cast<int32_t>(rows_.size());
    At(i).Expanded = true;
    RebuildRows(true);
    const int32_t added = static_cast<int32_t>(rows_.size()) - before;
    const int32_t y = RowTop(i);
    const int32_t height = InnerHeight();
    const int32_t page = height / kRowHeight;
    // Scrolling happens only when the node's row is on screen; otherwise nothing is painted here.
    if (height > y && y + kRowHeight >= 0 && TreeScroll) {
        const int32_t row = std::max(RowOf(i), 1);
        // More new rows than fit in the window: scroll so the expanded node is the top row.
        if (added >= page) {
            PaintRows();
            win::Sleep(kPauseBeforeScrollMs);
            AnimateUpTo((row - 1) * kRowHeight);
        } else if (y + kRowHeight + added * kRowHeight > height) {
            PaintRows();
            win::Sleep(kPauseBeforeScrollMs);
            AnimateUpTo((row + added) * kRowHeight - height);
        } else {
            PaintRows();
        }
    }
    NodeExpanded(NodeKey);
}

void wdTree::CollapseTree(const std::string& NodeKey) {
    const int32_t i = IndexOfKey(NodeKey);
    if (i == 0 || At(i).Children == 0 || !At(i).Expanded) return;
    bool owed = false;
    // A selection inside the collapsed branch moves to the node; its NodeSelected waits until
    // after NodeCollapsed.
    if (selectedIndex_ > 0 && IsDescendant(selectedIndex_, i)) {
        Select(i, RowOf(i));
        owed = true;
    }
    const auto before = static_cast<int32_t>(rows_.size());
    At(i).Expanded = false;
    const int32_t y = RowTop(i);
    const int32_t height = InnerHeight();
    if (height > y && y + kRowHeight >= 0 && TreeScroll) {
        // Ranges are fitted only after the animation, so the scroll value is not cut short first.
        RebuildRows(false);
        PaintRows();
        win::Sleep(kPauseBeforeScrollMs);
        const int32_t removed = before - static_cast<int32_t>(rows_.size());
        // At most one window of rows is scrolled back.
        const int32_t n = std::min(removed, height / kRowHeight);
        if (y + kRowHeight + n * kRowHeight > height) {
            const int32_t target = TreeScroll->Value(sbVert) - n * kRowHeight;
            // A target of 0 or less leaves the scroll where it is.
            if (target > 0) AnimateDownTo(target);
        }
        FitScrollBars();
        EnsureVisible(i, false);
        PaintRows();
    } else {
        RebuildRows(true);
        PaintRows();
    }
    NodeCollapsed(NodeKey);
    if (owed) NodeSelected.Raise(NodeKey);
}

// ---- sorting -----------------------------------------------------------------------------------------------

void wdTree::SortBranch(const std::string& ParentKey) {
    const std::string wanted = Folded(ParentKey);
    // An empty ParentKey matches the roots.
    std::vector<int32_t> positions;
    for (const auto& n : nodes_)
        if (Folded(n.ParentKey) == wanted) positions.push_back(n.Index);
    if (positions.empty()) return;
    std::vector<Node> copies;
    for (int32_t p : positions) copies.push_back(At(p));
    // The selection follows its node wherever the sort puts it.
    const auto selectedAt = std::find(positions.begin(), positions.end(), selectedIndex_);
    size_t selectedCopy =
        selectedAt == positions.end() ? copies.size() : static_cast<size_t>(selectedAt - positions.begin());

    // Bubble passes stop at the first pass without a swap; equal texts never swap, so their order
    // is kept.
    for (size_t pass = 1; pass < copies.size(); ++pass) {
        bool swapped = false;
        for (size_t j = 0; j + 1 < copies.size(); ++j) {
            if (Folded(copies[j].Text) <= Folded(copies[j + 1].Text)) continue;
            std::swap(copies[j], copies[j + 1]);
            // selectedCopy follows the selected node through each swap.
            if (selectedCopy == j)
                selectedCopy = j + 1;
            else if (selectedCopy == j + 1)
                selectedCopy = j;
            swapped = true;
        }
        if (!swapped) break;
    }
    for (size_t k = 0; k < positions.size(); ++k) {
        // The sorted nodes go back into the same store positions, with Index and IsLast set for
        // their new places.
        Node& slot = At(positions[k]);
        slot = copies[k];
        slot.Index = positions[k];
        slot.IsLast = k + 1 == positions.size();
    }
    if (selectedCopy < copies.size()) selectedIndex_ = positions[selectedCopy];
    // Children name their parent by key, so after the moves every ParentIndex and count is found
    // again.
    Recount();
    if (!autoRefresh_) return;
    RebuildRows(true);
    PaintRows();
}

// ---- deleting ------------------------------------------------------------------------------------------------

void wdTree::DeleteNode(const std::string& NodeKey) {
    const int32_t target = IndexOfKey(NodeKey);
    if (target == 0) {
        // An unknown key shows a message whatever ErrorChecking is set to.
        ShowMessage("The node " + NodeKey + " does not exist in the tree.", "wdTree_DeleteNode");
        return;
    }
    if (NodeCount() == 1) {
        // Deleting the only node clears the whole tree.
        Clear();
        return;
    }
    const int32_t parent = At(target).ParentIndex;
    if (parent > 0) --At(parent).Children;
    const int32_t oldRow = selectedRow_;
    const bool selectionRemoved =
        selectedIndex_ > 0 && (selectedIndex_ == target || IsDescendant(selectedIndex_, target));

    // Keep the rest in order; note where the parent and the selection move.
    std::vector<Node> kept;
    int32_t newParent = 0, newSelected = 0;
    // The node and all its descendants go; the rest keep their order, renumbered from 1.
    for (int32_t i = 1; i <= NodeCount(); ++i) {
        if (i == target || IsDescendant(i, target)) continue;
        kept.push_back(At(i));
        const auto position = static_cast<int32_t>(kept.size());
        if (i == parent) newParent = position;
        if (i == selectedIndex_) newSelected = position;
        kept.back().Index = position;
    }
    nodes_ = std::move(kept);
    for (auto& n : nodes_)
        if (n.ParentIndex > 0) n.ParentIndex = ParentOf(n.Index);
    MarkLastChild(newParent);
    // A removed selection leaves none for now.
    selectedIndex_ = selectionRemoved ? 0 : newSelected;
    RebuildRows(true);

    // No rows left, or a selected node that had no row: the selection is cleared.
    if (rows_.empty() || oldRow == 0) {
        Select(0, 0);
    } else if (selectionRemoved) {
        auto r = oldRow;
        const auto count = static_cast<int32_t>(rows_.size());
        // The row where the selection was goes to the row now in that place, or to the last row
        // when it is past the end.
        if (r > count) {
            r = count;
        } else if (newParent > 0 && rows_[static_cast<size_t>(r - 1)].ParentIndex != newParent &&
                   At(newParent).Children > 0) {
            // If the row now in that place is not a child of the parent and the parent still has
            // children, the row above is taken instead.
            r = r - 1;
        }
        r = std::max(r, 1);
        Select(rows_[static_cast<size_t>(r - 1)].Index, r);
        NodeSelected.Raise(rows_[static_cast<size_t>(r - 1)].Key);
    }
    // A selection that survived keeps its node and raises no event.
    PaintRows();
}

void wdTree::Clear() {
    // Selection first, so nothing points at a node that is gone.
    Select(0, 0);
    nodes_.clear();
    RebuildRows(true);
    PaintRows();
}

// ---- image library ---------------------------------------------------------------------------------------------

void wdTree::DisconnectImages() {
    // Without a library there is nothing to disconnect.
    if (!images_) return;
    images_->ImageDeleted.Disconnect(imageDeletedId_);
    images_->ImagesCleared.Disconnect(imagesClearedId_);
    imageDeletedId_ = imagesClearedId_ = 0;
}

void wdTree::Images_Deleted() {
    const auto relook = [&](Node& n) {
        // Nodes without an image are skipped; rows are copies, so they are looked up too.
        if (n.ImageIndex <= 0) return;
        n.ImageIndex = images_ ? images_->ReturnIndex(n.ImageKey) : 0;
        // A node whose image has left the library loses its key as well.
        if (n.ImageIndex == 0) n.ImageKey.clear();
    };
    for (auto& n : nodes_) relook(n);
    for (auto& r : rows_) relook(r);
    if (autoRefresh_) RebuildRows(true);
}

void wdTree::Images_Cleared() {
    // Every node and row loses its image at once.
    for (auto* list : {&nodes_, &rows_})
        for (auto& n : *list) {
            n.ImageIndex = 0;
            n.ImageKey.clear();
        }
    if (autoRefresh_) RebuildRows(true);
}

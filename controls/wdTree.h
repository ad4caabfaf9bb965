#pragma once
// The program's own tree: keyed nodes in a store, one selected node, check
// and option nodes, images of the shared image library, per-node font styles
// and text colour, expanding and collapsing with a short scrolling animation,
// and both standard scroll bars of its window.
//
// Node keys compare exactly (letter case counts, nothing is trimmed). With
// ErrorChecking off duplicate keys are accepted; every lookup then finds the
// first node with the key.
//
// Sections of the implementation: wdTree.cpp (the store, the visible rows,
// expanding, collapsing, sorting, deleting, properties) and wdTreeDraw.cpp
// (the glyph strip, painting, the mouse and the keyboard).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/EventWithValue.h"
#include "platform/com/Events.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/Types.h"
#include "platform/vb/Event.h"
#include "winsupport/Pewterkit.h"

class clsImages;

class wdTree : public forms::UserControl {
public:
    enum NodeKind : int32_t { PlainNode = 0, CheckNode = 1, OptionNode = 2 };

    static constexpr int32_t kRowHeight = 18;
    // Each level indents by one tile of the glyph strip.
    static constexpr int32_t kIndent = 19;
    static constexpr int32_t kTileWidth = 19;
    static constexpr int32_t kTileCount = 13;
    static constexpr int32_t kStripWidth = kTileWidth * kTileCount;
    // The pauses of the expand and collapse animation, and its step.
    static constexpr uint32_t kPauseBeforeScrollMs = 50;
    static constexpr uint32_t kPauseAfterStepMs = 5;
    static constexpr int32_t kScrollStep = 3 * kRowHeight;

    wdTree(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdTree() override;

    // ---- properties ----
    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass);
    bool AutoRefresh() const { return autoRefresh_; }
    void AutoRefresh(bool value);
    bool Border() const { return border_; }
    void Border(bool value);
    bool ErrorChecking() const { return errorChecking_; }
    void ErrorChecking(bool value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);

    // ---- members in slot order ----
    // NodeSelected() is the selected node's key ("" for none); as an event
    // it is raised with the key of the node the selection moved to.
    EventWithValue<std::string, const std::string&> NodeSelected{[this] { return SelectedKey(); }};
    void SelectNode(const std::string& NodeKey);
    void SortBranch(const std::string& ParentKey);
    bool NodeExist(const std::string& NodeKey) const { return IndexOfKey(NodeKey) > 0; }
    bool NodeValue(const std::string& NodeKey) const;
    void NodeValue(const std::string& NodeKey, bool value);
    int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }
    int32_t NodeIndex(const std::string& NodeKey) const { return IndexOfKey(NodeKey); }
    int32_t NodeChildren(const std::string& NodeKey) const;
    bool NodeEnabled(const std::string& NodeKey) const;
    void NodeEnabled(const std::string& NodeKey, bool value);
    std::string NodeImage(const std::string& NodeKey) const;
    void NodeImage(const std::string& NodeKey, const std::string& value);
    std::string NodeKey(int32_t NodeIndex) const;
    std::string NodeParent(const std::string& NodeKey) const;
    std::string NodeTag(const std::string& NodeKey) const;
    void NodeTag(const std::string& NodeKey, const std::string& value);
    std::string NodeText(const std::string& NodeKey) const;
    void NodeText(const std::string& NodeKey, const std::string& value);
    bool NodeVisible(const std::string& NodeKey) const;
    // FontSize is accepted and has no effect: every row uses the control's font size.
    void FormatNode(const std::string& NodeKey, std::optional<float> FontSize = {}, std::optional<bool> FontBold = {},
                    std::optional<bool> FontItalic = {}, std::optional<bool> FontUnderline = {},
                    std::optional<bool> FontStrike = {}, std::optional<int32_t> FontColor = {});
    void CollapseTree(const std::string& NodeKey);
    void ExpandTree(const std::string& NodeKey);
    void ShowNode(const std::string& NodeKey);
    void AddNode(const std::string& Key, const std::string& Parent, const std::string& Text,
                 const std::string& ImageKey = {}, int32_t NodeType = PlainNode);
    void DeleteNode(const std::string& NodeKey);
    void Clear();
    void Refresh() override;

    // ---- events (in declaration order; NodeSelected above) ----
    vb::Event<const std::string&> NodeValueChanged;
    vb::Event<const std::string&> NodeCollapsed;
    vb::Event<const std::string&> NodeExpanded;
    vb::Event<const std::string&> NodeDblClicked;
    vb::Event<const std::string&, int16_t> NodeMouseDown;  // NodeKey, Button
    vb::Event<int16_t&, int16_t&> KeyDown;                 // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;                          // KeyAscii

    com::Ptr<Pewterkit::_clsScrollbar> TreeScroll;

    // For checks: the visible rows' keys in display order, the content size
    // and the inner size in whole pixels.
    std::vector<std::string> VisibleKeys() const;
    int32_t ContentWidth() const { return contentWidth_; }
    int32_t InnerWidth() const;
    int32_t InnerHeight() const;
    // The strip's x of the tile the row of the node shows; -1 without a row.
    int32_t TileOf(const std::string& NodeKey) const;
    // The glyph strip's device context (tiles side by side).
    gdi::HDC GlyphStrip() const { return strip_.dc; }

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_KeyPress(int16_t& KeyAscii) override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Terminate() override;

private:
    struct Node {
        int32_t Index = 0;
        std::string Key;
        std::string Text;
        int32_t ImageIndex = 0;
        std::string ImageKey;
        int32_t ParentIndex = 0;
        std::string ParentKey;
        int32_t Level = 0;
        int32_t Children = 0;
        bool IsLast = false;
        bool Expanded = false;
        bool Enabled = true;
        int32_t NodeType = PlainNode;
        bool Value = false;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool Strike = false;
        int32_t ForeColor = 0;
        std::string Tag;
    };
    struct GlyphStripDC {
        gdi::HDC dc = 0;
        gdi::HBITMAP bitmap = 0;
        gdi::HGDIOBJ original = 0;
    };

    // store
    int32_t IndexOfKey(const std::string& key) const;
    Node* Find(const std::string& key);
    const Node* Find(const std::string& key) const;
    Node& At(int32_t index) { return nodes_[static_cast<size_t>(index - 1)]; }
    const Node& At(int32_t index) const { return nodes_[static_cast<size_t>(index - 1)]; }
    std::string SelectedKey() const;
    void MarkLastChild(int32_t parentIndex);
    void Recount();
    int32_t ParentOf(int32_t index) const;
    bool IsDescendant(int32_t index, int32_t ancestor) const;
    bool SelectOption(int32_t parentIndex, int32_t nodeIndex);
    void UpdateRow(const Node& node);

    // visible rows
    void RebuildRows(bool withRanges);
    void AppendRows(int32_t index, int depth);
    int32_t RowWidth(const Node& node) const;
    int32_t MeasureText(const Node& node) const;
    int32_t RowOf(int32_t index) const;
    void FitScrollBars();
    int32_t HorizontalPosition() const;
    int32_t VerticalPosition() const;
    void EnsureVisible(int32_t index, bool expanding);
    int32_t RowTop(int32_t index) const;
    int32_t FirstRowOnScreen() const;
    void AnimateUpTo(int32_t target);
    void AnimateDownTo(int32_t target);
    void Select(int32_t index, int32_t row);
    bool ShowMessage(const std::string& text, const std::string& title) const;

    // wdTreeDraw.cpp
    void BuildGlyphStrip();
    void ReleaseGlyphStrip();
    void PaintRows();
    void DrawRow(Pewterkit::_clsDC& dc, const Node& row, int32_t rowNumber, int32_t h);
    int32_t TileFor(const Node& row, int32_t rowNumber) const;
    void HitTest(int16_t Button, float X, float Y, bool DoubleClick);
    void ToggleExpansion(const std::string& key);
    void ToggleValue(int32_t index);
    // The row (1-based among the shown rows) keys act on: the selected one
    // or, with none, the first on screen; 0 without rows.
    int32_t FocusRowNumber() const;
    void MoveBy(int32_t rows);
    void DrawDesignView();

    // image library
    void Images_Deleted();
    void Images_Cleared();
    void DisconnectImages();

    std::vector<Node> nodes_;
    std::vector<Node> rows_;
    int32_t selectedIndex_ = 0;
    int32_t selectedRow_ = 0;
    bool hasFocus_ = false;
    int16_t lastButton_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    int32_t contentWidth_ = 0;
    int32_t contentHeight_ = 0;
    bool autoRefresh_ = true;
    bool border_ = true;
    bool errorChecking_ = true;

    GlyphStripDC strip_;
    std::shared_ptr<clsImages> images_;
    int imageDeletedId_ = 0;
    int imagesClearedId_ = 0;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

#pragma once
// The pool administrator's comment at the top of a screen. The panel sizes
// its own height to the comment: one 16-pixel row when collapsed or empty,
// a row per wrapped line when open, at most six rows with a scroll bar
// beyond. A comment of several lines gets a plus or minus box at its left;
// clicking it collapses or opens the panel and raises CommentsResized so
// the host can lay its screen out again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Events.h"
#include "platform/forms/UserControl.h"
#include "winsupport/Pewterkit.h"

class usrComment : public forms::UserControl {
public:
    usrComment(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~usrComment() override;

    // "" or a text ending in CR LF. Writing trims spaces (never CR or LF)
    // at both ends, adds the final CR LF, lays out and repaints.
    const std::string& Comment() const { return comment_; }
    void Comment(const std::string& value);
    // Collapsed. Writing repaints; the height follows at the next layout.
    bool Closed() const { return closed_; }
    void Closed(bool value);
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t value);
    // Text, glyph and line colour.
    int32_t TextColor() const { return textColor_; }
    void TextColor(int32_t value);
    void DrawComment();

    // The wrapped lines of the last wrap, indexed 0 to LineCount; with the
    // comment's final CR LF, LineCount is the number of text lines.
    int32_t LineCount() const { return lineCount_; }
    const std::vector<std::string>& Lines() const { return lines_; }

    // After a click on the box opened or collapsed the panel.
    vb::Event<> CommentsResized;

    com::Ptr<Pewterkit::_clsScrollbar> ScrollBar;

    static constexpr int32_t kRowHeight = 16;
    static constexpr int32_t kMaxRows = 6;
    static constexpr int32_t kTextIndent = 20;
    // The control's own font is drawn at this size; only its face name counts.
    static constexpr float kFontSize = 8;
    static constexpr const char* kClosedText = "Open to see Pool Administrator's comments...";
    static constexpr const char* kDesignPrefix = "usrComment: ";

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override { Layout(); }
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_Terminate() override;

private:
    void WrapComment();
    void Layout();
    void SizeToRows();
    void SetRows(int32_t rows);
    void HideScrollBar();
    void FitScrollBar();
    void DrawGlyph(Pewterkit::_clsDC& dc, bool plus);
    void DrawDesignView();
    int32_t PanelWidth() const;
    int32_t PanelHeight() const;
    bool HasGlyph() const { return !comment_.empty() && lineCount_ > 1; }

    std::string comment_;
    bool closed_ = false;
    int32_t backColor_;
    int32_t textColor_;
    std::vector<std::string> lines_;
    int32_t lineCount_ = 0;
    // The glyph box of the last paint, for hit-testing clicks.
    int32_t glyphTop_ = 0;
    int32_t glyphBottom_ = 0;
    // The last mouse position, button and shift, replayed by a double click.
    float lastX_ = 0;
    float lastY_ = 0;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    bool layingOut_ = false;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

#pragma once
// A panel of help entries: each a topic title in bold followed by its
// description word-wrapped to the panel's width, a blank line between
// entries. It scrolls vertically, pixel by pixel, when the lines do not fit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Events.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "winsupport/Pewterkit.h"

class usrHelp : public forms::UserControl {
public:
    usrHelp(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~usrHelp() override;

    // Appends an entry; repaints, then lays out.
    void AddHelp(const std::string& Topic, const std::string& Description);
    // Removes every entry; repaints, then lays out.
    void Clear();

    // The colour behind the panel, shown in its corner pixels when rounded.
    int32_t AppColor() const { return appColor_; }
    void AppColor(int32_t value);
    // The background of the lines.
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t value);
    // True: a single-line window border. False: a one-pixel frame in BorderColor.
    bool Border() const { return border_; }
    void Border(bool value);
    int32_t BorderColor() const { return borderColor_; }
    void BorderColor(int32_t value);
    // Face name and size of the lines.
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);
    bool RoundedCorners() const { return roundedCorners_; }
    void RoundedCorners(bool value);
    // Colour of description lines and of topic lines.
    int32_t TextColor() const { return textColor_; }
    void TextColor(int32_t value);
    int32_t TopicColor() const { return topicColor_; }
    void TopicColor(int32_t value);

    // The lines shown, as built by the last repaint; while the box is
    // hidden, as its entries wrap at its present width.
    struct DisplayLine {
        bool Topic = false;
        std::string Text;
    };
    const std::vector<DisplayLine>& Lines() const;

    forms::PictureBox picHelp;
    com::Ptr<Pewterkit::_clsScrollbar> ScrollBar;

    static constexpr int32_t kLineHeight = 14;
    static constexpr int32_t kTextIndent = 2;
    // The wrap width is picHelp's width less this.
    static constexpr int32_t kWrapMargin = 4;
    static constexpr int32_t kDefaultBorderColor = 0x808080;
    static constexpr const char* kDesignText = "Vantrel Help Control";

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override { PaintFrame(); }
    void UserControl_Resize() override { Layout(); }
    void UserControl_Terminate() override;

private:
    struct Entry {
        std::string Topic;
        std::string Description;
    };
    void DrawHelp();
    void DrawDesignView();
    void BuildLines(Pewterkit::_clsDC& dc);
    void WrapNow();
    void DrawLine(Pewterkit::_clsDC& dc, const DisplayLine& line);
    void Layout();
    void PlaceHelpBox();
    void FitScrollBar();
    void PaintFrame();
    void ApplyBorder();
    int32_t HelpWidth() const;
    int32_t HelpHeight() const;

    std::vector<Entry> entries_;
    std::vector<DisplayLine> lines_;
    bool refitWhenShown_ = false;  // changed while hidden: fit the bar when shown
    bool linesStale_ = false;      // changed while hidden: lines_ not wrapped yet
    int32_t appColor_;
    int32_t backColor_;
    bool border_ = false;
    int32_t borderColor_ = kDefaultBorderColor;
    bool roundedCorners_ = false;
    int32_t textColor_ = 0;
    int32_t topicColor_ = 0;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
};

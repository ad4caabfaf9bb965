#pragma once
// The program's own toolbar: one row of keyed buttons drawn flat, with a
// raised frame under the mouse, a sunken look while pressed or switched on,
// a tooltip per button and the hand pointer over usable buttons. Buttons are
// push buttons, separators, placeholders for a control hosted in the
// toolbar, toggles and option buttons in groups. Completed presses (and
// switching a toggle or option on in code) raise ButtonPressed.
//
// Coordinates are pixels; keys compare exactly and the by-key members act
// on the last button with the key.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/clsRECT.h"
#include "controls/modChrome.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"

class clsImages;

struct ToolButton {
    std::string Key;
    bool Enabled = true;
    int32_t Face = 0;
    std::string GroupKey;
    int32_t PlaceHeight = 0;
    int32_t ImageIndex = 0;  // position in the toolbar's image library; 0 for none
    std::string Image;       // the image's key
    int32_t Left = 0;        // set by the layout
    std::string Text;
    std::string ToolTip;
    bool Value = false;
    int32_t Width = 0;
};

class wdToolBar : public forms::UserControl {
public:
    enum ButtonFace : int32_t { kPush = 0, kSeparator = 1, kPlaceholder = 2, kToggle = 3, kOption = 4 };

    explicit wdToolBar(forms::ControlContainer& container, std::string name = "wdToolBar", int16_t index = -1);
    ~wdToolBar() override;

    // Width = the buttons' widths plus 3 pixels; nothing without buttons.
    void AutoSize();

    // ---- properties (persisted) ----
    int32_t AppColor() const { return appColor_; }
    void AppColor(int32_t value);
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t value);
    int32_t HighlightColor() const { return highlightColor_; }
    void HighlightColor(int32_t value);
    bool Border() const { return border_; }
    void Border(bool value);
    using forms::Control::Font;
    void Font(const forms::Font& value);
    bool Rounded() const { return rounded_; }
    void Rounded(bool value);
    bool ShowButtons() const { return showButtons_; }
    void ShowButtons(bool value);
    int32_t TextColor() const { return textColor_; }
    void TextColor(int32_t value);

    // ---- buttons by key ----
    // (The control's own Enabled is the extender's: Extender().Enabled().)
    bool Enabled(const std::string& Key) const;
    void Enabled(const std::string& Key, bool value);
    std::string Image(const std::string& Key) const;
    void Image(const std::string& Key, const std::string& value);
    std::string Key(int32_t Index) const;
    std::string Text(const std::string& Key) const;
    void Text(const std::string& Key, const std::string& value);
    bool value(const std::string& Key) const;
    // Toggles and option buttons only; True raises ButtonPressed.
    void value(const std::string& Key, bool value);
    void ImageClass(std::shared_ptr<clsImages> images);
    int32_t ButtonCount() const { return static_cast<int32_t>(buttons_.size()); }
    // The position of the last button with the key; 0 when none.
    int32_t KeyIndex(const std::string& Key) const;
    void AddButton(const std::string& Key, int32_t Face, const std::string& Image = {}, const std::string& Text = {},
                   const std::string& ToolTip = {}, const std::string& GroupKey = {}, int32_t PlaceWidth = 0,
                   int32_t PlaceHeight = 0, bool Enabled = true);
    void Clear();
    // Places a control contained in the toolbar onto the button.
    void MoveControl(const std::string& Key, forms::Control& vbControl);

    // For the owner's checks: the buttons, the top margin and the tooltip text.
    const std::vector<ToolButton>& Buttons() const { return buttons_; }
    int32_t TopMargin() const { return topMargin_; }
    std::string CurrentToolTip() const;

    vb::Event<const std::string&> ButtonPressed;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_Terminate() override;

private:
    enum class Look { Flat, Raised, Sunken };

    ToolButton* ButtonAt(int32_t position);
    void Changed(const std::string& property);
    void Resize();
    void LayoutButtons();
    int32_t CaptionWidth(const std::string& Text) const;
    void SetToolTipText(const std::string& text);
    void ReleaseObjects();
    void Raise(int32_t position);
    void Press(int16_t Button, int16_t Shift);

    void Boxes_BoxEntered(const std::string& Key);
    void Boxes_BoxExited(const std::string& Key);
    void Mouse_MouseLeave();

    void Paint();
    void PaintButton(Pewterkit::_clsDC& dc, int32_t position);
    void PaintFrame(Pewterkit::_clsDC& dc, const ToolButton& b, Look look);

    int32_t appColor_;
    int32_t backColor_;
    int32_t highlightColor_;
    bool border_ = true;
    bool rounded_ = false;
    bool showButtons_ = true;
    int32_t textColor_;

    std::vector<ToolButton> buttons_;
    int32_t topMargin_ = 4;
    int32_t hot_ = 0;
    int32_t pressed_ = 0;
    bool inside_ = false;
    bool turnedOn_ = false;
    bool resizing_ = false;
    // The last press and move, replayed by a double-click.
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    std::shared_ptr<clsImages> images_;
    clsRECT Boxes;
    modChrome::Tracker Mouse;
    com::Ptr<Pewterkit::_clsToolTip> tips_;
};

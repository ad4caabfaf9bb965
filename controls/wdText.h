#pragma once
// The text box with button: a one-line text box with an optional 16-pixel
// button at its right edge (a push button or a drop-down arrow) and an
// optional 16×16 image of the shared image library at its left. The owner
// decides what the button does (a numeric pad, a file dialog, a drop-down
// list). The button is drawn straight onto the control's own window.
#include <cstdint>
#include <string>

#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"

class wdText : public forms::UserControl {
public:
    wdText(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdText() override;

    // 0 left, 1 right, 2 centred.
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t value);
    // The inner box's colours; the area around the box keeps the window background.
    int32_t BackColor() const { return txtInfo.BackColor(); }
    void BackColor(int32_t value);
    bool Border() const { return border_; }
    void Border(bool value);
    bool DownArrow() const { return downArrow_; }
    void DownArrow(bool value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    // The inner box's font; setting copies the six parts of the given font.
    forms::Font& Font() { return txtInfo.Font(); }
    const forms::Font& Font() const { return txtInfo.Font(); }
    void Font(const forms::Font& value);
    int32_t ForeColor() const { return txtInfo.ForeColor(); }
    void ForeColor(int32_t value);
    // hWnd is the control's own window (not the inner box's), inherited.
    bool Locked() const { return locked_; }
    void Locked(bool value);
    bool ShowButton() const { return showButton_; }
    void ShowButton(bool value);
    // An image key of the shared image library, "" for none. Not saved.
    const std::string& Image() const { return image_; }
    void Image(const std::string& value);
    // The last text written or typed.
    const std::string& Text() const { return text_; }
    void Text(const std::string& value);

    vb::Event<> TextChanged;
    vb::Event<> ButtonClicked;
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;    // KeyCode, Shift

    // The button's width in pixels.
    static constexpr int32_t kButtonWidth = 16;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_GotFocus() override;

private:
    void txtInfo_Change();
    void txtInfo_GotFocus();
    void LayoutControl();
    // The button face straight onto the control's window.
    void DrawButton(bool pressed);
    void DrawPushedPushButton();
    void DrawImage();
    void ApplyBorder();
    bool MouseActive() const { return enabled_ && showButton_; }
    int32_t InnerWidth() const;
    int32_t InnerHeight() const;

    forms::TextBox txtInfo;
    int16_t alignment_ = 0;
    bool border_ = true;
    bool downArrow_ = false;
    bool showButton_ = true;
    bool enabled_ = true;
    bool locked_ = false;
    std::string text_;
    std::string image_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

/*
 * A frame is both a control and a container for other controls. Its ParentForm is the form the
 * frame sits on. Its font and colours serve as the defaults for its children. Child positions and
 * sizes are plain twips, turned into pixels by dividing by kTwipsPerPixel, with no scale mode and
 * no offset.
 */
#pragma once
// A frame: a captioned box that holds controls. Its children are placed in twips.
#include "platform/forms/Control.h"

namespace forms {

class Frame : public StandardControl, public ControlContainer {
public:
    Frame(ControlContainer& container, std::string name, int16_t index = -1);

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);

    // A frame is never a form, so the children's form is the form that holds the frame.
    Form* ParentForm() const override { return Parent(); }
    const forms::Font& ContainerFont() const override { return Font(); }
    int32_t ContainerBackColor() const override { return BackColor(); }
    int32_t ContainerForeColor() const override { return ForeColor(); }
    win::HWND ContainerHandle() const override { return hWnd(); }
    // For example, a child at x = 1500 twips lies 1500 / kTwipsPerPixel pixels from the frame's
    // left edge. The other conversions follow the same single factor in the opposite direction.
    float ChildXToPixels(float x) const override { return x / kTwipsPerPixel; }
    float ChildYToPixels(float y) const override { return y / kTwipsPerPixel; }
    float ChildPixelsToX(float px) const override { return px * kTwipsPerPixel; }
    float ChildPixelsToY(float px) const override { return px * kTwipsPerPixel; }
    float ChildWidthToPixels(float w) const override { return w / kTwipsPerPixel; }
    float ChildHeightToPixels(float h) const override { return h / kTwipsPerPixel; }
    float ChildPixelsToWidth(float px) const override { return px * kTwipsPerPixel; }
    float ChildPixelsToHeight(float px) const override { return px * kTwipsPerPixel; }
    QWidget* Surface() const override;

protected:
    bool ClickFromMouse() const override { return true; }
    void ApplyFont() override;
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;

private:
    std::string caption_;
    // This starts framed; BorderStyle(vbBorderNone) makes the group box flat.
    int16_t borderStyle_ = vbBorderSingle;
};

}  // namespace forms

#pragma once
// An image control: shows a picture, at its size or stretched to the control.
#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace forms {

class Image : public StandardControl {
public:
    Image(ControlContainer& container, std::string name, int16_t index = -1);
    const PicturePtr& Picture() const { return picture_; }
    void Picture(PicturePtr picture);
    bool Stretch() const { return stretch_; }
    void Stretch(bool on);

protected:
    bool ClickFromMouse() const override { return true; }

private:
    void Show();
    PicturePtr picture_;
    bool stretch_ = false;
};

}  // namespace forms

#pragma once
// A check box. A change of Value, by the user or in code, raises Click.
#include "platform/forms/Control.h"

namespace forms {

class CheckBox : public StandardControl {
public:
    CheckBox(ControlContainer& container, std::string name, int16_t index = -1);

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    // vbUnchecked, vbChecked or vbGrayed; anything else raises 380.
    int16_t Value() const { return value_; }
    void Value(int16_t value);
    bool InputField() const override { return true; }

protected:
    void ApplyFont() override;
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;

private:
    std::string caption_;
    int16_t value_ = vbUnchecked;
};

}  // namespace forms

#pragma once
// An option button. The option buttons on one surface form a group: selecting
// one clears the others. The elements of one control array form one group
// wherever they sit (each may head a frame of its own), together with the
// other options on their surfaces. Tab enters a group at its choice and the
// arrows move the choice. Becoming selected, by the user or in code, raises
// Click; being cleared raises nothing.
#include "platform/forms/Control.h"

namespace forms {

class OptionButton : public StandardControl {
public:
    OptionButton(ControlContainer& container, std::string name, int16_t index = -1);

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    bool Value() const;
    void Value(bool selected);

    bool InputField() const override { return true; }

protected:
    void ApplyFont() override;
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;

private:
    std::string caption_;
};

}  // namespace forms

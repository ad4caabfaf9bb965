#pragma once
// A push button. Default: Enter anywhere on the form presses it; Cancel:
// Esc presses it. Caption "&Save && Close" shows "Save & Close" with S as
// the access letter.
#include "platform/forms/Control.h"

namespace forms {

class CommandButton : public StandardControl {
public:
    CommandButton(ControlContainer& container, std::string name, int16_t index = -1);
    ~CommandButton() override;

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    bool Default() const { return default_; }
    void Default(bool on);
    bool Cancel() const { return cancel_; }
    void Cancel(bool on);
    // Value = true presses the button (raises Click).
    void Value(bool pressed);
    // Presses the button when it is visible and enabled.
    void Press();

protected:
    void ApplyFont() override;
    void CopyFrom(const Control& source) override;
    bool TakesEnter() const override { return true; }

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace forms

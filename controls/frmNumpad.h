#pragma once
// The numeric pad: a small modal tool window for entering a number with the
// mouse (digits, one decimal point, Clear, Enter). Number fields open it from
// their button through modBase::ShowNumpad, which places it beside the field.
#include <cstdint>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"

class frmNumpad : public forms::Form {
public:
    frmNumpad();
    ~frmNumpad() override;

    // Shows the pad modally over OwnerForm. When it is hidden again: the
    // typed value if the user confirmed it (Enter), else "". The pad is only
    // hidden; unloading it is the caller's business.
    std::string ReturnValue(const forms::Form& OwnerForm);

    // The characters typed so far, exactly as typed.
    const std::string& Value() const { return value_; }

    // Indexes of cmdNumber: 0 to 9 the digits, 10 the point.
    static constexpr int16_t kPointIndex = 10;

    forms::Label lblValue;
    forms::Frame NumFrame;
    forms::ControlArray<forms::CommandButton> cmdNumber{"cmdNumber"};
    forms::CommandButton cmdSave;
    forms::CommandButton cmdClear;

protected:
    void Form_KeyPress(int16_t& KeyAscii) override;

private:
    void BuildButtons();
    void cmdNumber_Click(int16_t Index);
    void cmdSave_Click();
    void cmdClear_Click();
    void Append(const std::string& c);
    void Backspace();
    void Redisplay();
    // Runs one edit; a failing edit leaves the value and display as they were.
    template <class F>
    void Edit(F&& change);

    std::string value_;
    bool confirmed_ = false;
};

namespace modBase {

// Places the pad with its left edge at the control's right edge and its top
// at the control's top (on the control's left when it would pass the
// screen's right edge; lifted to end 32 pixels above the screen's bottom),
// shows it modally over OwnerForm and unloads it. Returns the typed number as
// text, or "" when the user cancelled. WidthInTwips says whether the
// control's Width is in twips (true) or pixels (false).
std::string ShowNumpad(forms::Form& OwnerForm, const forms::Control& Control, bool WidthInTwips);

}  // namespace modBase

#pragma once
// The administrator's comment of a screen for a week: shown on the screen's
// comment panel and printed on its report, stored in the tblSchedule column
// named after the screen's view key, for the one week or for every week.
#include <cstdint>
#include <string>

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

class frmComment : public forms::Form {
public:
    frmComment();
    ~frmComment() override;

    // Shows the week's comment of the view, lets it be edited and stores it.
    // True with the stored (trimmed) text in Text; false, Text unchanged, when
    // cancelled or when nothing could be stored.
    bool SaveComment(const std::string& ViewKey, int32_t WeekID, std::string& Text);

    forms::Label lblComment{*this, "lblComment"};
    forms::TextBox txtComment{*this, "txtComment", -1, forms::TextBox::Lines::Multi};
    forms::CheckBox chkSave{*this, "chkSave"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    bool WriteComment(int32_t WeekID);
    void WriteWeek(int32_t WeekID, const std::string& Text);
    void WriteEveryWeek(const std::string& Text);

    std::string viewKey_;
    bool saved_ = false;
};

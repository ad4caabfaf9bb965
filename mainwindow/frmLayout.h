#pragma once
// The layout chooser: whether the screens put their action menu down the
// left (vertical) or across the top (horizontal), each choice with a small
// preview. The caller keeps the setting; the dialog writes nothing.
#include <cstdint>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

class frmLayout : public forms::Form {
public:
    static constexpr int32_t kVertical = 0;
    static constexpr int32_t kHorizontal = 1;

    frmLayout();
    ~frmLayout() override;

    // Shows the dialog modal over the active window with Layout's choice
    // selected (anything but 1 shows as vertical) and unloads it. True on OK,
    // with Layout set to the choice; false leaves Layout as it was.
    bool ChangeLayout(int32_t& Layout);

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::OptionButton optVertical{picFrame, "optVertical"};
    forms::PictureBox picVertical{picFrame, "picVertical"};
    forms::PictureBox picVerticalMenu{picVertical, "picVerticalMenu"};
    forms::PictureBox picVerticalTitle{picVertical, "picVerticalTitle"};
    forms::OptionButton optHorizontal{picFrame, "optHorizontal"};
    forms::PictureBox picHorizontal{picFrame, "picHorizontal"};
    forms::PictureBox picHorizontalMenu{picHorizontal, "picHorizontalMenu"};
    forms::PictureBox picHorizontalTitle{picHorizontal, "picHorizontalTitle"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    void LayOutPage();

    bool confirmed_ = false;
};

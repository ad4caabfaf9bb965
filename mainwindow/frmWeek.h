#pragma once
// The week status dialog: the pool administrator sets whether a week is open
// (picks and scores may change) or closed (its standings compiled), and
// whether members may enter picks over the network. Closing a week compiles
// its standings together with the new flags, and reopening clears its ranks,
// each as one change: when any part fails the week stays as it was and the
// dialog stays open.
#include <cstdint>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

class frmMain;

class frmWeek : public forms::Form {
public:
    static constexpr int16_t kOpen = 0;
    static constexpr int16_t kClosed = 1;

    explicit frmWeek(frmMain& Main);
    ~frmWeek() override;

    // Shows the week's flags modal over the main window. True when OK closed
    // the week (its standings are then compiled, with the payouts recomputed
    // when "Recompute Winning Payouts" was ticked, which also sets
    // UpdateWinnings); false for Cancel and for a week saved as open. The
    // caller releases the dialog.
    bool ChangeWeekStatus(int32_t WeekID, bool& UpdateWinnings);

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblWeek{picFrame, "lblWeek"};
    forms::Frame StatusFrame{picFrame, "StatusFrame"};
    forms::ControlArray<forms::OptionButton> OptStatus{"OptStatus"};
    forms::CheckBox chkWinnings{StatusFrame, "chkWinnings"};
    forms::PictureBox picStatus{StatusFrame, "picStatus"};
    forms::Frame NetworkFrame{picFrame, "NetworkFrame"};
    forms::ControlArray<forms::OptionButton> optNetwork{"optNetwork"};
    forms::PictureBox picNetwork{NetworkFrame, "picNetwork"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

    // The image each icon box shows now ("" for none).
    std::string StatusImage() const;
    std::string NetworkImage() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LayOutWindow();
    void LayOutPage();
    void OptStatus_Click(int16_t Index);
    void DrawIcon(forms::PictureBox& box, const std::string& image);
    void SaveWeek();

    frmMain& main_;
    int32_t weekID_ = 0;
    bool weekClosed_ = false;
};

#include "screens/frmWinnings.h"

#include "core/modBase.h"

namespace {

const AmountDialog::Layout kLayout{
    "Winning Payout...",
    7170,
    3015,
    {120, 120, 2475, 2175},   // help panel
    {2760, 120, 4275, 2175},  // tab strip
    {180, 660, 1815, 255},    // label
    {2280, 600, 1755, 315},   // amount box
    {4560, 2460, 1215, 435},  // Save
    {5820, 2460, 1215, 435},  // Cancel
    "keyForm",
    "&Amount",
};

// One pixel, in twips: the panel lays itself out again when its height changes.
constexpr float kOnePixel = 15;

}  // namespace

frmWinnings::frmWinnings() : AmountDialog("frmWinnings", kLayout) {}

frmWinnings::~frmWinnings() = default;

void frmWinnings::AddHelpEntries() {
    Help.AddHelp("Overview", "Enter a valid number in the text field." + modBase::DoubleLineBreak +
                                 "A pop-up numeric pad can be optionally used to enter the numbers by clicking on "
                                 "the button inside the text box.");
    Help.Height(Help.Height() + kOnePixel);
    Help.Height(Help.Height() - kOnePixel);
}

bool frmWinnings::GetAmount(double& Amount) { return ShowForAmount(Amount); }

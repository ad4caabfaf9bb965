/*
 * Builds the layout chooser inside the shared dialog frame and hands the pick back through
 * ChangeLayout. ChangeLayout loads the form, selects the option matching the caller's value and
 * shows it modal. Once Save or Cancel has set confirmed_ and hidden the form, it reads the option
 * back and unloads. Form_Load fills the frame's help panel and draws the two previews from plain
 * coloured boxes: a green menu strip and a blue title strip on white, the menu down the left or
 * across the top.
 */
#include "mainwindow/frmLayout.h"

#include <initializer_list>

#include "mainwindow/DialogFrame.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace {

constexpr const char* kCaption = "Program Layout";
constexpr const char* kOverview = "The program can be viewed in two different layouts.";
constexpr const char* kVerticalHelp =
    "In a vertical layout, the Action Menu is on the left side and the data on the right.";
constexpr const char* kHorizontalHelp = "In a horizontal layout, the Action Menu is on top and the data down below.";

// The previews' colours (0x00BBGGRR).
constexpr int32_t kMenuGreen = 0x008000;
constexpr int32_t kTitleBlue = 0xFF0000;
constexpr int32_t kDataWhite = 0xFFFFFF;

// The page, in pixels.
constexpr int kLeft = 12;
constexpr int kOptionHeight = 20;
constexpr int kVerticalTop = 8;
constexpr int kPreviewGap = 4;
constexpr int kPreviewIndent = 28;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 60;
// The horizontal option sits below the vertical preview with a 12-pixel gap: 8 + 20 + 4 + 60 + 12
// = 104.
constexpr int kHorizontalTop = kVerticalTop + kOptionHeight + kPreviewGap + kPreviewHeight + 12;
constexpr int kMenuWidth = 30;
constexpr int kStripHeight = 12;

// Each preview strip is a borderless, pixel-scaled box filled with one colour, placed inside a
// white box.
void plainBox(forms::PictureBox& box, int32_t colour) {
    box.BorderStyle(forms::vbBorderNone);
    box.BackColor(colour);
    box.ScaleMode(forms::vbPixels);
}

}  // namespace

frmLayout::frmLayout() : forms::Form("frmLayout") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
}

frmLayout::~frmLayout() = default;

bool frmLayout::ChangeLayout(int32_t& Layout) {
    // Loaded explicitly, so the option is selected on a laid-out form before Show.
    Load();
    if (Layout == kHorizontal)
        optHorizontal.Value(true);
    else
        optVertical.Value(true);
    // Reset so that a form used for a second call does not report an earlier Save.
    confirmed_ = false;
    Show(forms::vbModal, forms::Screen.ActiveForm());
    const bool confirmed = confirmed_;
    if (confirmed) Layout = optVertical.Value() ? kVertical : kHorizontal;
    Unload();
    return confirmed;
}

void frmLayout::Form_Load() {
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyMain", "&Layout", kOverview);
    Help.AddHelp("Vertical Layout", kVerticalHelp);
    Help.AddHelp("Horizontal Layout", kHorizontalHelp);
    // Changing the height lays the panel out again for its new text.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);
    // Neither button is the default: Enter does not decide for the user.
    Icon(nullptr);
    LayOutPage();
}

void frmLayout::LayOutPage() {
    const float width = picFrame.ScaleWidth() - 2 * kLeft;
    optVertical.Caption(" &Vertical Layout");
    optHorizontal.Caption(" &Horizontal Layout");
    for (forms::OptionButton* option : {&optVertical, &optHorizontal}) option->BackColor(forms::vbButtonFace);
    optVertical.Move(kLeft, kVerticalTop, width, kOptionHeight);
    optHorizontal.Move(kLeft, kHorizontalTop, width, kOptionHeight);

    const int previewLeft = kLeft + kPreviewIndent;
    plainBox(picVertical, kDataWhite);
    picVertical.Move(previewLeft, kVerticalTop + kOptionHeight + kPreviewGap, kPreviewWidth, kPreviewHeight);
    plainBox(picVerticalMenu, kMenuGreen);
    picVerticalMenu.Move(0, 0, kMenuWidth, kPreviewHeight);
    plainBox(picVerticalTitle, kTitleBlue);
    // In the vertical preview the menu takes the full height of the left 30 of 120 pixels, and the
    // title strip runs across the top of the other 90.
    picVerticalTitle.Move(kMenuWidth, 0, kPreviewWidth - kMenuWidth, kStripHeight);

    plainBox(picHorizontal, kDataWhite);
    picHorizontal.Move(previewLeft, kHorizontalTop + kOptionHeight + kPreviewGap, kPreviewWidth, kPreviewHeight);
    plainBox(picHorizontalMenu, kMenuGreen);
    // In the horizontal preview the menu strip takes the top 12 pixels and the title strip lies
    // under it, from 12 to 24.
    picHorizontalMenu.Move(0, 0, kPreviewWidth, kStripHeight);
    plainBox(picHorizontalTitle, kTitleBlue);
    picHorizontalTitle.Move(0, kStripHeight, kPreviewWidth, kStripHeight);
}

void frmLayout::cmdSave_Click() {
    confirmed_ = true;
    Hide();
}

void frmLayout::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

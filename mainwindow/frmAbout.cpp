/*
 * Builds and shows the modal About box. ShowAbout creates a fresh form, shows it modal over its
 * owner and releases it once it closes. Form_Load sizes the window from fixed pixel constants and
 * calls LayOutPanel, which places the icon, the bold version title and the notice labels on a
 * white panel, with the OK button in a strip below. Form_Load then sets the title from the running
 * program's version.
 */
#include "mainwindow/frmAbout.h"

#include <cstdio>
#include <memory>

#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

namespace {

constexpr const char* kCaption = "About...";
constexpr const char* kAuthor = "Made by Vantrel\r\nhttps://vantrel.example/";
constexpr const char* kSupport =
    "Technical support questions and product comments are welcome at support@vantrel.example, or through the "
    "home page at https://vantrel.example/.";
constexpr const char* kSpam =
    "Vantrel will NOT divulge or sell any personal information to any third parties, including email addresses or "
    "contact information.";
constexpr const char* kWarning =
    "This program is provided as it is, without any warranty.  Whoever runs a pool is responsible for keeping to "
    "the rules that apply where the pool is played.";
constexpr const char* kEntertainment = "For entertainment only.";

// Window and panel, in pixels.
constexpr int kClientWidth = 408;
constexpr int kClientHeight = 386;
constexpr int kCaptionAllowance = 29;
constexpr int kBorderAllowance = 6;
constexpr int kIconLeft = 16;
constexpr int kIconSide = 32;
constexpr int kTextLeft = kIconLeft + kIconSide + 12;
constexpr int kMargin = 16;
constexpr int kTitleHeight = 20;
constexpr int kAuthorTop = 48;
constexpr int kAuthorHeight = 32;
constexpr int kSupportTop = 92;
constexpr int kSupportHeight = 56;
constexpr int kSpamTop = 160;
constexpr int kSpamHeight = 56;
constexpr int kWarningTop = 228;
constexpr int kWarningHeight = 56;
constexpr int kEntertainmentTop = 296;
constexpr int kLineHeight = 16;
constexpr int kButtonRow = 44;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int32_t kWhite = 0xFFFFFF;

// Window sizes are set in twips while the panel works in pixels, so only Width and Height go
// through this conversion.
float twips(int pixels) { return static_cast<float>(pixels * forms::kTwipsPerPixel); }

}  // namespace

frmAbout::frmAbout() : forms::Form("frmAbout") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
}

frmAbout::~frmAbout() = default;

void frmAbout::ShowAbout(const forms::Form* Owner) {
    auto about = std::make_unique<frmAbout>();
    // Show with vbModal returns only after the box has closed, so Release acts on a form the user
    // is done with.
    about->Show(forms::vbModal, Owner);
    forms::Release(about);
}

std::string frmAbout::VersionTitle(int32_t Major, int32_t Minor, int32_t Revision) {
    char text[64];
    // %02d pads major and minor to two digits but lets wider numbers through: 3, 7, 120 gives
    // "v03.07 Build (120)". snprintf cuts off anything past 63 characters instead of overrunning
    // the buffer.
    std::snprintf(text, sizeof text, "Pickwarden v%02d.%02d Build (%d)", Major, Minor, Revision);
    return text;
}

void frmAbout::Form_Load() {
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    ScaleMode(forms::vbPixels);
    // The allowances add the border and caption to the client size, so the area inside comes to
    // the 408 by 386 pixels the layout assumes.
    Width(twips(kClientWidth + kBorderAllowance));
    Height(twips(kClientHeight + kCaptionAllowance));
    Icon(nullptr);
    LayOutPanel();
    // Built at every opening from the program's own version numbers.
    lblTitle.Caption(VersionTitle(forms::App.Major(), forms::App.Minor(), forms::App.Revision()));
}

void frmAbout::LayOutPanel() {
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.ScaleMode(forms::vbPixels);
    picFrame.BackColor(kWhite);
    // The panel fills the client area except for the bottom 44-pixel button strip, so it is 386 -
    // 44 = 342 pixels high.
    picFrame.Move(0, 0, kClientWidth, kClientHeight - kButtonRow);

    // The program's icon is the main window's.
    for (forms::Form* f : forms::Forms())
        if (f->Name() == "frmMain") imgAbout.Picture(f->Icon());
    // When no loaded form is named frmMain, the image gets no picture but still takes its 32-pixel
    // square.
    imgAbout.Move(kIconLeft, kIconLeft, kIconSide, kIconSide);

    // This gives 332 pixels: the client width of 408, less the 60-pixel text column start, less
    // the 16-pixel right margin. Every label shares this width.
    const float textWidth = kClientWidth - kTextLeft - kMargin;
    lblTitle.Font().Bold(true);
    // Centres the 20-pixel title on the 32-pixel icon: its top is 16 + (32 - 20) / 2 = 22.
    lblTitle.Move(kTextLeft, kIconLeft + (kIconSide - kTitleHeight) / 2, textWidth, kTitleHeight);
    struct Text {
        forms::Label& label;
        const char* caption;
        int top;
        int height;
    };
    // Each entry binds a label to its caption and a fixed vertical slot. A longer caption wraps
    // inside its own height and does not push later labels down.
    for (const Text& t :
         {Text{lblAuthor, kAuthor, kAuthorTop, kAuthorHeight}, Text{lblSupport, kSupport, kSupportTop, kSupportHeight},
          Text{lblSpam, kSpam, kSpamTop, kSpamHeight}, Text{lblWarning, kWarning, kWarningTop, kWarningHeight},
          Text{Label1, kEntertainment, kEntertainmentTop, kLineHeight}}) {
        t.label.Caption(t.caption);
        t.label.WordWrap(true);
        t.label.Move(kTextLeft, t.top, textWidth, t.height);
    }
    for (forms::Label* label : {&lblTitle, &lblAuthor, &lblSupport, &lblSpam, &lblWarning, &Label1})
        label->BackStyle(forms::vbTransparent);

    cmdSave.Caption("&OK");
    cmdSave.Default(true);
    // The button sits 16 pixels from the right and is centred in the strip: left is 408 - 16 - 80
    // = 312, and top is 342 + (44 - 25) / 2 = 351.
    cmdSave.Move(kClientWidth - kMargin - kButtonWidth, kClientHeight - kButtonRow + (kButtonRow - kButtonHeight) / 2,
                 kButtonWidth, kButtonHeight);
}

void frmAbout::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmAbout::cmdSave_Click() { Unload(); }

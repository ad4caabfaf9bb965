/*
 * A dialog that edits the three pick-grid hot keys. It reads them from the program settings as
 * character codes and shows each as one character. It writes them back only when OK accepts all
 * three. The constructor wires the buttons and gives each box select-all on focus and an Enter
 * step to the next control. Form_Load lays the form out, fills the boxes and adds the help. OK
 * checks for blanks, then the code page, then control codes, then duplicates, before any write.
 * Cancel and Default write nothing.
 */
#include "screens/frmKey.h"

#include <iterator>
#include <optional>
#include <string>

#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"

namespace {

namespace PickIni = modBase::ProgramIni::PickForm;

// Sizes placed on the form are given in pixels and converted at 15 twips each, so Tw(440) is 6600.
constexpr float kTwips = 15;
float Tw(int pixels) { return static_cast<float>(pixels) * kTwips; }

// The stored code's character; the default's when the value is no character's code.
std::string KeyText(const modBase::IniKey& Key) { return vb::Chr(modBase::ReadIniLong(Key, modBase::ProgramIniPath)); }

}  // namespace

frmKey::frmKey() : forms::Form("frmKey") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    cmdDefault.Click.Connect([this] { cmdDefault_Click(); });
    // The two arrays pair by index: Enter in the away box moves to home, home to missing, and
    // missing to OK. The lambdas capture the pointers by value because the loop variables end with
    // each pass.
    forms::TextBox* boxes[] = {&txtAway, &txtHome, &txtMissing};
    forms::Control* next[] = {&txtHome, &txtMissing, &cmdSave};
    for (int i = 0; i < 3; ++i) {
        forms::TextBox* box = boxes[i];
        forms::Control* after = next[i];
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
        box->KeyPress.Connect([after](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, *after); });
    }
}

frmKey::~frmKey() = default;

void frmKey::Form_Load() {
    if (forms::Form* main = dialogs::MainWindow()) Icon(main->Icon());
    Caption("Hot Key Information");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    LayOut();
    txtAway.Text(KeyText(PickIni::KeyAway));
    txtHome.Text(KeyText(PickIni::KeyHome));
    txtMissing.Text(KeyText(PickIni::KeyMissing));
    AddHelp();
}

// The window and tab sizes go through Tw because they are in the form's twips. Controls inside
// picFrame use plain pixel numbers because its ScaleMode is set to pixels below.
void frmKey::LayOut() {
    Width(Tw(440));
    Height(Tw(242));
    Help.Move(Tw(8), Tw(8), Tw(201), Tw(169));
    wdTabs1.Move(Tw(220), Tw(8), Tw(209), Tw(169));
    wdTabs1.AddTab("keyKeys", "Selection &Keys");
    wdTabs1.SelectTab("keyKeys");
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    picFrame.ScaleMode(forms::vbPixels);
    // The tab's client offsets and size are added as they stand, in the form's units, so the frame
    // covers exactly the tab's page.
    picFrame.Move(wdTabs1.Left() + static_cast<float>(wdTabs1.ClientLeft()),
                  wdTabs1.Top() + static_cast<float>(wdTabs1.ClientTop()), static_cast<float>(wdTabs1.ClientWidth()),
                  static_cast<float>(wdTabs1.ClientHeight()));
    picFrame.ZOrder(forms::vbBringToFront);
    struct Line {
        forms::Label& label;
        const char* caption;
        float labelTop;
        forms::TextBox& box;
        float boxTop;
    };
    // Each label sits 2 pixels below its box so the caption lines up with the box's text.
    // MaxLength 1 keeps typing to one character.
    const Line lines[] = {{lblAway, "Key to select Away Team:", 12, txtAway, 10},
                          {lblHome, "Key to select Home Team:", 44, txtHome, 42},
                          {lblMissing, "Key to select Missing Pick:", 74, txtMissing, 72}};
    for (const Line& l : lines) {
        l.label.Caption(l.caption);
        l.label.Move(8, l.labelTop, 149, 19);
        l.box.Move(160, l.boxTop, 33, 21);
        l.box.MaxLength(1);
    }
    cmdDefault.Caption("&Default");
    // cmdDefault lives in picFrame, so its position is in pixels. OK and Cancel live on the form,
    // so theirs are in twips.
    cmdDefault.Move(120, 108, 75, 25);
    cmdSave.Caption("&OK");
    cmdSave.Move(Tw(282), Tw(208), Tw(67), Tw(27));
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(Tw(349), Tw(208), Tw(67), Tw(27));
}

void frmKey::AddHelp() {
    dialogs::ColourHelp(Help);
    Help.AddHelp("Overview",
                 "Entering selections can be made quickly by using the keyboard." + modBase::DoubleLineBreak +
                     "When the grid has the focus, pressing each respective hot key will select the away team, home "
                     "team or marks the selection as a missing pick." +
                     modBase::DoubleLineBreak + "Letters are case sensitive.");
    // A change of height makes the panel lay its entries out again.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);
}

void frmKey::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

// Only refills the boxes; the settings change only if OK then passes its checks.
void frmKey::cmdDefault_Click() {
    txtAway.Text("1");
    txtHome.Text("2");
    txtMissing.Text("3");
}

void frmKey::cmdCancel_Click() { Unload(); }

std::string frmKey::NotStorableMessage(const std::string& Key) {
    return "The character \"" + vb::Left(Key, 1) +
           "\" cannot be a hot key. A hot key must be a character of the Western European set: a letter such as "
           "a, Z or \xC3\xA9, a number or a sign.";
}

// Trim makes a box holding only a space count as blank, so " " is refused with kBlankKey before
// any code is looked at.
void frmKey::cmdSave_Click() {
    const std::string away = txtAway.Text();
    const std::string home = txtHome.Text();
    const std::string missing = txtMissing.Text();
    const auto owner = static_cast<int32_t>(hWnd());
    if (vb::Trim(away).empty() || vb::Trim(home).empty() || vb::Trim(missing).empty()) {
        modFile::ShowMessage(kBlankKey, modFile::vbExclamation, modFile::ProductTitle, owner);
        return;
    }
    // The keys are judged as they will be stored, by their codes: a character
    // the code page lacks has none (it would be stored as "?", the same as
    // every other such key and "?" itself).
    const struct {
        const std::string& typed;
        forms::TextBox& box;
    } keys[] = {{away, txtAway}, {home, txtHome}, {missing, txtMissing}};
    // One code per entry of keys, filled in box order. Index 0 is away, 1 is home and 2 is
    // missing, which is the order of the writes below.
    int codes[std::size(keys)] = {};
    for (size_t i = 0; i < std::size(keys); ++i) {
        const std::optional<int> code = vb::AnsiCode(keys[i].typed);
        if (!code) {
            dialogs::RefuseAt(*this, keys[i].box, NotStorableMessage(keys[i].typed), modFile::vbExclamation);
            return;
        }
        // A pasted Tab fills a box as a typed letter does, and would be read back as no key.
        if (!modBase::ProgramIni::IsCharacterCode(*code)) {
            modFile::ShowMessage(kNoCharacter, modFile::vbExclamation, modFile::ProductTitle, owner);
            return;
        }
        codes[i] = *code;
    }
    // Compares every pair of the three codes. Case stays distinct because a letter and its capital
    // have different codes, so "a", "A", "3" passes.
    if (codes[0] == codes[1] || codes[0] == codes[2] || codes[1] == codes[2]) {
        modFile::ShowMessage(kSameKeys, modFile::vbExclamation, modFile::ProductTitle, owner);
        return;
    }
    const std::string& ini = modBase::ProgramIniPath;
    // Each key is stored as its decimal code. KeyText reads it back through Chr, so typing "1"
    // stores 49.
    modBase::WriteIniValue(PickIni::KeyAway, std::to_string(codes[0]), ini);
    modBase::WriteIniValue(PickIni::KeyHome, std::to_string(codes[1]), ini);
    modBase::WriteIniValue(PickIni::KeyMissing, std::to_string(codes[2]), ini);
    Unload();
}

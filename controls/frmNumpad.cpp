/*
 * Lays out a modal number pad in twips and turns button clicks and key presses into a typed
 * number. Every change to the number goes through Edit, which puts the number and the display back
 * as they were when the change throws vb::Error. Redisplay rebuilds the display from value_ after
 * each change. ShowNumpad builds one pad, places it beside a control and shows it modally through
 * ReturnValue. It releases the pad whether showing returns or throws.
 */
#include "controls/frmNumpad.h"

#include <memory>

#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace {

// The pad's outer size and layout, in twips.
constexpr float kPadWidth = 1440;
constexpr float kPadHeight = 2670;
constexpr float kButtonWidth = 345;
constexpr float kWideButtonWidth = 750;
constexpr float kButtonHeight = 330;
constexpr float kColumns[] = {120, 540, 960};
constexpr float kRowTops[] = {180, 600, 1020};  // 7 8 9 / 4 5 6 / 1 2 3
constexpr float kBottomRowTop = 1440;           // 0 and Enter
constexpr float kLastRowTop = 1830;             // . and Clear
constexpr int32_t kDisplayColour = 0x00FF00;    // RGB(0, 255, 0)
constexpr float kDisplayFontSize = 8.25f;
// The pad stops this many pixels above the bottom of the screen.
constexpr int32_t kBottomRoomPixels = 32;

constexpr int16_t kKeyBackspace = 8;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyEscape = 27;

// The digit of the button at (row, column) of the top three rows.
int16_t DigitAt(int row, int column) { return static_cast<int16_t>(7 - 3 * row + column); }

// vb::Val reads the text's numeric value and vb::Format applies the pattern, which adds thousands
// separators to the digits.
std::string Grouped(const std::string& number, const char* pattern) { return vb::Format(vb::Val(number), pattern); }

}  // namespace

frmNumpad::frmNumpad()
    : forms::Form("frmNumpad"),
      lblValue(*this, "lblValue"),
      NumFrame(*this, "NumFrame"),
      cmdSave(NumFrame, "cmdSave"),
      cmdClear(NumFrame, "cmdClear") {
    Caption("NumPad");
    BorderStyle(forms::vbFixedToolWindow);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    KeyPreview(true);
    Move(0, 0, kPadWidth, kPadHeight);

    lblValue.Move(60, 0, 1305, 315);
    lblValue.BackColor(forms::vbBlack);
    lblValue.ForeColor(kDisplayColour);
    lblValue.Font(forms::Font("MS Sans Serif", kDisplayFontSize, true));
    lblValue.Alignment(forms::vbCenter);
    lblValue.BorderStyle(forms::vbBorderSingle);
    lblValue.UseMnemonic(false);

    NumFrame.Move(0, 360, 1425, 2295);
    BuildButtons();
    cmdSave.Caption("&Enter");
    cmdSave.Move(540, kBottomRowTop, kWideButtonWidth, kButtonHeight);
    cmdClear.Caption("&Clear");
    cmdClear.Move(540, kLastRowTop, kWideButtonWidth, kButtonHeight);
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdClear.Click.Connect([this] { cmdClear_Click(); });
}

frmNumpad::~frmNumpad() = default;

void frmNumpad::BuildButtons() {
    auto add = [this](int16_t index, const std::string& caption, float left, float top) {
        auto button = std::make_unique<forms::CommandButton>(NumFrame, "cmdNumber", index);
        button->Caption(caption);
        button->Move(left, top, kButtonWidth, kButtonHeight);
        cmdNumber.Add(std::move(button));
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // DigitAt gives 7 for row 0, column 0 and 7 - 6 + 2 = 3 for row 2, column 2, so the
            // grid reads like a calculator's.
            const int16_t digit = DigitAt(row, column);
            add(digit, std::to_string(digit), kColumns[column], kRowTops[row]);
        }
    // Zero and the point go in the first column below the grid. Enter and Clear take the wide slot
    // to their right, at x 540.
    add(0, "0", kColumns[0], kBottomRowTop);
    add(kPointIndex, ".", kColumns[0], kLastRowTop);
    // Clicks are wired only after every button exists. Each handler captures its own index, so a
    // click passes its digit or kPointIndex.
    cmdNumber.OnEach([this](forms::CommandButton& button, int16_t index) {
        button.Click.Connect([this, index] { cmdNumber_Click(index); });
    });
}

std::string frmNumpad::ReturnValue(const forms::Form& OwnerForm) {
    Show(forms::vbModal, &OwnerForm);
    // Only cmdSave_Click sets confirmed_, so Escape or closing the pad yields "".
    return confirmed_ ? value_ : std::string();
}

// ---- input ------------------------------------------------------------------------------

void frmNumpad::cmdNumber_Click(int16_t Index) { Append(Index == kPointIndex ? "." : std::to_string(Index)); }

void frmNumpad::cmdSave_Click() {
    confirmed_ = true;
    Hide();
}

void frmNumpad::cmdClear_Click() {
    Edit([this] {
        value_.clear();
        lblValue.Caption("");
    });
}

void frmNumpad::Form_KeyPress(int16_t& KeyAscii) {
    const int16_t key = KeyAscii;
    // Setting KeyAscii to 0 consumes the key, so no focused control also gets it. A digit also
    // moves focus to Enter; if focusing fails, the digit still counts.
    if (key >= '0' && key <= '9') {
        KeyAscii = 0;
        Append(std::string(1, static_cast<char>(key)));
        try {
            cmdSave.SetFocus();
        } catch (const vb::Error&) {}
    } else if (key == '.') {
        KeyAscii = 0;
        Append(".");
    } else if (key == kKeyBackspace) {
        KeyAscii = 0;
        Backspace();
    } else if (key == kKeyEnter) {
        KeyAscii = 0;
        cmdSave_Click();
    } else if (key == kKeyEscape) {
        KeyAscii = 0;
        Hide();
    }
}

// ---- the value and its display -------------------------------------------------------------

template <class F>
void frmNumpad::Edit(F&& change) {
    // The number and the caption are copied before the change so that a failing change can restore
    // both.
    const std::string value = value_;
    const std::string shown = lblValue.Caption();
    try {
        change();
    } catch (const vb::Error&) {
        value_ = value;
        lblValue.Caption(shown);
    }
}

void frmNumpad::Append(const std::string& c) {
    Edit([&] {
        std::string next = value_;
        // A second point moves the point to the end.
        if (c == "." && next.find('.') != std::string::npos) next.erase(next.find('.'), 1);
        next += c;
        // A lone point gets a leading zero: "." is stored as "0.".
        if (next == ".") next = "0.";
        value_ = next;
        Redisplay();
    });
}

void frmNumpad::Backspace() {
    // Backspace on an empty number does nothing, so pop_back is never called on an empty string.
    if (value_.empty()) return;
    Edit([this] {
        value_.pop_back();
        Redisplay();
    });
}

void frmNumpad::Redisplay() {
    if (value_.empty()) {
        lblValue.Caption("");
        return;
    }
    const auto point = value_.find('.');
    if (point == std::string::npos) {
        // A whole number shows with its point: 1234 reads "1,234.".
        lblValue.Caption(Grouped(value_, "#,##0.##"));
        return;
    }
    // Only the whole part is grouped; the point and the fraction are appended exactly as typed. So
    // "1234.5" shows "1,234.5", "2.50" keeps its zero, and "0." shows "0.".
    lblValue.Caption(Grouped(value_.substr(0, point), "#,##0") + value_.substr(point));
}

// ---- placing the pad -----------------------------------------------------------------------

std::string modBase::ShowNumpad(forms::Form& OwnerForm, const forms::Control& Control, bool WidthInTwips) {
    const float tppX = forms::Screen.TwipsPerPixelX();
    const float tppY = forms::Screen.TwipsPerPixelY();
    // A control without a window is placed as if its client origin were at
    // the screen's top-left.
    win::POINT p{0, 0};
    win::ClientToScreen(Control.hWnd(), &p);

    auto pad = std::make_unique<frmNumpad>();
    // Each placing step that fails is passed over; the next one still runs.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error&) {}
    };
    step([&] { pad->Load(); });
    step([&] {
        // widthPixels is the control's width in pixels. The pad's left edge goes at the control's
        // screen x plus that width, converted back to twips.
        const float widthPixels = WidthInTwips ? Control.Width() / tppX : Control.Width();
        pad->Move((static_cast<float>(p.x) + widthPixels) * tppX, static_cast<float>(p.y) * tppY);
    });
    step([&] {
        // When the pad would pass the screen's right edge, its right edge is set at the control's
        // left edge instead.
        if (pad->Left() + pad->Width() > forms::Screen.Width())
            pad->Left(static_cast<float>(p.x) * tppX - pad->Width());
    });
    step([&] {
        // bottomLimit is kBottomRoomPixels converted to twips above the screen's bottom. With 15
        // twips per pixel, that is 480 twips.
        const float bottomLimit = forms::Screen.Height() - kBottomRoomPixels * tppY;
        if (pad->Top() + pad->Height() > bottomLimit) pad->Top(bottomLimit - pad->Height());
    });
    std::string result;
    // The pad is released on both paths: after a normal return, or before the exception is
    // rethrown.
    try {
        result = pad->ReturnValue(OwnerForm);
    } catch (...) {
        forms::Release(pad);
        throw;
    }
    forms::Release(pad);
    return result;
}

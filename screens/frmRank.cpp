/*
 * A small tool window of numbered buttons for choosing a rank. The constructor makes button 0
 * ("X"). Each AddRankButton appends the next button, and its index is its rank. ResizeForm then
 * lays all buttons out column by column and fits the window around them. A click stores that
 * button's index in CurRank and hides the window, so the caller can still read the choice.
 * Form_Load captions button 0, so it must run before the buttons are laid out.
 */
#include "screens/frmRank.h"

#include <string>

#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"

frmRank::frmRank() : forms::Form("frmRank") { buttons_.push_back(MakeButton(0)); }

frmRank::~frmRank() = default;

std::unique_ptr<forms::CommandButton> frmRank::MakeButton(int16_t Index) {
    auto button = std::make_unique<forms::CommandButton>(*this, "RankButton", Index);
    // Each handler captures its own Index, so every button reports the rank it stands for.
    button->Click.Connect([this, Index] { RankButton_Click(Index); });
    return button;
}

void frmRank::Form_Load() {
    Caption("Rankings");
    BorderStyle(forms::vbFixedToolWindow);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    ScaleMode(forms::vbPixels);
    CurRank = 0;
    RankButton(0).Caption("X");
    RankButton(0).Move(0, 0, kButtonWidth, kButtonHeight);
}

void frmRank::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmRank::AddRankButton(bool RankBold) {
    // The new index is the count before the push: with only "X" present, the first added button
    // gets rank 1.
    const auto r = static_cast<int16_t>(buttons_.size());
    buttons_.push_back(MakeButton(r));
    forms::CommandButton& button = *buttons_.back();
    forms::Font font = RankButton(0).Font();
    if (RankBold)
        font.Bold(true);
    else
        font.Strikethrough(true);
    button.Font(font);
    button.Caption(std::to_string(r));
    button.Visible(true);
}

void frmRank::ResizeForm() {
    const int32_t n = ButtonCount();
    // n leaves out "X", so the loop runs to n inclusive. Button j goes to column j/4, row j%4; for
    // example j=5 lands in column 1, row 1.
    for (int32_t j = 0; j <= n; ++j)
        RankButton(static_cast<int16_t>(j))
            .Move(static_cast<float>(kButtonWidth * (j / kColumnButtons)),
                  static_cast<float>(kButtonHeight * (j % kColumnButtons)), kButtonWidth, kButtonHeight);
    // Ceiling division over the n+1 buttons: for n=5, (6+3)/4 gives 2 columns and 4 rows; for n=2,
    // 1 column of 3 rows.
    const int32_t columns = (n + 1 + kColumnButtons - 1) / kColumnButtons;
    const int32_t rows = n < kColumnButtons ? n + 1 : kColumnButtons;
    // The border is what the outer size has beyond the inner, measured now.
    const float borderX = Width() - ScaleX(ScaleWidth(), forms::vbPixels, forms::vbTwips);
    const float borderY = Height() - ScaleY(ScaleHeight(), forms::vbPixels, forms::vbTwips);
    Width(ScaleX(static_cast<float>(columns * kButtonWidth), forms::vbPixels, forms::vbTwips) + borderX);
    Height(ScaleY(static_cast<float>(rows * kButtonHeight), forms::vbPixels, forms::vbTwips) + borderY);
}

void frmRank::RankButton_Click(int16_t Index) {
    // Hide rather than unload, so CurRank stays readable by the caller.
    CurRank = Index;
    Hide();
}

#pragma once
// The rank picker: a small tool window of numbered buttons that opens at the
// pick sheet's rank editor and gives the rank the user clicked. Buttons stand
// in columns of four, "X" (no change) at the top of the first column. Ranks
// a sheet already holds show struck through and can still be chosen.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

class frmRank : public forms::Form {
public:
    static constexpr int32_t kButtonWidth = 28;
    static constexpr int32_t kButtonHeight = 24;
    static constexpr int32_t kColumnButtons = 4;

    frmRank();
    ~frmRank() override;

    // The rank chosen; 0 at load, for "X" and for the close box.
    int16_t CurRank = 0;

    // Adds the next rank button, bold or struck through.
    void AddRankButton(bool RankBold);
    // Places every button and sizes the window to them.
    void ResizeForm();

    void RankButton_Click(int16_t Index);
    // Index 0 is "X"; index r the button of rank r.
    forms::CommandButton& RankButton(int16_t Index) { return *buttons_.at(static_cast<size_t>(Index)); }
    int16_t ButtonCount() const { return static_cast<int16_t>(buttons_.size() - 1); }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    std::unique_ptr<forms::CommandButton> MakeButton(int16_t Index);
    std::vector<std::unique_ptr<forms::CommandButton>> buttons_;
};

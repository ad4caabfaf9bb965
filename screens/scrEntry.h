#pragma once
// The Entry Form screen: every game of the week in a grid, a check box at
// the start of each row for whether the game is on the week's pick sheet.
// The administrator changes the form while the week is open, locked picks
// or not; each change is written at once, together with the week's count of
// form games (counted again from the games) and its forecast flag.
#include <cstdint>
#include <string>

#include "controls/wdSelect.h"
#include "screens/ScreenFrame.h"

class scrEntry : public ScreenFrame {
public:
    scrEntry(forms::ControlContainer& container, std::string name);
    ~scrEntry() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    forms::PictureBox& picEntry;
    wdSelect Grid;  // "wdSelect": one row per game of the week

    // Whether the form may be changed, as decided at the last load.
    bool CanEdit() const { return canEdit_; }

    static constexpr const char* kCommentKey = "keyComment";
    static constexpr const char* kPrintKey = "keyEntry";

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void ShowContent(bool Visible) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    void LoadEntryGames();
    void IncludeGame(const std::string& Key);
    void ExcludeGame(const std::string& Key);
    void WriteEntry(const std::string& Key, bool OnForm);
    void wdSelect_ValueChanged(int32_t RowNum);
    void wdSelect_KeyPress(int16_t& KeyAscii);
    void picEntry_Resize();

    bool canEdit_ = false;
    bool isLoading_ = false;
};

#pragma once
// The date picker: a month calendar holding one date. A header with the month
// and year between "<<" and ">>", below it six weeks of seven days, Sunday
// first, with the held date marked. The date is read and written as text
// ("mm/dd/yyyy" once the control has changed it); every change made through
// the control raises DateChanged.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/UserControl.h"
#include "platform/vb/Date.h"
#include "platform/vb/Event.h"

class wdDate : public forms::UserControl {
public:
    wdDate(forms::ControlContainer& container, std::string name, int16_t index = -1);

    bool Border() const { return border_; }
    void Border(bool value);
    using forms::Control::Font;
    void Font(const forms::Font& value);
    // The held text. A write that passes the date test and differs from the
    // held text is stored as given (not reformatted) and raises DateChanged;
    // it does not repaint.
    const std::string& value() const { return value_; }
    void value(const std::string& text);

    vb::Event<> DateChanged;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;

private:
    // The grid's cell size for the current client size.
    struct Cells {
        int32_t width;
        int32_t height;
    };
    Cells CellSize() const;
    // The held date; a held text the date conversion cannot read gives none.
    std::optional<vb::Date> HeldDate() const;
    // The date the month view and the steps start from: the held date, or
    // today when the held text is unreadable.
    vb::Date ShownDate() const;
    void DrawCalendar();
    void MoveDays(int32_t N);
    void NextMonth();
    void PreviousMonth();
    // Stores a date chosen through the control, repaints and announces it.
    void Choose(vb::Date d);
    // Steps a month when (X, Y) is on one of the header's arrows.
    void ClickArrows(int32_t X, int32_t Y);
    void ClickDay(int32_t X, int32_t Y);

    std::string value_;
    bool border_ = true;
    bool hasFocus_ = false;
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
};

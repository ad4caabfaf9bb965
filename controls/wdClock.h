#pragma once
// The time picker: a time of day on a 12-hour clock. A strip at the bottom
// holds three small fields (hour, minute, AM/PM) with a colon and a vertical
// scroll bar that steps the focused field; above it an analogue clock face
// follows the time. The time is read and written as "hh:mm am/pm" text.
#include <cstdint>
#include <string>

#include "platform/com/Events.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "winsupport/Pewterkit.h"

class wdClock : public forms::UserControl {
public:
    wdClock(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdClock() override;

    bool Border() const { return border_; }
    void Border(bool value);
    // The control's and the three fields' font.
    using forms::Control::Font;
    void Font(const forms::Font& value);
    // The held text, "hh:mm am/pm" once the clock has drawn it. A write that
    // is no time or date is ignored.
    const std::string& value() const { return value_; }
    void value(const std::string& text);

    vb::Event<> TimeChanged;

    // The field numbers of ActiveField.
    enum Field : int16_t { HourField = 0, MinuteField = 1, PeriodField = 2 };

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Terminate() override;

    // The constituents, in the order they are placed.
    forms::PictureBox picClock;
    forms::PictureBox picTime;
    forms::TextBox txtHour;
    forms::Label lblColon;
    forms::TextBox txtMinute;
    forms::TextBox txtPeriod;

private:
    void lstScroll_Change();
    void ConnectConstituents();
    void CreateScrollbar();
    void SizeTimeStrip();
    void DrawClock(int16_t h, int16_t m);
    void PaintControl();
    // Takes Hour, Minute, Period and the three texts from a time text.
    void TakeTime(const std::string& t);

    void FieldEntered(Field field);
    void HourLeft();
    void MinuteLeft();
    void PeriodLeft();
    void FieldKeyDown(Field field, int16_t KeyCode);
    void FieldKeyPress(Field field, int16_t& KeyAscii);
    void StepBar(int32_t delta);
    void TogglePeriod();
    forms::TextBox& FieldBox(Field field);
    // Moves the focus, passing over a control that cannot take it.
    static void FocusTo(forms::Control& target);
    // Focus through the strip: the field is left and entered again.
    void Refocus() { FocusTo(picTime); }

    com::Ptr<Pewterkit::_clsScrollbar> lstScroll;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;

    std::string value_;
    bool border_ = true;
    int16_t hour_ = 0;
    int16_t minute_ = 0;
    int32_t period_ = 0;
    Field activeField_ = HourField;
    bool scrollReady_ = false;
    bool hasFocus_ = false;
    std::string lastRaisedValue_;
};

#pragma once
// The status bar: a strip of fixed height along the bottom of a window,
// divided into keyed text panels laid out left to right in the order they
// were added; the last panel takes the rest of the width. It only shows
// texts: no events, no input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/UserControl.h"

class wdStatus : public forms::UserControl {
public:
    wdStatus(forms::ControlContainer& container, std::string name, int16_t index = -1);

    // The bar's font: only its name and size are used for drawing.
    using forms::Control::Font;
    void Font(const forms::Font& value);
    bool ShowGrip() const { return showGrip_; }
    void ShowGrip(bool value);

    // Keys match after trimming spaces, ignoring letter case.
    bool KeyExist(const std::string& Key) const;
    // "" / false for a key no panel has; writes to such a key do nothing.
    std::string PanelText(const std::string& Key) const;
    void PanelText(const std::string& Key, const std::string& Text);
    bool PanelEnabled(const std::string& Key) const;
    void PanelEnabled(const std::string& Key, bool Enabled);
    // Ignored when a panel's key already matches Key.
    void AddPanel(const std::string& Key, int32_t Width, const std::string& Text = "", int16_t Alignment = 0);
    void Clear();

    // Pixels; measured once when the control is made and kept for its life.
    int32_t BarHeight() const { return barHeight_; }
    int32_t PanelCount() const { return static_cast<int32_t>(panels_.size()); }

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;

private:
    struct StatusPanel {
        std::string Key;  // as given, untrimmed
        int32_t Width = 0;
        std::string Text;
        int16_t Alignment = 0;  // 0 left, 1 right, 2 centred
        bool Enabled = true;
    };

    // 1-based number of the last panel whose key matches, 0 when none.
    int32_t FindPanel(const std::string& Key) const;
    void DrawStatus();
    int32_t MeasureBarHeight();

    std::vector<StatusPanel> panels_;
    int32_t barHeight_ = 0;
    bool showGrip_ = true;
};

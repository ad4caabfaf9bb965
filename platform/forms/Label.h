#pragma once
#include "platform/forms/Control.h"

namespace forms {

class Label : public StandardControl {
public:
    Label(ControlContainer& container, std::string name, int16_t index = -1);

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t alignment);
    // Sized to its text (one line, or wrapped within the width with WordWrap).
    bool AutoSize() const { return autoSize_; }
    void AutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void WordWrap(bool on);
    int16_t BackStyle() const { return backStyle_; }
    void BackStyle(int16_t style);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    // On: "&x" marks an access letter and "&&" shows one "&". Off: shown as typed.
    bool UseMnemonic() const { return useMnemonic_; }
    void UseMnemonic(bool on);

protected:
    bool ClickFromMouse() const override { return true; }
    void ApplyFont() override;
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;

private:
    void ShowText();
    void FitToText();
    std::string caption_;
    int16_t alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int16_t backStyle_ = vbOpaque;
    int16_t borderStyle_ = vbBorderNone;
    bool useMnemonic_ = true;
};

}  // namespace forms

#pragma once
// A vertical scroll bar. Min may be greater than Max: the bar's top then
// stands for Min, so the up arrow raises the value. Setting Value in code
// raises Change, as moving the bar does.
#include "platform/forms/Control.h"

namespace forms {

class VScrollBar : public StandardControl {
public:
    VScrollBar(ControlContainer& container, std::string name, int16_t index = -1);

    int16_t Min() const { return min_; }
    void Min(int16_t v);
    int16_t Max() const { return max_; }
    void Max(int16_t v);
    // Outside Min..Max raises 380.
    int16_t Value() const { return value_; }
    void Value(int16_t v);
    void SmallChange(int16_t v);
    void LargeChange(int16_t v);

    vb::Event<> Change;
    vb::Event<> Scroll;  // while the thumb is dragged

private:
    void ApplyRange();
    int BarValue(int16_t v) const;
    int16_t ValueOfBar(int bar) const;
    void FromBar(int bar, bool dragging);
    int16_t min_ = 0;
    int16_t max_ = 32767;
    int16_t value_ = 0;
};

}  // namespace forms

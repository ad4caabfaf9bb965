// A vertical scroll bar. Qt's bar runs from its top (low) to its bottom
// (high); when Min > Max the bar's values are mirrored so its top still
// stands for Min.
#include "platform/forms/VScrollBar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"
#include "platform/win/Host.h"

namespace forms {
namespace {
// The only widget passed in is the one attached in the constructor, which is a QScrollBar; the
// cast itself does not check the type.
QScrollBar* Bar(QWidget* w) { return static_cast<QScrollBar*>(w); }
}  // namespace

VScrollBar::VScrollBar(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* b = new QScrollBar(Qt::Vertical);
    win::ClassicScrollBarLook(b);
    Attach(b, false, "ThunderVScrollBar");
    // Called after Attach, so WindowWidget finds the bar and the defaults (range 0..32767, value
    // 0) reach it.
    ApplyRange();
    QObject::connect(b, &QScrollBar::actionTriggered, [this, b](int action) {
        // The bar's value moves after this signal; read it once it has.
        QMetaObject::invokeMethod(
            b,
            [this, b, action] {
                // A SliderMove action is treated as dragging, so FromBar raises Scroll; arrow and
                // page actions raise Change instead.
                detail::Guarded("Change", [&] { FromBar(b->value(), action == QAbstractSlider::SliderMove); });
            },
            Qt::QueuedConnection);
    });
    // A release goes through FromBar as not dragging, so it reports a value only if it differs
    // from the last one stored.
    QObject::connect(b, &QScrollBar::sliderReleased,
                     [this, b] { detail::Guarded("Change", [&] { FromBar(b->value(), false); }); });
}

// Mirrors only when Min > Max. For example, with Min 10 and Max 0, value 10 maps to bar 0 (the
// top) and value 0 maps to bar 10.
int VScrollBar::BarValue(int16_t v) const { return min_ <= max_ ? v : min_ + max_ - v; }
// The mirror formula is its own inverse, so this undoes BarValue exactly.
int16_t VScrollBar::ValueOfBar(int bar) const { return static_cast<int16_t>(min_ <= max_ ? bar : min_ + max_ - bar); }

void VScrollBar::ApplyRange() {
    QScrollBar* b = Bar(WindowWidget());
    if (!b) return;
    // The bar emits no signals while the range and value are pushed from code.
    const QSignalBlocker block(b);
    // Qt needs low ≤ high, so the range is always sorted here and mirroring is left to BarValue.
    b->setRange(std::min(min_, max_), std::max(min_, max_));
    b->setValue(BarValue(value_));
}

void VScrollBar::Min(int16_t v) {
    min_ = v;
    const int16_t lo = std::min(min_, max_);
    const int16_t hi = std::max(min_, max_);
    const int16_t old = value_;
    // For example, with Min 0, Max 100 and value 80, calling Max(50) clamps the value to 50 and
    // raises Change.
    value_ = std::clamp(value_, lo, hi);
    ApplyRange();
    if (value_ != old) Change();
}

void VScrollBar::Max(int16_t v) {
    max_ = v;
    const int16_t lo = std::min(min_, max_);
    const int16_t hi = std::max(min_, max_);
    const int16_t old = value_;
    value_ = std::clamp(value_, lo, hi);
    ApplyRange();
    if (value_ != old) Change();
}

void VScrollBar::Value(int16_t v) {
    // The range is checked in sorted order, so a mirrored bar with Min 10 and Max 0 accepts 0
    // through 10.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) vb::Raise(vb::err::InvalidPropertyValue, Name());
    // Setting the same value again raises no Change.
    if (v == value_) return;
    value_ = v;
    // Goes through ApplyRange so the new value is mirrored and pushed with the bar's signals
    // blocked.
    ApplyRange();
    Change();
}

void VScrollBar::SmallChange(int16_t v) {
    // The step is given to the bar only; with no widget the call does nothing.
    if (QScrollBar* b = Bar(WindowWidget())) b->setSingleStep(v);
}

void VScrollBar::LargeChange(int16_t v) {
    if (QScrollBar* b = Bar(WindowWidget())) b->setPageStep(v);
}

void VScrollBar::FromBar(int bar, bool dragging) {
    const int16_t v = ValueOfBar(bar);
    if (dragging) {
        // While dragging, Scroll fires once for each distinct value and never fires Change.
        if (v != value_) {
            value_ = v;
            Scroll();
        }
        return;
    }
    if (v == value_) return;
    value_ = v;
    Change();
}

}  // namespace forms

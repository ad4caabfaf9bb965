#pragma once
// How the list controls fit one of their window's standard scroll bars to
// what they hold: the bar scrolls whole pixels, its position being the
// pixels scrolled off the top (or left).
#include <cstdint>

#include "controls/modChrome.h"
#include "winsupport/Pewterkit.h"

namespace listscroll {

// Fits `which` of `bar` to content pixels shown in visible pixels. Without
// overflow the bar is hidden, disabled and back at its minimum. Otherwise
// the page step comes first (the bar derives its range from Max and the
// current page step), then Max, then the bar is shown and enabled. With no
// visible area the page step cannot be computed and keeps its value.
inline void Fit(Pewterkit::_clsScrollbar& bar, Pewterkit::enumSCROLLBARVALUES which, int32_t content, int32_t visible) {
    using Pewterkit::kFalse;
    using Pewterkit::kTrue;
    const int32_t overflow = content - visible;
    if (overflow <= 0) {
        bar.Visible(which, kFalse);
        bar.Enabled(which, kFalse);
        bar.Value(which, bar.Min(which));
        return;
    }
    if (visible > 0) bar.LargeChange(which, overflow / (overflow / visible + 1));
    bar.Max(which, overflow);
    bar.Visible(which, kTrue);
    bar.Enabled(which, kTrue);
}

// The bar's position, 0 while it is hidden.
inline int32_t Position(Pewterkit::_clsScrollbar* bar, Pewterkit::enumSCROLLBARVALUES which) {
    if (!bar || !bar->Visible(which)) return 0;
    return bar->Value(which);
}

using modChrome::PassOver;

}  // namespace listscroll

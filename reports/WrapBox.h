#pragma once
// The hidden multi-line text box that comment lines are measured in: font
// "Arial", no scroll bars (so it wraps words at its width), inside a hidden
// container whose scale unit is the inch.
//
// The main window owns this box as its txtWrap; until the program points
// UseWrapBox at it, reports make their own in a hidden form of the same shape.
#include <functional>

#include "platform/forms/TextBox.h"

namespace reports {

// Makes txtWrap() answer with the box `provider` returns.
void UseWrapBox(std::function<forms::TextBox&()> provider);
forms::TextBox& txtWrap();

}  // namespace reports

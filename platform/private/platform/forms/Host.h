#pragma once
// The Qt side of the forms runtime, for the platform layers only.
#include <QWidget>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace forms {

// The widget behind a control or form (nullptr once it is gone).
QWidget* WidgetOf(const Control& control);
QWidget* WidgetOf(const Form& form);
// The Qt colour of an OLE colour (system colours resolved now).
QColor QColorOf(int32_t oleColor);
// The Qt font of a font object.
QFont QFontOf(const Font& font);

}  // namespace forms

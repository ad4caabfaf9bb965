#include "screens/DialogSupport.h"

#include "controls/usrHelp.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

namespace dialogs {

namespace {
constexpr const char* kMainWindowName = "frmMain";
}  // namespace

forms::Form* MainWindow() {
    for (forms::Form* f : forms::Forms())
        if (f->Name() == kMainWindowName) return f;
    return forms::Screen.ActiveForm();
}

void ColourHelp(usrHelp& Help) {
    Help.BackColor(kHelpBack);
    Help.BorderColor(kHelpBorder);
    Help.TextColor(kHelpText);
    Help.TopicColor(kHelpTopic);
}

bool IsAmount(const std::string& Text) { return vb::IsNumeric(Text); }

double AmountOf(const std::string& Text) {
    if (!IsAmount(Text)) throw vb::Error(vb::err::TypeMismatch);
    const double value = vb::Variant(Text).ToDouble();
    return value == 0 ? 0.0 : value;  // "-0" is plain zero
}

}  // namespace dialogs

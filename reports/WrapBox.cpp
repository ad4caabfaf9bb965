#include "reports/WrapBox.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace reports {

namespace {

constexpr const char* kWrapFont = "Arial";

// The box's own hidden home while the main window provides none.
class frmWrapHost : public forms::Form {
public:
    frmWrapHost() : forms::Form("frmWrapHost") {
        picWrap.ScaleMode(forms::vbInches);
        picWrap.Visible(false);
        txtWrap.Visible(false);
        txtWrap.ScrollBars(forms::vbSBNone);
        txtWrap.Font().Name(kWrapFont);
    }
    forms::PictureBox picWrap{*this, "picWrap"};
    forms::TextBox txtWrap{picWrap, "txtWrap", -1, forms::TextBox::Lines::Multi};
};

std::function<forms::TextBox&()>& Provider() {
    static std::function<forms::TextBox&()> provider;
    return provider;
}

}  // namespace

void UseWrapBox(std::function<forms::TextBox&()> provider) { Provider() = std::move(provider); }

forms::TextBox& txtWrap() {
    if (Provider()) return Provider()();
    static frmWrapHost* host = new frmWrapHost;  // lives for the run, as the main window's box does
    return host->txtWrap;
}

}  // namespace reports

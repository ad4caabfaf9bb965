// Command buttons, check boxes and option buttons. A value set in code
// raises Click as the user's choice does.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"

namespace forms {
namespace {

void SetPaletteColors(QWidget* w, int32_t back, int32_t fore) {
    detail::SetColours(w, {QPalette::Window, QPalette::Button}, back, {QPalette::WindowText, QPalette::ButtonText},
                       fore);
}

}  // namespace

// ---- command button -------------------------------------------------------------------------

CommandButton::CommandButton(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* b = new QPushButton;
    // A focused button takes Enter itself.
    b->setAutoDefault(true);
    Attach(b, false, "ThunderCommandButton");
    QObject::connect(b, &QPushButton::clicked, [this] { detail::Guarded("Click", [this] { OnClick(); }); });
}

CommandButton::~CommandButton() {
    if (Form* f = Parent()) {
        f->SetDefaultButton(this, false);
        f->SetCancelButton(this, false);
    }
}

void CommandButton::Caption(const std::string& caption) {
    caption_ = caption;
    if (auto* b = static_cast<QPushButton*>(WindowWidget())) b->setText(QString::fromStdString(caption));
}

void CommandButton::Default(bool on) {
    if (default_ == on) return;
    default_ = on;
    if (Form* f = Parent()) f->SetDefaultButton(this, on);
}

void CommandButton::Cancel(bool on) {
    if (cancel_ == on) return;
    cancel_ = on;
    if (Form* f = Parent()) f->SetCancelButton(this, on);
}

void CommandButton::Value(bool pressed) {
    if (pressed) OnClick();
}

void CommandButton::Press() {
    QWidget* w = WindowWidget();
    if (!Visible() || !Enabled() || !w || !w->isEnabled()) return;
    OnClick();
}

void CommandButton::ApplyFont() { Control::ApplyFont(); }

void CommandButton::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    Caption(static_cast<const CommandButton&>(source).caption_);
}

// ---- check box ---------------------------------------------------------------------------------

CheckBox::CheckBox(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* c = new QCheckBox;
    Attach(c, false, "ThunderCheckBox");
    BackColor(container.ContainerBackColor());
    // The user's click: Qt has already moved the state.
    QObject::connect(c, &QCheckBox::clicked, [this, c] {
        value_ = c->checkState() == Qt::Checked ? vbChecked : vbUnchecked;
        detail::Guarded("Click", [this] { OnClick(); });
    });
}

void CheckBox::Caption(const std::string& caption) {
    caption_ = caption;
    if (auto* c = static_cast<QCheckBox*>(WindowWidget())) c->setText(QString::fromStdString(caption));
}

void CheckBox::Value(int16_t value) {
    if (value != vbUnchecked && value != vbChecked && value != vbGrayed)
        vb::Raise(vb::err::InvalidPropertyValue, Name());
    if (value == value_) return;
    value_ = value;
    if (auto* c = static_cast<QCheckBox*>(WindowWidget())) {
        c->setTristate(value == vbGrayed);
        c->setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    OnClick();
}

void CheckBox::ApplyFont() { Control::ApplyFont(); }
void CheckBox::ApplyColors() { SetPaletteColors(WindowWidget(), BackColor(), ForeColor()); }

void CheckBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    Caption(static_cast<const CheckBox&>(source).caption_);
}

// ---- option button ------------------------------------------------------------------------------

OptionButton::OptionButton(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* r = new QRadioButton;
    Attach(r, false, "ThunderOptionButton");
    BackColor(container.ContainerBackColor());
    // A press on the chosen option (Space where Tab arrived, a click on it)
    // leaves the choice as it was: it raises no Click, as code choosing it
    // again raises none. Every press, by mouse, key or access letter, says
    // first whether the option was chosen.
    auto wasChosen = std::make_shared<bool>(false);
    QObject::connect(r, &QRadioButton::pressed, [r, wasChosen] { *wasChosen = r->isChecked(); });
    QObject::connect(r, &QRadioButton::clicked, [this, r, wasChosen](bool checked) {
        // The toolkit lets a press clear an option alone on its surface (one
        // heading a frame of its own); the user never clears an option.
        if (!checked) {
            r->setChecked(true);
            return;
        }
        if (!*wasChosen) detail::Guarded("Click", [this] { OnClick(); });
    });
}

void OptionButton::Caption(const std::string& caption) {
    caption_ = caption;
    if (auto* r = static_cast<QRadioButton*>(WindowWidget())) r->setText(QString::fromStdString(caption));
}

bool OptionButton::Value() const {
    auto* r = static_cast<QRadioButton*>(WindowWidget());
    return r && r->isChecked();
}

void OptionButton::Value(bool selected) {
    auto* r = static_cast<QRadioButton*>(WindowWidget());
    if (!r) return;
    if (!selected) {
        // The group would refuse to clear its selected button.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
        return;
    }
    const bool was = r->isChecked();
    r->setChecked(true);
    if (!was) OnClick();
}

void OptionButton::ApplyFont() { Control::ApplyFont(); }
void OptionButton::ApplyColors() { SetPaletteColors(WindowWidget(), BackColor(), ForeColor()); }

void OptionButton::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    Caption(static_cast<const OptionButton&>(source).caption_);
}

}  // namespace forms

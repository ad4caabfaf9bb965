// Command buttons, check boxes and option buttons. A value set in code
// raises Click as the user's choice does.
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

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

// The option buttons of a form, each with the one it chooses with: a
// partition kept as parents, joined by their roots.
class OptionSets {
public:
    explicit OptionSets(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), size_t{0}); }
    size_t Root(size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(size_t a, size_t b) { parent_[Root(a)] = Root(b); }

private:
    std::vector<size_t> parent_;
};

// Puts the form's option buttons into their groups. The toolkit groups the
// options of one surface by itself; the elements of one control array
// choose together wherever they sit (each heading a frame of its own, with
// the boxes that option enables), and with them whatever else shares their
// surfaces. Only a group that spans surfaces needs a group object, owned by
// the form's window; an option that no longer belongs to one leaves it.
void GroupOptions(Form& form) {
    QWidget* window = WidgetOf(form);
    if (!window) return;
    std::vector<QRadioButton*> options;
    std::vector<const Control*> controls;
    for (Control* c : form.Controls()) {
        auto* option = dynamic_cast<OptionButton*>(c);
        auto* r = option ? qobject_cast<QRadioButton*>(WidgetOf(*option)) : nullptr;
        if (!r) continue;
        options.push_back(r);
        controls.push_back(option);
    }
    OptionSets sets(options.size());
    std::map<const QWidget*, size_t> bySurface;
    std::map<std::string, size_t> byArray;
    for (size_t i = 0; i < options.size(); ++i) {
        sets.Join(i, bySurface.try_emplace(options[i]->parentWidget(), i).first->second);
        if (controls[i]->Index() >= 0) sets.Join(i, byArray.try_emplace(controls[i]->Name(), i).first->second);
    }
    std::map<size_t, std::vector<QRadioButton*>> groups;
    for (size_t i = 0; i < options.size(); ++i) groups[sets.Root(i)].push_back(options[i]);
    for (auto& [root, members] : groups) {
        const QWidget* surface = members.front()->parentWidget();
        const bool spans = std::any_of(members.begin(), members.end(),
                                       [surface](const QRadioButton* r) { return r->parentWidget() != surface; });
        QButtonGroup* group = nullptr;
        if (spans) {
            for (QRadioButton* r : members)
                if (r->group()) group = r->group();
            if (!group) group = new QButtonGroup(window);
        }
        for (QRadioButton* r : members) {
            if (r->group() == group) continue;
            if (r->group()) r->group()->removeButton(r);
            if (group) group->addButton(r);
        }
    }
    for (QButtonGroup* group : window->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly))
        if (group->buttons().isEmpty()) delete group;
}

}  // namespace

namespace detail {
void RegroupOptions(Control& moved) {
    if (!dynamic_cast<OptionButton*>(&moved)) return;
    if (Form* form = moved.Parent()) GroupOptions(*form);
}
}  // namespace detail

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
        // The toolkit lets a press clear an option alone in its group; the
        // user never clears an option.
        if (!checked) {
            r->setChecked(true);
            return;
        }
        if (!*wasChosen) detail::Guarded("Click", [this] { OnClick(); });
    });
    if (Form* form = Parent()) GroupOptions(*form);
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
        QButtonGroup* group = r->group();
        if (group) group->setExclusive(false);
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
        if (group) group->setExclusive(true);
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

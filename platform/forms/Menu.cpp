// Menus on a form's menu bar: a top-level menu is a QMenu in the bar, an
// entry a QAction; an entry that gets entries of its own becomes a sub-menu.
#include "platform/forms/Menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/forms/Form.h"
#include "platform/forms/detail/FormImpl.h"
#include "platform/forms/detail/Internal.h"

namespace forms {

struct Menu::Impl {
    QPointer<QAction> action;  // the entry (or the menu's title in its parent)
    QPointer<QMenu> menu;      // made when the entry has entries
    bool topLevel = false;     // a menu of the bar (owns its QMenu there)
};

Menu::Menu(Form& form, std::string name, const std::string& caption, int16_t index)
    : name_(std::move(name)), index_(index), caption_(caption), impl_(std::make_unique<Impl>()) {
    QMenuBar* bar = form.impl_->MenuBar();
    impl_->menu = bar->addMenu(QString::fromStdString(caption));
    impl_->action = impl_->menu->menuAction();
    impl_->topLevel = true;
    form.impl_->Layout();
}

Menu::Menu(Menu& parent, std::string name, const std::string& caption, int16_t index, const std::string& shortcut)
    : name_(std::move(name)), index_(index), caption_(caption), impl_(std::make_unique<Impl>()) {
    if (!parent.impl_->menu) {
        parent.impl_->menu = new QMenu(QString::fromStdString(parent.caption_));
        if (parent.impl_->action) parent.impl_->action->setMenu(parent.impl_->menu);
    }
    QMenu* host = parent.impl_->menu;
    if (caption == "-") {
        impl_->action = host->addSeparator();
    } else {
        impl_->action = host->addAction(QString::fromStdString(caption));
        if (!shortcut.empty()) {
            impl_->action->setShortcut(QKeySequence::fromString(QString::fromStdString(shortcut)));
            impl_->action->setShortcutContext(Qt::WindowShortcut);
        }
        QObject::connect(impl_->action, &QAction::triggered, [this] { detail::Guarded("Click", [this] { Click(); }); });
    }
}

Menu::~Menu() {
    if (impl_->topLevel)
        delete impl_->menu.data();
    else
        delete impl_->action.data();
}

void Menu::Caption(const std::string& caption) {
    caption_ = caption;
    if (impl_->action) impl_->action->setText(QString::fromStdString(caption));
}

bool Menu::Enabled() const { return impl_->action && impl_->action->isEnabled(); }
void Menu::Enabled(bool on) {
    if (impl_->action) impl_->action->setEnabled(on);
}
bool Menu::Visible() const { return impl_->action && impl_->action->isVisible(); }
void Menu::Visible(bool on) {
    if (impl_->action) impl_->action->setVisible(on);
}
bool Menu::Checked() const { return impl_->action && impl_->action->isChecked(); }
void Menu::Checked(bool on) {
    if (!impl_->action) return;
    impl_->action->setCheckable(on || impl_->action->isCheckable());
    impl_->action->setChecked(on);
}

void Menu::Choose() {
    if (Enabled() && Visible()) Click();
}

}  // namespace forms

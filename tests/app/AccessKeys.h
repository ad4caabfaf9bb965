#pragma once
// The access letters a shown window answers with Alt: button, check box,
// option button and frame captions, the menu bar's titles and the letters
// the program's own controls take (tab strips). Two owners of one letter in
// one window make Alt+letter only move between them, so neither acts.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QWidget>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/UserControl.h"

namespace accesskeys {

// The letter a caption marks with "&" ("&&" is an ampersand); 0 for none.
inline char MarkedLetter(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty()) return 0;
    const QString text = mnemonic.toString();
    return text.isEmpty() ? 0 : static_cast<char>(std::toupper(text.back().toLatin1()));
}

// Each clash in `form` as "Alt+S: <owner>, <owner>".
inline std::vector<std::string> Clashes(forms::Form& form) {
    QWidget* top = forms::WidgetOf(form);
    if (!top) return {};
    std::map<char, std::vector<std::string>> owners;
    auto add = [&](char letter, const QString& owner) {
        if (letter) owners[letter].push_back(owner.toStdString());
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(MarkedLetter(button->text()), button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add(MarkedLetter(group->title()), group->title());
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions())
                if (a->isVisible()) add(MarkedLetter(a->text()), a->text());
    }
    for (forms::Control* c : form.Controls()) {
        auto* control = dynamic_cast<forms::UserControl*>(c);
        QWidget* w = control ? forms::WidgetOf(*control) : nullptr;
        if (!w || !w->isVisibleTo(top)) continue;
        for (char letter : control->AccessKeys())
            if (std::isalnum(static_cast<unsigned char>(letter)))
                add(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))),
                    QString::fromStdString(control->Name()));
    }
    std::vector<std::string> clashes;
    for (const auto& [letter, names] : owners) {
        if (names.size() < 2) continue;
        std::string line = std::string("Alt+") + letter + ":";
        for (const auto& n : names) line += " \"" + n + "\"";
        clashes.push_back(line);
    }
    return clashes;
}

}  // namespace accesskeys

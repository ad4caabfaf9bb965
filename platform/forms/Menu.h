#pragma once
// Menus: a menu on a form's menu bar, and its entries. An entry captioned
// "-" is a separator. Shortcut texts: "Ctrl+S", "F3", "Ctrl+Shift+X".
#include <memory>
#include <string>

#include "platform/vb/Event.h"

namespace forms {

class Form;

class Menu {
public:
    // A menu on the form's menu bar.
    Menu(Form& form, std::string name, const std::string& caption, int16_t index = -1);
    // An entry of `parent`.
    Menu(Menu& parent, std::string name, const std::string& caption, int16_t index = -1,
         const std::string& shortcut = {});
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& Name() const { return name_; }
    int16_t Index() const { return index_; }
    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    bool Enabled() const;
    void Enabled(bool on);
    bool Visible() const;
    void Visible(bool on);
    bool Checked() const;
    void Checked(bool on);
    const std::string& Tag() const { return tag_; }
    void Tag(std::string tag) { tag_ = std::move(tag); }
    // Chooses the entry as the user does (nothing when disabled or hidden).
    void Choose();

    vb::Event<> Click;

private:
    struct Impl;
    std::string name_;
    int16_t index_;
    std::string caption_;
    std::string tag_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace forms

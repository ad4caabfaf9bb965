#pragma once
// The saved settings of a user control: named values with defaults in both
// directions. A name missing from the bag reads as its default; a value
// equal to its default is not stored (and removes an older stored value).
// Names compare without regard to letter case.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Font.h"
#include "platform/vb/Variant.h"

namespace forms {

class PropertyBag {
public:
    vb::Variant ReadProperty(const std::string& name, const vb::Variant& defaultValue = {}) const;
    void WriteProperty(const std::string& name, const vb::Variant& value, const vb::Variant& defaultValue = {});
    // Fonts are kept as their values.
    forms::Font ReadProperty(const std::string& name, const forms::Font& defaultValue) const;
    void WriteProperty(const std::string& name, const forms::Font& value, const forms::Font& defaultValue);

    bool Contains(const std::string& name) const;
    // The stored names, in name order (lower case).
    std::vector<std::string> Names() const;

private:
    static std::string Key(const std::string& name);
    std::map<std::string, vb::Variant> values_;
    std::map<std::string, forms::Font> fonts_;
};

}  // namespace forms

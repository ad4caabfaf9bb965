/*
 * Keeps a user control's settings in two maps keyed by the lower-cased name, one for variant
 * values and one for fonts. A variant write clears the name from the font map, and a font write
 * clears it from both maps, so a name holds one kind of value at a time. A write equal to its
 * default removes the name, and a read of a missing name hands back the caller's default.
 */
#include "platform/forms/PropertyBag.h"

#include <algorithm>

#include "platform/vb/Ascii.h"

namespace forms {

std::string PropertyBag::Key(const std::string& name) { return vb::AsciiLower(name); }

vb::Variant PropertyBag::ReadProperty(const std::string& name, const vb::Variant& defaultValue) const {
    auto it = values_.find(Key(name));
    return it == values_.end() ? defaultValue : it->second;
}

namespace {
// Equal in value and of the same kind: 0 and "" differ, as do True and -1
// written as text.
bool SameValue(const vb::Variant& a, const vb::Variant& b) {
    // Empty and Null match only a value of the same type, so Empty equals an Empty default and
    // Null equals a Null default, but neither equals 0 or "".
    if (a.IsEmpty() || b.IsEmpty() || a.IsNull() || b.IsNull()) return a.Type() == b.Type();
    if (a.IsString() != b.IsString()) return false;
    return vb::Compare(a, b) == vb::CompareResult::Equal;
}
}  // namespace

void PropertyBag::WriteProperty(const std::string& name, const vb::Variant& value, const vb::Variant& defaultValue) {
    const std::string k = Key(name);
    fonts_.erase(k);
    if (SameValue(value, defaultValue)) {
        values_.erase(k);
        return;
    }
    values_[k] = value;
}

Font PropertyBag::ReadProperty(const std::string& name, const Font& defaultValue) const {
    auto it = fonts_.find(Key(name));
    return it == fonts_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const std::string& name, const Font& value, const Font& defaultValue) {
    const std::string k = Key(name);
    // The variant entry goes too, so ReadProperty for a variant falls back to its default once a
    // font is written under that name.
    values_.erase(k);
    fonts_.erase(k);
    if (!(value == defaultValue)) fonts_.emplace(k, value);
}

bool PropertyBag::Contains(const std::string& name) const {
    const std::string k = Key(name);
    return values_.count(k) || fonts_.count(k);
}

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : values_) out.push_back(k);
    for (auto& [k, v] : fonts_) out.push_back(k);
    // Each map is ordered on its own; the joined list is sorted again, and since a name sits in at
    // most one map it appears once.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace forms

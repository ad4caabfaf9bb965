#pragma once
// Data texts as they go into a published page.
#include <string>
#include <string_view>

namespace publish {

// The text with &, <, >, " and ' written as character references.
inline std::string Html(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace publish

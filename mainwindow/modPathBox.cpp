#include "mainwindow/modPathBox.h"

#include <cstdint>

#include "platform/vb/Strings.h"

namespace modPathBox {

namespace {

constexpr const char* kLeftOut = "...";
// Of the characters kept of a long path, the end (the file's own name and
// its folder) gets this share.
constexpr float kTailShare = 0.6F;

}  // namespace

std::string ShownPath(forms::PictureBox& Panel, const forms::Font& Font, float Room, const std::string& Path) {
    // Measured in the box's font on the panel, whose own font is put back.
    const forms::Font panelFont = Panel.Font();
    Panel.Font(Font);
    auto fits = [&](const std::string& text) { return Panel.TextWidth(text) <= Room; };
    std::string shown = Path;
    if (!fits(Path)) {
        auto elided = [&](int32_t kept) {
            const auto tail = static_cast<int32_t>(static_cast<float>(kept) * kTailShare);
            return vb::Left(Path, kept - tail) + kLeftOut + vb::Right(Path, tail);
        };
        // The most characters kept that still fit, found by halving.
        int32_t low = 0;
        int32_t high = vb::Len(Path);
        while (low < high) {
            const int32_t mid = (low + high + 1) / 2;
            if (fits(elided(mid)))
                low = mid;
            else
                high = mid - 1;
        }
        shown = elided(low);
    }
    Panel.Font(panelFont);
    return shown;
}

}  // namespace modPathBox

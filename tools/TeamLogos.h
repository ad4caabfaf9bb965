#pragma once
// The bundled teams' 16x16 helmet logos, drawn in code in two colours per team
// and stored as Windows bitmap file bytes (tools/BmpFile.h).
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/BmpFile.h"

namespace TeamLogos {

constexpr int kLogoSize = 16;

struct Colours {
    BmpFile::Rgb shell;   // the helmet
    BmpFile::Rgb stripe;  // the crown stripe
};

// The colours of a team by its initials ("KC", "LA" ...); a grey pair for
// initials that are not among the bundled teams.
Colours TeamColours(std::string_view init);

// A right-facing helmet on white: outline, shell, stripe, ear hole and face mask.
BmpFile::Image DrawHelmet(const Colours& colours);

// The team's logo as the bytes of a 24-bit 16x16 bitmap file.
std::vector<uint8_t> LogoFile(std::string_view init);

}  // namespace TeamLogos

/*
 * Draws each team's logo from one shared 16x16 character map of a helmet. The shell and stripe
 * cells take the team's colour pair, and the other cells take fixed colours. The picture is then
 * encoded as a 24-bit bitmap. TeamColours looks up the pair by initials, DrawHelmet paints the
 * map, and LogoFile chains both into BmpFile::Encode24.
 */
#include "tools/TeamLogos.h"

#include <array>
#include <string>

namespace TeamLogos {
namespace {

using BmpFile::Rgb;

// One character per pixel, top row first:
// '.' background, 'o' outline, 'p' shell, 's' stripe, 'w' ear hole, 'm' face mask.
constexpr std::array<std::string_view, kLogoSize> kHelmet = {
    "................", ".....oooooo.....", "...oossssssoo...", "..ospppppppsso..",
    ".ospppppppppsso.", ".oppppppppppppo.", "opppppppppppppo.", "opppppppppoooo..",
    "oppppooopppommmm", "opppowwwoppom..m", "opppowwwopppommm", ".opppoooppppom.m",
    ".opppppppppommmm", "..oppppppoooo.m.", "...ooooooo......", "................",
};

// This runs at compile time. A missing row would be an empty string_view and fail the check too,
// so kHelmet[y][x] in DrawHelmet stays in range.
constexpr bool everyRowIsFull() {
    for (std::string_view row : kHelmet)
        if (row.size() != kLogoSize) return false;
    return true;
}
static_assert(everyRowIsFull(), "each helmet row holds one character per pixel");

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kOutline{24, 24, 24};
constexpr Rgb kEarHole{48, 48, 48};
constexpr Rgb kFaceMask{128, 128, 128};
// Returned for initials that are not in kTeams.
constexpr Colours kUnknownTeam{{150, 150, 150}, {80, 80, 80}};

struct TeamColourRow {
    std::string_view init;
    Colours colours;
};

// Searched linearly by exact initials; the first match wins.
constexpr std::array<TeamColourRow, 32> kTeams = {{
    {"ARI", {{151, 35, 63}, {0, 0, 0}}},       {"ATL", {{16, 24, 32}, {167, 25, 48}}},
    {"BAL", {{36, 23, 115}, {158, 124, 12}}},  {"BUF", {{0, 51, 141}, {198, 12, 48}}},
    {"CAR", {{0, 133, 202}, {16, 24, 32}}},    {"CHI", {{11, 22, 42}, {200, 56, 3}}},
    {"CIN", {{251, 79, 20}, {0, 0, 0}}},       {"CLE", {{255, 60, 0}, {49, 29, 0}}},
    {"DAL", {{0, 53, 148}, {134, 147, 151}}},  {"DEN", {{0, 34, 68}, {251, 79, 20}}},
    {"DET", {{0, 118, 182}, {176, 183, 188}}}, {"GB", {{255, 182, 18}, {32, 55, 49}}},
    {"HOU", {{3, 32, 47}, {167, 25, 48}}},     {"IND", {{0, 44, 95}, {162, 170, 173}}},
    {"JAX", {{16, 24, 32}, {0, 103, 120}}},    {"KC", {{227, 24, 55}, {255, 184, 28}}},
    {"LA", {{0, 53, 148}, {255, 209, 0}}},     {"LAC", {{0, 128, 198}, {255, 194, 14}}},
    {"LV", {{165, 172, 175}, {0, 0, 0}}},      {"MIA", {{0, 142, 151}, {252, 76, 2}}},
    {"MIN", {{79, 38, 131}, {255, 198, 47}}},  {"NE", {{0, 34, 68}, {198, 12, 48}}},
    {"NO", {{211, 188, 141}, {16, 24, 32}}},   {"NYG", {{1, 35, 82}, {163, 13, 45}}},
    {"NYJ", {{18, 87, 64}, {0, 0, 0}}},        {"PHI", {{0, 76, 84}, {165, 172, 175}}},
    {"PIT", {{16, 24, 32}, {255, 182, 18}}},   {"SEA", {{0, 34, 68}, {105, 190, 40}}},
    {"SF", {{179, 153, 93}, {170, 0, 0}}},     {"TB", {{52, 48, 43}, {213, 10, 10}}},
    {"TEN", {{12, 35, 64}, {75, 146, 219}}},   {"WAS", {{90, 20, 20}, {255, 182, 18}}},
}};

// '.' and any character not listed here fall through to the background colour.
Rgb pixelColour(char code, const Colours& colours) {
    switch (code) {
        case 'o': return kOutline;
        case 'p': return colours.shell;
        case 's': return colours.stripe;
        case 'w': return kEarHole;
        case 'm': return kFaceMask;
        default: return kBackground;
    }
}

}  // namespace

Colours TeamColours(std::string_view init) {
    for (const auto& row : kTeams)
        if (row.init == init) return row.colours;
    return kUnknownTeam;
}

BmpFile::Image DrawHelmet(const Colours& colours) {
    // The image is filled with the background first, though every pixel is then set from the map.
    // Row y of kHelmet becomes image row y counted from the top.
    BmpFile::Image image(kLogoSize, kLogoSize, kBackground);
    for (int y = 0; y < kLogoSize; ++y)
        for (int x = 0; x < kLogoSize; ++x) image.at(x, y) = pixelColour(kHelmet[y][x], colours);
    return image;
}

// Initials not in kTeams still give a logo, drawn in the grey pair.
std::vector<uint8_t> LogoFile(std::string_view init) { return BmpFile::Encode24(DrawHelmet(TeamColours(init))); }

}  // namespace TeamLogos

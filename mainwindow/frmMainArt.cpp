// The program's icon and the maker's logo in the header.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/modChrome.h"
#include "controls/usrHeader.h"
#include "mainwindow/frmMain.h"
#include "platform/gdi/Gdi.h"

namespace {

// The icon: a brown football with white laces on a green field, 32 × 32.
constexpr int kIconSide = 32;
constexpr uint32_t kField = 0x2E7D32;
constexpr uint32_t kFieldEdge = 0x1B5E20;
constexpr uint32_t kBall = 0x8B4513;
constexpr uint32_t kLace = 0xFFFFFF;
constexpr double kBallRadiusX = 13.5;
constexpr double kBallRadiusY = 8.5;
constexpr int kLaceRow = 15;
constexpr int kLaceLeft = 10;
constexpr int kLaceRight = 21;

uint32_t iconPixel(int x, int y) {
    if (x == 0 || y == 0 || x == kIconSide - 1 || y == kIconSide - 1) return kFieldEdge;
    const double dx = (x + 0.5 - kIconSide / 2.0) / kBallRadiusX;
    const double dy = (y + 0.5 - kIconSide / 2.0) / kBallRadiusY;
    if (dx * dx + dy * dy > 1.0) return kField;
    const bool lace = (y == kLaceRow && x >= kLaceLeft && x <= kLaceRight) ||
                      (x % 3 == 0 && x > kLaceLeft && x < kLaceRight && y >= kLaceRow - 2 && y <= kLaceRow + 2);
    return lace ? kLace : kBall;
}

forms::PicturePtr programIcon() {
    std::vector<uint32_t> pixels(kIconSide * kIconSide);
    for (int y = 0; y < kIconSide; ++y)
        for (int x = 0; x < kIconSide; ++x) pixels[static_cast<size_t>(y * kIconSide + x)] = iconPixel(x, y);
    return std::make_shared<forms::Picture>(gdi::CreateBitmap(kIconSide, kIconSide, 1, 32, pixels.data()));
}

}  // namespace

void frmMain::SetUpArt() {
    Icon(programIcon());
    // Borderless before it is sized, so that the box is the picture's size.
    picLogo.BorderStyle(forms::vbBorderNone);
    picLogo.AutoSize(true);
    // The logo stands right of the toolbar, which takes some 620 of the
    // default window's 800 pixels: only the picture's left part shows then,
    // so the wordmark is drawn there; wider windows show more plain ground.
    picLogo.Picture(usrHeader::LogoPicture(picHeader.hDC(), usrHeader::LogoLayout::Left));
    modChrome::ShowHand(picLogo, true);
}

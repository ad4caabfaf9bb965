// The program's icon and the maker's logo in the header.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/modChrome.h"
#include "mainwindow/frmMain.h"
#include "platform/gdi/Gdi.h"
#include "winsupport/Pewterkit.h"

namespace {

using namespace Pewterkit;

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

// The header's logo: the maker's wordmark at the picture's left, the rest of
// the 324 x 64 picture plain. The logo stands right of the toolbar, which
// takes some 620 of the default window's 800 pixels, so only the picture's
// left part shows at that size: the wordmark is drawn to lie inside it, and
// at wider sizes the same wordmark shows with more of the plain ground.
constexpr int32_t kLogoWidth = 324;
constexpr int32_t kLogoHeight = 64;
constexpr int32_t kWordmarkRight = 144;  // nothing drawn at or right of this column
constexpr const char* kLogoFace = "Verdana";
constexpr const char* kMakerName = "Vantrel";
constexpr const char* kTagline = "software for the office pool";
constexpr int32_t kLogoGround = 0xFFFFFF;
constexpr int32_t kFieldGreen = 0x2E8B2E;
constexpr int32_t kFieldDark = 0x1B5E1B;
constexpr int32_t kBallBrown = 0x1E4B8B;
constexpr int32_t kBallDark = 0x0F2A50;
constexpr int32_t kLaceWhite = 0xFFFFFF;
constexpr int32_t kNameBlue = 0x7A3C14;
constexpr int32_t kTaglineGrey = 0x606060;

struct Box {
    int32_t left, top, width, height;
};
constexpr Box kEmblemField{4, 4, 38, 38};
constexpr Box kEmblemBall{8, 14, 30, 18};
constexpr int32_t kStitchY = 23;
constexpr int32_t kStitchLeft = 16;
constexpr int32_t kStitchRight = 30;
constexpr int32_t kStitchStep = 4;
constexpr int32_t kStitchHalf = 3;
constexpr Box kName{48, 6, kWordmarkRight - 48, 32};
constexpr float kNamePoints = 18;
constexpr Box kTaglineBox{4, 47, kWordmarkRight - 4, 14};
constexpr float kTaglinePoints = 8;

void drawEmblem(_clsDC& dc) {
    dc.DrawRectangle(kEmblemField.left, kEmblemField.top, kEmblemField.width, kEmblemField.height, kFieldDark,
                     kFieldGreen);
    dc.DrawEllipse(kEmblemBall.left, kEmblemBall.top, kEmblemBall.width, kEmblemBall.height, kBallDark, kBallBrown);
    dc.DrawLine(kStitchLeft, kStitchY, kStitchRight, kStitchY, kLaceWhite, 1);
    for (int32_t x = kStitchLeft + 2; x < kStitchRight; x += kStitchStep)
        dc.DrawLine(x, kStitchY - kStitchHalf, x, kStitchY + kStitchHalf, kLaceWhite, 1);
}

forms::PicturePtr headerLogo(gdi::HDC like) {
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(like, kLogoWidth, kLogoHeight)) return nullptr;
    dc->DrawFill(0, 0, kLogoWidth, kLogoHeight, kLogoGround);
    drawEmblem(*dc);
    dc->ChangeFont(kLogoFace, kNamePoints, kTrue);
    dc->TextColor(kNameBlue);
    dc->DrawText(kName.left, kName.top, kName.width, kName.height, kMakerName);
    dc->ChangeFont(kLogoFace, kTaglinePoints, kFalse, kTrue);
    dc->TextColor(kTaglineGrey);
    dc->DrawText(kTaglineBox.left, kTaglineBox.top, kTaglineBox.width, kTaglineBox.height, kTagline);

    const gdi::HDC memory = gdi::CreateCompatibleDC(like);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(like, kLogoWidth, kLogoHeight);
    const gdi::HGDIOBJ previous = gdi::SelectObject(memory, bitmap);
    dc->CopyPart(0, 0, kLogoWidth, kLogoHeight, memory, 0, 0);
    gdi::SelectObject(memory, previous);
    gdi::DeleteDC(memory);
    return std::make_shared<forms::Picture>(bitmap);
}

}  // namespace

void frmMain::SetUpArt() {
    Icon(programIcon());
    // Borderless before it is sized, so that the box is the picture's size.
    picLogo.BorderStyle(forms::vbBorderNone);
    picLogo.AutoSize(true);
    picLogo.Picture(headerLogo(picHeader.hDC()));
    modChrome::ShowHand(picLogo, true);
}

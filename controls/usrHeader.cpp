/*
 * Implements the heading. The logo picture is drawn once into its own bitmap at start-up. On every
 * resize the control sets its height to the logo's height plus the long-name line and moves the
 * logo to its right edge. DrawHeader paints the title and the long name on a fresh surface each
 * time. LogoPicture builds the same picture, in full or in the left part only, for other callers.
 */
#include "controls/usrHeader.h"

#include "controls/modChrome.h"
#include "platform/forms/Constants.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

namespace {

using modChrome::PassOver;

using namespace Pewterkit;

constexpr float kNameFontSize = 10;
constexpr float kTitleFontSize = 16;
constexpr int32_t kNameRightMargin = 4;
constexpr int32_t kTitleLeft = 2;
constexpr int32_t kTitleTop = 2;

// The logo's own look: a football on a green field, then the maker's name.
constexpr const char* kLogoFont = "Verdana";
constexpr const char* kLogoName = "Vantrel";
constexpr const char* kLogoTagline = "software for the office pool";
constexpr int32_t kLogoBack = 0xFFFFFF;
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
// The football on its field: the ball, a lace and its stitches.
struct Emblem {
    // The lace is a horizontal line, and the stitches are vertical lines across it from
    // stitchFirst to stitchLast.
    Box field, ball;
    int32_t laceLeft, laceRight, laceY, laceThickness;
    int32_t stitchFirst, stitchLast, stitchStep, stitchTop, stitchBottom;
};
struct Words {
    float points;
    Box box;
};
struct LogoArt {
    Emblem emblem;
    Words name, tagline;
};
// Across the whole picture.
constexpr LogoArt kFullLogo{{{4, 4, 56, 56}, {10, 20, 44, 24}, 22, 43, 32, 2, 25, 40, 5, 29, 36},
                            {26, {72, 4, 240, 40}},
                            {9, {74, 44, 240, 16}}};
// In the picture's left part: the football beside the name, the tagline under both.
constexpr LogoArt kLeftLogo{{{4, 4, 38, 38}, {8, 14, 30, 18}, 16, 30, 23, 1, 20, 28, 4, 20, 26},
                            {18, {48, 6, usrHeader::kLogoLeftPartWidth - 48, 32}},
                            {8, {4, 47, usrHeader::kLogoLeftPartWidth - 4, 14}}};

void DrawFootball(_clsDC& dc, const Emblem& e) {
    // Drawn back to front: the field, the ball, the lace, then the stitches over the lace.
    dc.DrawRectangle(e.field.left, e.field.top, e.field.width, e.field.height, kFieldDark, kFieldGreen);
    dc.DrawEllipse(e.ball.left, e.ball.top, e.ball.width, e.ball.height, kBallDark, kBallBrown);
    dc.DrawLine(e.laceLeft, e.laceY, e.laceRight, e.laceY, kLaceWhite, e.laceThickness);
    // With kFullLogo the stitches fall at x 25, 30, 35 and 40; with kLeftLogo they fall at 20, 24
    // and 28.
    for (int32_t x = e.stitchFirst; x <= e.stitchLast; x += e.stitchStep)
        dc.DrawLine(x, e.stitchTop, x, e.stitchBottom, kLaceWhite, 1);
}

// The picture the logo box shows, drawn once into a bitmap of its own.
forms::PicturePtr MakeLogoPicture(gdi::HDC like, const LogoArt& art) {
    auto dc = New<_clsDC>();
    // Returns null when no surface can be set up.
    if (!dc->SetupDC(like, usrHeader::kLogoWidth, usrHeader::kLogoHeight)) return nullptr;
    dc->Backcolor(kLogoBack);
    DrawFootball(*dc, art.emblem);
    dc->ChangeFont(kLogoFont, art.name.points, kTrue);
    dc->TextColor(kNameBlue);
    dc->DrawText(art.name.box.left, art.name.box.top, art.name.box.width, art.name.box.height, kLogoName);
    dc->ChangeFont(kLogoFont, art.tagline.points, kFalse, kTrue);
    dc->TextColor(kTaglineGrey);
    dc->DrawText(art.tagline.box.left, art.tagline.box.top, art.tagline.box.width, art.tagline.box.height,
                 kLogoTagline);

    // The surface's pixels are copied into a bitmap of the same size, selected into a memory DC.
    const gdi::HDC memory = gdi::CreateCompatibleDC(like);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(like, usrHeader::kLogoWidth, usrHeader::kLogoHeight);
    const gdi::HGDIOBJ previous = gdi::SelectObject(memory, bitmap);
    dc->CopyPart(0, 0, usrHeader::kLogoWidth, usrHeader::kLogoHeight, memory, 0, 0);
    // The old object goes back into the memory DC before the DC is deleted, so the bitmap is no
    // longer selected in it.
    gdi::SelectObject(memory, previous);
    gdi::DeleteDC(memory);
    return std::make_shared<forms::Picture>(bitmap);
}

// The year's digits followed by the suffix, read when the control initialises.
std::string DefaultTitle() { return std::to_string(vb::Year(vb::Now())) + usrHeader::kTitleSuffix; }

}  // namespace

usrHeader::usrHeader(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index), picLogo(*this, "picLogo") {
    ScaleMode(forms::vbPixels);
    BackColor(forms::vbWindowBackground);
    picLogo.BorderStyle(forms::vbBorderNone);
    picLogo.Move(0, 0, kLogoWidth, kLogoHeight);
    // A heading only: Tab passes it by.
    CanGetFocus(false);
}

usrHeader::~usrHeader() = default;

forms::PicturePtr usrHeader::LogoPicture(gdi::HDC like, LogoLayout layout) {
    return MakeLogoPicture(like, layout == LogoLayout::Left ? kLeftLogo : kFullLogo);
}

void usrHeader::Title(const std::string& value) {
    title_ = value;
    PropertyChanged("Title");
    DrawHeader();
}

void usrHeader::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    DrawHeader();
}

void usrHeader::UserControl_Initialize() {
    // Set before the saved properties are read; no property replaces it.
    title_ = DefaultTitle();
    SetupLogo();
}

void usrHeader::SetupLogo() {
    // AutoSize comes first, so the box takes the picture's size when the picture is set.
    picLogo.AutoSize(true);
    picLogo.Picture(MakeLogoPicture(hDC(), kFullLogo));
    modChrome::ShowHand(picLogo, true);
    picLogo.ToolTipText(kLogoToolTip);
}

void usrHeader::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

void usrHeader::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
}

void usrHeader::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

int32_t usrHeader::LogoPixelHeight() const { return modChrome::Pixels(picLogo.Height()); }

void usrHeader::UserControl_Resize() {
    PassOver([&] {
        // Example: a 64-pixel logo plus the 24-pixel name line wants 88 pixels, converted to the
        // container's units.
        const float pixels = static_cast<float>(LogoPixelHeight() + kNameLineHeight);
        const float wanted = Container()->ChildPixelsToHeight(pixels);
        // Set only when it differs; the resize this fires finds the height matching and goes on.
        if (Height() != wanted) Height(wanted);
    });
    // Each step is passed over on its own. The logo's left edge is ScaleWidth minus its width, so
    // it sits flush right.
    PassOver([&] { picLogo.Move(ScaleWidth() - picLogo.Width(), 0); });
    PassOver([&] { DrawHeader(); });
}

void usrHeader::DrawLongName(_clsDC& dc) {
    dc.ChangeFont(Font().Name(), kNameFontSize, kTrue);
    const int32_t width = dc.TextWidth(kLongName);
    const int32_t height = dc.TextHeight(kLongName);
    // Right-aligned 4 pixels from the surface's right edge, with its top at the logo's bottom.
    dc.DrawText(dc.Width() - width - kNameRightMargin, LogoPixelHeight(), width, height, kLongName);
}

void usrHeader::DrawHeader() {
    auto dc = New<_clsDC>();
    // A fresh surface the size of the control is made each time; nothing is drawn when it cannot
    // be set up.
    if (!dc->SetupDC(hDC(), modChrome::Pixels(ScaleWidth()), modChrome::Pixels(ScaleHeight()))) return;
    dc->Backcolor(BackColor());
    dc->TextColor(ForeColor());
    DrawLongName(*dc);
    // The long name selects its own font, so the title's font is selected after it.
    dc->ChangeFont(Font().Name(), kTitleFontSize, kTrue);
    dc->DrawText(kTitleLeft, kTitleTop, dc->Width(), dc->Height(), title_);
    dc->Blast(0, 0);
}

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

void DrawFootball(_clsDC& dc) {
    dc.DrawRectangle(4, 4, 56, 56, kFieldDark, kFieldGreen);
    dc.DrawEllipse(10, 20, 44, 24, kBallDark, kBallBrown);
    dc.DrawLine(22, 32, 43, 32, kLaceWhite, 2);
    for (int32_t x = 25; x <= 40; x += 5) dc.DrawLine(x, 29, x, 36, kLaceWhite, 1);
}

// The picture the logo box shows, drawn once into a bitmap of its own.
forms::PicturePtr MakeLogoPicture(gdi::HDC like) {
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(like, usrHeader::kLogoWidth, usrHeader::kLogoHeight)) return nullptr;
    dc->Backcolor(kLogoBack);
    DrawFootball(*dc);
    dc->ChangeFont(kLogoFont, 26, kTrue);
    dc->TextColor(kNameBlue);
    dc->DrawText(72, 4, 240, 40, kLogoName);
    dc->ChangeFont(kLogoFont, 9, kFalse, kTrue);
    dc->TextColor(kTaglineGrey);
    dc->DrawText(74, 44, 240, 16, kLogoTagline);

    const gdi::HDC memory = gdi::CreateCompatibleDC(like);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(like, usrHeader::kLogoWidth, usrHeader::kLogoHeight);
    const gdi::HGDIOBJ previous = gdi::SelectObject(memory, bitmap);
    dc->CopyPart(0, 0, usrHeader::kLogoWidth, usrHeader::kLogoHeight, memory, 0, 0);
    gdi::SelectObject(memory, previous);
    gdi::DeleteDC(memory);
    return std::make_shared<forms::Picture>(bitmap);
}

std::string DefaultTitle() { return std::to_string(vb::Year(vb::Now())) + usrHeader::kTitleSuffix; }

}  // namespace

usrHeader::usrHeader(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index), picLogo(*this, "picLogo") {
    ScaleMode(forms::vbPixels);
    BackColor(forms::vbWindowBackground);
    picLogo.BorderStyle(forms::vbBorderNone);
    picLogo.Move(0, 0, kLogoWidth, kLogoHeight);
}

usrHeader::~usrHeader() = default;

forms::PicturePtr usrHeader::LogoPicture(gdi::HDC like) { return MakeLogoPicture(like); }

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
    title_ = DefaultTitle();
    SetupLogo();
}

void usrHeader::SetupLogo() {
    picLogo.AutoSize(true);
    picLogo.Picture(MakeLogoPicture(hDC()));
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
        const float pixels = static_cast<float>(LogoPixelHeight() + kNameLineHeight);
        const float wanted = Container()->ChildPixelsToHeight(pixels);
        if (Height() != wanted) Height(wanted);
    });
    PassOver([&] { picLogo.Move(ScaleWidth() - picLogo.Width(), 0); });
    PassOver([&] { DrawHeader(); });
}

void usrHeader::DrawLongName(_clsDC& dc) {
    dc.ChangeFont(Font().Name(), kNameFontSize, kTrue);
    const int32_t width = dc.TextWidth(kLongName);
    const int32_t height = dc.TextHeight(kLongName);
    dc.DrawText(dc.Width() - width - kNameRightMargin, LogoPixelHeight(), width, height, kLongName);
}

void usrHeader::DrawHeader() {
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), modChrome::Pixels(ScaleWidth()), modChrome::Pixels(ScaleHeight()))) return;
    dc->Backcolor(BackColor());
    dc->TextColor(ForeColor());
    DrawLongName(*dc);
    dc->ChangeFont(Font().Name(), kTitleFontSize, kTrue);
    dc->DrawText(kTitleLeft, kTitleTop, dc->Width(), dc->Height(), title_);
    dc->Blast(0, 0);
}

#pragma once
// A heading for a window: a pool title in large bold letters at the top
// left, the maker's logo at the top right and the product's long name
// right-aligned under the logo. The control keeps its height at the logo's
// height plus a line for the long name.
#include <cstdint>
#include <string>

#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "winsupport/Pewterkit.h"

class usrHeader : public forms::UserControl {
public:
    usrHeader(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~usrHeader() override;

    // The heading; the current year followed by " Office Pool" until set.
    // Not kept with the saved properties.
    const std::string& Title() const { return title_; }
    void Title(const std::string& value);
    // Only the face name is used, at fixed sizes.
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);

    // The logo box: sized to its picture, with a pointing hand and a tooltip.
    forms::PictureBox picLogo;

    static constexpr const char* kLongName = "Tallyreach";
    static constexpr const char* kLogoToolTip = "Visit Vantrel on the internet...";
    static constexpr const char* kTitleSuffix = " Office Pool";
    static constexpr int32_t kLogoWidth = 324;
    static constexpr int32_t kLogoHeight = 64;
    // Where the maker's wordmark sits in the logo's picture: across all of
    // it, or in its left part with the rest plain (the main window's header
    // shows only that part at its default size).
    enum class LogoLayout { Full, Left };
    static constexpr int32_t kLogoLeftPartWidth = 144;  // nothing drawn from this column on
    // The maker's logo as a picture of its own, drawn compatible with `like`.
    static forms::PicturePtr LogoPicture(gdi::HDC like, LogoLayout layout = LogoLayout::Full);
    // Room under the logo for the long name.
    static constexpr int32_t kNameLineHeight = 24;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override { DrawHeader(); }
    void UserControl_Resize() override;

private:
    void DrawHeader();
    void DrawLongName(Pewterkit::_clsDC& dc);
    void SetupLogo();
    int32_t LogoPixelHeight() const;

    std::string title_;
};

#pragma once
// "Team Information": the pool administrator adds a team or edits one. The
// Information page holds the city, team name, initials and division; the Logo
// page is the helmet painter, a board of 16 × 16 cells of 10 pixels that
// paints the helmet's pixels of the team's logo with a left and a right
// colour chosen from a fixed palette or six custom colours.
//
// A caller makes a fresh dialog for every use, calls one entry method (which
// loads the dialog, shows it modally over the main window and unloads it)
// and releases it.
//
// Implementation, by topic:
//   frmTeam.cpp         the window, the entry methods, the checks and the save
//   frmTeamPainter.cpp  the painter: pictures, grids, palette, mouse, stored form
#include <array>
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

class frmTeam : public forms::Form {
public:
    frmTeam();
    ~frmTeam() override;

    // True only after OK and a successful save; the five arguments then hold
    // the saved team (ID and trimmed texts) and are untouched otherwise.
    bool AddTeam(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials, std::string& Division);
    // TeamID is also the team to edit. A team whose row has gone is reported
    // and gives False without showing the dialog.
    bool EditTeam(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials, std::string& Division);
    void LoadDivisions();
    // Stores the dialog's team; False after a message of its own.
    bool SaveTeam();

    // The messages.
    static constexpr const char* kMissingCity = "Missing a valid city.";
    static constexpr const char* kMissingName = "Missing a valid team name.";
    static constexpr const char* kMissingInit = "Missing a valid team initial.";
    static constexpr const char* kMissingDivision = "Missing a valid division name.";
    static constexpr const char* kNotUnique = "That team name or initial is not unique to the database.";
    static constexpr const char* kRowGone = "Unable to location information for update operation.";
    static constexpr const char* kNotFound = "Unable to locate that information in the database.";

    // ---- controls ----
    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picTeamFrame{*this, "picTeamFrame"};
    forms::PictureBox picLogoFrame{*this, "picLogoFrame"};
    forms::Label lblCity{picTeamFrame, "lblCity"};
    forms::Label lblName{picTeamFrame, "lblName"};
    forms::Label lblInit{picTeamFrame, "lblInit"};
    forms::Label lblDivision{picTeamFrame, "lblDivision"};
    forms::TextBox txtCity{picTeamFrame, "txtCity"};
    forms::TextBox txtName{picTeamFrame, "txtName"};
    forms::TextBox txtInit{picTeamFrame, "txtInit"};
    forms::ComboBox lstDivision{picTeamFrame, "lstDivision", -1, forms::vbComboDropdown};
    forms::PictureBox picLogo{picTeamFrame, "picLogo"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    // The painter.
    forms::PictureBox picBoard{picLogoFrame, "picBoard"};
    forms::PictureBox picCurrent{picLogoFrame, "picCurrent"};
    forms::CommandButton cmdClear{picLogoFrame, "cmdClear"};
    forms::PictureBox picPalette{picLogoFrame, "picPalette"};
    forms::PictureBox picCustom{picLogoFrame, "picCustom"};
    forms::PictureBox picImage{picLogoFrame, "picImage"};
    forms::PictureBox picAllow{picLogoFrame, "picAllow"};

    // ---- handlers ----
    void cmdSave_Click();
    void cmdCancel_Click();
    void wdTabs_TabClicked(const std::string& Key);
    void cmdClear_Click();
    void picBoard_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picBoard_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picPalette_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picCustom_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picCustom_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picCustom_DblClick();

    // ---- the painter's state ----
    static constexpr int kSide = 16;
    static constexpr int kCell = 10;
    static constexpr int kPaletteColumns = 6;
    static constexpr int kPaletteRows = 8;
    static constexpr int kCustomCount = 6;
    // The fixed palette, colour number k at row k / 6 and column k mod 6.
    static const std::array<int32_t, kPaletteColumns * kPaletteRows> kPalette;

    int32_t LeftColor() const { return leftColor_; }
    int32_t RightColor() const { return rightColor_; }
    int32_t CustomColor(int i) const { return custom_.at(static_cast<size_t>(i - 1)); }
    bool IsHelmet(int x, int y) const { return mask_[cellIndex(x, y)]; }
    int32_t CellColor(int x, int y) const { return current_[cellIndex(x, y)]; }
    // The logo picture as the save stores it: a 16 × 16 bitmap file's bytes.
    std::string StoredLogo();
    bool Confirmed() const { return confirmed_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // frmTeam.cpp
    void SetUpWindow();
    void SetUpInformationPage();
    void SetUpHelp();
    void PlacePages();
    void ConnectEvents();
    bool ShowAndRead(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials,
                     std::string& Division);
    bool LoadTeam(int32_t TeamID);
    void SelectDivision(const std::string& Division);
    const char* FailedCheck(forms::Control*& Field) const;
    bool StoreTeam(const std::string& Logo, bool& RowGone);

    // frmTeamPainter.cpp
    void SetUpPainter();
    void ReadMask();
    void ReadCustomColors();
    void SaveCustomColors();
    void DrawStockHelmet();
    void DrawLibraryLogo(const std::string& Key);
    void ReadLogoPixels();
    void PaintBoard();
    void PaintCell(int32_t Color, int X, int Y);
    void PaintCurrent();
    void PaintPalette();
    void PaintCustom();
    void PickColor(int16_t Button, int32_t Color);
    static int cellIndex(int x, int y) { return y * kSide + x; }
    static int CellOf(float Position);

    int32_t editedTeamID_ = 0;
    std::string savedKey_;
    bool confirmed_ = false;

    std::array<bool, kSide * kSide> mask_{};
    std::array<int32_t, kSide * kSide> loaded_{};
    std::array<int32_t, kSide * kSide> current_{};
    int32_t leftColor_ = 0;
    int32_t rightColor_ = 0;
    std::array<int32_t, kCustomCount> custom_{};
    int hoveredCustom_ = 0;
    int borderWidth_ = 0;
    int borderHeight_ = 0;
};

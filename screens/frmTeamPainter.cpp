// The helmet painter on the team editor's Logo page: the pictures and grids,
// the palette and custom colours, the mouse on the board, and the logo's
// stored form.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "screens/frmTeam.h"

namespace {

constexpr const char* kStockHelmet = "sysTeam";
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
// The board's drawing area in pixels. Set-up first places the board at this size, then widens it
// by the measured border so that the client area alone is this size.
constexpr int kBoardSide = frmTeam::kSide * frmTeam::kCell;  // 160
constexpr int kCurrentWidth = 24;
constexpr int kCurrentHeight = 12;
// A board click with any of Shift, Ctrl or Alt held copies the clicked cell's colour into that
// button's brush instead of painting the cell.
constexpr int16_t kModifierKeys = forms::vbShiftMask | forms::vbCtrlMask | forms::vbAltMask;

// An RGB colour number as the platform keeps it: red + 256 green + 65536 blue.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Runs one set-up step and swallows any std::exception from it. Fields the step would have set
// keep their earlier values, and the later steps still run.
template <class Step>
void setUpStep(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // The painter works without what this step would have added.
    }
}

// Does nothing when no image library is loaded, so the target keeps whatever it was last cleared
// to. Drawing always starts at the target's top-left corner.
void drawImage(const std::string& Key, forms::PictureBox& Target, int32_t BackColor, int32_t Method) {
    if (!modBase::ImageLibrary) return;
    modBase::ImageLibrary->DrawImage(vb::Variant(Key), Target.hDC(), 0, 0, BackColor, Method);
}

// The temporary copy of the stored logo: a private file, removed however the
// save ends.
class TempFile {
public:
    // An empty temporary name is refused at once, so nothing is ever saved to or read from an
    // empty path.
    TempFile() : path_(modBase::NewTempFileName()) {
        if (path_.empty()) throw vb::Error(vb::err::PathFileAccess, "frmTeam", "No temporary file could be made.");
    }
    // Uses the error_code overload so the destructor never throws. This matters when the file was
    // never written or is already gone, and when the save is already unwinding from an exception.
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

// Laid out row by row, with entry r * kPaletteColumns + c at row r and column c, as PaintPalette
// and picPalette_MouseDown index it.
const std::array<int32_t, frmTeam::kPaletteColumns * frmTeam::kPaletteRows> frmTeam::kPalette = {
    rgb(255, 255, 255), rgb(223, 223, 223), rgb(191, 191, 191), rgb(127, 127, 127), rgb(63, 63, 63),  rgb(0, 0, 0),
    rgb(255, 191, 191), rgb(255, 127, 127), rgb(255, 0, 0),     rgb(191, 0, 0),     rgb(127, 0, 0),   rgb(63, 0, 0),
    rgb(255, 223, 191), rgb(255, 191, 127), rgb(255, 127, 0),   rgb(191, 63, 0),    rgb(127, 63, 63), rgb(127, 63, 0),
    rgb(255, 255, 191), rgb(255, 255, 127), rgb(255, 255, 0),   rgb(191, 191, 0),   rgb(127, 127, 0), rgb(63, 63, 0),
    rgb(191, 255, 191), rgb(127, 255, 127), rgb(0, 255, 0),     rgb(0, 191, 0),     rgb(0, 127, 0),   rgb(0, 63, 0),
    rgb(191, 255, 255), rgb(127, 255, 255), rgb(0, 255, 255),   rgb(0, 191, 191),   rgb(0, 127, 127), rgb(0, 63, 63),
    rgb(191, 191, 255), rgb(127, 127, 255), rgb(0, 0, 255),     rgb(0, 0, 191),     rgb(0, 0, 127),   rgb(0, 0, 63),
    rgb(255, 191, 255), rgb(255, 127, 255), rgb(255, 0, 255),   rgb(191, 0, 191),   rgb(127, 0, 127), rgb(63, 0, 63),
};

// ---- set-up ----------------------------------------------------------------------

void frmTeam::SetUpPainter() {
    picLogoFrame.ScaleMode(forms::vbPixels);
    picLogoFrame.BorderStyle(forms::vbBorderNone);
    picLogoFrame.Visible(false);
    // Every picture works in pixels, so board coordinates are pixels and the logo pictures'
    // coordinates are cell numbers.
    for (forms::PictureBox* box : {&picBoard, &picCurrent, &picPalette, &picCustom, &picImage, &picAllow, &picLogo})
        box->ScaleMode(forms::vbPixels);
    // The persistent image of a picture is made at its size when AutoRedraw is
    // turned on, and the logo picture's is what gets stored: 16 × 16 first.
    for (forms::PictureBox* hidden : {&picImage, &picAllow}) {
        hidden->BorderStyle(forms::vbBorderNone);
        hidden->Visible(false);
    }
    picLogo.BorderStyle(forms::vbBorderNone);
    for (forms::PictureBox* box : {&picLogo, &picImage, &picAllow}) box->Move(box->Left(), box->Top(), kSide, kSide);
    for (forms::PictureBox* kept : {&picBoard, &picImage, &picAllow, &picLogo}) kept->AutoRedraw(true);
    picBoard.BackColor(kBlack);
    picBoard.Move(8, 4, kBoardSide, kBoardSide);
    picCurrent.Move(176, 8, kCurrentWidth, kCurrentHeight);
    cmdClear.Caption("&Reset");
    cmdClear.Move(208, 4, 53, 25);
    picPalette.Move(176, 32, 85, 116);
    picCustom.Move(176, 152, 85, 16);
    picBoard.MousePointer(forms::vbDefault);

    setUpStep([&] {
        // The border is what the outer size has beyond the client area. For example, an outer
        // width of 164 with a client width of 160 gives borderWidth_ = 4.
        borderWidth_ = static_cast<int>(picBoard.Width()) - picBoard.ClientWidthPixels();
        borderHeight_ = static_cast<int>(picBoard.Height()) - picBoard.ClientHeightPixels();
    });
    // Order matters here. The mask comes from the stock helmet, and DrawStockHelmet fills
    // picImage, which ReadLogoPixels then reads. PaintBoard needs current_, which ReadLogoPixels
    // sets.
    setUpStep([&] { ReadMask(); });
    setUpStep([&] { ReadCustomColors(); });
    setUpStep([&] { DrawStockHelmet(); });
    setUpStep([&] { ReadLogoPixels(); });
    setUpStep([&] {
        picBoard.Move(picBoard.Left(), picBoard.Top(), static_cast<float>(kBoardSide + borderWidth_),
                      static_cast<float>(kBoardSide + borderHeight_));
        PaintBoard();
    });
    setUpStep([&] {
        picCurrent.Move(picCurrent.Left(), picCurrent.Top(), static_cast<float>(kCurrentWidth + borderWidth_),
                        static_cast<float>(kCurrentHeight + borderHeight_));
    });
    // The default brushes: left button paints white, right button paints black.
    leftColor_ = kWhite;
    rightColor_ = kBlack;
}

// Draws only the stock helmet's mask over black. A cell is paintable when its pixel is neither
// black nor the -1 that Point can return.
void frmTeam::ReadMask() {
    picAllow.BackColor(kBlack);
    picAllow.Cls();
    drawImage(kStockHelmet, picAllow, kBlack, clsImages::kDrawMaskOnly);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int32_t colour = picAllow.Point(static_cast<float>(x), static_cast<float>(y));
            mask_[cellIndex(x, y)] = colour != kBlack && colour != -1;
        }
}

void frmTeam::ReadCustomColors() {
    using namespace modBase::ProgramIni;
    static_assert(kCustomCount == Palette::CustomCount);
    // Reads through the zero-based Palette::Custom keys. SaveCustomColors writes through
    // CustomKey(1…kCustomCount), so slot i is stored under key number i + 1.
    for (size_t i = 0; i < custom_.size(); ++i)
        custom_[i] = modBase::ReadIniLong(Palette::Custom[i], modBase::ProgramIniPath);
}

void frmTeam::SaveCustomColors() {
    using namespace modBase::ProgramIni;
    for (int i = 1; i <= kCustomCount; ++i)
        modBase::WriteIniValue(Palette::Name, Palette::CustomKey(i),
                               std::to_string(custom_[static_cast<size_t>(i - 1)]), modBase::ProgramIniPath);
}

// picLogo gets the helmet on the button-face colour for display. picImage then gets it on white
// through DrawLibraryLogo.
void frmTeam::DrawStockHelmet() {
    picLogo.Cls();
    picLogo.BackColor(forms::vbButtonFace);
    drawImage(kStockHelmet, picLogo, modBase::TranslateColor(forms::vbButtonFace), clsImages::kDrawOnBackground);
    DrawLibraryLogo(kStockHelmet);
}

// The logo picture: a library image over white, so that everything outside
// the helmet is white.
void frmTeam::DrawLibraryLogo(const std::string& Key) {
    // Dropping the Picture first makes Cls clear to plain white, with no earlier picture left
    // underneath.
    picImage.Picture(nullptr);
    picImage.BackColor(kWhite);
    picImage.Cls();
    drawImage(Key, picImage, kWhite, clsImages::kDrawOnBackground);
}

// A pixel that reads -1 is stored as white. current_ starts as a copy of loaded_, so Reset can go
// back to the loaded helmet.
void frmTeam::ReadLogoPixels() {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int32_t colour = picImage.Point(static_cast<float>(x), static_cast<float>(y));
            loaded_[cellIndex(x, y)] = colour == -1 ? kWhite : colour;
        }
    current_ = loaded_;
}

// ---- drawing ---------------------------------------------------------------------

void frmTeam::PaintBoard() {
    picBoard.ScaleMode(forms::vbPixels);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) PaintCell(current_[cellIndex(x, y)], x, y);
}

// Fills the cell's kCell-square block. Cell (3, 2) covers x from 3·kCell to 4·kCell−1 and y from
// 2·kCell to 3·kCell−1.
void frmTeam::PaintCell(int32_t Color, int X, int Y) {
    const auto left = static_cast<float>(X * kCell);
    const auto top = static_cast<float>(Y * kCell);
    picBoard.Line(left, top, left + kCell - 1, top + kCell - 1, Color, forms::PictureBox::LineShape::FilledBox);
    picBoard.Refresh();
    // Unmasked cells change on the board only. Masked cells also set one pixel, at the cell's own
    // coordinates, in both logo pictures, so picImage always holds what StoredLogo saves.
    if (!mask_[cellIndex(X, Y)]) return;
    for (forms::PictureBox* picture : {&picLogo, &picImage}) {
        picture->PSet(static_cast<float>(X), static_cast<float>(Y), Color);
        picture->Refresh();
    }
}

// Splits the swatch at half the client width. With a width of 24, the left brush fills x 0–11 and
// the right brush fills 12–23.
void frmTeam::PaintCurrent() {
    const int w = picCurrent.ClientWidthPixels();
    const int h = picCurrent.ClientHeightPixels();
    const int half = w / 2;
    using Shape = forms::PictureBox::LineShape;
    picCurrent.Line(0, 0, static_cast<float>(half - 1), static_cast<float>(h - 1), leftColor_, Shape::FilledBox);
    picCurrent.Line(static_cast<float>(half), 0, static_cast<float>(w - 1), static_cast<float>(h - 1), rightColor_,
                    Shape::FilledBox);
}

// Integer division leaves w % kPaletteColumns and h % kPaletteRows pixels over. The last column
// and last row take them, so the grid fills the picture without gaps.
void frmTeam::PaintPalette() {
    const int w = picPalette.ClientWidthPixels();
    const int h = picPalette.ClientHeightPixels();
    const int cellW = w / kPaletteColumns;
    const int cellH = h / kPaletteRows;
    for (int r = 0; r < kPaletteRows; ++r)
        for (int c = 0; c < kPaletteColumns; ++c) {
            const int right = c == kPaletteColumns - 1 ? w : (c + 1) * cellW;
            const int bottom = r == kPaletteRows - 1 ? h : (r + 1) * cellH;
            picPalette.Line(static_cast<float>(c * cellW), static_cast<float>(r * cellH), static_cast<float>(right - 1),
                            static_cast<float>(bottom - 1), kPalette[static_cast<size_t>(r * kPaletteColumns + c)],
                            forms::PictureBox::LineShape::FilledBox);
        }
}

// Slots are numbered from 1, slot i using custom_[i - 1]. The last slot takes the pixels left over
// by the division.
void frmTeam::PaintCustom() {
    const int w = picCustom.ClientWidthPixels();
    const int h = picCustom.ClientHeightPixels();
    const int cellW = w / kCustomCount;
    for (int i = 1; i <= kCustomCount; ++i) {
        const int right = i == kCustomCount ? w : i * cellW;
        picCustom.Line(static_cast<float>((i - 1) * cellW), 0, static_cast<float>(right - 1), static_cast<float>(h - 1),
                       custom_[static_cast<size_t>(i - 1)], forms::PictureBox::LineShape::FilledBox);
    }
}

// ---- mouse -------------------------------------------------------------------------

int frmTeam::CellOf(float Position) {
    // Int floors, and the result is clamped to 0…kSide−1 so that a drag past the edge hits the
    // edge cell. X = -3 gives Int(-0.3) = -1, which becomes cell 0.
    const int cell = static_cast<int>(vb::Int(Position / kCell));
    return cell < 0 ? 0 : (cell >= kSide ? kSide - 1 : cell);
}

void frmTeam::PickColor(int16_t Button, int32_t Color) {
    if (Button == forms::vbLeftButton) leftColor_ = Color;
    if (Button == forms::vbRightButton) rightColor_ = Color;
}

// The cell is worked out before the button test, but it is used only for the left or right button.
// Picking works on any cell; painting works only on masked ones.
void frmTeam::picBoard_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    const int x = CellOf(X);
    const int y = CellOf(Y);
    if (Button != forms::vbLeftButton && Button != forms::vbRightButton) return;
    if (Shift & kModifierKeys) {
        PickColor(Button, current_[cellIndex(x, y)]);
        // Refreshes the swatch so it shows the newly picked colour.
        picCurrent.Refresh();
        return;
    }
    if (!mask_[cellIndex(x, y)]) return;
    const int32_t colour = Button == forms::vbLeftButton ? leftColor_ : rightColor_;
    current_[cellIndex(x, y)] = colour;
    PaintCell(colour, x, y);
}

// Both buttons held gives a Button value equal to neither test below, so nothing is painted.
// Moving with no button held only updates the pointer.
void frmTeam::picBoard_MouseMove(int16_t Button, int16_t, float X, float Y) {
    const int x = CellOf(X);
    const int y = CellOf(Y);
    const int16_t pointer = mask_[cellIndex(x, y)] ? forms::vbCrosshair : forms::vbDefault;
    // The pointer is set only when it changes, not on every move.
    if (picBoard.MousePointer() != pointer) picBoard.MousePointer(pointer);
    int32_t colour = 0;
    if (Button == forms::vbLeftButton)
        colour = leftColor_;
    else if (Button == forms::vbRightButton)
        colour = rightColor_;
    else
        return;
    if (!mask_[cellIndex(x, y)]) return;
    current_[cellIndex(x, y)] = colour;
    PaintCell(colour, x, y);
}

// Mouse-down on the palette picks a colour for the clicked button. Any other button picks nothing,
// but the swatch is still refreshed.
void frmTeam::picPalette_MouseDown(int16_t Button, int16_t, float X, float Y) {
    const int w = picPalette.ClientWidthPixels();
    const int h = picPalette.ClientHeightPixels();
    const int cellW = w / kPaletteColumns;
    const int cellH = h / kPaletteRows;
    if (cellW > 0 && cellH > 0) {
        const int c = std::min(static_cast<int>(X) / cellW, kPaletteColumns - 1);
        const int r = std::min(static_cast<int>(Y) / cellH, kPaletteRows - 1);
        if (c >= 0 && r >= 0) PickColor(Button, kPalette[static_cast<size_t>(r * kPaletteColumns + c)]);
    }
    picCurrent.Refresh();
}

void frmTeam::picCustom_MouseDown(int16_t Button, int16_t, float X, float) {
    const int cellW = picCustom.ClientWidthPixels() / kCustomCount;
    if (cellW > 0) {
        const int i = std::clamp(static_cast<int>(X) / cellW, 0, kCustomCount - 1);
        PickColor(Button, custom_[static_cast<size_t>(i)]);
    }
    picCurrent.Refresh();
}

void frmTeam::picCustom_MouseMove(int16_t, int16_t, float X, float) {
    const int cellW = picCustom.ClientWidthPixels() / kCustomCount;
    if (cellW <= 0) return;
    // Keeps a one-based slot number, clamped to 1…kCustomCount, for the double-click that follows.
    hoveredCustom_ = std::clamp(static_cast<int>(vb::Round(X)) / cellW + 1, 1, kCustomCount);
}

// hoveredCustom_ is set only by a mouse move, so a value outside the range means no slot has been
// hovered yet. A result of -1 from the colour dialog leaves the slot unchanged. Changes stay in
// memory until SaveCustomColors runs.
void frmTeam::picCustom_DblClick() {
    if (hoveredCustom_ < 1 || hoveredCustom_ > kCustomCount) return;
    int32_t& colour = custom_[static_cast<size_t>(hoveredCustom_ - 1)];
    const int32_t chosen = modFile::ShowColorDialog(static_cast<int32_t>(hWnd()), colour);
    if (chosen == -1) return;
    colour = chosen;
    picCustom.Refresh();
}

// Restores the loaded helmet. PaintBoard also rewrites every masked pixel in the logo pictures.
void frmTeam::cmdClear_Click() {
    current_ = loaded_;
    PaintBoard();
}

// ---- stored form -------------------------------------------------------------------

std::string frmTeam::StoredLogo() {
    // Makes the persistent AutoRedraw image, which holds the painted pixels, into the Picture that
    // SavePicture writes. The file's bytes come back as the string, and the temporary file is
    // removed when the function returns or throws.
    picImage.Picture(picImage.Image());
    TempFile file;
    forms::SavePicture(picImage.Picture(), file.path());
    std::ifstream in(file.path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

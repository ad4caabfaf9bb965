// One window holding every chrome and input control in a few of its states
// (hover, pressed, disabled, selected), saved as controls-gallery.png for a
// person to look over. The numeric pad is a dialog of its own: its picture is
// set beside the window's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "controls/DrawScreenHeader.h"
#include "controls/frmNumpad.h"
#include "controls/usrComment.h"
#include "controls/usrHeader.h"
#include "controls/usrHelp.h"
#include "controls/wdClock.h"
#include "controls/wdDate.h"
#include "controls/wdMenu.h"
#include "controls/wdStatus.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "controls/wdToolBar.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

// Runs three rounds of the Qt event loop so the paints and layouts that showing or filling a
// control queues have happened before anything is read or grabbed.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Packs red into the low byte, green into the next and blue into bits 16 to 23, the COLORREF
// layout; Rgb(0, 0, 192) gives 0xC00000.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Opaque solid 16x16 squares under the given keys.
std::shared_ptr<clsImages> Squares(const std::vector<std::pair<std::string, int32_t>>& squares) {
    // One 16x16 library entry per pair; an empty list gives an empty library.
    auto lib = std::make_shared<clsImages>();
    constexpr int kSide = clsImages::kImageSize;
    for (const auto& [key, rgb] : squares) {
        // Swaps red and blue into the 0xRRGGBB pixel order the bitmap bits take: Rgb(192, 0, 0) is
        // 0x0000C0 and becomes 0xC00000. The top byte stays zero.
        const uint32_t argb = static_cast<uint32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        // The mask is all white, the value AddLogo in the list suites gives to pixels that are
        // shown, so every pixel of the square is drawn.
        std::vector<uint32_t> image(kSide * kSide, argb), mask(kSide * kSide, 0xFFFFFFu);
        const gdi::HDC imageDC = gdi::CreateCompatibleDC(0);
        const gdi::HDC maskDC = gdi::CreateCompatibleDC(0);
        const gdi::HBITMAP imageBmp = gdi::CreateBitmap(kSide, kSide, 1, 32, image.data());
        const gdi::HBITMAP maskBmp = gdi::CreateBitmap(kSide, kSide, 1, 32, mask.data());
        const gdi::HGDIOBJ oldImage = gdi::SelectObject(imageDC, imageBmp);
        const gdi::HGDIOBJ oldMask = gdi::SelectObject(maskDC, maskBmp);
        lib->AddImage(key, imageDC, maskDC);
        // Each bitmap is selected back out before it is deleted, because GDI does not delete a
        // bitmap while a device context holds it; each bitmap and context made here is freed here.
        gdi::SelectObject(imageDC, oldImage);
        gdi::SelectObject(maskDC, oldMask);
        gdi::DeleteObject(imageBmp);
        gdi::DeleteObject(maskBmp);
        gdi::DeleteDC(imageDC);
        gdi::DeleteDC(maskDC);
    }
    return lib;
}

// Moves and button-ups carry no button flag and every other message carries MK_LBUTTON, so a move
// sent while a button is held still reads as a plain hover; MAKELONG puts x in the low word and y
// in the high.
void Mouse(forms::Control& c, win::UINT msg, int x, int y) {
    win::SendMessageA(c.hWnd(), msg, msg == win::WM_MOUSEMOVE || msg == win::WM_LBUTTONUP ? 0 : win::MK_LBUTTON,
                      win::MAKELONG(x, y));
}

// Holds every control at a fixed pixel place, so the saved picture is laid out the same on each
// run.
class GalleryForm : public forms::Form {
public:
    GalleryForm() : forms::Form("frmGallery") {
        // Pixel scale is set first so that the children's Move calls below are read as pixels,
        // while the form's own size stays in twips.
        ScaleMode(forms::vbPixels);
        // At 15 twips to a pixel this makes a form 660 by 640 pixels, which the status bar's width
        // of 660 spans.
        Move(0, 0, 660 * 15, 640 * 15);
        BackColor(forms::vbWindowBackground);
        Font(forms::Font("Tahoma", 8));
        header.Move(8, 8, 640, 88);
        picLabel.ScaleMode(forms::vbPixels);
        picLabel.BorderStyle(forms::vbBorderNone);
        picLabel.Move(8, 104, 640, 32);
        // The header is drawn on each paint, so it is there in any later grab.
        picLabel.Paint.Connect([this] { modBase::DrawScreenHeader(picLabel, "Pool Standings"); });
        toolbar.Move(8, 144, 640, 28);
        menu.Move(8, 180, 150, 300);
        tabs.Move(166, 180, 482, 120);
        comment.Move(166, 308, 482, 16);
        collapsed.Move(166, 364, 482, 16);
        help.Move(166, 388, 250, 120);
        date.Move(424, 388, 224, 160);
        text.Move(166, 516, 120, 22);
        disabledText.Move(296, 516, 120, 22);
        clock.Move(8, 488, 150, 110);
        status.Move(0, 608, 660, 20);
    }

    // Members are built before the constructor body runs, so every Move above finds its control
    // already made on this form.
    usrHeader header{*this, "usrHeader1"};
    forms::PictureBox picLabel{*this, "picLabel"};
    wdToolBar toolbar{*this, "wdToolBar1"};
    wdMenu menu{*this, "wdMenu1"};
    wdTabs tabs{*this, "wdTabs1"};
    usrComment comment{*this, "usrComment1"};
    usrComment collapsed{*this, "usrComment2"};
    usrHelp help{*this, "usrHelp1"};
    wdDate date{*this, "wdDate1"};
    wdText text{*this, "wdText1"};
    wdText disabledText{*this, "wdText2"};
    wdClock clock{*this, "wdClock1"};
    wdStatus status{*this, "wdStatus1"};
};

void FillToolbar(wdToolBar& bar) {
    using Face = wdToolBar::ButtonFace;
    bar.ImageClass(Squares({{"imgPrev", Rgb(0, 128, 0)},
                            {"imgNext", Rgb(0, 0, 192)},
                            {"imgLock", Rgb(192, 0, 0)},
                            {"imgPrint", Rgb(128, 0, 128)}}));
    // Image keys must match the keys given to Squares; keyLock passes an empty key and so shows
    // text only.
    bar.AddButton("keyPrev", Face::kPush, "imgPrev", "Prev", "Previous week");
    bar.AddButton("keyNext", Face::kPush, "imgNext", "Next", "Next week");
    bar.AddButton("gap1", Face::kSeparator);
    bar.AddButton("keyPicks", Face::kToggle, "imgLock", "Picks Locked", "Lock the picks");
    bar.AddButton("keyLock", Face::kToggle, "", "Week Completed", "Complete the week");
    bar.AddButton("keyPrint", Face::kPush, "imgPrint", "Print", "Print", "", 0, 0, false);
    bar.value("keyPicks", true);  // switched on: sunken
}

void FillMenu(wdMenu& menu) {
    menu.HeaderText("Actions");
    menu.AddMenu("keyHome", "&Pool Center");
    menu.AddMenu("keyGames", "&Game Schedule");
    menu.AddMenu("keyTeams", "Teams", true);
    menu.AddMenu("keyStandings", "&Standings");
    menu.AddMenu("keyForecast", "Forecast", true);
    menu.AddMenu("keyMoney", "Accounting");
    // Accounting is disabled and Game Schedule selected, giving the disabled and selected looks.
    menu.MenuEnabled("keyMoney", false);
    menu.MenuSelected("keyGames");
}

void FillTabs(wdTabs& tabs) {
    tabs.AddTab("keyWeek", "&Week");
    tabs.AddTab("keySeason", "&Season");
    tabs.AddTab("keyMoney", "&Money", false);
    tabs.AddTab("keyTies", "&Ties");
    // Season is the current tab and Money was added with false, which gives the row two looks
    // besides the plain one.
    tabs.SelectTab("keySeason");
}

void FillPanels(GalleryForm& g) {
    g.comment.Comment("Picks are due Thursday at 7 pm.\r\nLate sheets count as missing.\r\nGood luck everyone!");
    g.collapsed.Comment("A collapsed comment\r\nwith a second line");
    g.collapsed.Closed(true);
    g.collapsed.Width(483);  // the next layout collapses it
    g.help.AddHelp("Save", "Stores the pick sheet and closes it.");
    g.help.AddHelp("Print", "Prints the sheet for the member to sign, or saves it as a text file.");
    g.help.AddHelp("Hot keys", "Number keys pick the away team, the home team or leave a game open.");
    g.help.TopicColor(forms::vbWindowText);
    g.help.TextColor(forms::vbWindowText);
    g.help.RoundedCorners(true);
    g.status.AddPanel("keyUser", 160, "Pool Administrator");
    g.status.AddPanel("keyInfo", 200, "16 games this week", 2);
    g.status.AddPanel("keyNet", 120, "Offline");
    // Only the network panel is disabled, so the bar shows both looks side by side.
    g.status.PanelEnabled("keyNet", false);
    g.date.value("09/10/2023");
    g.clock.value("07:30 pm");
    g.text.Text("Sunday, 1 pm");
    g.disabledText.Text("Locked");
    g.disabledText.Enabled(false);
}

// The hovered, pressed and selected looks, given as a user gives them.
void PutIntoStates(GalleryForm& g) {
    int32_t l = 0, t = 0, w = 0, h = 0;
    // Fills l, t, w and h with the Standings item's place; the cursor goes 8 pixels into it,
    // halfway down.
    g.menu.GetMenuRect("keyStandings", l, t, w, h);
    Mouse(g.menu, win::WM_MOUSEMOVE, l + 8, t + h / 2);  // hover
    const auto& tabs = g.tabs.Tabs();
    // Adds the first three tab widths to half the fourth, which places the cursor over the middle
    // of the fourth tab if tabs are laid from x 0; it reads widths, so it must run after the
    // filled tabs are laid out.
    Mouse(g.tabs, win::WM_MOUSEMOVE, tabs[0].Width + tabs[1].Width + tabs[2].Width + tabs[3].Width / 2, 10);
    const auto& buttons = g.toolbar.Buttons();
    // The move comes before the press so the button is hot when pressed; no release follows until
    // the grab is taken.
    Mouse(g.toolbar, win::WM_MOUSEMOVE, buttons[1].Left + 4, 12);  // pressed: down, not yet up
    Mouse(g.toolbar, win::WM_LBUTTONDOWN, buttons[1].Left + 4, 12);
}

TEST(Gallery, EveryChromeAndInputControlInAFewStates) {
    GalleryForm g;
    g.Show();
    // The form is shown and settled before filling, so the controls are sited and their item
    // places exist when PutIntoStates asks for them.
    Settle();
    FillToolbar(g.toolbar);
    FillMenu(g.menu);
    FillTabs(g.tabs);
    FillPanels(g);
    Settle();
    PutIntoStates(g);

    QWidget* window = forms::WidgetOf(g);
    ASSERT_NE(window, nullptr);
    const QImage shot = window->grab().toImage();

    // The pad is a dialog of its own, so it is shown, grabbed and unloaded by itself.
    frmNumpad pad;
    pad.Show();
    Settle();
    const QImage padShot = forms::WidgetOf(pad)->grab().toImage();
    pad.Unload();

    // The sheet is both pictures plus a 16-pixel gap, as tall as the taller; areas not covered by
    // either picture keep the grey fill.
    QImage sheet(shot.width() + padShot.width() + 16, std::max(shot.height(), padShot.height()), QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, shot);
    painter.drawImage(shot.width() + 16, 0, padShot);
    painter.end();
    // The gap between the two pictures keeps the sheet's own grey; the pad
    // shows its face and its readout's black.
    const int padLeft = shot.width() + 16;
    // QColor::rgb() includes the alpha byte, so the mask keeps only 0xRRGGBB for the comparison.
    tktest::SaveScreenshot(sheet, "controls-gallery.png",
                           {{shot.width() + 8, 0, QColor(Qt::lightGray).rgb() & 0xFFFFFFu},
                            {padLeft + 2, 10, 0xF0F0F0},
                            {padLeft + 10, 3, 0x000000}});
    // Releases the toolbar button that was left pressed before the form unloads.
    Mouse(g.toolbar, win::WM_LBUTTONUP, 0, 0);
    g.Unload();
}

}  // namespace

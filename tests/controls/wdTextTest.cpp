// The text box with button: where a release raises ButtonClicked, the faces
// it draws, the inner box's place for each look, its text and key events,
// and its saved properties.
#include "controls/wdText.h"

#include <memory>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/gdi/Gdi.h"
#include "tests/controls/InputControlsHost.h"
#include "tests/support/FocusKeys.h"

namespace {

using c2test::Grab;
using c2test::SysPixel;

// 120 × 22 with the single border: SW 116, SH 18; the button spans 100 .. 116.
constexpr int kWidth = 120;
constexpr int kHeight = 22;
constexpr int kSW = 116;
constexpr int kSH = 18;

struct Box : c2test::Hosted<wdText> {
    int clicks = 0;
    int changes = 0;
    Box() : c2test::Hosted<wdText>(kWidth, kHeight) {
        ctl.ButtonClicked.Connect([this] { ++clicks; });
        ctl.TextChanged.Connect([this] { ++changes; });
    }
    // The inner text box.
    forms::Control& Inner() { return *ctl.Children().front(); }
    forms::TextBox& InnerBox() { return dynamic_cast<forms::TextBox&>(Inner()); }
    // The button's face as shown (inside the 2-pixel border).
    QImage ButtonFace() { return Grab(ctl).copy(2 + kSW - 16, 2, 16, kSH); }
};

// A library with one 16×16 red image under "dbT1".
std::shared_ptr<clsImages> OneImageLibrary(gdi::HDC like) {
    auto library = std::make_shared<clsImages>();
    auto square = [&](uint32_t colour) {
        const gdi::HDC dc = gdi::CreateCompatibleDC(like);
        gdi::SelectObject(dc, gdi::CreateCompatibleBitmap(like, 16, 16));
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        const win::RECT rc{0, 0, 16, 16};
        gdi::FillRect(dc, &rc, brush);
        gdi::DeleteObject(brush);
        return dc;
    };
    const gdi::HDC image = square(gdi::RGB(255, 0, 0));
    const gdi::HDC mask = square(gdi::RGB(255, 255, 255));
    EXPECT_TRUE(library->AddImage("dbT1", image, mask));
    gdi::DeleteDC(image);
    gdi::DeleteDC(mask);
    return library;
}

struct ReleaseCase {
    int pressX, pressY, releaseX, releaseY;
    int clicks;
};

TEST(wdText, AReleaseOverTheButtonRaisesButtonClicked) {
    const ReleaseCase cases[] = {
        {kSW - 8, 5, kSW - 8, 5, 1},    // on the button
        {kSW - 8, 5, 50, 5, 0},         // pressed on it, released off it
        {30, 5, kSW - 8, 5, 1},         // pressed elsewhere, released on it
        {kSW - 8, 5, kSW - 16, 5, 0},   // the left edge itself is outside
        {kSW - 8, 5, kSW, 5, 0},        // so is the right edge
        {kSW - 8, 5, kSW - 8, kSH, 1},  // the bottom edge is inside
        {kSW - 8, 5, kSW - 8, 0, 0},    // the top edge is not
    };
    Box b;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.releaseX) + "," + std::to_string(c.releaseY));
        b.clicks = 0;
        b.Down(c.pressX, c.pressY);
        b.Up(c.releaseX, c.releaseY);
        EXPECT_EQ(b.clicks, c.clicks);
    }
}

TEST(wdText, PressDrawsThePushedFaceAndTheReleaseTheNormalOne) {
    Box b;
    const QImage normal = b.ButtonFace();
    b.Down(kSW - 8, 5);
    EXPECT_NE(b.ButtonFace(), normal);
    b.Up(50, 5);  // wherever the release happens
    EXPECT_EQ(b.ButtonFace(), normal);
    EXPECT_EQ(b.clicks, 0);
}

TEST(wdText, ADoubleClickOnTheButtonRaisesTwoClicks) {
    Box b;
    b.ctl.DownArrow(true);
    b.MoveTo(kSW - 8, 5);
    b.DoubleClick(kSW - 8, 5);
    EXPECT_EQ(b.clicks, 2);
}

TEST(wdText, WithoutButtonOrDisabledTheMouseDoesNothing) {
    Box b;
    b.ctl.ShowButton(false);
    const QImage before = Grab(b.ctl);
    b.Down(kSW - 8, 5);
    EXPECT_EQ(Grab(b.ctl), before);
    b.Up(kSW - 8, 5);
    b.MoveTo(kSW - 8, 5);
    b.DoubleClick(kSW - 8, 5);
    EXPECT_EQ(b.clicks, 0);

    b.ctl.ShowButton(true);
    const QImage normal = b.ButtonFace();
    b.ctl.Enabled(false);
    EXPECT_FALSE(b.Inner().Enabled());
    EXPECT_EQ(b.ButtonFace(), normal);  // the face does not change with Enabled
    b.Down(kSW - 8, 5);
    EXPECT_EQ(b.ButtonFace(), normal);
    b.Up(kSW - 8, 5);
    EXPECT_EQ(b.clicks, 0);
}

struct LayoutCase {
    bool button;
    const char* image;
    float left, width;
};

TEST(wdText, TheInnerBoxMakesRoomForButtonAndImage) {
    auto saved = modBase::ImageLibrary;
    Box b;
    modBase::ImageLibrary = OneImageLibrary(b.ctl.hDC());
    const LayoutCase cases[] = {
        {true, "", 1, kSW - 17},
        {true, "dbT1", 20, kSW - 37},
        {false, "", 1, kSW - 1},
        {false, "dbT1", 20, kSW - 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button ? "button " : "") + c.image);
        b.ctl.ShowButton(c.button);
        b.ctl.Image(c.image);
        EXPECT_EQ(b.Inner().Left(), c.left);
        EXPECT_EQ(b.Inner().Top(), 1);
        EXPECT_EQ(b.Inner().Width(), c.width);
        EXPECT_EQ(b.Inner().Height(), kSH);
    }
    // The image is drawn at (1, 1) inside the border.
    EXPECT_EQ(Grab(b.ctl).pixel(2 + 1 + 8, 2 + 1 + 8), qRgb(255, 0, 0));

    // Too small for a positive width: the box stays where it was.
    b.ctl.Width(20);
    EXPECT_EQ(b.Inner().Width(), kSW - 20);
    modBase::ImageLibrary = saved;
}

TEST(wdText, TextWritesAndTypingRaiseTextChanged) {
    Box b;
    b.ctl.Text("42");
    EXPECT_EQ(b.changes, 1);
    EXPECT_EQ(b.InnerBox().Text(), "42");
    b.ctl.Text("42");  // the box's text does not change
    EXPECT_EQ(b.changes, 1);

    b.ctl.SetFocus();  // goes on to the inner box
    c2test::Settle();
    EXPECT_TRUE(b.InnerBox().HasFocus());
    EXPECT_EQ(b.InnerBox().SelLength(), 2);  // entering selects the whole text
    c2test::Type("7");
    EXPECT_EQ(b.ctl.Text(), "7");
    EXPECT_EQ(b.changes, 2);
}

TEST(wdText, KeyEventsPassThroughByReference) {
    Box b;
    std::vector<int> downs;
    b.ctl.KeyDown.Connect([&](int16_t& KeyCode, int16_t&) { downs.push_back(KeyCode); });
    b.ctl.KeyPress.Connect([](int16_t& KeyAscii) {
        if (KeyAscii == 'x') KeyAscii = 0;
    });
    b.InnerBox().SetFocus();
    c2test::Settle();
    c2test::Key(Qt::Key_Down);
    c2test::Type("axb");
    EXPECT_EQ(downs, (std::vector<int>{win::VK_DOWN, 'A', 'X', 'B'}));
    EXPECT_EQ(b.ctl.Text(), "ab");
}

// F4 and Alt+Down press the button from the keyboard (a locked box is filled
// only through it); not without the button, or when the owner takes the key
// first.
TEST(wdText, F4OrAltDownPressesTheButton) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        bool button, ownerTakes;
        int clicks;
    } cases[] = {
        {"F4", Qt::Key_F4, Qt::NoModifier, true, false, 1},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true, false, 1},
        {"Down alone", Qt::Key_Down, Qt::NoModifier, true, false, 0},
        {"Shift+F4", Qt::Key_F4, Qt::ShiftModifier, true, false, 0},
        {"F4 without the button", Qt::Key_F4, Qt::NoModifier, false, false, 0},
        {"F4 taken by the owner", Qt::Key_F4, Qt::NoModifier, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Box b;
        b.ctl.Locked(true);
        b.ctl.ShowButton(c.button);
        if (c.ownerTakes) b.ctl.KeyDown.Connect([](int16_t& KeyCode, int16_t&) { KeyCode = 0; });
        b.InnerBox().SetFocus();
        c2test::Settle();
        focuskeys::SendToFocus(c.key, {}, c.mods);
        c2test::Settle();
        EXPECT_EQ(b.clicks, c.clicks);
    }
}

TEST(wdText, ItsWindowIsItsOwnAndStartsInsideTheBorder) {
    Box b;
    EXPECT_NE(b.ctl.hWnd(), b.Inner().hWnd());
    win::POINT inner{0, 0};
    win::ClientToScreen(b.ctl.hWnd(), &inner);
    win::POINT placed{10, 10};
    win::ClientToScreen(b.form.hWnd(), &placed);
    EXPECT_EQ(inner.x, placed.x + 2);
    EXPECT_EQ(inner.y, placed.y + 2);
}

TEST(wdText, SavedPropertiesComeBackWithTheTextLast) {
    forms::PropertyBag bag;
    {
        Box b;
        b.ctl.Alignment(1);
        b.ctl.Border(false);
        b.ctl.DownArrow(true);
        b.ctl.Locked(true);
        b.ctl.ForeColor(0x0000FF);
        b.ctl.Font(forms::Font("Arial", 12, true));
        b.ctl.Text("Team");
        bag = b.ctl.SaveProperties();
    }
    c2test::HostForm form;
    wdText loaded(form, "loaded");
    int changes = 0;
    loaded.TextChanged.Connect([&] { ++changes; });
    loaded.Site(&bag);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loaded.Text(), "Team");
    EXPECT_EQ(loaded.Alignment(), 1);
    EXPECT_FALSE(loaded.Border());
    EXPECT_TRUE(loaded.DownArrow());
    EXPECT_TRUE(loaded.Locked());
    EXPECT_TRUE(loaded.ShowButton());
    EXPECT_EQ(loaded.ForeColor(), 0x0000FF);
    EXPECT_EQ(loaded.BackColor(), forms::vbWindowBackground);
    EXPECT_EQ(loaded.Font().Name(), "Arial");
    EXPECT_TRUE(loaded.Font().Bold());
    EXPECT_FLOAT_EQ(loaded.Font().Size(), 12);
}

TEST(wdText, SheetOfLooks) {
    auto saved = modBase::ImageLibrary;
    Box b;
    modBase::ImageLibrary = OneImageLibrary(b.ctl.hDC());
    b.ctl.Text("1234");
    const QImage normal = Grab(b.ctl);
    b.Down(kSW - 8, 5);
    const QImage pressed = Grab(b.ctl);
    b.Up(kSW - 8, 5);
    b.ctl.DownArrow(true);
    b.ctl.Image("dbT1");
    b.ctl.Text("Green Bay");
    const QImage selector = Grab(b.ctl);
    b.ctl.Enabled(false);
    b.ctl.BackColor(forms::vbButtonFace);
    const QImage disabled = Grab(b.ctl);
    b.ctl.Enabled(true);
    b.ctl.ShowButton(false);
    b.ctl.Image("");
    const QImage plain = Grab(b.ctl);
    // The button raised, then pressed flat; the red test image; the disabled
    // box on the button face; no button edge once it is hidden.
    c2test::SaveSheet("wdText", {normal, pressed, selector, disabled, plain},
                      {{100, 0, 0xE3E3E3},
                       {115, 17, 0x696969},
                       {224, 0, 0xA0A0A0},
                       {239, 17, 0xA0A0A0},
                       {256, 8, 0xFF0000},
                       {392, 3, 0xF0F0F0},
                       {611, 17, 0xF0F0F0}});
    modBase::ImageLibrary = saved;
}

}  // namespace

// User controls: siting and ambient properties, saved settings with
// defaults, painting through hDC (checked on a grab of the control), mouse
// events and clicks.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

using namespace forms;

namespace {

constexpr int32_t kDefaultColour = 0x0000FF;  // red
constexpr int kInset = 4;

// A swatch: a frame in ForeColor around a box in Colour, inset by kInset.
class usrSwatch : public UserControl {
public:
    usrSwatch(ControlContainer& c, std::string name, std::vector<std::string>* log = nullptr)
        : UserControl(c, std::move(name)), log_(log) {}

    int32_t Colour() const { return colour_; }
    void Colour(int32_t v) {
        colour_ = v;
        PropertyChanged("Colour");
        Refresh();
    }
    void Caption(std::string v) {
        caption_ = std::move(v);
        PropertyChanged("Caption");
    }
    const std::string& Caption() const { return caption_; }

    std::vector<std::string> events;
    float lastWidth = 0, lastHeight = 0;
    int paints = 0;
    vb::Event<int32_t> Picked;  // raised to the owner on a click

protected:
    void UserControl_Initialize() override { Log("Initialize"); }
    void UserControl_InitProperties() override {
        Log("InitProperties");
        Font(Ambient().Font());
    }
    void UserControl_ReadProperties(const PropertyBag& bag) override {
        Log("ReadProperties");
        colour_ = bag.ReadProperty("Colour", kDefaultColour).ToLong();
        caption_ = bag.ReadProperty("Caption", "").ToString();
        Font(bag.ReadProperty("Font", Ambient().Font()));
    }
    void UserControl_WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("Colour", colour_, kDefaultColour);
        bag.WriteProperty("Caption", caption_, "");
        bag.WriteProperty("Font", Font(), Ambient().Font());
    }
    void UserControl_Terminate() override { Log("Terminate"); }
    void UserControl_Resize() override {
        lastWidth = ScaleWidth();
        lastHeight = ScaleHeight();
    }
    void UserControl_Paint() override {
        ++paints;
        const gdi::HDC dc = hDC();
        const win::RECT all{0, 0, static_cast<int32_t>(ScaleWidth()), static_cast<int32_t>(ScaleHeight())};
        const gdi::HBRUSH frame =
            gdi::CreateSolidBrush(static_cast<win::COLORREF>(gdi::TranslateColorOrMinusOne(ForeColor())));
        gdi::FrameRect(dc, &all, frame);
        gdi::DeleteObject(frame);
        const win::RECT inner{kInset, kInset, all.right - kInset, all.bottom - kInset};
        const gdi::HBRUSH fill = gdi::CreateSolidBrush(static_cast<win::COLORREF>(colour_));
        gdi::FillRect(dc, &inner, fill);
        gdi::DeleteObject(fill);
    }
    void UserControl_MouseDown(int16_t b, int16_t s, float x, float y) override {
        events.push_back("Down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void UserControl_MouseUp(int16_t b, int16_t, float, float) override { events.push_back("Up " + std::to_string(b)); }
    void UserControl_Click() override {
        events.push_back("Click");
        Picked(colour_);
    }
    void UserControl_DblClick() override { events.push_back("DblClick"); }

private:
    void Log(const std::string& what) {
        if (log_) log_->push_back(Name() + " " + what);
    }
    int32_t colour_ = kDefaultColour;
    std::string caption_;
    std::vector<std::string>* log_;
};

// A control built of another: the inner swatch is a constituent.
class usrPair : public UserControl {
public:
    usrPair(ControlContainer& c, std::string name, std::vector<std::string>* log)
        : UserControl(c, std::move(name)), inner(*this, "inner", log), log_(log) {}
    usrSwatch inner;

protected:
    void UserControl_Initialize() override { log_->push_back("pair Initialize"); }
    void UserControl_InitProperties() override { log_->push_back("pair InitProperties"); }
    void UserControl_Terminate() override { log_->push_back("pair Terminate"); }

private:
    std::vector<std::string>* log_;
};

class frmHost : public Form {
public:
    frmHost() : Form("frmHost") { ScaleMode(vbPixels); }
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

uint32_t Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
// 0x00BBGGRR -> 0xRRGGBB.
uint32_t AsQRgb(int32_t colorref) {
    const auto c = static_cast<uint32_t>(colorref);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

TEST(PropertyBag, ReadsDefaultsAndStoresOnlyWhatDiffers) {
    PropertyBag bag;
    struct Case {
        const char* name;
        vb::Variant value;
        vb::Variant defaultValue;
        bool stored;
    };
    const Case cases[] = {
        {"Border", true, false, true},
        {"Caption", "", "", false},
        {"Caption2", "Go", "", true},
        {"Rows", int32_t(5), int32_t(5), false},
        {"Height", 28.5, int32_t(28), true},
        {"Empty", "", int32_t(0), true},  // a text and a number are not the same value
    };
    for (const auto& c : cases) {
        bag.WriteProperty(c.name, c.value, c.defaultValue);
        EXPECT_EQ(bag.Contains(c.name), c.stored) << c.name;
        EXPECT_EQ(bag.ReadProperty(c.name, c.defaultValue).Text(), c.value.Text()) << c.name;
    }
    EXPECT_EQ(bag.ReadProperty("BORDER", false).ToBool(), true);  // names ignore case
    EXPECT_EQ(bag.ReadProperty("Missing", int32_t(7)).ToLong(), 7);
    // Writing the default again removes the stored value.
    bag.WriteProperty("Border", false, false);
    EXPECT_FALSE(bag.Contains("Border"));

    const Font plain;
    Font bold("Tahoma", 8, true);
    bag.WriteProperty("Font", bold, plain);
    EXPECT_TRUE(bag.ReadProperty("Font", plain).Bold());
    bag.WriteProperty("Font", plain, plain);
    EXPECT_FALSE(bag.Contains("Font"));
}

TEST(UserControls, SavedSettingsComeBackInANewControl) {
    frmHost f;
    f.Font(Font("Tahoma", 8));
    usrSwatch a(f, "a");
    a.Site();
    EXPECT_EQ(a.Font().Name(), "Tahoma");             // took the container's font
    EXPECT_TRUE(a.SaveProperties().Names().empty());  // all at their defaults

    a.Colour(0x00FF00);
    a.Caption("Go");
    a.Font().Italic(true);
    EXPECT_EQ(a.ChangedProperties(), (std::set<std::string>{"Caption", "Colour"}));
    const PropertyBag bag = a.SaveProperties();
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"caption", "colour", "font"}));
    EXPECT_TRUE(a.ChangedProperties().empty());

    usrSwatch b(f, "b");
    b.Site(&bag);
    EXPECT_EQ(b.Colour(), 0x00FF00);
    EXPECT_EQ(b.Caption(), "Go");
    EXPECT_TRUE(b.Font().Italic());
}

TEST(UserControls, ALoadingFormSitesConstituentsFirstAndUnloadingEndsThem) {
    std::vector<std::string> log;
    frmHost f;
    usrPair pair(f, "pair", &log);
    f.Load();
    f.Load();
    EXPECT_EQ(log, (std::vector<std::string>{"inner Initialize", "inner InitProperties", "pair Initialize",
                                             "pair InitProperties"}));
    log.clear();
    f.Unload();
    EXPECT_EQ(log, (std::vector<std::string>{"inner Terminate", "pair Terminate"}));
    EXPECT_TRUE(pair.Ambient().UserMode());
    EXPECT_EQ(pair.inner.Ambient().DisplayName(), "inner");
    EXPECT_EQ(&pair.Extender(), static_cast<Control*>(&pair));
}

// A control its owner sites when it first needs it is passed over, with
// what it holds, as its form loads; sited later, its constituents come first.
TEST(UserControls, AControlSitedWhenAskedWaitsWithAllItHolds) {
    std::vector<std::string> log;
    frmHost f;
    usrSwatch before(f, "before");
    usrPair pair(f, "pair", &log);
    usrSwatch after(f, "after");
    pair.SiteWhenAsked();
    f.Load();
    EXPECT_TRUE(before.Sited());
    EXPECT_TRUE(after.Sited());
    EXPECT_FALSE(pair.Sited());
    EXPECT_FALSE(pair.inner.Sited());
    EXPECT_TRUE(log.empty());
    pair.Site();
    EXPECT_EQ(log, (std::vector<std::string>{"inner Initialize", "inner InitProperties", "pair Initialize",
                                             "pair InitProperties"}));
    f.Unload();
}

TEST(UserControls, NothingRunsBeforeSitingAndHiddenResizesAreAnnounced) {
    frmHost f;
    usrSwatch sw(f, "sw");
    sw.Move(0, 0, 30, 10);
    sw.Refresh();
    EXPECT_EQ(sw.lastWidth, 0);
    EXPECT_EQ(sw.paints, 0);
    sw.Site();
    EXPECT_FLOAT_EQ(sw.lastWidth, 30);  // laid out once sited
    sw.Move(0, 0, 50, 12);              // the form is still hidden
    EXPECT_FLOAT_EQ(sw.lastWidth, 50);
    EXPECT_FLOAT_EQ(sw.lastHeight, 12);
}

TEST(UserControls, PaintsThroughItsDcInPixels) {
    frmHost f;
    f.Move(0, 0, 200 * kTwipsPerPixel, 100 * kTwipsPerPixel);
    usrSwatch sw(f, "sw");
    sw.Move(10, 10, 40, 20);
    sw.BorderStyle(vbBorderNone);
    sw.ForeColor(vbBlack);
    f.Show();
    EXPECT_FLOAT_EQ(sw.lastWidth, 40);
    EXPECT_FLOAT_EQ(sw.lastHeight, 20);

    QWidget* surface = WidgetOf(sw);
    QImage shot = surface->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(40, 20));
    EXPECT_EQ(Rgb(shot, 0, 0), 0x000000u);  // the frame
    EXPECT_EQ(Rgb(shot, 39, 19), 0x000000u);
    EXPECT_EQ(Rgb(shot, 2, 2), AsQRgb(gdi::TranslateColorOrMinusOne(vbButtonFace)));  // the back colour
    EXPECT_EQ(Rgb(shot, 20, 10), 0xFF0000u);                                          // red inside (QRgb is 0xRRGGBB)

    sw.Colour(0xFF0000);  // blue, then repainted at once
    shot = surface->grab().toImage();
    EXPECT_EQ(Rgb(shot, 20, 10), 0x0000FFu);
    tktest::SaveScreenshot(shot, "forms-usercontrol-swatch.png", {{0, 0, 0x000000u}, {20, 10, 0x0000FFu}});

    // A border takes its pixels from the client area.
    sw.BorderStyle(vbBorderSingle);
    EXPECT_FLOAT_EQ(sw.ScaleWidth(), 36);
    EXPECT_FLOAT_EQ(sw.Width(), 40);
}

// A text box's caret blinks by repainting the box. On a page (a picture box)
// laid over a user control, as a dialog's pages lie over its tab strip, that
// repaints the box and the page behind it, never the control beneath the
// page, and what shows stays as it was.
TEST(UserControls, ARepaintOnAPageLeavesTheControlBeneathAlone) {
    frmHost f;
    f.Move(0, 0, 220 * kTwipsPerPixel, 140 * kTwipsPerPixel);
    usrSwatch under(f, "under");
    under.Move(10, 10, 180, 100);
    PictureBox page(f, "page");
    page.Move(20, 30, 160, 70);
    TextBox box(page, "box");
    box.Move(10 * kTwipsPerPixel, 10 * kTwipsPerPixel, 100 * kTwipsPerPixel, 21 * kTwipsPerPixel);
    box.Text("Pool");
    f.Show();
    QApplication::processEvents();
    QWidget* window = WidgetOf(f);
    const QImage before = window->grab().toImage();

    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } boxPaints;
    WidgetOf(box)->installEventFilter(&boxPaints);
    under.paints = 0;
    WidgetOf(box)->update();
    QApplication::processEvents();
    WidgetOf(box)->removeEventFilter(&boxPaints);
    EXPECT_GT(boxPaints.paints, 0) << "the box was not repainted";
    EXPECT_EQ(under.paints, 0) << "the control beneath the page was repainted";
    EXPECT_EQ(window->grab().toImage(), before);
}

TEST(UserControls, MouseEventsClicksAndDoubleClicks) {
    frmHost f;
    usrSwatch sw(f, "sw");
    sw.Move(0, 0, 40, 20);
    int picked = 0;
    sw.Picked.Connect([&](int32_t c) { picked = c; });
    f.Show();
    QWidget* w = WidgetOf(sw);
    Mouse(w, QEvent::MouseButtonPress, {5, 6});
    Mouse(w, QEvent::MouseButtonRelease, {5, 6});
    Mouse(w, QEvent::MouseButtonDblClick, {5, 6});
    Mouse(w, QEvent::MouseButtonRelease, {5, 6});
    // A release outside the control is no click.
    Mouse(w, QEvent::MouseButtonPress, {5, 6});
    Mouse(w, QEvent::MouseButtonRelease, {60, 6});
    Mouse(w, QEvent::MouseButtonPress, {7, 8}, Qt::RightButton);
    Mouse(w, QEvent::MouseButtonRelease, {7, 8}, Qt::RightButton);
    EXPECT_EQ(sw.events, (std::vector<std::string>{"Down 1 5,6", "Up 1", "Click", "DblClick", "Up 1", "Down 1 5,6",
                                                   "Up 1", "Down 2 7,8", "Up 2"}));
    EXPECT_EQ(picked, kDefaultColour);
}

namespace {
// A text box with something around it: keys go to the inner box only.
class usrField : public UserControl {
public:
    explicit usrField(ControlContainer& c) : UserControl(c, "fld") {
        txtInfo.KeyDown.Connect([this](int16_t& k, int16_t s) { innerKeys.push_back(k); });
    }
    TextBox txtInfo{*this, "txtInfo"};
    std::vector<int16_t> innerKeys, ownKeys;

protected:
    void UserControl_KeyDown(int16_t& KeyCode, int16_t) override { ownKeys.push_back(KeyCode); }
};
}  // namespace

TEST(UserControls, FocusAndKeysOfAConstituent) {
    frmHost f;
    usrField fld(f);
    TextBox txtOther(f, "txtOther");
    int entered = 0, left = 0;
    fld.GotFocus.Connect([&] { ++entered; });
    fld.LostFocus.Connect([&] { ++left; });
    fld.Move(0, 0, 100, 30);
    fld.txtInfo.Move(2, 2, 90, 20);
    f.Show();
    DoEvents();  // the activation arrives through the event loop
    fld.txtInfo.SetFocus();
    if (QApplication::focusWidget() != WidgetOf(fld.txtInfo)) GTEST_SKIP() << "no keyboard focus on this platform";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(fld.txtInfo), &press);
    EXPECT_EQ(fld.innerKeys, std::vector<int16_t>{116});
    EXPECT_TRUE(fld.ownKeys.empty());

    // The host hears of the focus entering and leaving the whole control.
    EXPECT_EQ(entered, 1);
    txtOther.SetFocus();
    EXPECT_EQ(left, 1);
}

// A control unloaded while its inner box holds the focus is half taken down
// when that box goes: nobody is told the focus left, and the next control
// to take the focus is told it arrived as usual.
TEST(UserControls, AControlTakenDownWhileItHoldsTheFocusTellsNoOneItLeft) {
    frmHost f;
    TextBox txtOther(f, "txtOther");
    txtOther.Move(0, 40, 100, 20);
    f.Show();
    DoEvents();
    int left = 0;
    {
        usrField fld(f);
        fld.LostFocus.Connect([&] { ++left; });
        fld.Move(0, 0, 100, 30);
        fld.txtInfo.Move(2, 2, 90, 20);
        fld.txtInfo.SetFocus();
        if (QApplication::focusWidget() != WidgetOf(fld.txtInfo)) GTEST_SKIP() << "no keyboard focus on this platform";
    }
    EXPECT_EQ(left, 0);

    usrField next(f);
    int entered = 0;
    next.GotFocus.Connect([&] { ++entered; });
    next.Move(0, 0, 100, 30);
    next.txtInfo.Move(2, 2, 90, 20);
    next.txtInfo.SetFocus();
    EXPECT_EQ(entered, 1);
}

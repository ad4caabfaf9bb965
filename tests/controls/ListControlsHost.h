#pragma once
// What the list-control suites share: a shown form hosting a control, the
// input a user gives as window messages, pixel probes, the stock image
// library, a season pool file opened as the program's pool, and sheets of
// grabs saved for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Host.h"
#include "platform/win/Window.h"
#include "tests/controls/ControlHost.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace listtest {

using ctltest::Settle;

// The list controls' form is larger than the default.
class HostForm : public ctltest::HostForm {
public:
    HostForm() : ctltest::HostForm(9000, 7500) {}
};

// The control at (10, 10) with the given pixel size on a shown form.
template <class C>
struct Hosted : ctltest::Hosted<C> {
    Hosted(int width, int height) : ctltest::Hosted<C>(width, height, 9000, 7500) {}
};

// Takes the keyboard focus away from whatever has it (a shown form gives
// it to its first control).
inline void DropFocus() {
    if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
    Settle();
}

inline win::LPARAM Point(int x, int y) { return win::MAKELONG(x, y); }
inline void Press(win::HWND h, int x, int y, win::UINT msg = win::WM_LBUTTONDOWN) {
    win::SendMessageA(h, msg, win::MK_LBUTTON, Point(x, y));
}
inline void Release(win::HWND h, int x, int y, win::UINT msg = win::WM_LBUTTONUP) {
    win::SendMessageA(h, msg, 0, Point(x, y));
}
inline void Click(win::HWND h, int x, int y) {
    Press(h, x, y);
    Release(h, x, y);
}
inline void DoubleClick(win::HWND h, int x, int y) {
    Click(h, x, y);
    win::SendMessageA(h, win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, Point(x, y));
    Release(h, x, y);
}
inline void MoveTo(win::HWND h, int x, int y) { win::SendMessageA(h, win::WM_MOUSEMOVE, 0, Point(x, y)); }
inline void KeyDown(win::HWND h, int code) { win::SendMessageA(h, win::WM_KEYDOWN, code, 0); }
inline void Key(win::HWND h, int code) {
    win::SendMessageA(h, win::WM_KEYDOWN, code, 0);
    win::SendMessageA(h, win::WM_KEYUP, code, 0);
}
inline void Char(win::HWND h, int ascii) { win::SendMessageA(h, win::WM_CHAR, ascii, 0); }

// The RGB value of an OLE colour, as GetPixel reports it.
inline int32_t Rgb(int32_t oleColour) { return modBase::TranslateColor(oleColour); }
inline int32_t Pixel(gdi::HDC dc, int x, int y) { return static_cast<int32_t>(gdi::GetPixel(dc, x, y)); }
// How many pixels of the rectangle have the colour.
inline int CountColour(gdi::HDC dc, int left, int top, int width, int height, int32_t rgb) {
    int n = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (Pixel(dc, x, y) == rgb) ++n;
    return n;
}

// How many pixels of the rectangle come near the colour (every channel
// within the tolerance): text is drawn smoothed, so its pixels range from the
// text colour at the cores to the background at the edges.
inline int CountNear(gdi::HDC dc, int left, int top, int width, int height, int32_t rgb, int tolerance = 0x30) {
    const auto near = [&](int32_t c, int shift) {
        const int a = (c >> shift) & 0xFF;
        const int b = (rgb >> shift) & 0xFF;
        return a - b <= tolerance && b - a <= tolerance;
    };
    int n = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const int32_t c = Pixel(dc, x, y);
            if (near(c, 0) && near(c, 8) && near(c, 16)) ++n;
        }
    return n;
}

// The stock images of the built image pack.
inline std::shared_ptr<clsImages> StockImages() {
    auto images = std::make_shared<clsImages>();
    const auto pack = tktest::binDir() / "pkwTools.img";
    EXPECT_TRUE(images->OpenFile(pack.string())) << "the image pack is missing: " << pack;
    return images;
}

// A 16×16 image and mask from a logo's bitmap file bytes: white is
// transparent (white in the image, black in the mask).
inline bool AddLogo(clsImages& images, const std::string& key, const std::vector<uint8_t>& bytes) {
    const auto picture = ImagePack::DecodeBitmap(bytes.data(), bytes.size());
    if (!picture || picture->Width < 16 || picture->Height < 16) return false;
    const gdi::HDC image = gdi::CreateCompatibleDC(0);
    const gdi::HDC mask = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP imageBits = gdi::CreateCompatibleBitmap(image, 16, 16);
    const gdi::HBITMAP maskBits = gdi::CreateCompatibleBitmap(mask, 16, 16);
    const auto oldImage = gdi::SelectObject(image, imageBits);
    const auto oldMask = gdi::SelectObject(mask, maskBits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = picture->At(x, y);
            const bool clear = p == 0xFFFFFF;
            const auto rgb = static_cast<gdi::COLORREF>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
            gdi::SetPixel(image, x, y, clear ? 0xFFFFFF : rgb);
            gdi::SetPixel(mask, x, y, clear ? 0 : 0xFFFFFF);
        }
    const bool added = images.AddImage(key, image, mask);
    gdi::SelectObject(image, oldImage);
    gdi::SelectObject(mask, oldMask);
    gdi::DeleteObject(imageBits);
    gdi::DeleteObject(maskBits);
    gdi::DeleteDC(image);
    gdi::DeleteDC(mask);
    return added;
}

// A copy of the season pool built beside the program (pkwPack.dat: the
// 2023 schedule, teams and logos), opened as the program's pool for the
// life of the object, with the query catalogue.
class SeasonPool {
public:
    SeasonPool() {
        const auto pack = tktest::binDir() / "pkwPack.dat";
        if (!std::filesystem::exists(pack)) {
            ADD_FAILURE() << "the season pack is missing (build the tk_pack target): " << pack;
            return;
        }
        pool_ = std::make_unique<poolfixture::OpenPool>(poolfixture::Template{pack.string()});
        modBase::QueryCatalogue = std::make_shared<clsData>();
    }
    ~SeasonPool() { modBase::QueryCatalogue.reset(); }
    bool Open() const { return pool_ != nullptr; }
    dao::Database& Db() { return pool_->db(); }

    // The teams' logos as "dbT" and the team ID.
    void AddLogos(clsImages& images) {
        auto rs = Db().OpenRecordset("SELECT TeamID, Logo FROM tblTeams ORDER BY TeamID", dao::dbOpenDynaset,
                                     dao::dbReadOnly);
        while (!rs->Eof()) {
            const vb::Variant logo = rs->Fields("Logo").Value();
            std::vector<uint8_t> bytes;
            if (logo.Type() == vb::VarType::ByteArray)
                bytes = logo.Bytes();
            else {
                const std::string s = logo.Text();
                bytes.assign(s.begin(), s.end());
            }
            AddLogo(images, "dbT" + rs->Fields("TeamID").Value().Text(), bytes);
            rs->MoveNext();
        }
    }

private:
    std::unique_ptr<poolfixture::OpenPool> pool_;
};

// Grabs side by side, scaled up twice, saved under the test output folder.
inline QImage Grab(const forms::Control& c) {
    Settle();
    QWidget* w = forms::WidgetOf(c);
    return w ? w->grab().toImage() : QImage();
}

// A grab with an inner window's image laid over it at (left, top): the
// window layer can leave an inner window hidden once a scroll-bar object has
// been created on it, so its image is taken from the window itself.
inline QImage GrabWithInner(const forms::Control& outer, const forms::Control& inner, int left, int top) {
    QImage shot = Grab(outer);
    const QImage* rows = win::BackingImage(inner.hWnd());
    if (shot.isNull() || !rows) return shot;
    for (int y = 0; y < rows->height() && top + y < shot.height(); ++y)
        for (int x = 0; x < rows->width() && left + x < shot.width(); ++x)
            shot.setPixel(left + x, top + y, rows->pixel(x, y));
    return shot;
}

inline void SaveSheet(const std::string& name, const std::vector<QImage>& shots) {
    int width = 0, height = 0;
    for (const auto& s : shots) {
        width += s.width() + 8;
        height = std::max(height, s.height());
    }
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    int x = 0;
    for (const auto& s : shots) {
        tktest::CheckPicture(s, name);
        for (int yy = 0; yy < s.height(); ++yy)
            for (int xx = 0; xx < s.width(); ++xx) sheet.setPixel(x + xx, yy, s.pixel(xx, yy));
        x += s.width() + 8;
    }
    tktest::SaveScreenshot(sheet.scaled(sheet.width() * 2, sheet.height() * 2), name + ".png");
}

}  // namespace listtest

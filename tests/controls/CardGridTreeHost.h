#pragma once
// A shown form hosting one list control, the input a user gives it as
// window messages, pixel checks and a saved grab for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"
#include "tests/controls/ControlHost.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace l2test {

using ctltest::Settle;

// The control at (10, 10) with the given outer pixel size; showing the form sites it.
template <class C>
struct Hosted : ctltest::Hosted<C> {
    Hosted(int width, int height) : ctltest::Hosted<C>(width, height, 9000, 7000) {}
};

inline win::LPARAM At(int x, int y) { return win::MAKELONG(x, y); }
inline void Press(win::HWND h, int x, int y, int button = 1) {
    const win::UINT msg = button == 2 ? win::WM_RBUTTONDOWN : win::WM_LBUTTONDOWN;
    win::SendMessageA(h, msg, button == 2 ? win::MK_RBUTTON : win::MK_LBUTTON, At(x, y));
}
inline void Release(win::HWND h, int x, int y, int button = 1) {
    win::SendMessageA(h, button == 2 ? win::WM_RBUTTONUP : win::WM_LBUTTONUP, 0, At(x, y));
}
inline void Click(win::HWND h, int x, int y, int button = 1) {
    Press(h, x, y, button);
    Release(h, x, y, button);
}
// A double click as it arrives: a press and release, then the double click
// in place of the second press, then its release.
inline void DoubleClick(win::HWND h, int x, int y, int button = 1) {
    Click(h, x, y, button);
    const win::UINT msg = button == 2 ? win::WM_RBUTTONDBLCLK : win::WM_LBUTTONDBLCLK;
    win::SendMessageA(h, msg, button == 2 ? win::MK_RBUTTON : win::MK_LBUTTON, At(x, y));
    Release(h, x, y, button);
}
inline void KeyDown(win::HWND h, int code) { win::SendMessageA(h, win::WM_KEYDOWN, code, 0); }

// The pixel of a window's DC as 0x00BBGGRR.
inline uint32_t PixelOf(gdi::HDC dc, int x, int y) { return gdi::GetPixel(dc, x, y); }

inline uint32_t Sys(int32_t oleColor) { return static_cast<uint32_t>(gdi::TranslateColorOrMinusOne(oleColor)); }

// Saves what the control shows, doubled in size, as <name>.png; `pixels`
// are known pixels of the control at its own size.
inline void SaveGrab(const forms::Control& c, const std::string& name,
                     std::initializer_list<tktest::KnownPixel> pixels = {}) {
    Settle();
    QWidget* w = forms::WidgetOf(c);
    if (!w) return;
    const QImage shot = w->grab().toImage();
    tktest::CheckPicture(shot, name, pixels);
    tktest::SaveScreenshot(shot.scaled(w->width() * 2, w->height() * 2), name + ".png");
}

// Adds a 16x16 image from 0x00RRGGBB pixels; white counts as transparent.
inline bool AddImage(clsImages& lib, const std::string& key, const std::vector<uint32_t>& pixels) {
    constexpr int kSize = clsImages::kImageSize;
    std::vector<uint32_t> mask;
    for (uint32_t p : pixels) mask.push_back(p == 0xFFFFFFu ? 0u : 0xFFFFFFu);
    const auto surface = [&](const std::vector<uint32_t>& px, gdi::HBITMAP& bmp, gdi::HGDIOBJ& old) {
        bmp = gdi::CreateBitmap(kSize, kSize, 1, 32, px.data());
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        old = gdi::SelectObject(dc, bmp);
        return dc;
    };
    gdi::HBITMAP b1 = 0, b2 = 0;
    gdi::HGDIOBJ o1 = 0, o2 = 0;
    const gdi::HDC image = surface(pixels, b1, o1);
    const gdi::HDC maskDc = surface(mask, b2, o2);
    const bool added = lib.AddImage(key, image, maskDc);
    gdi::SelectObject(image, o1);
    gdi::SelectObject(maskDc, o2);
    gdi::DeleteDC(image);
    gdi::DeleteDC(maskDc);
    gdi::DeleteObject(b1);
    gdi::DeleteObject(b2);
    return added;
}

// A solid square of one colour (0x00RRGGBB).
inline bool AddSolidImage(clsImages& lib, const std::string& key, uint32_t rgb) {
    return AddImage(lib, key, std::vector<uint32_t>(clsImages::kImageSize * clsImages::kImageSize, rgb));
}

// ---- a season pool for the sheets a person looks at -------------------------------------------

struct Team {
    int32_t id = 0;
    std::string init, city, name;
};
struct Game {
    int32_t id = 0, away = 0, home = 0;
};
struct Season {
    std::vector<Team> teams;
    std::vector<Game> firstWeek;
    const Team& TeamOf(int32_t id) const {
        for (const auto& t : teams)
            if (t.id == id) return t;
        return teams.front();
    }
};

inline std::vector<uint8_t> BytesOf(const vb::Variant& v) {
    if (v.Type() == vb::VarType::ByteArray) return v.Bytes();
    const std::string s = v.Text();
    return {s.begin(), s.end()};
}

// The stock images of the pack beside the program, and every team of the
// season pool built beside it with its helmet logo as "dbT" and its ID
// (white is the logo's transparent colour). The pool is read from a copy.
inline Season LoadSeason(clsImages& lib, const tktest::ScratchDir& scratch) {
    Season season;
    EXPECT_TRUE(lib.OpenFile((tktest::binDir() / "pkwTools.img").string())) << "build the tk_images target";
    const auto pool = scratch / "season.fdb";
    std::filesystem::copy_file(tktest::binDir() / "pkwPack.dat", pool);
    auto db = dao::DBEngine::DefaultWorkspace()->OpenDatabase(pool.string(), false, false,
                                                              ";pwd=" + modBase::DatabasePassword);
    auto rs =
        db->OpenRecordset("SELECT TeamID, Init, City, Name, Logo FROM tblTeams ORDER BY TeamID", dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        Team t{rs->Fields("TeamID").Value().ToLong(), rs->Fields("Init").Value().Text(),
               rs->Fields("City").Value().Text(), rs->Fields("Name").Value().Text()};
        const auto bytes = BytesOf(rs->Fields("Logo").Value());
        if (auto picture = ImagePack::DecodeBitmap(bytes.data(), bytes.size())) {
            if (picture->Width >= clsImages::kImageSize && picture->Height >= clsImages::kImageSize) {
                std::vector<uint32_t> px;
                for (int y = 0; y < clsImages::kImageSize; ++y)
                    for (int x = 0; x < clsImages::kImageSize; ++x) px.push_back(picture->At(x, y));
                AddImage(lib, "dbT" + std::to_string(t.id), px);
            }
        }
        season.teams.push_back(t);
    }
    auto games = db->OpenRecordset(
        "SELECT GameID, AwayID, HomeID FROM tblGames WHERE WeekID = (SELECT MIN(WeekID) FROM tblSchedule) "
        "ORDER BY Date, Time, GameID",
        dao::dbOpenSnapshot);
    for (; !games->Eof(); games->MoveNext())
        season.firstWeek.push_back({games->Fields("GameID").Value().ToLong(), games->Fields("AwayID").Value().ToLong(),
                                    games->Fields("HomeID").Value().ToLong()});
    db->Close();
    return season;
}

}  // namespace l2test

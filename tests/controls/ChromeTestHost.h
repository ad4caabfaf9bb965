#pragma once
// A shown form that hosts one of the chrome controls (menu, toolbar, tab
// strip), the mouse and keys a user gives it as window messages, pixels and
// pictures of what it shows, and a small image library of solid squares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Host.h"
#include "platform/win/Window.h"
#include "tests/controls/ControlHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/Shots.h"

namespace chrometest {

using ctltest::HostForm;
using ctltest::Settle;

// The control at (10, 10) with a pixel size on a shown form.
template <class C>
struct Hosted : ctltest::Hosted<C> {
    using ctltest::Hosted<C>::Hosted;
    using ctltest::Hosted<C>::h;
    using ctltest::Hosted<C>::MoveTo;
    using ctltest::Hosted<C>::Down;
    using ctltest::Hosted<C>::Up;
    using ctltest::Hosted<C>::ctl;
    using ctltest::Hosted<C>::form;
    std::vector<std::string> events;

    // A move onto the point and a left click there.
    void Click(int x, int y) {
        MoveTo(x, y);
        Down(x, y);
        Up(x, y);
    }
    void DoubleClick(int x, int y) {
        Click(x, y);
        win::SendMessageA(h(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, win::MAKELONG(x, y));
        Up(x, y);
    }
    void Leave() { win::SendMessageA(h(), win::WM_MOUSELEAVE, 0, 0); }
    void KeyDown(int16_t code) { win::SendMessageA(h(), win::WM_KEYDOWN, code, 0); }
    void Char(int16_t ascii) { win::SendMessageA(h(), win::WM_CHAR, ascii, 0); }
    void Focus() { win::SendMessageA(h(), win::WM_SETFOCUS, 0, 0); }
    void Blur() { win::SendMessageA(h(), win::WM_KILLFOCUS, 0, 0); }

    // The RGB colour the control shows at a pixel.
    int32_t Pixel(int x, int y) { return static_cast<int32_t>(gdi::GetPixel(ctl.hDC(), x, y)); }
    // What the control shows now, without letting queued events run (the
    // test's mouse is not really over the window, so a queued leave notice
    // would end a hover at once).
    QImage Grab() {
        const QImage* backing = gdi::ImageOf(ctl.hDC());
        return backing ? backing->copy() : QImage();
    }
    void Save(const std::string& name) {
        const QImage img = Grab();
        tktest::SavePicture(img.scaled(img.width() * 2, img.height() * 2), name);
    }
};

inline int32_t Rgb(int32_t ole) { return gdi::TranslateColorOrMinusOne(ole); }
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The number of pixels of a colour in a rectangle of the control.
template <class H>
int CountColour(H& host, int32_t rgb, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += host.Pixel(x, y) == rgb;
    return n;
}

// An image library with opaque solid 16x16 squares under the given keys.
inline std::shared_ptr<clsImages> SolidImages(const std::vector<std::pair<std::string, int32_t>>& squares) {
    auto lib = std::make_shared<clsImages>();
    constexpr int kSide = clsImages::kImageSize;
    for (const auto& [key, rgb] : squares) {
        const uint32_t argb = static_cast<uint32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        std::vector<uint32_t> image(kSide * kSide, argb), mask(kSide * kSide, 0xFFFFFFu);
        gdi::HDC imageDC = gdi::CreateCompatibleDC(0);
        gdi::HDC maskDC = gdi::CreateCompatibleDC(0);
        gdi::HBITMAP imageBmp = gdi::CreateBitmap(kSide, kSide, 1, 32, image.data());
        gdi::HBITMAP maskBmp = gdi::CreateBitmap(kSide, kSide, 1, 32, mask.data());
        gdi::HGDIOBJ oldImage = gdi::SelectObject(imageDC, imageBmp);
        gdi::HGDIOBJ oldMask = gdi::SelectObject(maskDC, maskBmp);
        EXPECT_TRUE(lib->AddImage(key, imageDC, maskDC)) << key;
        gdi::SelectObject(imageDC, oldImage);
        gdi::SelectObject(maskDC, oldMask);
        gdi::DeleteObject(imageBmp);
        gdi::DeleteObject(maskBmp);
        gdi::DeleteDC(imageDC);
        gdi::DeleteDC(maskDC);
    }
    return lib;
}

}  // namespace chrometest

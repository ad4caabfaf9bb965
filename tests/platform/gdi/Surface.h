/*
 * Gives drawing tests a memory device context with its own w by h colour bitmap, filled with one
 * colour, whose pixels at() reads back. The destructor selects the earlier bitmap back before
 * deleting the bitmap and the context, and copying is deleted so each handle is freed once.
 */
#pragma once
// A memory DC with a colour bitmap of its own, for the drawing tests.
#include "platform/gdi/Host.h"

namespace gditest {

class Surface {
public:
    Surface(int w, int h, gdi::COLORREF fill = 0xFFFFFF) {
        dc = gdi::CreateCompatibleDC(0);
        bitmap = gdi::CreateCompatibleBitmap(dc, w, h);
        oldBitmap = gdi::SelectObject(dc, bitmap);
        const gdi::HBRUSH b = gdi::CreateSolidBrush(fill);
        const gdi::RECT all{0, 0, w, h};
        gdi::FillRect(dc, &all, b);
        gdi::DeleteObject(b);
    }
    ~Surface() {
        gdi::SelectObject(dc, oldBitmap);
        gdi::DeleteObject(bitmap);
        gdi::DeleteDC(dc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(dc, x, y); }

    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HGDIOBJ oldBitmap;
};

}  // namespace gditest

#pragma once
// One 16×16 image of the image library (core/clsImages.h) and its mask, each
// in a memory device context of its own.
#include <string>
#include <string_view>

#include "platform/gdi/Types.h"

class clsBitmap {
public:
    clsBitmap() = default;
    ~clsBitmap();
    clsBitmap(const clsBitmap&) = delete;
    clsBitmap& operator=(const clsBitmap&) = delete;

    // The key in the letter case of the last store.
    const std::string& Key() const { return key_; }
    gdi::HDC ImageDC() const { return image_.dc; }
    gdi::HDC MaskDC() const { return mask_.dc; }

    // Keeps Key and private copies of the 16×16 pixels at (0, 0) of ImageDC
    // and MaskDC; the sources may be released afterwards. Error 7 when the
    // platform gives no surface for the copy; the old copies then stay.
    void SetBitmap(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC);

private:
    // A memory DC with its own bitmap selected; the DC's first bitmap is put
    // back before both are deleted.
    struct Surface {
        gdi::HDC dc = 0;
        gdi::HBITMAP bitmap = 0;
        gdi::HGDIOBJ original = 0;
    };
    static Surface CopyOf(gdi::HDC source);
    static void Release(Surface& surface);

    std::string key_;
    Surface image_;
    Surface mask_;
};

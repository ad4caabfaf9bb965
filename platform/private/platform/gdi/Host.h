#pragma once
// The Qt side of the drawing layer, for the platform layers only: device
// contexts over images owned elsewhere (a picture box's persistent image,
// a printer page) and the image behind a DC.
#include <QFont>
#include <QImage>
#include <functional>
#include <string>

#include "platform/gdi/Gdi.h"

namespace gdi {

// A DC drawing into `image`, which must outlive the DC (DeleteDC ends it).
// The image is converted to 32-bit RGB first if it is of another format.
HDC CreateImageDC(QImage* image);
// The image a DC draws into (a memory DC's selected bitmap, a window's
// backing image, an image DC's image); nullptr for a bad handle.
QImage* ImageOf(HDC hdc);
// The image of a bitmap handle, or nullptr.
QImage* BitmapImage(HBITMAP bitmap);

// The one rule for a line of text kept to a width it does not fit (a grid
// cell, a report cell): `font` narrowed just enough that `text` takes at most
// `width` (pixels of `device`, or of the screen when null), but no narrower
// than a face still read as the same text.
QFont NarrowedFont(QFont font, const QString& text, qreal width, QPaintDevice* device);

namespace testhooks {

// A text drawn where it ought to fit: the box it was given (DrawTextA's
// rectangle, a cell announced by NoteTextBox, or the whole surface for
// TextOutA), the box its drawing takes, and whether it wraps in the box.
struct PlacedText {
    HWND hWnd = 0;  // the window drawn on, or that a memory DC was made for
    std::string text;
    RECT box{};
    RECT drawn{};
    bool wraps = false;
};
// Sees every text drawn while set; an empty function stops watching.
void WatchTexts(std::function<void(const PlacedText&)> watcher);
// For the other platform layers' own text drawing (a picture box's Print):
// tells the watcher of a text placed in a box.
void Placed(const PlacedText& text);

}  // namespace testhooks

}  // namespace gdi

#pragma once
// The drawing layer as the system's code calls it: device contexts,
// bitmaps, brushes, pens, fonts, text, blits, shapes, pixels, flood fill,
// frame controls, edges and focus rectangles. Qt-free; the Qt side is Host.h.
//
// A call with a handle that is not what it should be answers as the
// platform does (0 / FALSE / CLR_INVALID) and draws nothing; a request this
// layer does not carry out throws win::Unsupported.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/Types.h"
#include "platform/win/Window.h"

namespace gdi {

// ---- device contexts -----------------------------------------------------------
// A window's DC draws into the window's backing image; ReleaseDC shows it.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
// A memory DC holding a 1x1 bitmap until another is selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// The DC for answering WM_PAINT; EndPaint shows the drawing and validates.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
int GetDeviceCaps(HDC hdc, int index);

// ---- objects -----------------------------------------------------------------------
// A colour bitmap of the DC's kind (all surfaces here are 32-bit colour).
HBITMAP CreateCompatibleBitmap(HDC hdc, int32_t width, int32_t height);
// planes 1 and bitsPerPixel 1 makes a monochrome bitmap, its rows padded to
// 16 bits (the platform's rule for CreateBitmap); bitsPerPixel 32 takes
// 0x00RRGGBB pixels. bits may be null (all 0).
HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits);
HBRUSH CreateSolidBrush(COLORREF color);
// A brush tiling the bitmap; a monochrome bitmap takes the DC's text colour
// for 0 bits and its background colour for 1 bits when used.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// Width 0 draws one pixel wide.
HPEN CreatePen(int style, int32_t width, COLORREF color);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
// The face names the windows use that this machine shows through an
// installed look-alike ("Arial", "MS Sans Serif", ...), sorted; a printer
// offers them as its own fonts.
std::vector<std::string> LookAlikeFaces();
HGDIOBJ GetStockObject(int index);
// Returns the object it replaces; 0 (and no change) for a bad handle or an
// object that cannot go into this DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// Deleting a stock object does nothing and answers TRUE; deleting an object
// still selected into a DC fails (FALSE), as on the platform.
BOOL DeleteObject(HGDIOBJ obj);
// BITMAP for a bitmap, LOGBRUSH for a brush, LOGPEN for a pen, LOGFONTA for a
// font: copies min(size, record size) bytes and returns the count copied.
int GetObjectA(HGDIOBJ obj, int size, void* out);

// ---- state ----------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int SetPolyFillMode(HDC hdc, int mode);

// ---- text ---------------------------------------------------------------------------------
// count = number of characters of `text` to use; -1 = all.
// For drawing code that places a text in a cell itself (TextOutA at an
// aligned position): the cell the text must fit. Draws nothing; only a text
// watcher of the tests hears it.
void NoteTextBox(HDC hdc, const std::string& text, const RECT& box);
BOOL TextOutA(HDC hdc, int32_t x, int32_t y, const std::string& text, int count);
// Our own, for a text kept to a box `width` pixels wide: the width it takes,
// its own when it fits, else that of the selected face narrowed just enough
// (its condensed width), down to the narrowest face still read as the text.
int32_t FittedTextWidth(HDC hdc, const std::string& text, int32_t width);
// Our own: TextOutA of the whole text at (x, y) kept to the pixel columns
// left .. left + width - 1. A text wider than `width` is drawn in the face of
// FittedTextWidth; whatever still falls outside the columns (a text even the
// narrowest face cannot hold, one placed beside them) is cut at their edges.
BOOL TextOutFitted(HDC hdc, int32_t x, int32_t y, const std::string& text, int32_t left, int32_t width);
// Returns the height of the text drawn. `format` is passed by reference as
// the platform does; with DT_CALCRECT nothing is drawn and rc is widened
// (single line) or extended downwards (word break) to what the text needs.
int DrawTextA(HDC hdc, const std::string& text, int count, RECT* rc, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, const std::string& text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm);
std::string GetTextFaceA(HDC hdc);

// ---- blits -----------------------------------------------------------------------------------
BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
            uint32_t rop);
BOOL StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
                int32_t widthSrc, int32_t heightSrc, uint32_t rop);
BOOL PatBlt(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);

// ---- shapes -------------------------------------------------------------------------------------
// FillRect/FrameRect exclude the right and bottom edges; `brush` may also be
// a system colour index + 1, as on the platform.
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
BOOL Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL RoundRect(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* previous);
// Draws from the current position to (x, y), the end point itself excluded.
BOOL LineTo(HDC hdc, int32_t x, int32_t y);
// The arc of the ellipse bounded by the rectangle, counter-clockwise from the
// radial through (xStart, yStart) to the radial through (xEnd, yEnd).
BOOL Arc(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
         int32_t xEnd, int32_t yEnd);

// ---- pixels and flood fill ----------------------------------------------------------------------
COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color);
BOOL SetPixelV(HDC hdc, int32_t x, int32_t y, COLORREF color);
// CLR_INVALID outside the surface.
COLORREF GetPixel(HDC hdc, int32_t x, int32_t y);
// FLOODFILLBORDER: fills outward until `color`; FLOODFILLSURFACE: fills the
// area of `color`. Uses the selected brush.
BOOL ExtFloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color, UINT type);
BOOL FloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color);

// ---- frame controls, edges, focus, state ----------------------------------------------------------
BOOL DrawFrameControl(HDC hdc, RECT* rc, UINT type, UINT state);
BOOL DrawEdge(HDC hdc, RECT* rc, UINT edge, UINT flags);
// XOR of a dotted rectangle: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC hdc, const RECT* rc);
// Only DST_BITMAP with DSS_NORMAL or DSS_DISABLED: lParam is the HBITMAP;
// width/height 0 take the bitmap's size.
BOOL DrawStateA(HDC hdc, HBRUSH brush, void* callback, int32_t lParam, int32_t wParam, int32_t x, int32_t y,
                int32_t width, int32_t height, UINT flags);

// ---- arithmetic ----------------------------------------------------------------------------------------
// number * numerator / denominator rounded to nearest (halves away from zero);
// -1 when the denominator is 0 or the result overflows.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

}  // namespace gdi

/*
 * Declares the handle aliases, records and constants that the drawing layer shares with callers
 * written against the platform's drawing calls. Every handle type is the same int32_t, so the
 * compiler cannot tell a pen from a brush or a DC; the tables behind the calls must tell them
 * apart. Records use default member initialisers, so a value-initialised one starts zeroed except
 * for BITMAP planes. Some constant groups are bit flags meant to be or-ed together (DT_, DFCS_,
 * BDR_, BF_), while others are compared for equality (PS_, R2_, stock indices, fill modes).
 * Zero-valued flags such as DT_LEFT cannot be tested with a bit mask.
 */
#pragma once
// Types, records and numeric constants of the drawing layer. Handles are
// 32-bit numbers from our own tables, as window handles are.
#include <cstdint>

#include "platform/win/Types.h"

namespace gdi {

using win::BOOL;
using win::COLORREF;
using win::FALSE;
using win::HWND;
using win::POINT;
using win::RECT;
using win::SIZE;
using win::TRUE;
using win::UINT;

using HDC = int32_t;
using HGDIOBJ = int32_t;
using HBITMAP = int32_t;
using HBRUSH = int32_t;
using HPEN = int32_t;
using HFONT = int32_t;

// SetPixel and GetPixel return this for an unknown DC or a point off the surface, and SetPixelV
// turns it into FALSE.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// ---- fonts ---------------------------------------------------------------------
using win::LF_FACESIZE;
using win::LOGFONTA;
// GetTextMetricsA substitutes this when a font's weight is 0.
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr int32_t FW_HEAVY = 900;
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;

// GetTextMetricsA fills this from Qt metrics, and tmHeight is ascent plus descent.
struct TEXTMETRICA {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 0;
    int32_t tmDigitizedAspectY = 0;
    uint8_t tmFirstChar = 0;
    uint8_t tmLastChar = 0;
    uint8_t tmDefaultChar = 0;
    uint8_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

// ---- bitmaps, brushes, pens (GetObjectA records) --------------------------------
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    // The one member that does not default to zero.
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};
struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    int32_t lbHatch = 0;
};
struct LOGPEN {
    UINT lopnStyle = 0;
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_PATTERN = 3;
// Compared for equality, not as bits. In LineTo, PS_SOLID at width 0 or 1 takes the per-pixel
// path.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// GetStockObject.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// The same index as NULL_BRUSH, so both give the same stock object.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
// Pens and fonts share one index space with the brushes.
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// GetCurrentObject.
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;

// ---- modes -----------------------------------------------------------------------
inline constexpr int TRANSPARENT = 1;
// DrawRun fills behind text only for OPAQUE; any other mode leaves the background showing.
inline constexpr int OPAQUE = 2;
// The only mix modes that DcPainter and PlotLinePixel accept; any other value throws
// win::Unsupported.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_WHITE = 16;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int ALTERNATE = 1;
// Polygon uses winding fill only for WINDING; ALTERNATE and any other value give odd-even.
inline constexpr int WINDING = 2;

// ---- raster operations --------------------------------------------------------------
inline constexpr uint32_t SRCCOPY = 0x00CC0020u;
inline constexpr uint32_t SRCPAINT = 0x00EE0086u;
inline constexpr uint32_t SRCAND = 0x008800C6u;
inline constexpr uint32_t SRCINVERT = 0x00660046u;
inline constexpr uint32_t SRCERASE = 0x00440328u;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008u;
inline constexpr uint32_t NOTSRCERASE = 0x001100A6u;
inline constexpr uint32_t MERGEPAINT = 0x00BB0226u;
inline constexpr uint32_t PATCOPY = 0x00F00021u;
inline constexpr uint32_t PATINVERT = 0x005A0049u;
inline constexpr uint32_t DSTINVERT = 0x00550009u;
inline constexpr uint32_t BLACKNESS = 0x00000042u;
inline constexpr uint32_t WHITENESS = 0x00FF0062u;

// ---- text ------------------------------------------------------------------------------
inline constexpr UINT DT_TOP = 0x0000;
// DT_TOP and DT_LEFT are zero, so top-left is simply what happens when no alignment bit is set.
inline constexpr UINT DT_LEFT = 0x0000;
// DrawTextA tests DT_CENTER before DT_RIGHT, so setting both centres the text.
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
// These take effect only together with DT_SINGLELINE, and DT_VCENTER wins over DT_BOTTOM.
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
// DrawTextA measures and writes the rectangle back instead of drawing.
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
// With DT_HIDEPREFIX the "&" marks are still removed but nothing is underlined; DT_PREFIXONLY
// makes DrawTextA throw.
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

// ---- flood fill ------------------------------------------------------------------------
inline constexpr UINT FLOODFILLBORDER = 0;
// ExtFloodFill fills the matching colour in this mode and fills up to the colour in the other.
inline constexpr UINT FLOODFILLSURFACE = 1;

// ---- device caps ------------------------------------------------------------------------
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
// GetTextMetricsA reports this for both digitized aspects.
inline constexpr int kLogicalDpi = 96;

// ---- frame controls -----------------------------------------------------------------------
inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;
// Zero, like DFCS_SCROLLUP: the low values mean different things depending on the DFC_ kind.
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIOIMAGE = 0x0001;
inline constexpr UINT DFCS_BUTTONRADIOMASK = 0x0002;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTON3STATE = 0x0008;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
// State bits start at 0x0100, above every kind value, so a kind and states can be or-ed together.
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_FLAT = 0x4000;
inline constexpr UINT DFCS_MONO = 0x8000;

// ---- edges ------------------------------------------------------------------------------------
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
// The masks for both outer bits and both inner bits; the EDGE_ values each pick one of each.
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;  // 5
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;  // 10
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;  // 6
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;    // 9
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
// All four side bits together.
inline constexpr UINT BF_RECT = 0x000F;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_SOFT = 0x1000;
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;

// ---- state drawing ------------------------------------------------------------------------------
inline constexpr UINT DST_BITMAP = 0x0004;
// Zero, so it means no state bit is set.
inline constexpr UINT DSS_NORMAL = 0x0000;
inline constexpr UINT DSS_DISABLED = 0x0020;

// ---- painting -------------------------------------------------------------------------------------
struct PAINTSTRUCT {
    // Holds the DC to draw with, the erase flag and the area to repaint.
    HDC hdc = 0;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

}  // namespace gdi

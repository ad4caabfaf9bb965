// The drawing members of the surface and its word-wrapper.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/win/SysColor.h"
#include "winsupport/clsDC.h"

namespace Pewterkit {

namespace {

// System colour values resolved through Translate; DrawText compares the background with kBtnFace
// to choose how disabled text is drawn.
constexpr int32_t kBtnFace = static_cast<int32_t>(0x8000000Fu);
constexpr int32_t kBtnShadow = static_cast<int32_t>(0x80000010u);
constexpr int32_t k3DHighlight = static_cast<int32_t>(0x80000014u);

// The checkerboard of DrawPattern: 16 x 8 monochrome, rows 0x55 0x55 / 0xAA 0xAA.
constexpr uint32_t kPatternWord = 0xAAAA5555u;
constexpr int kPatternWidth = 16;
constexpr int kPatternHeight = 8;
// Four 32-bit words are 16 bytes, the 8 rows of 2 bytes that a 16-pixel-wide monochrome bitmap
// needs.
constexpr int kPatternWords = 4;

// The glassy bands of a progress box: offset below Top, height, alpha.
struct Band {
    int32_t offset, height, alpha;
};
// Drawn in order, each band narrower and nearer the box's middle: rows 2 to 8, 3 to 7 and 4 to 6
// below Top, each a mix of the foreground with grey that takes less of the foreground than the
// last (191, 164, then 128 of 255).
constexpr Band kBoxBands[] = {{2, 7, 191}, {3, 5, 164}, {4, 3, 128}};
constexpr int32_t kBandLineOffset = 5;
const int32_t kBandGrey = static_cast<int32_t>(gdi::RGB(191, 191, 191));
const int32_t kBandWhite = static_cast<int32_t>(gdi::RGB(255, 255, 255));
constexpr int32_t kBoxGap = 2;
// A BoxWidth below this is replaced by the box height.
constexpr int32_t kMinBoxWidth = 6;

// Marks line breaks inside ReturnParagraph; a text that already holds this character is split
// there as well.
constexpr char kParagraphMark = 24;
constexpr const char* kCrLf = "\r\n";

int32_t Translate(int32_t color) { return gdi::TranslateColorOrMinusOne(color); }
uint32_t Rgb(int32_t color) { return static_cast<uint32_t>(Translate(color)); }
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // pos moves past the inserted text, so a replacement that contains from is not replaced again.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
    return s;
}

// VB's Split: an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    // Otherwise "a,,b" gives "a", "", "b", and a trailing separator gives an empty last part.
    if (s.empty()) return parts;
    size_t start = 0;
    for (size_t pos; (pos = s.find(sep, start)) != std::string::npos; start = pos + 1)
        parts.push_back(s.substr(start, pos - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Only the space character is trimmed; tabs and line-break characters stay.
std::string TrimSpaces(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Components {
    double red = 0, green = 0, blue = 0;
};

// Splits the value as blue times 65536 plus green times 256 plus red, e.g. 66051 gives blue 1,
// green 2, red 3.
Components Split(int32_t rgb) {
    Components c;
    const double v = rgb;
    c.blue = std::floor(v / 65536);
    c.green = std::floor((v - c.blue * 65536) / 256);
    c.red = v - c.blue * 65536 - c.green * 256;
    return c;
}

int32_t MakeRgb(int32_t r, int32_t g, int32_t b) { return static_cast<int32_t>(gdi::RGB(r, g, b)); }

}  // namespace

void clsDC::DrawBorder(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderType,
                       int32_t BorderFlags) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    // BorderType and BorderFlags go to DrawEdge unchanged.
    gdi::DrawEdge(memDC_, &rect_, static_cast<uint32_t>(BorderType), static_cast<uint32_t>(BorderFlags));
}

void clsDC::DrawControl(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t ControlType,
                        int32_t ControlFlags) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    gdi::DrawFrameControl(memDC_, &rect_, static_cast<uint32_t>(ControlType), static_cast<uint32_t>(ControlFlags));
}

void clsDC::DrawArc(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t X1, int32_t Y1, int32_t X2,
                    int32_t Y2, int32_t Color, int32_t Thickness) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    SelectPen(Color, Thickness);
    // Draws the part of the ellipse inside the box that runs from the radial through X1, Y1 to the
    // radial through X2, Y2.
    gdi::Arc(memDC_, rect_.left, rect_.top, rect_.right, rect_.bottom, X1, Y1, X2, Y2);
}

void clsDC::DrawEllipse(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                        int32_t InsideColor) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    SelectPen(BorderColor, 1);
    SelectBrush(InsideColor);
    gdi::Ellipse(memDC_, rect_.left, rect_.top, rect_.right, rect_.bottom);
}

void clsDC::DrawFill(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Color) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    // Recorded before the fill so TextBox can keep a later text inside this cell.
    filled_ = rect_;
    SelectBrush(Color);
    // SelectBrush has just made the colour's brush the selected entry, so selected - 1 indexes it.
    gdi::FillRect(memDC_, &rect_, brushes_.entries[brushes_.selected - 1].handle);
}

void clsDC::DrawPattern(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    uint32_t words[kPatternWords];
    std::fill(std::begin(words), std::end(words), kPatternWord);
    // A fresh bitmap and brush are made on each call and deleted after the fill.
    const int32_t bitmap = gdi::CreateBitmap(kPatternWidth, kPatternHeight, 1, 1, words);
    const int32_t brush = gdi::CreatePatternBrush(bitmap);
    const uint32_t remembered = gdi::GetTextColor(memDC_);
    TextColor(k3DHighlight);  // the 0 bits; the 1 bits take the background colour
    gdi::FillRect(memDC_, &rect_, brush);
    gdi::DeleteObject(bitmap);
    gdi::DeleteObject(brush);
    // Puts back the colour the context held, without going through Translate.
    gdi::SetTextColor(memDC_, remembered);
}

void clsDC::DrawFloodFill(int32_t PointX, int32_t PointY, int32_t NewColor, int32_t OldColor, VBBool ReplaceColor) {
    if (!Ready()) return;
    SelectBrush(NewColor);
    // With ReplaceColor set the fill covers the area of OldColor around the point; otherwise it
    // spreads until it meets OldColor as a border.
    gdi::ExtFloodFill(memDC_, PointX, PointY, Rgb(OldColor),
                      ReplaceColor != 0 ? gdi::FLOODFILLSURFACE : gdi::FLOODFILLBORDER);
}

void clsDC::DrawFocus(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    // The focus rectangle is drawn by XOR, so drawing it twice at the same place removes it.
    gdi::DrawFocusRect(memDC_, &rect_);
}

void clsDC::DrawImage(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t SourceDC, int32_t SourceLeft,
                      int32_t SourceTop, int32_t MaskDC, int32_t MaskLeft, int32_t MaskTop) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    if (MaskDC == 0) {
        // The copy uses Left, Top, Width, Height as given; SetRect above only fills rect_ and
        // checks the sums.
        gdi::BitBlt(memDC_, Left, Top, Width, Height, SourceDC, SourceLeft, SourceTop, gdi::SRCCOPY);
        return;
    }
    // (destination OR mask) AND image: the destination shows where the mask is black.
    gdi::BitBlt(memDC_, Left, Top, Width, Height, MaskDC, MaskLeft, MaskTop, gdi::SRCPAINT);
    gdi::BitBlt(memDC_, Left, Top, Width, Height, SourceDC, SourceLeft, SourceTop, gdi::SRCAND);
}

void clsDC::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color, int32_t Thickness) {
    if (!Ready()) return;
    SelectPen(Color, Thickness);
    // Leaves the context's current position at X2, Y2.
    gdi::MoveToEx(memDC_, X1, Y1, nullptr);
    gdi::LineTo(memDC_, X2, Y2);
}

void clsDC::DrawGradient(int32_t StartColor, int32_t EndColor, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                         VBBool TopToBottom) {
    if (!Ready()) return;
    const bool rows = TopToBottom != 0;
    const Components start = Split(Translate(StartColor));
    const Components end = Split(Translate(EndColor));
    // One band per row or column, with i running 0 to n inclusive, so n + 1 bands; a negative
    // extent draws none.
    const int32_t n = rows ? Height : Width;
    // Components that cannot be computed (no extent) keep their last value.
    int32_t red = 0, green = 0, blue = 0;
    // A 64-bit counter keeps i <= n from overflowing when n is INT32_MAX.
    for (int64_t i = 0; i <= n; ++i) {
        // With n = 0 the components stay 0, so the single band is drawn in black.
        if (n != 0) {
            const double f = static_cast<double>(i) / n;
            // f runs 0 to 1, so the first band has the start colour and the last the end colour,
            // e.g. red from 0 to 255 with n = 4 gives 0, 64, 128, 191, 255.
            red = RoundHalfEven(start.red - f * (start.red - end.red));
            green = RoundHalfEven(start.green - f * (start.green - end.green));
            blue = RoundHalfEven(start.blue - f * (start.blue - end.blue));
        }
        const int64_t at = (rows ? int64_t{Top} : int64_t{Left}) + i;
        // Stops once a band's far side would pass INT32_MAX.
        if (at + 1 > INT32_MAX) break;
        win::RECT band = rows ? win::RECT{Left, static_cast<int32_t>(at), 0, static_cast<int32_t>(at + 1)}
                              : win::RECT{static_cast<int32_t>(at), Top, static_cast<int32_t>(at + 1), 0};
        const int64_t farEdge = rows ? int64_t{Left} + Width : int64_t{Top} + Height;
        // A band whose far edge does not fit in 32 bits is skipped, but later bands are still
        // tried.
        if (farEdge > INT32_MAX || farEdge < INT32_MIN) continue;
        (rows ? band.right : band.bottom) = static_cast<int32_t>(farEdge);
        const int32_t brush = gdi::CreateSolidBrush(gdi::RGB(red, green, blue));
        const int32_t previous = gdi::SelectObject(memDC_, brush);
        gdi::FillRect(memDC_, &band, brush);
        gdi::SelectObject(memDC_, previous);
        gdi::DeleteObject(brush);
    }
}

void clsDC::DrawParagraph(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                          const int32_t& Alignment) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    // Alignment is passed to DrawTextA as its format flags, unchanged.
    gdi::DrawTextA(memDC_, Text, -1, &rect_, static_cast<uint32_t>(Alignment));
}

void clsDC::DrawPolygon(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4,
                        int32_t BorderColor, int32_t InsideColor) {
    if (!Ready()) return;
    SelectPen(BorderColor, 1);
    SelectBrush(InsideColor);
    const win::POINT points[] = {{X1, Y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}};
    // Polygon closes the shape from the fourth point back to the first.
    gdi::Polygon(memDC_, points, 4);
}

int32_t clsDC::AlphaColor(int32_t SourceColor, int32_t DestColor, int32_t Alpha) {
    const auto src = static_cast<uint32_t>(Translate(SourceColor));
    const auto dst = static_cast<uint32_t>(Translate(DestColor));
    // Alpha is clamped to 0 to 255 and weights the source: 255 gives the source colour, 0 the
    // destination.
    const double a = std::clamp(Alpha, 0, 255);
    // e.g. source 255, destination 0, alpha 128: 127 * 0 / 255 + 128 * 255 / 255 = 128.
    auto mix = [a](int s, int d) { return RoundHalfEven((255 - a) * d / 255 + a * s / 255); };
    return MakeRgb(mix(gdi::GetRValue(src), gdi::GetRValue(dst)), mix(gdi::GetGValue(src), gdi::GetGValue(dst)),
                   mix(gdi::GetBValue(src), gdi::GetBValue(dst)));
}

void clsDC::DrawProgress(int32_t Value, int32_t Total, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                         int32_t BackGround, int32_t ForeGround, VBBool Show3D, VBBool ShowBoxes, int32_t BoxWidth) {
    // A Total of 0 or less draws nothing; a Value above Total draws as full.
    if (!Ready() || Total <= 0) return;
    const double f = static_cast<double>(std::min(Value, Total)) / Total;
    DrawFill(Left, Top, Width, Height, BackGround);
    if (BoxWidth < kMinBoxWidth) BoxWidth = Height;
    if (ShowBoxes == 0) {
        // e.g. Width 200 and Value 1 of 3 gives 66.67, so a bar 67 pixels wide.
        const int32_t w = RoundHalfEven(Width * f);
        DrawFill(Left, Top, w, Height, ForeGround);
        if (Show3D != 0) DrawBorder(Left, Top, w, Height, EDGE_RAISED, BF_RECT);
        return;
    }
    // Each box takes its width plus a 2-pixel gap; a pitch of 0 gives no boxes instead of a
    // division by zero.
    const int32_t pitch = CheckedAdd(BoxWidth, kBoxGap);
    const int32_t n = pitch == 0 ? 0 : Width / pitch;
    const int32_t lit = RoundHalfEven(n * f);
    // Nothing beyond the background is drawn when the lit count rounds below 1.
    if (lit < 1) return;
    // The pixels left over after n whole pitches, up to one per box, e.g. Width 100 and BoxWidth
    // 14 give pitch 16, n = 6 and extra 4.
    const int32_t extra = std::min(CheckedSub(Width, CheckedMul(n, pitch)), n);
    int32_t x = Left;
    for (int32_t i = 1; i <= lit; ++i) {
        DrawFill(x, Top, BoxWidth, Height, ForeGround);
        for (const Band& b : kBoxBands)
            DrawFill(x, CheckedAdd(Top, b.offset), BoxWidth, b.height, AlphaColor(ForeGround, kBandGrey, b.alpha));
        const int32_t lineY = CheckedAdd(Top, kBandLineOffset);
        DrawLine(x, lineY, CheckedAdd(x, BoxWidth), lineY, AlphaColor(ForeGround, kBandWhite, 128), 1);
        if (Show3D != 0) DrawBorder(x, Top, BoxWidth, Height, BDR_RAISEDOUTER, BF_RECT);
        // The first extra boxes step one pixel wider to spread the leftover, so the example above
        // places boxes at offsets 0, 17, 34, 51, 68 and 84.
        x = CheckedAdd(x, i <= extra ? pitch + 1 : pitch);
    }
}

void clsDC::DrawPixel(int32_t PointX, int32_t PointY, int32_t Color) {
    if (!Ready()) return;
    gdi::SetPixelV(memDC_, PointX, PointY, Rgb(Color));
}

void clsDC::DrawRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                          int32_t InsideColor) {
    if (!Ready()) return;
    SetRect(Left, Top, Width, Height);
    SelectPen(BorderColor, 1);
    SelectBrush(InsideColor);
    gdi::Rectangle(memDC_, rect_.left, rect_.top, rect_.right, rect_.bottom);
}

// A grid draws a cell's text in a box that runs past the cell (the text
// starts after the cell's glyph and image, yet the box keeps the column's
// width); what shows is the part on the cell's own fill, so that is the box.
win::RECT clsDC::TextBox(int32_t Left, int32_t Top, int32_t Width, int32_t Height) const {
    win::RECT box{Left, Top, CheckedAdd(Left, Width), CheckedAdd(Top, Height)};
    // Left and Top must lie inside filled_, its right and bottom edges excluded; only the
    // horizontal sides are clipped, e.g. filled_ from 0 to 50 and a text at 10 with Width 80 keeps
    // to 10 to 50.
    const bool onFill = Left >= filled_.left && Left < filled_.right && Top >= filled_.top && Top < filled_.bottom;
    if (onFill) {
        box.left = std::max(box.left, filled_.left);
        box.right = std::min(box.right, filled_.right);
    }
    return box;
}

// Where a text `shown` pixels wide starts in the box by the alignment: 0 at
// the left, 1 ending at the right, 2 centred; any other value at x = 0.
int32_t clsDC::TextLeft(int32_t Left, int32_t Width, int32_t shown, int32_t Alignment) {
    if (Alignment == 0) return Left;
    if (Alignment == 1) return CheckedSub(CheckedAdd(Left, Width), shown);
    if (Alignment == 2) return CheckedAdd(Left, CheckedSub(Width, shown) / 2);
    return 0;
}

// The text stays inside its box: where it fits it stands where the
// alignment puts it; a longer one is narrowed to the box and placed in it,
// and what even the narrowest face cannot hold is cut at the box's edges.
void clsDC::DrawText(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                     int32_t Alignment, VBBool Enabled) {
    if (!Ready()) return;
    const win::RECT box = TextBox(Left, Top, Width, Height);
    const int32_t room = std::max(box.right - box.left, 0);
    const int32_t natural = TextWidth(Text);
    int32_t x = TextLeft(Left, Width, natural, Alignment);
    // The text does not fit where the alignment puts it, so it is placed again within the box.
    if (x < box.left || CheckedAdd(x, natural) > box.right) {
        const int32_t shown = gdi::FittedTextWidth(memDC_, Text, room);
        x = TextLeft(box.left, room, shown, Alignment);
        // When even the fitted width exceeds the room, a right or centred text would start left of
        // the box, e.g. room 40 and width 50 with alignment 1 gives box.left - 10, so it is pinned
        // to box.left.
        if (shown > room && (Alignment == 1 || Alignment == 2)) x = box.left;
    }
    // Every draw is kept to the box by its left edge and room.
    auto draw = [&](int32_t at, int32_t top) { gdi::TextOutFitted(memDC_, at, top, Text, box.left, room); };
    if (Enabled != 0) {
        draw(x, Top);
        return;
    }
    const uint32_t remembered = gdi::GetTextColor(memDC_);
    // On a button-face background a highlight copy one pixel down and right under shadow-coloured
    // text gives an engraved look; on any other background the text is drawn in the button-face
    // colour.
    if (static_cast<int32_t>(gdi::GetBkColor(memDC_)) == Translate(kBtnFace)) {
        TextColor(k3DHighlight);
        draw(CheckedAdd(x, 1), CheckedAdd(Top, 1));
        TextColor(kBtnShadow);
    } else {
        TextColor(kBtnFace);
    }
    draw(x, Top);
    gdi::SetTextColor(memDC_, remembered);
}

std::vector<std::string> clsDC::ReturnParagraph(const std::string& Text, int32_t Width, int32_t& LineCount) {
    const std::string mark(1, kParagraphMark);
    // CRLF is replaced first so a single break is not counted twice by the CR and LF passes.
    std::string marked = ReplaceAll(ReplaceAll(ReplaceAll(Text, kCrLf, mark), "\r", mark), "\n", mark);
    // Starts with one empty line; each paragraph after the first starts a new line.
    std::vector<std::string> lines{""};
    const auto paragraphs = Split(marked, kParagraphMark);
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) lines.emplace_back();
        // Each paragraph's last word carries "\r\n", which is measured with it and kept in the
        // returned line.
        const auto words = Split(paragraphs[p] + kCrLf, ' ');
        for (size_t w = 0; w < words.size(); ++w) {
            std::string& line = lines.back();
            // A word that would push the line past Width starts a new line; a single word wider
            // than Width still gets a whole line and is never split.
            if (TextWidth(line + " " + words[w]) > Width) {
                line = TrimSpaces(line);
                lines.push_back(TrimSpaces(words[w]));
            } else if (w == 0) {
                line = words[w];
            } else {
                line += " " + words[w];
            }
        }
    }
    // LineCount is the index of the last line, not the number of lines: one line gives 0, and an
    // empty text gives one empty line and 0.
    LineCount = static_cast<int32_t>(lines.size()) - 1;
    return lines;
}

}  // namespace Pewterkit

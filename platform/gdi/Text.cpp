// Text: TextOutA, DrawTextA with its layout flags, measuring and metrics.
//
// Sections: helpers (characters, fonts, one run of text), TextOutA,
// DrawTextA (prefixes, lines, layout, drawing), measuring.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/GdiTable.h"
#include "platform/gdi/Host.h"

namespace gdi {
using namespace detail;
namespace {

// A single process-wide callback. While it is empty, Report, Placed and NoteTextBox do nothing.
std::function<void(const testhooks::PlacedText&)>& Watcher() {
    static std::function<void(const testhooks::PlacedText&)> watcher;
    return watcher;
}

// The text NoteTextBox announced last: its TextOutA is judged by its cell,
// not by the surface (a table wider than its window scrolls).
struct Announced {
    HDC hdc = 0;
    QString text;
};
// Set by NoteTextBox, then read and cleared by the next TextOutA, so one announcement covers at
// most one TextOutA.
Announced& LastAnnounced() {
    static Announced last;
    return last;
}

void Report(const DcRecord& dc, const QString& text, const RECT& box, const QRect& drawn, bool wraps) {
    // Text that is empty or only whitespace is never reported.
    if (!Watcher() || text.trimmed().isEmpty()) return;
    testhooks::PlacedText t;
    // Uses the window of the DC, or its origin when the DC has no window.
    t.hWnd = dc.hWnd ? dc.hWnd : dc.origin;
    t.text = text.toStdString();
    t.box = box;
    // Converts the inclusive QRect into an exclusive RECT. For example, QRect(5,2,40,16) becomes
    // {5,2,45,18}.
    t.drawn = RECT{drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height()};
    t.wraps = wraps;
    Watcher()(t);
}

// ---- helpers -------------------------------------------------------------------------

constexpr int kTabStopChars = 8;
// Escapement is in tenths of a degree, so 900 turns the text by 90 degrees.
constexpr int kTenthsPerDegree = 10;
// Three dots, not a single ellipsis character, so its width is three dot advances.
const QString kEllipsis = QStringLiteral("...");

// The first `count` characters of a UTF-8 text (all for -1).
QString Chars(const std::string& text, int count) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Counts UTF-16 characters after decoding, not bytes. A negative count, or one past the end,
    // keeps the whole text.
    if (count >= 0 && count < s.size()) s.truncate(count);
    return s;
}

struct TextRun {
    QString text;
    int underline = -1;  // index of the access-key character, or -1
};

// Writes dcOut on every call, null when the handle is unknown. Returns null both for an unknown DC
// and for a DC without a surface.
QImage* SurfaceOf(HDC hdc, DcRecord** dcOut) {
    auto* dc = FindDc(hdc);
    *dcOut = dc;
    return dc ? Surface(*dc) : nullptr;
}

// Ascent plus descent with no leading. It serves as the line height throughout this file and as
// tmHeight.
int CellHeight(const QFontMetrics& fm) { return fm.ascent() + fm.descent(); }

// Draws one run with its top-left corner at (x, y) in the DC's colours.
void DrawRun(QPainter& p, const DcRecord& dc, const FontFace& face, int x, int y, const TextRun& run) {
    const QFontMetrics& fm = face.Metrics();
    const int width = face.Width(run.text);
    // An opaque background covers only the run's advance width by one cell height.
    if (dc.bkMode == OPAQUE) p.fillRect(QRect(x, y, width, CellHeight(fm)), ToQColor(dc.bkColor));
    p.setPen(ToQColor(dc.textColor));
    // drawText takes a baseline, so the top-left y is shifted down by the ascent.
    p.drawText(QPoint(x, y + fm.ascent()), run.text);
    if (run.underline >= 0 && run.underline < run.text.size()) {
        const int ux = x + fm.horizontalAdvance(run.text.left(run.underline));
        const int uw = fm.horizontalAdvance(run.text.mid(run.underline, 1));
        // The underline sits at least one pixel below the baseline and is at least one pixel
        // thick.
        const int uy = y + fm.ascent() + std::max(1, fm.underlinePos());
        p.fillRect(QRect(ux, uy, std::max(1, uw), std::max(1, fm.lineWidth())), ToQColor(dc.textColor));
    }
}

void SetupPainter(QPainter& p, const DcRecord& dc) {
    // The pen is not set here; DrawRun sets it to the text colour for each run.
    p.setFont(FontOf(dc).font());
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// ---- DrawTextA: prefixes and lines -------------------------------------------------------

// Takes the access-key prefixes out: "&&" is one "&", "&x" underlines x.
TextRun StripPrefixes(const QString& s, UINT format) {
    // Example: "Save && E&xit" gives "Save & Exit" with underline 8. Each "&" is removed and the
    // character after it is kept; a second "&" is kept without underlining. If several characters
    // are marked, the last one wins. DT_HIDEPREFIX still removes the marks but sets no underline.
    TextRun run;
    if (format & DT_NOPREFIX) {
        run.text = s;
        return run;
    }
    const bool hide = format & DT_HIDEPREFIX;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size()) {
            ++i;
            if (s[i] != QLatin1Char('&') && !hide) run.underline = static_cast<int>(run.text.size());
        } else if (s[i] == QLatin1Char('&')) {
            continue;  // a trailing "&" shows nothing
        }
        run.text += s[i];
    }
    return run;
}

// Each tab adds spaces until the pixel width reaches the next multiple of eight average character
// widths. With an average width of 7, the stop is 56; a tab after 30 pixels pads to 56, and one
// after exactly 56 pads to 112. The do-while always adds at least one space, and a zero stop adds
// exactly one.
QString ExpandTabs(const QString& s, const QFontMetrics& fm) {
    if (!s.contains(QLatin1Char('\t'))) return s;
    const int stop = fm.averageCharWidth() * kTabStopChars;
    QString out;
    for (QChar c : s) {
        if (c != QLatin1Char('\t')) {
            out += c;
            continue;
        }
        const int x = fm.horizontalAdvance(out);
        do out += QLatin1Char(' ');
        while (stop > 0 && fm.horizontalAdvance(out) < (x / stop + 1) * stop);
    }
    return out;
}

// Hard lines: CR LF, CR and LF each end a line.
std::vector<QString> HardLines(const QString& s) {
    std::vector<QString> lines;
    QString cur;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')) {
            // CR LF counts as one break. Text ending in a break yields a final empty line, so
            // "a\r\n" gives {"a", ""}.
            if (s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i;
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    // The last piece is always pushed, so an empty string gives one empty line.
    lines.push_back(cur);
    return lines;
}

// Breaks one hard line at spaces so that each piece fits `width`; a word
// wider than the width stands alone on its line, as the platform does.
std::vector<TextRun> WrapRun(const TextRun& run, const QFontMetrics& fm, int width) {
    // Measures from lineStart to each space and to the end. Trace "aa bb cc", where only "aa bb"
    // fits: the breaks are recorded at 2 and 5; at the end the whole text is too wide, so "aa bb"
    // is cut, lineStart moves to 6, and "cc" follows.
    std::vector<TextRun> out;
    const QString& s = run.text;
    int lineStart = 0;
    int lastBreak = -1;  // index of the space after the last word that fits
    for (int i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size();
        if (!end && s[i] != QLatin1Char(' ')) continue;
        const int w = fm.horizontalAdvance(s.mid(lineStart, i - lineStart));
        // Needing an earlier break past lineStart keeps a too-wide single word whole instead of
        // splitting it.
        if (w > width && lastBreak > lineStart) {
            out.push_back({s.mid(lineStart, lastBreak - lineStart), -1});
            lineStart = lastBreak + 1;
            while (lineStart < s.size() && s[lineStart] == QLatin1Char(' ')) ++lineStart;
            i = lineStart - 1;
            lastBreak = -1;
            continue;
        }
        lastBreak = i;
        if (end) out.push_back({s.mid(lineStart), -1});
    }
    // Guarantees at least one line for the callers.
    if (out.empty()) out.push_back({QString(), -1});
    // Put the access-key underline on the line that holds it.
    if (run.underline >= 0) {
        int offset = 0;
        for (auto& line : out) {
            const int at = static_cast<int>(s.indexOf(line.text, offset));
            if (at >= 0 && run.underline >= at && run.underline < at + line.text.size()) {
                line.underline = run.underline - at;
                break;
            }
            if (at >= 0) offset = at + static_cast<int>(line.text.size());
        }
    }
    return out;
}

std::vector<TextRun> LayoutLines(const QString& text, UINT format, const QFontMetrics& fm, int width) {
    // Tabs are expanded before prefixes are stripped, so an "&" counts in the tab width.
    QString s = (format & DT_EXPANDTABS) ? ExpandTabs(text, fm) : text;
    std::vector<TextRun> lines;
    if (format & DT_SINGLELINE) {
        TextRun run = StripPrefixes(s, format);
        // Replacing CR and LF one for one after stripping keeps the underline index valid.
        run.text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.push_back(run);
        return lines;
    }
    for (const QString& hard : HardLines(s)) {
        const TextRun run = StripPrefixes(hard, format);
        if (format & DT_WORDBREAK) {
            for (auto& piece : WrapRun(run, fm, width)) lines.push_back(piece);
        } else {
            lines.push_back(run);
        }
    }
    return lines;
}

void Elide(std::vector<TextRun>& lines, UINT format, const QFontMetrics& fm, int width) {
    if (!(format & DT_END_ELLIPSIS)) return;
    for (auto& line : lines) {
        // Lines that fit are left alone.
        if (fm.horizontalAdvance(line.text) <= width) continue;
        QString t = line.text;
        while (!t.isEmpty() && fm.horizontalAdvance(t + kEllipsis) > width) t.chop(1);
        line.text = t + kEllipsis;
        // The underline is dropped when its character was cut.
        if (line.underline >= t.size()) line.underline = -1;
    }
}

}  // namespace

// ---- TextOutA ------------------------------------------------------------------------------

BOOL TextOutA(HDC hdc, int32_t x, int32_t y, const std::string& text, int count) {
    DcRecord* dc = nullptr;
    QImage* img = SurfaceOf(hdc, &dc);
    if (!img) return FALSE;
    QPainter p(img);
    SetupPainter(p, *dc);
    const FontObj& font = FontOf(*dc);
    const int32_t escapement = font.lf.lfEscapement;
    if (escapement != 0) {
        // Turns the text about (x, y). The angle is negated because Qt turns positive angles
        // clockwise on a y-down surface, while escapement turns counter-clockwise.
        p.translate(x, y);
        p.rotate(-escapement / static_cast<double>(kTenthsPerDegree));
        // After the translate, the anchor is the new origin.
        x = 0;
        y = 0;
    }
    const QString chars = Chars(text, count);
    DrawRun(p, *dc, *font.face, x, y, TextRun{chars, -1});
    p.end();
    // Counts only when both the DC and the exact text match. The record is cleared on every call
    // either way.
    const bool announced = LastAnnounced().hdc == hdc && LastAnnounced().text == chars;
    LastAnnounced() = {};
    // Turned text and announced text are not reported. Other text is reported against the whole
    // surface as its box.
    if (escapement == 0 && !announced)
        Report(*dc, chars, RECT{0, 0, img->width(), img->height()},
               QRect(x, y, font.face->Width(chars), CellHeight(font.face->Metrics())), false);
    Shown(*dc);
    return TRUE;
}

// ---- a text kept to a width ---------------------------------------------------------------

namespace {

// A face narrower than this is no longer read as the same text.
constexpr int kNarrowestStretch = 60;
// 100 is Qt's unstretched width; NarrowedFont never goes above it.
constexpr int kFullStretch = 100;

QFont Narrowed(const FontFace& face, const QString& text, int width) {
    return NarrowedFont(face.Font(), text, width, nullptr);
}

}  // namespace

// A stretch is counted from the matched face's full width (a condensed
// look-alike at 100 is widened), so the first guess comes from the width at 100.
QFont NarrowedFont(QFont font, const QString& text, qreal width, QPaintDevice* device) {
    // With a device, the text is measured for that device's resolution; otherwise with Qt's
    // default metrics.
    auto measure = [&](const QFont& f) {
        return device ? QFontMetricsF(f, device).horizontalAdvance(text) : QFontMetricsF(f).horizontalAdvance(text);
    };
    font.setStretch(kFullStretch);
    const qreal full = measure(font);
    // First guess in proportion to the width. For example, full 200 with width 150 gives 75. It is
    // capped at 100, and an empty measure gives 100.
    int stretch = full > 0 ? std::min(kFullStretch, static_cast<int>(kFullStretch * width / full)) : kFullStretch;
    for (;; --stretch) {
        font.setStretch(std::max(stretch, kNarrowestStretch));
        // Steps down one percent at a time. At the floor of 60 it returns even if the text is
        // still too wide.
        if (stretch <= kNarrowestStretch || measure(font) <= width) return font;
    }
}

int32_t FittedTextWidth(HDC hdc, const std::string& text, int32_t width) {
    DcRecord* dc = nullptr;
    if (!SurfaceOf(hdc, &dc)) return 0;
    const FontFace& face = *FontOf(*dc).face;
    const QString chars = Chars(text, -1);
    const int natural = face.Width(chars);
    // Returns the natural width when the text fits or the width is zero or less. Otherwise it
    // returns the narrowed width, which can still exceed the target at the stretch floor.
    if (natural <= width || width <= 0) return natural;
    return QFontMetrics(Narrowed(face, chars, width)).horizontalAdvance(chars);
}

BOOL TextOutFitted(HDC hdc, int32_t x, int32_t y, const std::string& text, int32_t left, int32_t width) {
    DcRecord* dc = nullptr;
    QImage* img = SurfaceOf(hdc, &dc);
    if (!img) return FALSE;
    const FontObj& font = FontOf(*dc);
    const FontFace& face = *font.face;
    const QString chars = Chars(text, -1);
    // A negative width leaves no room, so every non-empty text is narrowed.
    const int room = std::max(width, 0);
    // The column from left to left+room, one cell tall at y.
    const RECT box{left, y, left + room, y + CellHeight(face.Metrics())};
    if (font.lf.lfEscapement != 0) {
        // A turned text has no width along the row to be kept to.
        NoteTextBox(hdc, text, box);
        return TextOutA(hdc, x, y, text, -1);
    }
    const bool fits = face.Width(chars) <= room;
    // Built only when narrowing is needed; `narrow` refers either to the DC face or to this local,
    // which lives to the end of the function.
    std::optional<FontFace> narrowed;
    if (!fits) narrowed.emplace(Narrowed(face, chars, room));
    const FontFace& narrow = fits ? face : *narrowed;
    QPainter p(img);
    SetupPainter(p, *dc);
    p.setFont(narrow.Font());
    // Clips to the column, so a text still too wide at the stretch floor is cut at the column
    // edges.
    p.setClipRect(QRect(left, 0, room, img->height()));
    DrawRun(p, *dc, narrow, x, y, TextRun{chars, -1});
    p.end();
    Report(*dc, chars, box, QRect(x, y, narrow.Width(chars), CellHeight(narrow.Metrics())), false);
    Shown(*dc);
    return TRUE;
}

// ---- DrawTextA -------------------------------------------------------------------------------

int DrawTextA(HDC hdc, const std::string& text, int count, RECT* rc, UINT format) {
    DcRecord* dc = nullptr;
    QImage* img = SurfaceOf(hdc, &dc);
    // A missing rectangle returns 0 without drawing.
    if (!img || !rc) return 0;
    if (format & DT_PREFIXONLY) throw win::Unsupported("DrawTextA: DT_PREFIXONLY");
    const FontFace& face = *FontOf(*dc).face;
    const QFontMetrics& fm = face.Metrics();
    // This width drives wrapping, eliding and horizontal alignment.
    const int width = rc->right - rc->left;
    std::vector<TextRun> lines = LayoutLines(Chars(text, count), format, fm, width);
    const int lineHeight = CellHeight(fm);
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measures without drawing, before eliding, and returns the height. The right edge moves to
    // the widest line and the bottom to the line count times the cell height.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, face.Width(line.text));
        rc->right = rc->left + widest;
        rc->bottom = rc->top + height;
        return height;
    }
    // Measured before elision. With DT_END_ELLIPSIS the reported width is capped at the rectangle
    // width; a single-line layout is reported as one line tall.
    if (Watcher()) {
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, face.Width(line.text));
        const bool wraps = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
        // An ellipsis is the layout's own answer to a long text: what it draws fits.
        const bool elides = (format & DT_END_ELLIPSIS) != 0;
        Report(*dc, Chars(text, count), *rc,
               QRect(rc->left, rc->top, elides ? std::min(widest, width) : widest,
                     (format & DT_SINGLELINE) ? lineHeight : height),
               wraps);
    }
    Elide(lines, format, fm, width);
    int y = rc->top;
    // Vertical alignment applies only to single-line layouts, and DT_VCENTER wins over DT_BOTTOM.
    // A rectangle 30 tall with 16-pixel cells starts at top+7.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rc->top + (rc->bottom - rc->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rc->bottom - lineHeight;
    }
    QPainter p(img);
    SetupPainter(p, *dc);
    // Converts the exclusive RECT to Qt's inclusive corners. DT_NOCLIP lets text spill outside.
    if (!(format & DT_NOCLIP)) p.setClipRect(QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1)));
    for (const auto& line : lines) {
        const int w = face.Width(line.text);
        int x = rc->left;
        // A line wider than the rectangle gets a negative offset and starts left of it; the clip
        // then trims both sides.
        if (format & DT_CENTER)
            x = rc->left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rc->right - w;
        DrawRun(p, *dc, face, x, y, line);
        y += lineHeight;
    }
    p.end();
    Shown(*dc);
    // Measured from rc->top, so a centred line in a 30-pixel rectangle with 16-pixel cells returns
    // 7+16=23.
    return y - rc->top;
}

// ---- watching ----------------------------------------------------------------------------------

void testhooks::WatchTexts(std::function<void(const PlacedText&)> watcher) { Watcher() = std::move(watcher); }

// Forwards text placed elsewhere, using the same whitespace filter as Report.
void testhooks::Placed(const PlacedText& text) {
    if (Watcher() && !QString::fromStdString(text.text).trimmed().isEmpty()) Watcher()(text);
}

// Only while watching: stores (hdc, text) so the next TextOutA of exactly that text on that DC is
// not reported again. It then reports the given box, with the drawn rectangle at the box's
// top-left at natural width.
void NoteTextBox(HDC hdc, const std::string& text, const RECT& box) {
    if (!Watcher()) return;
    const DcRecord* dc = FindDc(hdc);
    if (!dc) return;
    const FontFace& face = *FontOf(*dc).face;
    const QString chars = Chars(text, -1);
    LastAnnounced() = {hdc, chars};
    Report(*dc, chars, box, QRect(box.left, box.top, face.Width(chars), CellHeight(face.Metrics())), false);
}

// ---- measuring --------------------------------------------------------------------------------

BOOL GetTextExtentPoint32A(HDC hdc, const std::string& text, int count, SIZE* size) {
    auto* dc = FindDc(hdc);
    if (!dc || !size) return FALSE;
    const FontFace& face = *FontOf(*dc).face;
    // Measures the raw characters: tabs and "&" prefixes are not interpreted.
    size->cx = face.Width(Chars(text, count));
    size->cy = CellHeight(face.Metrics());
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
    auto* dc = FindDc(hdc);
    if (!dc || !tm) return FALSE;
    const FontObj& font = FontOf(*dc);
    const QFontMetrics& fm = font.face->Metrics();
    *tm = TEXTMETRICA{};
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = CellHeight(fm);
    // The part of the cell above the font's pixel size, never negative. For example, cell 16 with
    // size 13 gives 3.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font.font().pixelSize());
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    // A weight of 0 in the font record is reported as FW_NORMAL.
    tm->tmWeight = font.lf.lfWeight == 0 ? FW_NORMAL : font.lf.lfWeight;
    tm->tmDigitizedAspectX = kLogicalDpi;
    tm->tmDigitizedAspectY = kLogicalDpi;
    // A fixed range whatever the font holds.
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = font.lf.lfItalic;
    tm->tmUnderlined = font.lf.lfUnderline;
    tm->tmStruckOut = font.lf.lfStrikeOut;
    tm->tmCharSet = font.lf.lfCharSet;
    return TRUE;
}

std::string GetTextFaceA(HDC hdc) {
    auto* dc = FindDc(hdc);
    if (!dc) return {};
    const LOGFONTA& lf = FontOf(*dc).lf;
    // Bounded by LF_FACESIZE, so a name without a terminator still stops at the end of the array.
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

}  // namespace gdi

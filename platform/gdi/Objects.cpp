// Device contexts and drawing objects: the handle tables, creation,
// selection and deletion.
//
// Sections: the tables and stock objects (detail), device contexts, objects,
// DC state, arithmetic.
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/gdi/GdiTable.h"
#include "platform/win/HandleTable.h"
#include "platform/win/Host.h"
#include "platform/win/SparePixels.h"

namespace gdi {
namespace detail {
namespace {

constexpr HDC kFirstDc = 0x01010000;
constexpr HGDIOBJ kFirstObject = 0x05010000;
constexpr HGDIOBJ kStockBase = 0x05000000;
constexpr int kStockCount = 20;
// Monochrome rows are padded to 16 bits.
constexpr int kMonoRowAlignBits = 16;

struct Tables {
    win::HandleTable<HDC, DcRecord> dcs{kFirstDc};
    win::HandleTable<HGDIOBJ, ObjectRecord> objects{kFirstObject};
    HBITMAP defaultBitmap = 0;
};

Tables& T();

HGDIOBJ Add(Object obj) { return T().objects.Insert(ObjectRecord{std::move(obj), false, 0}); }

// The installed faces that stand in for the faces the windows are laid out
// in, chosen among the faces scripts/install-deps.sh installs by their
// advance widths: per glyph at 2048 units per em with QFontMetricsF, and as
// the width of the alphabet at the windows' sizes (11 px = 8 points; 12, 13,
// 15, 16 px), against the named face's design widths; then held by the fit
// test over every window at its default size (tests/app).
//   face           look-alike               'n' advance   alphabet at 11 px
//   Arial          Liberation Sans          1139          333 px (metric-compatible)
//   MS Sans Serif  Liberation Sans          1139          333 px
//   Tahoma         DejaVu Sans Condensed    1168          317 px
//   Verdana        DejaVu Sans Condensed    1168          317 px
// The 8-point sans of the dialogs sets Arial's widths to within a pixel over
// a caption. Tahoma is Verdana's narrow sibling, and DejaVu Sans Condensed is
// the nearest installed face to it. DejaVu Sans (1298, 353 px) has Verdana's
// own widths, but the Pool Center's card lines were laid out a few pixels
// short of them (the fit test found four card lines cut); the condensed width
// fits them. Liberation Sans Narrow (934, 273 px) is narrower than any of them.
const std::map<QString, QStringList>& LookAlikes() {
    static const std::map<QString, QStringList> faces = {
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Tahoma", {"DejaVu Sans Condensed", "Liberation Sans"}},
        {"Verdana", {"DejaVu Sans Condensed", "Liberation Sans"}},
    };
    return faces;
}

// A face with look-alikes gets them only where it is not installed; an
// installed face wins over its substitutes anyway, whatever the weight or
// slant. One pass over the installed families answers for every face: asking
// the font database face by face has the system's font configuration rewrite
// each name first, a cost paid for every face at each start.
void InstallSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    std::set<QString> installed;
    for (const QString& family : QFontDatabase::families()) installed.insert(family.toCaseFolded());
    for (const auto& [face, list] : LookAlikes()) {
        if (!installed.count(face.toCaseFolded())) QFont::insertSubstitutions(face, list);
    }
}

constexpr int kDefaultPixelHeight = 11;  // 8 points at 96 dpi

QFont MakeFont(const LOGFONTA& lf) {
    InstallSubstitutions();
    const size_t len = strnlen(lf.lfFaceName, LF_FACESIZE);
    QFont f(QString::fromLatin1(lf.lfFaceName, static_cast<int>(len)));
    f.setStyleStrategy(QFont::PreferMatch);
    if (lf.lfHeight < 0) {
        f.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height: scale the character height to fit.
        f.setPixelSize(lf.lfHeight);
        const QFontMetrics fm(f);
        const int cell = fm.ascent() + fm.descent();
        if (cell > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(lf.lfHeight * double(lf.lfHeight) / cell))));
    } else {
        f.setPixelSize(kDefaultPixelHeight);
    }
    const int weight = lf.lfWeight == 0 ? FW_NORMAL : std::clamp(lf.lfWeight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

// The record's fields that make the face: a face name is compared up to its
// terminator, whatever bytes follow it.
std::string FaceKey(const LOGFONTA& lf) {
    LOGFONTA key = lf;
    const size_t len = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::fill(key.lfFaceName + len, key.lfFaceName + LF_FACESIZE, '\0');
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

std::shared_ptr<const FontFace> FaceOf(const LOGFONTA& lf) {
    static std::unordered_map<std::string, std::shared_ptr<const FontFace>> faces;
    auto [it, added] = faces.try_emplace(FaceKey(lf));
    if (added) it->second = std::make_shared<const FontFace>(MakeFont(lf));
    return it->second;
}

void MakeStock(Tables& t) {
    auto solid = [](COLORREF c) { return BrushObj{BrushKind::Solid, c, {}, false}; };
    std::map<int, Object> stock = {
        {WHITE_BRUSH, solid(0xFFFFFF)},
        {LTGRAY_BRUSH, solid(0xC0C0C0)},
        {GRAY_BRUSH, solid(0x808080)},
        {DKGRAY_BRUSH, solid(0x404040)},
        {BLACK_BRUSH, solid(0x000000)},
        {NULL_BRUSH, BrushObj{BrushKind::Null, 0, {}, false}},
        {WHITE_PEN, PenObj{PS_SOLID, 1, 0xFFFFFF}},
        {BLACK_PEN, PenObj{PS_SOLID, 1, 0x000000}},
        {NULL_PEN, PenObj{PS_NULL, 1, 0}},
    };
    LOGFONTA lf;
    lf.lfHeight = -kDefaultPixelHeight;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    stock[DEFAULT_GUI_FONT] = FontObj{lf, FaceOf(lf)};
    LOGFONTA sys = lf;
    sys.lfWeight = FW_BOLD;
    sys.lfHeight = -13;
    std::strncpy(sys.lfFaceName, "System", LF_FACESIZE - 1);
    stock[SYSTEM_FONT] = FontObj{sys, FaceOf(sys)};
    for (auto& [index, obj] : stock) t.objects.Place(kStockBase + index, ObjectRecord{std::move(obj), true, 0});
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::white);
    t.defaultBitmap = kStockBase + kStockCount;
    t.objects.Place(t.defaultBitmap, ObjectRecord{BitmapObj{one, true}, true, 0});
}

Tables& T() {
    static Tables t = [] {
        Tables init;
        MakeStock(init);
        return init;
    }();
    return t;
}

void Hold(HGDIOBJ h, int delta) {
    if (auto* rec = FindObject(h)) rec->selections += delta;
}

HDC NewDc(DcRecord dc) {
    auto& t = T();
    dc.brush = kStockBase + WHITE_BRUSH;
    dc.pen = kStockBase + BLACK_PEN;
    dc.font = kStockBase + SYSTEM_FONT;
    if (dc.kind == DcKind::Memory) dc.bitmap = t.defaultBitmap;
    Hold(dc.brush, 1);
    Hold(dc.pen, 1);
    Hold(dc.font, 1);
    Hold(dc.bitmap, 1);
    return t.dcs.Insert(dc);
}

void ReleaseSelections(DcRecord& dc) {
    Hold(dc.brush, -1);
    Hold(dc.pen, -1);
    Hold(dc.font, -1);
    Hold(dc.bitmap, -1);
}

// Each pixel is written once, row by row: a bitmap made from bits is not
// filled first (the pack's images are made so at every start).
QImage MonoFromBits(int32_t width, int32_t height, const void* bits) {
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull()) return img;
    if (!bits) {
        img.fill(Qt::black);
        return img;
    }
    const auto* bytes = static_cast<const uint8_t*>(bits);
    const int rowBytes = ((width + kMonoRowAlignBits - 1) / kMonoRowAlignBits) * (kMonoRowAlignBits / 8);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint8_t* source = bytes + static_cast<ptrdiff_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) row[x] = (source[x / 8] >> (7 - x % 8)) & 1 ? white : black;
    }
    return img;
}

QImage ColorFromBits(int32_t width, int32_t height, const void* bits) {
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull()) return img;
    if (!bits) {
        img.fill(Qt::black);
        return img;
    }
    const auto* px = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint32_t* source = px + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (source[x] & 0x00FFFFFFu);
    }
    return img;
}

}  // namespace

int FontFace::Width(const QString& text) const {
    if (auto it = widths_.constFind(text); it != widths_.constEnd()) return *it;
    if (widths_.size() >= kMaxRemembered) widths_.clear();
    const int width = metrics_.horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

DcRecord* FindDc(HDC hdc) { return T().dcs.Find(hdc); }

ObjectRecord* FindObject(HGDIOBJ obj) { return T().objects.Find(obj); }

QImage* Surface(DcRecord& dc) {
    switch (dc.kind) {
        case DcKind::Memory: {
            if (dc.bitmap == T().defaultBitmap) return nullptr;  // nothing to draw on yet
            auto* bmp = FindAs<BitmapObj>(dc.bitmap);
            return bmp ? &bmp->image : nullptr;
        }
        case DcKind::Window: return win::BackingImage(dc.hWnd);
        case DcKind::Image: return dc.external;
    }
    return nullptr;
}

bool IsMono(const DcRecord& dc) {
    if (dc.kind != DcKind::Memory) return false;
    auto* bmp = FindAs<BitmapObj>(dc.bitmap);
    return bmp && bmp->mono;
}

void Shown(const DcRecord& dc) {
    if (dc.kind == DcKind::Window) win::FlushBacking(dc.hWnd);
}

const FontObj& FontOf(const DcRecord& dc) {
    if (auto* f = FindAs<FontObj>(dc.font)) return *f;
    return *FindAs<FontObj>(kStockBase + SYSTEM_FONT);
}

const PenObj& PenOf(const DcRecord& dc) {
    if (auto* p = FindAs<PenObj>(dc.pen)) return *p;
    return *FindAs<PenObj>(kStockBase + BLACK_PEN);
}

const BrushObj* BrushOf(const DcRecord& dc, HBRUSH brush) { return FindAs<BrushObj>(brush); }

}  // namespace detail

using namespace detail;

// ---- device contexts -------------------------------------------------------------

HDC GetDC(HWND hWnd) {
    if (!win::HasBacking(hWnd)) return 0;
    DcRecord dc;
    dc.kind = DcKind::Window;
    dc.hWnd = hWnd;
    return NewDc(dc);
}

int ReleaseDC(HWND hWnd, HDC hdc) {
    auto* dc = FindDc(hdc);
    if (!dc || dc->kind != DcKind::Window || dc->hWnd != hWnd) return 0;
    Shown(*dc);
    ReleaseSelections(*dc);
    T().dcs.Erase(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
    const DcRecord* source = hdc ? FindDc(hdc) : nullptr;
    if (hdc && !source) return 0;
    DcRecord dc;
    if (source) dc.origin = source->hWnd ? source->hWnd : source->origin;
    return NewDc(dc);
}

BOOL DeleteDC(HDC hdc) {
    auto* dc = FindDc(hdc);
    if (!dc) return FALSE;
    Shown(*dc);
    ReleaseSelections(*dc);
    T().dcs.Erase(hdc);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
    if (!ps) return 0;
    const HDC hdc = GetDC(hWnd);
    if (!hdc) return 0;
    ps->hdc = hdc;
    ps->fErase = FALSE;
    ps->rcPaint = win::TakeUpdateRect(hWnd);
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    return ReleaseDC(hWnd, ps->hdc) ? TRUE : FALSE;
}

HDC CreateImageDC(QImage* image) {
    if (!image || image->isNull()) return 0;
    if (image->format() != QImage::Format_RGB32) *image = image->convertToFormat(QImage::Format_RGB32);
    DcRecord dc;
    dc.kind = DcKind::Image;
    dc.external = image;
    return NewDc(dc);
}

QImage* ImageOf(HDC hdc) {
    auto* dc = FindDc(hdc);
    return dc ? Surface(*dc) : nullptr;
}

QImage* BitmapImage(HBITMAP bitmap) {
    auto* bmp = FindAs<BitmapObj>(bitmap);
    return bmp ? &bmp->image : nullptr;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto* dc = FindDc(hdc);
    if (!dc) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return kLogicalDpi;
        case BITSPIXEL: return IsMono(*dc) ? 1 : 32;
        case PLANES: return 1;
        case HORZRES: {
            const QImage* img = Surface(*dc);
            return img ? img->width() : 0;
        }
        case VERTRES: {
            const QImage* img = Surface(*dc);
            return img ? img->height() : 0;
        }
        default: throw win::Unsupported("GetDeviceCaps: index " + std::to_string(index));
    }
}

// ---- objects -------------------------------------------------------------------------

namespace {

// The memory of colour bitmaps lately deleted, kept for the next bitmaps that
// fit in it: a control that draws through a surface of its own size makes
// and deletes one at every paint, and each screen's controls have sizes of
// their own. Never destroyed: an image may outlive every other static.
constexpr size_t kSpareBitmaps = 16;
constexpr size_t kSpareBitmapBytes = 16 << 20;

win::SparePixels& SpareBitmaps() {
    static auto* spare = new win::SparePixels(kSpareBitmaps, kSpareBitmapBytes);
    return *spare;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int32_t width, int32_t height) {
    if (!FindDc(hdc) || width <= 0 || height <= 0) return 0;
    QImage img = SpareBitmaps().Take(QSize(width, height));
    if (img.isNull()) return 0;
    img.fill(Qt::black);
    return Add(BitmapObj{std::move(img), false});
}

HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1) return 0;
    if (bitsPerPixel == 1) return Add(BitmapObj{MonoFromBits(width, height, bits), true});
    if (bitsPerPixel == 32) return Add(BitmapObj{ColorFromBits(width, height, bits), false});
    throw win::Unsupported("CreateBitmap: " + std::to_string(bitsPerPixel) + " bits per pixel");
}

HBRUSH CreateSolidBrush(COLORREF color) { return Add(BrushObj{BrushKind::Solid, color & 0xFFFFFF, {}, false}); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto* bmp = FindAs<BitmapObj>(bitmap);
    if (!bmp) return 0;
    // The brush keeps its own copy: the bitmap may be deleted at once.
    return Add(BrushObj{BrushKind::Pattern, 0, bmp->image.copy(), bmp->mono});
}

HPEN CreatePen(int style, int32_t width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL && style != PS_DASH && style != PS_DOT)
        throw win::Unsupported("CreatePen: style " + std::to_string(style));
    return Add(PenObj{style, std::max(1, width), color & 0xFFFFFF});
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return 0;
    return Add(FontObj{*lf, FaceOf(*lf)});
}

std::vector<std::string> LookAlikeFaces() {
    std::vector<std::string> names;
    for (const auto& [face, list] : detail::LookAlikes()) {
        const bool shown =
            QFontDatabase::hasFamily(face) ||
            std::any_of(list.begin(), list.end(), [](const QString& f) { return QFontDatabase::hasFamily(f); });
        if (shown) names.push_back(face.toStdString());
    }
    return names;
}

HGDIOBJ GetStockObject(int index) {
    const HGDIOBJ h = kStockBase + index;
    return index >= 0 && index < kStockCount && FindObject(h) ? h : 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    auto* dc = FindDc(hdc);
    auto* rec = FindObject(obj);
    if (!dc || !rec) return 0;
    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<BitmapObj>(rec->object)) {
        if (dc->kind != DcKind::Memory) return 0;
        // A bitmap lives in one DC at a time.
        if (rec->selections > 0 && obj != dc->bitmap && obj != T().defaultBitmap) return 0;
        slot = &dc->bitmap;
    } else if (std::holds_alternative<BrushObj>(rec->object)) {
        slot = &dc->brush;
    } else if (std::holds_alternative<PenObj>(rec->object)) {
        slot = &dc->pen;
    } else {
        slot = &dc->font;
    }
    const HGDIOBJ previous = *slot;
    Hold(previous, -1);
    Hold(obj, 1);
    *slot = obj;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto* dc = FindDc(hdc);
    if (!dc) return 0;
    switch (type) {
        case OBJ_PEN: return dc->pen;
        case OBJ_BRUSH: return dc->brush;
        case OBJ_FONT: return dc->font;
        case OBJ_BITMAP: return dc->bitmap;
        default: return 0;
    }
}

BOOL DeleteObject(HGDIOBJ obj) {
    auto* rec = FindObject(obj);
    if (!rec) return FALSE;
    if (rec->stock) return TRUE;
    if (rec->selections > 0) return FALSE;
    T().objects.Erase(obj);
    return TRUE;
}

int GetObjectA(HGDIOBJ obj, int size, void* out) {
    auto* rec = FindObject(obj);
    if (!rec || !out || size <= 0) return 0;
    auto copy = [&](const auto& record) {
        const int n = std::min<int>(size, static_cast<int>(sizeof(record)));
        std::memcpy(out, &record, static_cast<size_t>(n));
        return n;
    };
    if (auto* b = std::get_if<BitmapObj>(&rec->object)) {
        BITMAP bm;
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmBitsPixel = b->mono ? 1 : 32;
        bm.bmWidthBytes = b->mono ? ((bm.bmWidth + kMonoRowAlignBits - 1) / kMonoRowAlignBits) * 2 : bm.bmWidth * 4;
        return copy(bm);
    }
    if (auto* br = std::get_if<BrushObj>(&rec->object)) {
        LOGBRUSH lb;
        lb.lbStyle = br->kind == BrushKind::Solid ? BS_SOLID : br->kind == BrushKind::Null ? BS_NULL : BS_PATTERN;
        lb.lbColor = br->color;
        return copy(lb);
    }
    if (auto* p = std::get_if<PenObj>(&rec->object)) {
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(p->style);
        lp.lopnWidth = POINT{p->width, 0};
        lp.lopnColor = p->color;
        return copy(lp);
    }
    return copy(std::get<FontObj>(rec->object).lf);
}

// ---- state -----------------------------------------------------------------------------

namespace {
template <class F>
auto WithDc(HDC hdc, auto fallback, F f) {
    return T().dcs.With(hdc, fallback, f);
}
}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    return WithDc(hdc, CLR_INVALID, [&](DcRecord& dc) { return std::exchange(dc.textColor, c & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [](DcRecord& dc) { return dc.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    return WithDc(hdc, CLR_INVALID, [&](DcRecord& dc) { return std::exchange(dc.bkColor, c & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [](DcRecord& dc) { return dc.bkColor; });
}
int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return WithDc(hdc, 0, [&](DcRecord& dc) { return std::exchange(dc.bkMode, mode); });
}
int GetBkMode(HDC hdc) {
    return WithDc(hdc, 0, [](DcRecord& dc) { return dc.bkMode; });
}
int SetROP2(HDC hdc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return WithDc(hdc, 0, [&](DcRecord& dc) { return std::exchange(dc.rop2, mode); });
}
int GetROP2(HDC hdc) {
    return WithDc(hdc, 0, [](DcRecord& dc) { return dc.rop2; });
}
int SetStretchBltMode(HDC hdc, int mode) {
    return WithDc(hdc, 0, [&](DcRecord& dc) { return std::exchange(dc.stretchMode, mode); });
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return WithDc(hdc, 0, [&](DcRecord& dc) { return std::exchange(dc.polyFillMode, mode); });
}

// ---- arithmetic ----------------------------------------------------------------------------

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t p = static_cast<uint64_t>(product < 0 ? -product : product);
    const uint64_t d = static_cast<uint64_t>(denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    const uint64_t q = (p + d / 2) / d;
    if (q > static_cast<uint64_t>(INT32_MAX)) return -1;
    return negative ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

}  // namespace gdi

// The image library's items and draw methods; the pack file is in
// clsImagesPack.cpp.
#include "core/clsImages.h"

#include "core/modBase.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// Alias for the library's image side, so every block copy and surface here is 16×16.
constexpr int32_t kSize = clsImages::kImageSize;
// The value TranslateColor is taken to give when BackColor names no colour; FillSurface then
// paints black.
constexpr int32_t kNoColour = -1;

// A memory DC with a fresh 16×16 bitmap selected; the DC's first bitmap is
// returned through `original` so that it can be put back before deleting.
gdi::HDC NewSurface(gdi::HBITMAP& bitmap, gdi::HGDIOBJ& original) {
    // Each step runs only if the one before succeeded: a DC, then a bitmap compatible with it,
    // then the bitmap selected in.
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    bitmap = dc ? gdi::CreateCompatibleBitmap(dc, kSize, kSize) : 0;
    original = bitmap ? gdi::SelectObject(dc, bitmap) : 0;
    // A failure at any step leaves original at 0; whatever was made is freed, and bitmap and the
    // returned DC come back as 0, so a later FreeSurface on these handles does nothing.
    if (!original) {
        if (bitmap) gdi::DeleteObject(bitmap);
        if (dc) gdi::DeleteDC(dc);
        bitmap = 0;
        return 0;
    }
    return dc;
}

// Puts the DC's first bitmap back before deleting the DC, so the created bitmap is no longer
// selected when it is deleted. The handles are then zeroed, so a second call is harmless.
void FreeSurface(gdi::HDC& dc, gdi::HBITMAP& bitmap, gdi::HGDIOBJ& original) {
    if (dc) {
        gdi::SelectObject(dc, original);
        gdi::DeleteDC(dc);
    }
    if (bitmap) gdi::DeleteObject(bitmap);
    dc = 0;
    bitmap = 0;
    original = 0;
}

// Always moves one whole 16×16 block; rop decides whether it replaces, ORs into or ANDs into the
// destination.
void CopyBlock(gdi::HDC dest, int32_t x, int32_t y, gdi::HDC src, int32_t xSrc, int32_t ySrc, uint32_t rop) {
    gdi::BitBlt(dest, x, y, kSize, kSize, src, xSrc, ySrc, rop);
}

}  // namespace

// ---- clsBitmap ---------------------------------------------------------------------

clsBitmap::~clsBitmap() {
    Release(image_);
    Release(mask_);
}

// Throws an OutOfMemory error when no surface can be made, so callers never get a Surface with a
// null DC.
clsBitmap::Surface clsBitmap::CopyOf(gdi::HDC source) {
    Surface s;
    s.dc = NewSurface(s.bitmap, s.original);
    if (!s.dc) throw vb::Error(vb::err::OutOfMemory, "clsBitmap.SetBitmap", "No surface for the image.");
    CopyBlock(s.dc, 0, 0, source, 0, 0, gdi::SRCCOPY);
    return s;
}

void clsBitmap::Release(Surface& surface) { FreeSurface(surface.dc, surface.bitmap, surface.original); }

// Both copies are made before the current ones are touched, so a failure leaves the item's
// previous pixels and key as they were.
void clsBitmap::SetBitmap(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC) {
    Surface image = CopyOf(ImageDC);
    Surface mask;
    try {
        mask = CopyOf(MaskDC);
    } catch (...) {
        // The image copy already exists when the mask copy fails, so it is freed here before the
        // error goes on.
        Release(image);
        throw;
    }
    // The old surfaces are released only once both new copies exist.
    Release(image_);
    Release(mask_);
    image_ = image;
    mask_ = mask;
    key_ = std::string(Key);
}

// ---- clsImages: the collection -------------------------------------------------------

clsImages::clsImages() {
    // Either surface may fail and stay 0: DrawImage then draws nothing, and the disabled style
    // shows only its background.
    surface_ = NewSurface(surfaceBitmap_, surfaceOriginal_);
    scratch_ = NewSurface(scratchBitmap_, scratchOriginal_);
}

clsImages::~clsImages() {
    // The items go before the library's own surfaces.
    items_.Clear();
    FreeSurface(surface_, surfaceBitmap_, surfaceOriginal_);
    FreeSurface(scratch_, scratchBitmap_, scratchOriginal_);
}

bool clsImages::KeyExist(std::string_view Key) const {
    for (const auto& item : items_)
        if (item->Key() == Key) return true;
    return false;
}

int32_t clsImages::ReturnIndex(std::string_view Key) const {
    // Both sides are trimmed and upper-cased, so " icon " matches a stored "Icon".
    const std::string wanted = vb::UCase(vb::Trim(Key));
    for (int32_t i = 1; i <= items_.Count(); ++i)
        if (vb::UCase(vb::Trim(items_.Item(i)->Key())) == wanted) return i;
    return 0;
}

bool clsImages::AddImage(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC) {
    // An item without a key could never be found or replaced again.
    if (Key.empty() || KeyExist(Key)) return false;
    // A new item is built first; if SetBitmap throws, it is dropped and the collection stays
    // unchanged.
    try {
        auto item = std::make_shared<clsBitmap>();
        item->SetBitmap(Key, ImageDC, MaskDC);
        items_.Add(std::move(item), Key);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool clsImages::UpdateImage(std::string_view Key, gdi::HDC ImageDC, gdi::HDC MaskDC) {
    const int32_t index = ReturnIndex(Key);
    if (index == 0) return false;
    try {
        // The caller's spelling of Key is what SetBitmap stores.
        items_.Item(index)->SetBitmap(Key, ImageDC, MaskDC);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool clsImages::DeleteImage(std::string_view Key) {
    const int32_t index = ReturnIndex(Key);
    if (index > 0) items_.Remove(index);
    // Raised even when no item matched.
    ImageDeleted();
    return index > 0;
}

int32_t clsImages::ImageCount() const { return items_.Count(); }

std::string clsImages::ImageKey(int32_t Index) const {
    if (Index < 1 || Index > ImageCount()) return {};
    return items_.Item(Index)->Key();
}

void clsImages::Clear() {
    while (items_.Count() > 0) items_.Remove(1);
    ImagesCleared();
}

const clsBitmap& clsImages::Item(int32_t Index) const { return *items_.Item(Index); }

// ---- clsImages: drawing ------------------------------------------------------------------

int32_t clsImages::IndexOf(const vb::Variant& IndexKey) const {
    // A numeric text such as "3" is read as index 3. An image whose key is all digits therefore
    // cannot be reached by its key here.
    if (vb::IsNumeric(IndexKey)) {
        try {
            return IndexKey.ToLong();
        } catch (const vb::Error&) {
            return 0;  // a number beyond any index names no image
        }
    }
    return ReturnIndex(IndexKey.Text());
}

void clsImages::DrawImage(const vb::Variant& IndexKey, gdi::HDC hDC, int32_t X, int32_t Y, int32_t BackColor,
                          int32_t DrawMethod) const {
    const int32_t index = IndexOf(IndexKey);
    // Nothing is drawn for an index outside 1..ImageCount or when the composition surface could
    // not be made.
    if (index < 1 || index > ImageCount() || !surface_) return;
    if (DrawMethod < kDrawOnBackground || DrawMethod > kDrawMaskOnly) return;
    Compose(*items_.Item(index), hDC, X, Y, BackColor, DrawMethod);
    // Every method is composed on surface_ and reaches the target in one 16×16 copy, including the
    // mask-only method.
    CopyBlock(hDC, X, Y, surface_, 0, 0, gdi::SRCCOPY);
}

void clsImages::Compose(const clsBitmap& item, gdi::HDC hDC, int32_t X, int32_t Y, int32_t BackColor,
                        int32_t DrawMethod) const {
    switch (DrawMethod) {
        case kDrawOnBackground:
        case kDrawOverTarget:
            if (DrawMethod == kDrawOnBackground)
                FillSurface(BackColor);
            else
                CopyBlock(surface_, 0, 0, hDC, X, Y, gdi::SRCCOPY);
            // The mask whitens the opaque parts; the image, white where it is
            // transparent, then leaves the background only there.
            CopyBlock(surface_, 0, 0, item.MaskDC(), 0, 0, gdi::SRCPAINT);
            // Take a background of 0x336699. At a transparent pixel, OR with the black mask keeps
            // 0x336699, and AND with the white image keeps it. At an opaque pixel with image
            // 0xFF0000, OR with the white mask gives 0xFFFFFF, and AND gives 0xFF0000.
            CopyBlock(surface_, 0, 0, item.ImageDC(), 0, 0, gdi::SRCAND);
            break;
        case kDrawDisabled: ComposeDisabled(item, BackColor); break;
        // DrawImage has already limited DrawMethod to 0..3, so this case is kDrawMaskOnly.
        default: CopyBlock(surface_, 0, 0, item.MaskDC(), 0, 0, gdi::SRCCOPY); break;
    }
}

void clsImages::FillSurface(int32_t BackColor) const {
    const int32_t rgb = modBase::TranslateColor(BackColor);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(rgb == kNoColour ? 0 : rgb));
    const gdi::RECT all = modBase::MakeRect(0, 0, kSize, kSize);
    gdi::FillRect(surface_, &all, brush);
    // The brush is used only for this fill and is deleted right after.
    gdi::DeleteObject(brush);
}

// The state-drawing call takes a bitmap that is in no device context, so the
// image is copied to the scratch surface and its bitmap taken out for the call.
void clsImages::ComposeDisabled(const clsBitmap& item, int32_t BackColor) const {
    FillSurface(BackColor);
    // Without a scratch surface, the disabled style leaves just the filled background.
    if (!scratch_) return;
    CopyBlock(scratch_, 0, 0, item.ImageDC(), 0, 0, gdi::SRCCOPY);
    gdi::SelectObject(scratch_, scratchOriginal_);
    gdi::DrawStateA(surface_, 0, nullptr, scratchBitmap_, 0, 0, 0, 0, 0, gdi::DST_BITMAP | gdi::DSS_DISABLED);
    // Reselects the bitmap so that the next disabled draw's copy into scratch_ lands in it again.
    gdi::SelectObject(scratch_, scratchBitmap_);
}

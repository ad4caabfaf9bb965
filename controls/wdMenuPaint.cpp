// The action menu's painter: every paint draws the whole control on a fresh
// drawing surface and copies it to the window in one step.
#include <memory>

#include "controls/wdMenu.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace {

// The vertical header's text box starts 3 pixels down and is 18 pixels tall, inside the 20-pixel
// header band.
constexpr int32_t kHeaderTextTop = 3;
constexpr int32_t kHeaderTextHeight = 18;
constexpr int32_t kCheckSize = 13;
// In the vertical layout a check or image pushes the text 20 pixels right; the strip uses 18.
constexpr int32_t kVerticalGlyphAdvance = 20;
constexpr int32_t kVerticalImageDrop = 2;
constexpr int32_t kVerticalCheckInset = 3;
constexpr int32_t kStripGlyphAdvance = 18;
constexpr int32_t kStripGlyphRise = 8;  // glyphs at height / 2 minus this
constexpr int32_t kStripCheckInset = 3;
constexpr int32_t kStripFocusRise = 10;
constexpr int32_t kStripFocusHeight = 19;
constexpr int32_t kGapLineInset = 4;
constexpr int32_t kFocusPadding = 7;  // focus rectangle: text width plus this

// Packs red into the low byte, green into the next and blue into the third, so RGB(128, 128, 128)
// is 0x808080.
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kTopBorderDark = RGB(128, 128, 128);
constexpr int32_t kTopBorderWarm = RGB(164, 128, 64);

// One line of text centred both ways, used for the strip's header and its items.
constexpr int32_t kCenteredLine = Pewterkit::DT_CENTER | Pewterkit::DT_VCENTER | Pewterkit::DT_SINGLELINE;

}  // namespace

void wdMenu::Paint() {
    // With the focus and no item marked yet (the focus came first, or the
    // menu was filled again), the first item takes the mark, not a gap
    // before it: the focus always shows.
    for (size_t i = 0; hasFocus_ && focus_ == 0 && i < entries_.size(); ++i)
        if (!entries_[i].IsGap && !entries_[i].IsControl) focus_ = static_cast<int32_t>(i) + 1;
    const int32_t W = PixelWidth();
    const int32_t H = PixelHeight();
    auto dc = Pewterkit::New<Pewterkit::_clsDC>();
    // If the surface cannot be set up for the window's device context, nothing is drawn for this
    // paint.
    if (!dc->SetupDC(hDC(), W, H)) return;

    // Equal start and end colours give a flat fill; any difference draws a gradient over the whole
    // surface.
    if (backStartColor_ == backEndColor_)
        dc->Backcolor(backStartColor_);
    else
        dc->DrawGradient(backStartColor_, backEndColor_, 0, 0, W, H);

    if (layout_ == kHorizontal)
        PaintHorizontal(*dc, W, H);
    else
        PaintVertical(*dc, W);

    // Corners are cut after everything else, so they also cover item drawing near the edges.
    if (roundCorners_) modChrome::CutCorners(*dc, W, H, windowColor_);
    dc->Blast(0, 0);
}

// A check glyph or the item's image at (x, y); the check glyph sits
// checkInset further right and (in the vertical layout) further down.
void wdMenu::PaintGlyph(Pewterkit::_clsDC& dc, const MenuEntry& e, int32_t x, int32_t y, int32_t checkInset) {
    // The check glyph is a 13-pixel button check, marked when Value is set and greyed when the
    // entry is disabled.
    if (e.CheckBox) {
        int32_t flags = Pewterkit::DFCS_BUTTONCHECK;
        if (e.Value) flags |= Pewterkit::DFCS_CHECKED;
        if (!e.Enabled) flags |= Pewterkit::DFCS_INACTIVE;
        dc.DrawControl(x + checkInset, y, kCheckSize, kCheckSize, Pewterkit::DFC_BUTTON, flags);
    } else if (modBase::ImageLibrary) {
        modBase::ImageLibrary->DrawImage(vb::Variant(e.ImageKey), dc.hDC(), x, y, backStartColor_,
                                         clsImages::kDrawOverTarget);
    }
}

// y walks down the control: slots and gaps advance it by their own Height, items by RowHeight.
void wdMenu::PaintVertical(Pewterkit::_clsDC& dc, int32_t W) {
    const auto base = modChrome::SpecOf(Font());
    auto font = base;
    font.Bold = false;
    font.Underline = false;

    // Rows start 2 pixels down, or below the 20-pixel header band when HeaderText is set.
    int32_t y = kTopWithoutHeader;
    if (!headerText_.empty()) {
        dc.DrawFill(0, 0, W, kHeaderHeight, headerBackColor_);
        dc.TextColor(headerForeColor_);
        modChrome::Select(dc, modChrome::FontSpec{.Name = base.Name, .Size = base.Size, .Bold = true});
        dc.DrawParagraph(0, kHeaderTextTop, W, kHeaderTextHeight, headerText_, Pewterkit::DT_CENTER);
        y = kHeaderHeight;
    }
    // The two border lines are drawn after the header, so they cover its top two pixel rows.
    if (topBorder_) {
        dc.DrawLine(0, 0, W, 0, kTopBorderDark);
        dc.DrawLine(0, 1, W, 1, kTopBorderWarm);
    }

    for (size_t i = 0; i < entries_.size(); ++i) {
        MenuEntry& e = entries_[i];
        const int32_t position = static_cast<int32_t>(i) + 1;
        if (e.IsControl) {
            y += e.Height;
            continue;
        }
        if (e.IsGap) {
            if (showGapLines_) {
                // Two one-pixel lines around the gap's middle, the top colour one pixel above the
                // bottom colour, inset 4 pixels from each side.
                const int32_t mid = y + modChrome::Pixels(e.Height / 2.0);
                dc.DrawLine(kGapLineInset, mid - 1, W - kGapLineInset, mid - 1, gapTopColor_);
                dc.DrawLine(kGapLineInset, mid, W - kGapLineInset, mid, gapBottomColor_);
            }
            y += e.Height;
            continue;
        }

        // The highlight needs both the selection and ShowHighlight; without ShowHighlight a
        // selected row looks like any other.
        if (position == selected_ && showHighlight_) {
            dc.DrawRectangle(0, y, W, rowHeight_, selectBackColor_, selectBackColor_);
            dc.TextColor(selectForeColor_);
        } else {
            dc.TextColor(foreColor_);
        }
        int32_t x = e.SubTopic ? kSubTopicLeft : kTopicLeft;
        // A check box wins over an image; an image entry indents its text only when an image
        // library exists.
        if (e.CheckBox) {
            PaintGlyph(dc, e, x, y + kVerticalCheckInset, kVerticalCheckInset);
            x += kVerticalGlyphAdvance;
        } else if (!e.ImageKey.empty() && modBase::ImageLibrary) {
            PaintGlyph(dc, e, x, y + kVerticalImageDrop, 0);
            x += kVerticalGlyphAdvance;
        }

        font.Bold = !e.SubTopic;
        font.Underline = position == hover_;
        modChrome::Select(dc, font);
        // Text is centred on the row by the height of X: with RowHeight 20 and a height of 13,
        // textTop is Pixels(y + 3.5).
        const int32_t h = dc.TextHeight("X");
        const int32_t textTop = modChrome::Pixels(y + rowHeight_ / 2.0 - h / 2.0);
        const int32_t width = dc.TextWidth(e.Text);
        dc.DrawParagraph(x, textTop, width, dc.TextHeight(e.Text), e.Text, Pewterkit::DT_LEFT);
        e.Width = width;  // the next layout sizes the hover box by it

        // The focus rectangle is sized to the text without its ampersand, 3 pixels left and 1 up,
        // 7 wider and 3 taller.
        if (hasFocus_ && position == focus_) {
            const int32_t plain = dc.TextWidth(vb::Replace(e.Text, "&", ""));
            dc.DrawFocus(x - 3, textTop - 1, plain + kFocusPadding, h + 3);
        }
        y += rowHeight_;
    }
}

// x walks right; strip items are always bold and take their stored Width, while slots and gaps
// advance by their own Width.
void wdMenu::PaintHorizontal(Pewterkit::_clsDC& dc, int32_t W, int32_t H) {
    const auto base = modChrome::SpecOf(Font());
    auto font = base;
    font.Bold = true;
    font.Underline = false;

    int32_t x = 0;
    if (!headerText_.empty()) {
        modChrome::Select(dc, modChrome::FontSpec{.Name = base.Name, .Size = base.Size, .Bold = true});
        // Header band: bold text width plus 20, so a 60-pixel caption gives an 80-pixel band, and
        // items start after it.
        const int32_t hw = dc.TextWidth(headerText_) + kHeaderPadding;
        dc.DrawFill(0, 0, hw, H, headerBackColor_);
        dc.TextColor(headerForeColor_);
        dc.DrawParagraph(0, 0, hw, H, headerText_, kCenteredLine);
        x = hw;
    }

    // Glyphs sit 8 pixels above the middle: with a height of 24, glyphTop is Pixels(4.0).
    const int32_t glyphTop = modChrome::Pixels(H / 2.0 - kStripGlyphRise);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const MenuEntry& e = entries_[i];
        const int32_t position = static_cast<int32_t>(i) + 1;
        if (e.IsControl) {
            x += e.Width;
            continue;
        }
        if (e.IsGap) {
            if (showGapLines_) {
                const int32_t mid = x + modChrome::Pixels(e.Width / 2.0);
                dc.DrawLine(mid - 1, kGapLineInset, mid - 1, H - kGapLineInset, gapTopColor_);
                dc.DrawLine(mid, kGapLineInset, mid, H - kGapLineInset, gapBottomColor_);
            }
            x += e.Width;
            continue;
        }

        if (position == selected_ && showHighlight_) {
            dc.DrawRectangle(x, 0, e.Width, H, selectBackColor_, selectBackColor_);
            dc.TextColor(selectForeColor_);
        } else {
            dc.TextColor(foreColor_);
        }
        if (e.CheckBox) {
            PaintGlyph(dc, e, x, glyphTop, kStripCheckInset);
            x += kStripGlyphAdvance;
        } else if (!e.ImageKey.empty() && modBase::ImageLibrary) {
            PaintGlyph(dc, e, x, glyphTop, 0);
            x += kStripGlyphAdvance;
        }

        font.Underline = position == hover_;
        modChrome::Select(dc, font);
        dc.DrawParagraph(x, 0, e.Width, H, e.Text, kCenteredLine);
        // The strip's focus rectangle is 19 pixels tall, its top 10 pixels above the middle, and
        // it starts one pixel left of the text.
        if (hasFocus_ && position == focus_)
            dc.DrawFocus(x - 1, modChrome::Pixels(H / 2.0 - kStripFocusRise), e.Width, kStripFocusHeight);
        x += e.Width;
    }
}

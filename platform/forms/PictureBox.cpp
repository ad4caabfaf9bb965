// Picture boxes: an owner-drawn surface in a border frame, with its own
// scale, an optional persistent image (AutoRedraw) and the drawing methods.
//
// Sections: life, persistent image and DC, painting, drawing methods.
#include "platform/win/Window.h"
#include "platform/forms/PictureBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Host.h"
#include "platform/vb/Error.h"
#include "platform/win/Host.h"

namespace forms {

// Per-box drawing state kept out of the header. The DC is made lazily by hDC. dcOnPersistent
// records whether it was made on the persistent image or taken from the window, so the destructor
// and AutoRedraw can release it the matching way.
struct PictureBox::Impl {
    QImage persistent;  // AutoRedraw's image
    QRect textClip;     // in pixels; null when text is not clipped
    int textFit = -1;   // pixels a text may take (FitText); -1 when any
    // 0 until hDC is first called. It is reset to 0 only when AutoRedraw changes.
    gdi::HDC dc = 0;
    bool dcOnPersistent = false;
};

namespace {
constexpr int kSingleBorder = 2;  // the sunken edge, two pixels

// The font a text is printed and measured in: the box's, narrowed to the
// pixels FitText allows (-1: any width).
QFont PrintFont(const Font& font, int fit, const std::string& text) {
    const QFont f = QFontOf(font);
    if (fit < 0) return f;
    const QString line = QString::fromStdString(text);
    if (QFontMetrics(f).horizontalAdvance(line) <= fit) return f;
    return gdi::NarrowedFont(f, line, fit, nullptr);
}

// Tells the tests' text watcher where a printed line went: into the clip
// rectangle when one is set, else anywhere on the surface.
void PlaceText(win::HWND hWnd, const std::string& text, const QRect& drawn, const QRect& box) {
    gdi::testhooks::PlacedText placed;
    placed.hWnd = hWnd;
    placed.text = text;
    // QRect keeps an inclusive bottom-right corner, so right and bottom are built as left + width
    // and top + height, an exclusive edge. For example, a box at (10, 20) of 30x5 becomes {10, 20,
    // 40, 25}.
    placed.box = win::RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    placed.drawn = win::RECT{drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height()};
    gdi::testhooks::Placed(placed);
}
}  // namespace

// ---- life ------------------------------------------------------------------------------------

PictureBox::PictureBox(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index), ScaledContainer(vbTwips), impl_(std::make_unique<Impl>()) {
    // The frame is made without a parent, with the drawing surface as its child. Both are handed
    // to Attach, and then the defaults are applied: a single border to match borderStyle_'s
    // initial vbBorderSingle, and button colours.
    auto* frame = new detail::BorderFrame(nullptr);
    auto* surface = new win::HostWidget(frame);
    Attach(surface, true, "ThunderPictureBoxDC", frame);
    BorderWidth(kSingleBorder);
    BackColor(vbButtonFace);
    ForeColor(vbButtonText);
}

// A DC made by CreateImageDC on the persistent image is deleted. One taken by GetDC from the
// window is released to it instead.
PictureBox::~PictureBox() {
    if (!impl_->dc) return;
    if (impl_->dcOnPersistent)
        gdi::DeleteDC(impl_->dc);
    else
        gdi::ReleaseDC(hWnd(), impl_->dc);
}

QWidget* PictureBox::Surface() const { return WindowWidget(); }

// A picture box that controls are placed on is their page, not a field: Tab
// passes it by for the controls on it, since the page itself shows no focus.
// A click still gives it the focus (a grid drawn on it).
void PictureBox::ChildPlaced() {
    if (QWidget* page = Surface()) page->setFocusPolicy(Qt::ClickFocus);
}

// The client area, as the window layer reports it: without the frame
// scroll bars the window shows.
int PictureBox::ClientPixelWidth() const {
    // The widget's own size is used when there is no window handle or GetClientRect fails, and 0
    // when there is no widget either.
    win::RECT rc{};
    if (hWnd() && win::GetClientRect(hWnd(), &rc)) return rc.right - rc.left;
    QWidget* w = WindowWidget();
    return w ? w->width() : 0;
}

int PictureBox::ClientPixelHeight() const {
    win::RECT rc{};
    if (hWnd() && win::GetClientRect(hWnd(), &rc)) return rc.bottom - rc.top;
    QWidget* w = WindowWidget();
    return w ? w->height() : 0;
}

void PictureBox::BorderStyle(int16_t style) {
    borderStyle_ = style;
    // Only vbBorderSingle gets the two-pixel edge; any other style value gives no border.
    BorderWidth(style == vbBorderSingle ? kSingleBorder : 0);
}

// The source must be a PictureBox. AutoRedraw is copied before Picture, so that setting the
// picture clears the copied persistent image with it (Cls) instead of only repainting.
void PictureBox::CopyFrom(const Control& source) {
    const auto& s = static_cast<const PictureBox&>(source);
    BorderStyle(s.borderStyle_);
    Control::CopyFrom(source);
    ScaleMode(s.ScaleMode());
    AutoRedraw(s.autoRedraw_);
    Picture(s.picture_);
}

// ---- persistent image and DC --------------------------------------------------------------------

namespace {
// No picture gives nullptr, which each drawing method treats as nothing to draw.
QImage* BitmapOf(const PicturePtr& p) { return p ? gdi::BitmapImage(p->Handle()) : nullptr; }
}  // namespace

void PictureBox::AutoRedraw(bool on) {
    // Setting the same value keeps the persistent image, what is drawn on it and the DC.
    if (on == autoRedraw_) return;
    autoRedraw_ = on;
    // The DC still points at the old target (image or window). It is released here so that the
    // next hDC call makes one for the new mode.
    if (impl_->dc) {
        if (impl_->dcOnPersistent)
            gdi::DeleteDC(impl_->dc);
        else
            gdi::ReleaseDC(hWnd(), impl_->dc);
        impl_->dc = 0;
    }
    if (on) {
        // The image is at least 1x1, so a box with no client area still gets a non-null image. Cls
        // then fills it with BackColor and the picture.
        impl_->persistent =
            QImage(std::max(1, ClientPixelWidth()), std::max(1, ClientPixelHeight()), QImage::Format_RGB32);
        Cls();
    } else {
        // Switching off drops everything drawn with AutoRedraw, and the window repaints from
        // BackColor, the picture and Paint.
        impl_->persistent = QImage();
        Refresh();
    }
}

void PictureBox::AutoSize(bool on) {
    autoSize_ = on;
    // Only a box with a picture that is being switched on is resized. Switching off leaves the
    // size as it is.
    if (QImage* img = BitmapOf(picture_); img && on) {
        QWidget* outer = Widget();
        // The width difference is used for both dimensions. For example, with an outer width of
        // 104 and a client width of 100 the border is 4, so a 50x30 picture gives an outer size of
        // 54x34.
        const int border = outer->width() - ClientPixelWidth();
        outer->resize(img->width() + border, img->height() + border);
    }
}

gdi::HDC PictureBox::hDC() {
    if (!impl_->dc) {
        // The mode at the first call decides the target. The DC stays bound to it until AutoRedraw
        // changes.
        impl_->dcOnPersistent = autoRedraw_;
        impl_->dc = autoRedraw_ ? gdi::CreateImageDC(&impl_->persistent) : gdi::GetDC(hWnd());
    }
    return impl_->dc;
}

void PictureBox::Picture(PicturePtr picture) {
    picture_ = std::move(picture);
    // Resizing comes first, so that the clear or repaint sees the new size. With AutoRedraw, Cls
    // wipes what was drawn and lays the new picture in its place.
    if (autoSize_) AutoSize(true);
    if (autoRedraw_)
        Cls();
    else
        Refresh();
}

PicturePtr PictureBox::Image() const {
    // With AutoRedraw this is the persistent image. Otherwise it is the window's backing image, or
    // nullptr when the window has none.
    if (autoRedraw_) return detail::PictureFromImage(impl_->persistent);
    const QImage* backing = win::BackingImage(hWnd());
    return backing ? detail::PictureFromImage(*backing) : nullptr;
}

// ---- painting ---------------------------------------------------------------------------------------

void PictureBox::OnPaint() {
    const win::HWND h = hWnd();
    win::TakeUpdateRect(h);
    QImage* backing = win::BackingImage(h);
    if (!backing) return;
    // With AutoRedraw, BackColor is filled under the persistent image and Paint is not raised.
    // Otherwise the backing image is cleared to BackColor and the picture, and Paint redraws the
    // rest.
    if (autoRedraw_) {
        QPainter p(backing);
        p.fillRect(backing->rect(), QColorOf(BackColor()));
        p.drawImage(0, 0, impl_->persistent);
    } else {
        backing->fill(QColorOf(BackColor()));
        if (QImage* pic = BitmapOf(picture_)) {
            QPainter p(backing);
            p.drawImage(0, 0, *pic);
        }
        Paint();
    }
    win::FlushBacking(h);
}

void PictureBox::OnResize() {
    // The image never shrinks, so drawing beyond a smaller box survives a later enlargement. For
    // example, a 200x100 image in a box resized to 150x120 becomes 200x120, with the new strip in
    // BackColor.
    if (autoRedraw_) {
        // The persistent image grows with the box and keeps what is drawn.
        const int w = std::max(ClientPixelWidth(), impl_->persistent.width());
        const int hgt = std::max(ClientPixelHeight(), impl_->persistent.height());
        if (w != impl_->persistent.width() || hgt != impl_->persistent.height()) {
            QImage grown(w, hgt, QImage::Format_RGB32);
            grown.fill(QColorOf(BackColor()));
            QPainter p(&grown);
            p.drawImage(0, 0, impl_->persistent);
            p.end();
            impl_->persistent.swap(grown);
        }
    }
    // Resize is raised in both modes, after the image has grown.
    Resize();
}

void PictureBox::ApplyColors() { Refresh(); }

void PictureBox::Changed() {
    // The window is invalidated without erasing. Without AutoRedraw the drawing is already in the
    // backing image, so it is flushed to show at once.
    win::InvalidateRect(hWnd(), nullptr, win::FALSE);
    if (!autoRedraw_) win::FlushBacking(hWnd());
}

// ---- drawing methods ---------------------------------------------------------------------------------

namespace {

class Target {
public:
    Target(QImage* img) : painter_(img) {}
    QPainter& operator*() { return painter_; }
    QPainter* operator->() { return &painter_; }

private:
    QPainter painter_;
};

}  // namespace

void PictureBox::Cls() {
    // Drawing goes to the same target as in every drawing method: the persistent image with
    // AutoRedraw, the window's backing image otherwise.
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (img && !img->isNull()) {
        img->fill(QColorOf(BackColor()));
        if (QImage* pic = BitmapOf(picture_)) {
            QPainter p(img);
            p.drawImage(0, 0, *pic);
        }
    }
    // CurrentX/Y return to the scale's origin even when there is no image to clear.
    currentX_ = ScaleLeft();
    currentY_ = ScaleTop();
    Changed();
}

void PictureBox::DrawWidth(int16_t pixels) {
    if (pixels <= 0) vb::Raise(vb::err::InvalidPropertyValue, Name());
    drawWidth_ = pixels;
}

void PictureBox::Line(float x1, float y1, float x2, float y2, int32_t color, LineShape shape) {
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (!img || img->isNull()) return;
    // -1 stands for ForeColor, as in PSet.
    const QColor c = QColorOf(color == -1 ? ForeColor() : color);
    const int px1 = detail::ToPixel(XToPixels(x1));
    const int py1 = detail::ToPixel(YToPixels(y1));
    const int px2 = detail::ToPixel(XToPixels(x2));
    const int py2 = detail::ToPixel(YToPixels(y2));
    QPainter p(img);
    // The rectangle is normalized from both points and includes both corners. For example, (5,
    // 7)-(2, 3) gives top-left (2, 3) and a size of 4x5.
    const QRect box =
        QRect(QPoint(std::min(px1, px2), std::min(py1, py2)), QPoint(std::max(px1, px2), std::max(py1, py2)));
    if (shape == LineShape::FilledBox) {
        p.fillRect(box, c);
    } else if (shape == LineShape::Box) {
        QPen pen(c, drawWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawRect(box.adjusted(0, 0, -1, -1).normalized());
        if (drawWidth_ == 1) p.drawRect(QRect(box.topLeft(), box.size() - QSize(1, 1)));
    } else if (drawWidth_ == 1) {
        // One pixel wide: every point but the last, as the platform's line.
        const int dx = px2 - px1;
        const int dy = py2 - py1;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // The loop stops before i == steps, so the end point is never drawn and a zero-length line
        // draws nothing. For example, (0,0)-(4,2) sets (0,0), (1,1), (2,1) and (3,2), because
        // lround rounds 0.5 and 1.5 up. Points outside the image are skipped.
        for (int i = 0; i < steps; ++i) {
            const int x = px1 + static_cast<int>(std::lround(double(dx) * i / steps));
            const int y = py1 + static_cast<int>(std::lround(double(dy) * i / steps));
            if (img->rect().contains(x, y)) img->setPixelColor(x, y, c);
        }
    } else {
        // Wider lines go through QPainter with round caps, which do cover the end point.
        p.setPen(QPen(c, drawWidth_, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(px1, py1, px2, py2);
    }
    p.end();
    // CurrentX/Y keep the end point in scale units, not pixels.
    currentX_ = x2;
    currentY_ = y2;
    Changed();
}

void PictureBox::PSet(float x, float y, int32_t color) {
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (!img) return;
    const int px = detail::ToPixel(XToPixels(x));
    const int py = detail::ToPixel(YToPixels(y));
    const QColor c = QColorOf(color == -1 ? ForeColor() : color);
    // A one-pixel point is set directly and dropped outside the image. Wider points are filled
    // discs of diameter DrawWidth centred on the point.
    if (drawWidth_ == 1) {
        if (img->rect().contains(px, py)) img->setPixelColor(px, py, c);
    } else {
        QPainter p(img);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(px, py), drawWidth_ / 2.0, drawWidth_ / 2.0);
    }
    currentX_ = x;
    currentY_ = y;
    Changed();
}

int32_t PictureBox::Point(float x, float y) const {
    const QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    const int px = detail::ToPixel(XToPixels(x));
    const int py = detail::ToPixel(YToPixels(y));
    // -1 both outside the surface and when there is no image. Inside, the colour is repacked with
    // gdi::RGB from the pixel's red, green and blue.
    if (!img || !img->rect().contains(px, py)) return -1;
    const QRgb c = img->pixel(px, py);
    return static_cast<int32_t>(gdi::RGB(qRed(c), qGreen(c), qBlue(c)));
}

void PictureBox::Print(const std::string& text) {
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (!img || img->isNull()) return;
    // The same narrowed font is used for drawing and for the line advance below, so TextWidth and
    // Print agree.
    const QFont f = PrintFont(Font(), impl_->textFit, text);
    const QFontMetrics fm(f);
    {
        QPainter p(img);
        p.setFont(f);
        p.setPen(QColorOf(ForeColor()));
        const int px = detail::ToPixel(XToPixels(currentX_));
        const int py = detail::ToPixel(YToPixels(currentY_));
        // A clip from ClipText is never null, even when it is empty (width 1, height 0), so an
        // empty clip hides all the text. Only NoClip's QRect() turns clipping off.
        if (!impl_->textClip.isNull()) p.setClipRect(impl_->textClip);
        const QString line = QString::fromStdString(text);
        // drawText places the baseline, so the ascent is added to put the text's top at CurrentY.
        p.drawText(px, py + fm.ascent(), line);
        PlaceText(hWnd(), text, QRect(px, py, fm.horizontalAdvance(line), fm.height()),
                  impl_->textClip.isNull() ? img->rect() : impl_->textClip);
    }
    // These run after the painter's scope has closed, so the image is released before Changed
    // repaints. CurrentY moves down one font height, converted to scale units.
    currentX_ = ScaleLeft();
    currentY_ += PixelsToHeight(static_cast<float>(fm.height()));
    Changed();
}

void PictureBox::ClipText(float left, float top, float width, float height) {
    const int x = detail::ToPixel(XToPixels(left));
    const int y = detail::ToPixel(YToPixels(top));
    // A negative width or height counts as 0, which gives the empty clip rectangle.
    const int right = detail::ToPixel(XToPixels(left + std::max(0.0f, width)));
    const int bottom = detail::ToPixel(YToPixels(top + std::max(0.0f, height)));
    // An empty rectangle still clips everything: keep it apart from "none".
    impl_->textClip = right > x && bottom > y ? QRect(x, y, right - x, bottom - y) : QRect(x, y, 1, 0);
}

void PictureBox::FitText(float width) {
    // The width is converted as the distance from XToPixels(0), so the scale's origin offset
    // cancels. Negative widths fit nothing (0).
    impl_->textFit = std::max(0, detail::ToPixel(XToPixels(width) - XToPixels(0)));
}

void PictureBox::NoClip() {
    impl_->textClip = QRect();
    impl_->textFit = -1;
}

float PictureBox::TextWidth(const std::string& text) const {
    // This measures in the font Print would use, narrowed by FitText when set.
    const QFontMetrics fm(PrintFont(Font(), impl_->textFit, text));
    return PixelsToWidth(static_cast<float>(fm.horizontalAdvance(QString::fromStdString(text))));
}

float PictureBox::TextHeight(const std::string& text) const {
    const QFontMetrics fm(QFontOf(Font()));
    // Lines are counted as the newlines plus one, so "a\nb" is two lines. The box's font is used
    // unnarrowed.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return PixelsToHeight(static_cast<float>(fm.height() * lines));
}

void PictureBox::PaintPicture(const PicturePtr& picture, float x, float y, float width, float height) {
    QImage* src = BitmapOf(picture);
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (!src || !img) return;
    const int px = detail::ToPixel(XToPixels(x));
    const int py = detail::ToPixel(YToPixels(y));
    // A negative width or height keeps the picture's pixel size. Sizes use the length conversions,
    // while positions use XToPixels/YToPixels.
    const int pw = width < 0 ? src->width() : detail::ToPixel(WidthToPixels(width));
    const int ph = height < 0 ? src->height() : detail::ToPixel(HeightToPixels(height));
    QPainter p(img);
    p.drawImage(QRect(px, py, pw, ph), *src);
    p.end();
    Changed();
}

namespace {

QPainter::CompositionMode CompositionOf(uint32_t rasterOp) {
    switch (rasterOp) {
        // SRCCOPY replaces the target outright. The others combine source and target bitwise.
        case gdi::SRCCOPY: return QPainter::CompositionMode_Source;
        case gdi::SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
        case gdi::SRCAND: return QPainter::RasterOp_SourceAndDestination;
        case gdi::SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
        default: vb::Raise(vb::err::InvalidCall, "PaintPicture", "Invalid procedure call or argument");
    }
}

}  // namespace

void PictureBox::PaintPicture(const PicturePtr& picture, float x, float y, float width, float height, float srcX,
                              float srcY, float srcWidth, float srcHeight, uint32_t rasterOp) {
    // The operation is checked first, so an unsupported one raises error 5 even when there is no
    // picture or surface.
    const QPainter::CompositionMode mode = CompositionOf(rasterOp);
    QImage* src = BitmapOf(picture);
    QImage* img = autoRedraw_ ? &impl_->persistent : win::BackingImage(hWnd());
    if (!src || !img) return;
    const QRect target(detail::ToPixel(XToPixels(x)), detail::ToPixel(YToPixels(y)),
                       detail::ToPixel(WidthToPixels(width)), detail::ToPixel(HeightToPixels(height)));
    // The source rectangle is converted as lengths, so the box's ScaleLeft/ScaleTop do not shift
    // where it is read in the picture.
    const QRect part(detail::ToPixel(WidthToPixels(srcX)), detail::ToPixel(HeightToPixels(srcY)),
                     detail::ToPixel(WidthToPixels(srcWidth)), detail::ToPixel(HeightToPixels(srcHeight)));
    // Only the chosen part is copied, as an opaque 32-bit image, before it is combined onto the
    // target.
    const QImage source = src->copy(part).convertToFormat(QImage::Format_RGB32);
    QPainter p(img);
    p.setCompositionMode(mode);
    p.drawImage(target, source);
    p.end();
    Changed();
}

}  // namespace forms

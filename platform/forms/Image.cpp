/*
 * Shows a Picture in a top-left aligned QLabel. Setting the picture or the stretch flag both
 * redraw through Show, which looks up the picture's bitmap by its handle and clears the label when
 * there is none.
 */
#include "platform/forms/Image.h"

#include <QLabel>
#include <QPixmap>

#include "platform/gdi/Host.h"

namespace forms {

Image::Image(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* l = new QLabel;
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Attach(l, false, "ThunderImage");
}

void Image::Picture(PicturePtr picture) {
    picture_ = std::move(picture);
    Show();
}

void Image::Stretch(bool on) {
    stretch_ = on;
    Show();
}

void Image::Show() {
    auto* l = static_cast<QLabel*>(WindowWidget());
    if (!l) return;
    const QImage* img = picture_ ? gdi::BitmapImage(picture_->Handle()) : nullptr;
    if (!img) {
        l->clear();
        return;
    }
    // With stretch on, the pixmap is scaled to the label's size; with it off, the label is resized
    // to the image instead.
    l->setScaledContents(stretch_);
    l->setPixmap(QPixmap::fromImage(*img));
    if (!stretch_) l->resize(img->size());
}

}  // namespace forms

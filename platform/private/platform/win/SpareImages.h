#pragma once
// Images nobody draws on any more (a closed window's backing, a deleted
// bitmap), kept for the next image of the same size: drawing on memory
// already in use costs nothing more, where fresh pages from the system each
// cost a fault on their first touch. Bounded by count and bytes, the oldest
// going first.
#include <QImage>
#include <iterator>
#include <utility>
#include <vector>

namespace win {

class SpareImages {
public:
    SpareImages(size_t maxImages, qsizetype maxBytes) : maxImages_(maxImages), maxBytes_(maxBytes) {}

    void Keep(QImage&& image) {
        // Only an image nobody else holds a copy of can be drawn on again.
        if (image.isNull() || !image.isDetached()) return;
        kept_.push_back(std::move(image));
        qsizetype bytes = 0;
        for (const QImage& kept : kept_) bytes += kept.sizeInBytes();
        while (kept_.size() > maxImages_ || bytes > maxBytes_) {
            bytes -= kept_.front().sizeInBytes();
            kept_.erase(kept_.begin());
        }
    }

    // The latest kept image of the size, or a new 32-bit one; its pixels are
    // whatever was drawn last.
    QImage Take(QSize size) {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->size() != size || !it->isDetached()) continue;
            QImage image = std::move(*it);
            kept_.erase(std::next(it).base());
            return image;
        }
        return QImage(size, QImage::Format_RGB32);
    }

private:
    size_t maxImages_;
    qsizetype maxBytes_;
    std::vector<QImage> kept_;
};

}  // namespace win

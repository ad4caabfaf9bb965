#pragma once
// Internal: the pixel memory of images drawn on again and again (a window's
// backing, a colour bitmap). An image draws on a block of memory that goes
// back here when the last copy of the image goes, and the next image that
// fits in a kept block draws on it: fresh pages from the system each cost a
// fault on their first touch, and a screen's first paint makes surfaces of
// sizes the process has not made before.
// Bounded by count and bytes, the oldest block going first.
#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace win {

class SparePixels {
public:
    SparePixels(size_t maxBlocks, size_t maxBytes) : maxBlocks_(maxBlocks), maxBytes_(maxBytes) {}
    SparePixels(const SparePixels&) = delete;
    SparePixels& operator=(const SparePixels&) = delete;

    // A 32-bit image of exactly `size` (its pixels whatever was drawn last)
    // on the smallest kept block it fits in, or on a new block. The pool
    // must outlive the image and its copies.
    QImage Take(QSize size);

private:
    struct Block {
        SparePixels* owner;
        size_t bytes;
        std::unique_ptr<uchar[]> data;
    };
    static void Returned(void* block);
    void Keep(std::unique_ptr<Block> block);

    size_t maxBlocks_;
    size_t maxBytes_;
    // An image's last copy may go on another thread than the one drawing.
    std::mutex lock_;
    std::vector<std::unique_ptr<Block>> kept_;  // oldest first
};

}  // namespace win

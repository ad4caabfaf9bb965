#include "platform/win/SparePixels.h"

#include <algorithm>
#include <cstdint>

namespace win {

namespace {
constexpr size_t kBytesPerPixel = 4;
// A block is lent only to an image that uses a quarter of it or more, so
// that a small surface does not hold a large block from the next large one.
constexpr size_t kMostUnusedShare = 4;
}  // namespace

QImage SparePixels::Take(QSize size) {
    if (size.isEmpty()) return {};
    const size_t line = static_cast<size_t>(size.width()) * kBytesPerPixel;
    const size_t bytes = line * static_cast<size_t>(size.height());
    std::unique_ptr<Block> block;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            const size_t have = (*it)->bytes;
            if (have < bytes || have / kMostUnusedShare > bytes) continue;
            if (best == kept_.end() || have < (*best)->bytes) best = it;
        }
        if (best != kept_.end()) {
            block = std::move(*best);
            kept_.erase(best);
        }
    }
    if (!block) block.reset(new Block{this, bytes, std::make_unique_for_overwrite<uchar[]>(bytes)});
    uchar* data = block->data.get();
    return QImage(data, size.width(), size.height(), static_cast<qsizetype>(line), QImage::Format_RGB32, &Returned,
                  block.release());
}

void SparePixels::Returned(void* block) {
    std::unique_ptr<Block> owned(static_cast<Block*>(block));
    owned->owner->Keep(std::move(owned));
}

void SparePixels::Keep(std::unique_ptr<Block> block) {
    const std::lock_guard<std::mutex> hold(lock_);
    kept_.push_back(std::move(block));
    size_t bytes = 0;
    for (const auto& kept : kept_) bytes += kept->bytes;
    while (kept_.size() > maxBlocks_ || bytes > maxBytes_) {
        bytes -= kept_.front()->bytes;
        kept_.erase(kept_.begin());
    }
}

}  // namespace win

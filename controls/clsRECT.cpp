#include "controls/clsRECT.h"

#include <cmath>
#include <limits>

namespace {

// Mouse coordinates to whole pixels, halves to even; values beyond the
// 32-bit range (or not numbers at all) are held at its ends so that no move
// can fault.
int32_t ToPixel(float v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(static_cast<double>(v));
    if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace

bool clsRECT::Box::Contains(int32_t x, int32_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }

clsRECT::Box clsRECT::MakeBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    // Right and bottom are computed wide and held in range, so a huge size
    // gives a box to the edge of the coordinate space rather than a wrapped one.
    auto edge = [](int32_t start, int32_t size) {
        const int64_t e = static_cast<int64_t>(start) + size;
        if (e > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (e < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(e);
    };
    return Box{Key, Left, Top, edge(Left, Width), edge(Top, Height)};
}

int clsRECT::CurrentIndex() const {
    if (current_ < 1 || current_ > static_cast<int32_t>(boxes_.size())) return -1;
    return current_ - 1;
}

void clsRECT::MoveMouse(float X, float Y) {
    const int32_t x = ToPixel(X);
    const int32_t y = ToPixel(Y);

    const int cur = CurrentIndex();
    if (cur < 0) {
        current_ = 0;
    } else {
        if (boxes_[static_cast<size_t>(cur)].Contains(x, y)) return;
        const std::string key = boxes_[static_cast<size_t>(cur)].Key;
        current_ = 0;
        BoxExited(key);
    }

    // A handler may change the list while we walk it, so the walk re-reads
    // its length and copies each key before raising.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const int32_t position = static_cast<int32_t>(i) + 1;
        if (position == current_ || !boxes_[i].Contains(x, y)) continue;
        current_ = position;
        const std::string key = boxes_[i].Key;
        BoxEntered(key);
    }
}

void clsRECT::Clear() { boxes_.clear(); }

void clsRECT::AddTrackingBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    boxes_.push_back(MakeBox(Key, Left, Top, Width, Height));
}

void clsRECT::MoveTrackingBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    for (auto& box : boxes_) {
        if (box.Key == Key) {
            box = MakeBox(Key, Left, Top, Width, Height);
            return;
        }
    }
}

std::string clsRECT::CurrentBox() const {
    const int cur = CurrentIndex();
    return cur < 0 ? std::string() : boxes_[static_cast<size_t>(cur)].Key;
}

void clsRECT::ResetTracking() {
    const int cur = CurrentIndex();
    if (cur < 0) return;
    const std::string key = boxes_[static_cast<size_t>(cur)].Key;
    current_ = 0;
    BoxExited(key);
}

#pragma once
// Hover tracking boxes: named rectangles in an owning control's client
// pixels. The owner feeds every mouse move to MoveMouse and hears, through
// BoxEntered and BoxExited, when the mouse goes into or out of a box; it asks
// CurrentBox which item a click hit and calls ResetTracking when the mouse
// has left the whole control. The class draws nothing and knows nothing of
// what the boxes stand for.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/Event.h"

class clsRECT {
public:
    // Rounds X and Y to whole pixels (halves to even), then raises
    // BoxExited for the box the mouse left and BoxEntered for every box it
    // came into, in list order.
    void MoveMouse(float X, float Y);
    // Removes every box; raises nothing and keeps the remembered position.
    void Clear();
    // Appends a box; several boxes may share a key.
    void AddTrackingBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // Gives the first box whose key equals Key exactly the new rectangle.
    void MoveTrackingBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // The key of the box the mouse is in; "" when none.
    std::string CurrentBox() const;
    // Raises BoxExited for the current box, if any, and forgets it.
    void ResetTracking();

    // The number of boxes (for the owners' checks).
    int32_t BoxCount() const { return static_cast<int32_t>(boxes_.size()); }

    vb::Event<const std::string&> BoxEntered;
    vb::Event<const std::string&> BoxExited;

private:
    struct Box {
        std::string Key;
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Right = 0;
        int32_t Bottom = 0;
        bool Contains(int32_t x, int32_t y) const;
    };
    // The current box's list index, or -1 when the remembered position is
    // none or lies beyond the list.
    int CurrentIndex() const;
    static Box MakeBox(const std::string& Key, int32_t Left, int32_t Top, int32_t Width, int32_t Height);

    std::vector<Box> boxes_;
    // 1-based position of the box the mouse is in, 0 for none. It may point
    // past the end after Clear or a shorter refill; it then counts as none.
    int32_t current_ = 0;
};

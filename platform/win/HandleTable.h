#pragma once
// The one handle table behind every kind of handle the platform layers give
// out (windows, device contexts, drawing objects, cursors, procedures,
// timers, pointer tokens). A handle is a positive 32-bit number, so the
// system's Long handles and window-property values hold it as they are.
//
// Fresh handles come from a counter that starts at the kind's first handle
// and steps through its range, so each kind keeps numbers of its own look.
// The counter never hands out 0 and never a handle that is still live: when
// it comes to the end of the range it starts again at the beginning and skips
// the live ones. Every lookup of a handle that is not live (0, freed, never
// given, of another kind) fails the same way: no record.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace win {

template <class Handle, class Record>
class HandleTable {
    static_assert(std::is_integral_v<Handle> && sizeof(Handle) == sizeof(uint32_t), "handles are 32-bit numbers");

public:
    // Handles first, first + step, ... up to last (inclusive).
    explicit HandleTable(Handle first, Handle step = 1, Handle last = std::numeric_limits<Handle>::max())
        : first_(Number(first)), step_(Number(step)), last_(Number(last)), next_(first_) {
        if (step_ == 0 || last_ < first_) throw std::invalid_argument("HandleTable: empty handle range");
    }

    // Stores the record under a fresh handle.
    Handle Insert(Record record) {
        const Handle h = Fresh();
        records_.emplace(h, std::move(record));
        return h;
    }

    // Stores the record under a handle the caller fixes (stock objects),
    // replacing any record there. The counter skips it while it lives.
    Record& Place(Handle h, Record record) {
        if (h == 0) throw std::invalid_argument("HandleTable: 0 is never a handle");
        return records_.insert_or_assign(h, std::move(record)).first->second;
    }

    // The record, or nullptr for a handle that is not live. Records stay put
    // while others come and go, so the pointer holds until its own Erase.
    Record* Find(Handle h) noexcept {
        auto it = records_.find(h);
        return it == records_.end() ? nullptr : &it->second;
    }
    const Record* Find(Handle h) const noexcept {
        auto it = records_.find(h);
        return it == records_.end() ? nullptr : &it->second;
    }
    bool Contains(Handle h) const noexcept { return records_.contains(h); }

    // The shape of every call on a handle: look it up, give the fallback for
    // a bad one, else do the work on the record.
    template <class Fallback, class Work>
    auto With(Handle h, Fallback fallback, Work&& work) {
        auto* rec = Find(h);
        return rec ? std::forward<Work>(work)(*rec) : fallback;
    }

    // Frees the handle; false when it was not live.
    bool Erase(Handle h) { return records_.erase(h) != 0; }

    // The live handles in ascending order (creation order within one run of
    // the counter), for callers whose results depend on the order.
    std::vector<Handle> Handles() const {
        std::vector<Handle> out;
        out.reserve(records_.size());
        for (const auto& entry : records_) out.push_back(entry.first);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Visits every record in no particular order (searches whose result does
    // not depend on it). The visit must not insert or erase.
    template <class F>
    void ForEach(F&& visit) {
        for (auto& [h, rec] : records_) visit(h, rec);
    }

    std::size_t Size() const noexcept { return records_.size(); }

private:
    static uint32_t Number(Handle h) { return static_cast<uint32_t>(h); }

    Handle Fresh() {
        const uint64_t capacity = (uint64_t{last_} - first_) / step_ + 1;
        for (uint64_t tries = 0; tries <= capacity; ++tries) {
            const auto h = static_cast<Handle>(next_);
            next_ = last_ - next_ < step_ ? first_ : next_ + step_;
            if (h != 0 && !records_.contains(h)) return h;
        }
        throw std::length_error("HandleTable: every handle of the range is live");
    }

    std::unordered_map<Handle, Record> records_;
    uint32_t first_;
    uint32_t step_;
    uint32_t last_;
    uint32_t next_;
};

}  // namespace win

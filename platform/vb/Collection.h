#pragma once
// VB's keyed Collection: an ordered, 1-based list in which an item may also be
// found by a string key. Key look-ups ignore letter case, and adding a second
// item under a key that differs from an existing one only in case fails with
// error 457. Items are usually std::shared_ptr to objects ("object references").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vb/Error.h"

namespace vb {

namespace detail {
// Case-folded form of a key (Windows-1252 letters fold as VB's text compare does).
std::string FoldKey(std::string_view key);
}  // namespace detail

template <class T>
class Collection {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

    // Adds at the end, or just after the item at 1-based position `after`.
    void Add(T item, std::string_view key = {}, std::optional<int32_t> after = std::nullopt) {
        std::string folded;
        if (!key.empty()) {
            folded = detail::FoldKey(key);
            if (Find(folded) >= 0) throw Error(err::KeyAlreadyAssociated);
        }
        Entry e{std::move(item), std::string(key), std::move(folded)};
        if (after) {
            CheckIndex(*after);
            items_.insert(items_.begin() + *after, std::move(e));
            stale_ = true;
        } else {
            items_.push_back(std::move(e));
            if (!items_.back().folded.empty() && !stale_) positions_.emplace(items_.back().folded, items_.size() - 1);
        }
    }

    T& Item(int32_t index) {
        CheckIndex(index);
        return items_[index - 1].item;
    }
    const T& Item(int32_t index) const {
        CheckIndex(index);
        return items_[index - 1].item;
    }
    T& Item(std::string_view key) { return items_[IndexOf(key)].item; }
    const T& Item(std::string_view key) const { return items_[IndexOf(key)].item; }
    T& operator[](int32_t index) { return Item(index); }
    T& operator[](std::string_view key) { return Item(key); }

    bool Exists(std::string_view key) const { return !key.empty() && Find(detail::FoldKey(key)) >= 0; }
    // The key an item was added with ("" when none).
    const std::string& KeyAt(int32_t index) const {
        CheckIndex(index);
        return items_[index - 1].key;
    }

    void Remove(int32_t index) {
        CheckIndex(index);
        items_.erase(items_.begin() + (index - 1));
        stale_ = true;
    }
    void Remove(std::string_view key) {
        items_.erase(items_.begin() + IndexOf(key));
        stale_ = true;
    }
    void Clear() {
        items_.clear();
        positions_.clear();
        stale_ = false;
    }

    // Range-for over the items in order.
    auto begin() { return ItemIterator<typename std::vector<Entry>::iterator>{items_.begin()}; }
    auto end() { return ItemIterator<typename std::vector<Entry>::iterator>{items_.end()}; }
    auto begin() const { return ItemIterator<typename std::vector<Entry>::const_iterator>{items_.begin()}; }
    auto end() const { return ItemIterator<typename std::vector<Entry>::const_iterator>{items_.end()}; }

private:
    struct Entry {
        T item;
        std::string key;
        std::string folded;
    };
    template <class It>
    struct ItemIterator {
        It it;
        auto& operator*() const { return it->item; }
        ItemIterator& operator++() {
            ++it;
            return *this;
        }
        bool operator==(const ItemIterator& o) const { return it == o.it; }
    };

    void CheckIndex(int32_t index) const {
        if (index < 1 || index > Count()) throw Error(err::SubscriptOutOfRange);
    }
    // Keys are unique, so the index maps each folded key to its one position.
    int Find(const std::string& folded) const {
        if (stale_) {
            positions_.clear();
            for (size_t i = 0; i < items_.size(); ++i)
                if (!items_[i].folded.empty()) positions_.emplace(items_[i].folded, i);
            stale_ = false;
        }
        const auto found = positions_.find(folded);
        return found == positions_.end() ? -1 : static_cast<int>(found->second);
    }
    size_t IndexOf(std::string_view key) const {
        int i = key.empty() ? -1 : Find(detail::FoldKey(key));
        if (i < 0) throw Error(err::InvalidCall);
        return static_cast<size_t>(i);
    }

    std::vector<Entry> items_;
    // Positions by folded key, so that an add or a look-up by key does not
    // scan every item; an insert or a removal moves positions and marks it
    // stale until the next look-up rebuilds it.
    mutable std::unordered_map<std::string, size_t> positions_;
    mutable bool stale_ = false;
};

}  // namespace vb

#pragma once
// A control array: controls sharing one name, told apart by Index. Elements
// are added as the form is built (Add) or made at run time as copies of the
// element with the lowest index (Load: same surface, size, font, colours,
// caption; not visible until shown). The handlers given to OnEach are
// connected to every element, present and future, with its index.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"

namespace forms {

class Control;
namespace detail {
// Copies what a run-time element takes from element 0.
void CopyControl(Control& to, const Control& from);
}  // namespace detail

template <class T>
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Error 340 for an index with no element.
    T& operator()(int16_t index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            vb::Raise(kErrControlArrayElementMissing, name_,
                      "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }
    bool Exists(int16_t index) const { return items_.count(index) != 0; }

    // Adds an element made by the caller (its Index is its place).
    T& Add(std::unique_ptr<T> element) {
        const int16_t index = element->Index();
        if (Exists(index)) vb::Raise(kErrControlArrayElementExists, name_, "Object already loaded");
        T& ref = *element;
        items_[index] = std::move(element);
        for (auto& connect : connectors_) connect(ref, index);
        return ref;
    }

    // Load Name(index): error 360 when the element exists, 340 when the array is empty.
    T& Load(int16_t index) {
        if (Exists(index)) vb::Raise(kErrControlArrayElementExists, name_, "Object already loaded");
        if (items_.empty()) vb::Raise(kErrControlArrayElementMissing, name_, "Control array element doesn't exist");
        const T& source = *items_.begin()->second;
        // A kind fixed when made (a multi-line text box) makes its own copy.
        std::unique_ptr<T> element;
        if constexpr (requires { T::MakeLike(source, name_, index); })
            element = T::MakeLike(source, name_, index);
        else
            element = std::make_unique<T>(*source.Container(), name_, index);
        detail::CopyControl(*element, source);
        element->Visible(false);
        return Add(std::move(element));
    }

    // Unload Name(index); error 340 when there is no such element.
    void Unload(int16_t index) {
        auto it = items_.find(index);
        if (it == items_.end()) vb::Raise(kErrControlArrayElementMissing, name_, "Control array element doesn't exist");
        auto doomed = std::move(it->second);
        items_.erase(it);
    }

    int16_t Count() const { return static_cast<int16_t>(items_.size()); }
    int16_t LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int16_t UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    std::vector<int16_t> Indexes() const {
        std::vector<int16_t> out;
        for (auto& [i, e] : items_) out.push_back(i);
        return out;
    }

    void OnEach(std::function<void(T&, int16_t)> connect) {
        for (auto& [i, e] : items_) connect(*e, i);
        connectors_.push_back(std::move(connect));
    }

private:
    std::string name_;
    std::map<int16_t, std::unique_ptr<T>> items_;
    std::vector<std::function<void(T&, int16_t)>> connectors_;
};

}  // namespace forms

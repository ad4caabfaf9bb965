#pragma once
// A counted reference to an interface: AddRef on copy, Release on destruction.
#include <utility>

#include "platform/com/Unknown.h"

namespace com {

template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Takes a new reference on p.
    explicit Ptr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ptr() { Reset(); }

    // Adopts a reference the caller already owns (an out-argument of a call).
    static Ptr Attach(T* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }
    // Gives the reference away without releasing it.
    T* Detach() { return std::exchange(p_, nullptr); }

    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Another interface of the same object, or an empty Ptr when it has none.
    template <class U>
    Ptr<U> As(const IID& iid) const {
        void* out = nullptr;
        if (!p_ || Failed(p_->QueryInterface(iid, &out))) return {};
        return Ptr<U>::Attach(static_cast<U*>(out));
    }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

}  // namespace com

#pragma once
// Reference counting and interface query for the objects a server hands out.
// A class derives from ObjectBase and its interfaces, forwards AddRef/Release
// to DoAddRef/DoRelease and answers QueryInterface with Query over a table of
// the interfaces it implements.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/com/Unknown.h"

namespace com {

class ObjectBase {
public:
    ObjectBase() { ++LiveObjects(); }
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    // Objects of this module that have not ended yet; the can-unload answer.
    static long& LiveObjects() {
        static long count = 0;
        return count;
    }

protected:
    virtual ~ObjectBase() { --LiveObjects(); }

    uint32_t DoAddRef() { return ++refs_; }
    // Ends the object when the last reference goes. The count is raised during
    // the destructor so that references taken and dropped there cannot end it twice.
    uint32_t DoRelease() {
        uint32_t r = --refs_;
        if (r == 0) {
            refs_ = kEnding;
            delete this;
        }
        return r;
    }

    struct Entry {
        IID iid;
        IUnknown* itf;
    };
    // Finds iid in the table; the answer carries a new reference.
    static HRESULT Query(const IID& iid, void** out, std::initializer_list<Entry> table) {
        if (!out) return E_POINTER;
        *out = nullptr;
        for (const Entry& e : table) {
            if (e.iid == iid) {
                e.itf->AddRef();
                *out = e.itf;
                return S_OK;
            }
        }
        return E_NOINTERFACE;
    }

private:
    static constexpr uint32_t kEnding = 0x40000000;
    uint32_t refs_ = 1;
};

}  // namespace com

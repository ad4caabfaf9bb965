/*
 * Thin COM classes over the subclassing core: each member of clsBase forwards to the core function
 * of the same name, and a Windows handler drops its id from the calling thread's handler table
 * when it is destroyed.
 */
#include "winsupport/clsBase.h"

#include "winsupport/SubclassCore.h"

namespace Pewterkit {

com::HRESULT clsBase::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsBase>::Attach(new clsBase());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsBase::QueryInterface(const com::IID& iid, void** out) {
    return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {IID__clsBase, this}});
}

void clsBase::AttachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) {
    core::AttachMessage(winObject, hWnd, Message);
}

void clsBase::DetachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) {
    core::DetachMessage(winObject, hWnd, Message);
}

// Reads the calling thread's state, so it shows messages dispatched on that thread only.
int32_t clsBase::CurrentMessage() { return core::CurrentMessage(); }

int32_t clsBase::CallOldWindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) {
    return core::CallOldWindowProc(hWnd, Message, wParam, lParam);
}

com::Ptr<_Windows> Windows::Create() { return com::Ptr<_Windows>::Attach(new Windows()); }

com::HRESULT Windows::QueryInterface(const com::IID& iid, void** out) {
    return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {IID__Windows, this}});
}

// Runs on whatever thread drops the last reference; an id the object got on another thread stays
// in that thread's table.
Windows::~Windows() { core::ForgetHandler(this); }

}  // namespace Pewterkit

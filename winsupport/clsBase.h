#pragma once
// The global class clsBase, which forwards to the subclassing core, and the
// default message handler Windows, which the library's handlers build on.
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsBase final : public _clsBase, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }

    void AttachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) override;
    void DetachMessage(_Windows* winObject, int32_t hWnd, int32_t Message) override;
    int32_t CurrentMessage() override;
    int32_t CallOldWindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) override;

private:
    clsBase() = default;
    ~clsBase() override = default;
};

// The default handler: a stored Response (initially winConsume) and a
// WindowProc that does nothing. Not creatable from outside the library.
class Windows final : public _Windows, private LibraryBase {
public:
    static com::Ptr<_Windows> Create();

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }

    winMessage Response() override { return response_; }
    void Response(winMessage value) override { response_ = value; }
    int32_t WindowProc(int32_t, int32_t, int32_t, int32_t) override { return 0; }

private:
    Windows() = default;
    ~Windows() override;
    winMessage response_ = winConsume;
};

}  // namespace Pewterkit

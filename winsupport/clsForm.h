#pragma once
// Enforces a minimum and maximum tracking size on a top-level window, reports
// the start, progress and end of moving and sizing, and can keep the
// window's caption drawn active while another window of the program is.
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsForm final : public _clsForm, public _Windows, public com::IConnectionPointContainer, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override;

    void AttachForm(int32_t hWnd, VBBool KeepFocus = kFalse) override;
    void MinSize(const int32_t& Width, const int32_t& Height) override;
    void MaxSize(const int32_t& Width, const int32_t& Height) override;

    winMessage Response() override;
    void Response(winMessage) override {}
    int32_t WindowProc(int32_t hWnd, int32_t Message, int32_t wParam, int32_t lParam) override;

private:
    clsForm() = default;
    ~clsForm() override;
    void DetachForm();
    int32_t NcActivate(int32_t hWnd, int32_t wParam, int32_t lParam);
    void ActivateApp(int32_t wParam);
    void MinMaxInfo(int32_t lParam) const;
    void Subscribe(const uint32_t* messages, size_t count, size_t& done);

    int32_t hWnd_ = 0;
    bool attached_ = false;
    bool keepFocus_ = false;
    int32_t minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
    bool moving_ = false;
    bool sizing_ = false;
    int32_t deactivateCount_ = 0;
    com::ConnectionPoint events_{*static_cast<_clsForm*>(this), DIID_clsFormEvents};
};

}  // namespace Pewterkit

/*
 * Declares the tooltip wrapper: a reference-counted object, made only through CreateInstance, that
 * owns the handle in tip_ and forwards each property to it by message. win::TOOLINFOA is only
 * forward-declared, so FindTool's signature compiles here without the window headers.
 * textBufferLength_ is shared state: the text setters grow it, and the text getter sizes its read
 * buffer from it.
 */
#pragma once
// One tooltip window of the common controls; whole windows are registered as
// tools, each with a tip text. The tooltip window holds the tools.
#include "winsupport/LibraryObject.h"

namespace win {
struct TOOLINFOA;
}

namespace Pewterkit {

class clsToolTip final : public _clsToolTip, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }

    int32_t Backcolor() override;
    void Backcolor(const int32_t& value) override;
    int32_t DelayTime(const ttDelayTimeConstants& dwType) override;
    void DelayTime(const ttDelayTimeConstants& dwType, const int32_t& value) override;
    int32_t ForeColor() override;
    void ForeColor(const int32_t& value) override;
    // Returns the tooltip window itself, or 0 if it could not be created.
    int32_t hWnd() override { return tip_; }
    int32_t Margin(const ttMarginConstants& dwType) override;
    void Margin(const ttMarginConstants& dwType, const int32_t& value) override;
    int16_t MaxTipWidth() override;
    void MaxTipWidth(int16_t value) override;
    int16_t ToolCount() override;
    std::string ToolText(const int32_t& hWnd) override;
    void ToolText(const int32_t& hWnd, const std::string& value) override;
    // With the default empty text, a window can be registered before its tip text is set.
    VBBool AddTool(int32_t hWnd, const std::string& Text = {}) override;
    VBBool RemoveTool(int32_t hWnd) override;

private:
    clsToolTip();
    ~clsToolTip() override;
    int32_t Send(uint32_t msg, int32_t wParam, int32_t lParam) const;
    bool FindTool(int32_t hWnd, bool withText, win::TOOLINFOA& ti, std::string& buffer) const;
    void GrowBuffer(const std::string& text);

    int32_t tip_ = 0;
    // Starts at 0 and only ever grows, to the longest text set plus one.
    int32_t textBufferLength_ = 0;
};

}  // namespace Pewterkit

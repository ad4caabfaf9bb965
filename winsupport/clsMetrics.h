/*
 * Holds the system's non-client metrics and icon-title font as filled by GetMetrics, and answers
 * each metric straight from that record. It keeps at most one GDI font handle per font kind, which
 * CleanUp and the destructor delete.
 */
#pragma once
// The system's non-client metrics and fonts for the system's font kinds.
#include <array>

#include "platform/win/Types.h"
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsMetrics final : public _clsMetrics, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }

    VBBool GetMetrics() override;
    int32_t FontHandle(enumMetricFontTypes FontNum) override;
    StdFont Font(int32_t hDC, enumMetricFontTypes FontNum) override;
    int32_t BoldenedFontHandle(enumMetricFontTypes FontNum) override;
    int32_t CaptionHeight() override { return metrics_.iCaptionHeight; }
    int32_t CaptionWIdth() override { return metrics_.iCaptionWidth; }
    int32_t MenuHeight() override { return metrics_.iMenuHeight; }
    int32_t MenuWidth() override { return metrics_.iMenuWidth; }
    int32_t ScrollHeight() override { return metrics_.iScrollHeight; }
    int32_t ScrollWidth() override { return metrics_.iScrollWidth; }
    int32_t SMCaptionHeight() override { return metrics_.iSmCaptionHeight; }
    int32_t SMCaptionWIdth() override { return metrics_.iSmCaptionWidth; }
    int32_t BorderWidth() override { return metrics_.iBorderWidth; }
    vb::Variant CleanUp() override;

private:
    clsMetrics() = default;
    // Deletes the cached handles; handles from BoldenedFontHandle are not tracked here.
    ~clsMetrics() override { CleanUp(); }
    // The record of a font kind; nullptr outside 1 to 6.
    const win::LOGFONTA* Record(int32_t FontNum) const;

    // Every metric getter reads this record as last filled by GetMetrics.
    win::NONCLIENTMETRICSA metrics_;
    win::LOGFONTA iconFont_;
    // Zero marks a slot with no handle yet; kinds run from 1 to 6, so index 0 stays zero.
    std::array<int32_t, 7> handles_{};  // 1-based by font kind
};

}  // namespace Pewterkit

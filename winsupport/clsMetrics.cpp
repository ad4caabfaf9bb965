/*
 * Reads the system's non-client metrics and icon-title font into the object, then serves each font
 * kind as a cached GDI handle, a fresh bold handle or a StdFont description. GetMetrics must run
 * first, as every font and metric read comes from the records it fills. It also deletes cached
 * handles, so they never outlive the records they came from.
 */
#include "winsupport/clsMetrics.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/win/Window.h"

namespace Pewterkit {

namespace {

constexpr uint32_t kMetricsSize = 340;
constexpr double kPointsPerInch = 72;
constexpr double kSizeOfZeroHeight = 8;
constexpr int32_t kWeightBold = 700;
constexpr int32_t kWeightHeavy = 900;
constexpr int32_t kWeightNormal = 400;

}  // namespace

com::HRESULT clsMetrics::CreateInstance(const com::IID& iid, void** out) {
    auto obj = com::Ptr<clsMetrics>::Attach(new clsMetrics());
    return obj->QueryInterface(iid, out);
}

com::HRESULT clsMetrics::QueryInterface(const com::IID& iid, void** out) {
    return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IDispatch, this}, {IID__clsMetrics, this}});
}

VBBool clsMetrics::GetMetrics() {
    CleanUp();
    metrics_ = win::NONCLIENTMETRICSA();
    metrics_.cbSize = kMetricsSize;
    // The declared size and the buffer size given to the call are both kMetricsSize; a failure
    // here returns false before the icon font is read.
    if (!win::SystemParametersInfoA(win::SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics_, 0)) return kFalse;
    return ToVB(win::SystemParametersInfoA(win::SPI_GETICONTITLELOGFONT, sizeof iconFont_, &iconFont_, 0) != 0);
}

const win::LOGFONTA* clsMetrics::Record(int32_t FontNum) const {
    switch (FontNum) {
        case IconFont: return &iconFont_;
        case CaptionFont: return &metrics_.lfCaptionFont;
        case SMCaptionFont: return &metrics_.lfSmCaptionFont;
        case MenuFont: return &metrics_.lfMenuFont;
        case StatusFont: return &metrics_.lfStatusFont;
        case MessageFont: return &metrics_.lfMessageFont;
        default: return nullptr;
    }
}

int32_t clsMetrics::FontHandle(enumMetricFontTypes FontNum) {
    const win::LOGFONTA* lf = Record(FontNum);
    if (!lf) throw vb::Error(vb::err::SubscriptOutOfRange, "", vb::ErrorText(vb::err::SubscriptOutOfRange));
    // One handle per kind is created on first request and reused until CleanUp deletes it.
    int32_t& handle = handles_[static_cast<size_t>(FontNum)];
    if (handle == 0) handle = gdi::CreateFontIndirectA(lf);
    return handle;
}

int32_t clsMetrics::BoldenedFontHandle(enumMetricFontTypes FontNum) {
    const win::LOGFONTA* record = Record(FontNum);
    win::LOGFONTA lf = record ? *record : win::LOGFONTA();
    // Example: weight 400 becomes 700, while 700 or 800 becomes 900. The new handle is not kept in
    // handles_, so CleanUp never deletes it.
    lf.lfWeight = lf.lfWeight < kWeightBold ? kWeightBold : kWeightHeavy;
    return gdi::CreateFontIndirectA(&lf);
}

StdFont clsMetrics::Font(int32_t hDC, enumMetricFontTypes FontNum) {
    const win::LOGFONTA* lf = Record(FontNum);
    if (!lf) throw vb::Error(vb::err::SubscriptOutOfRange, "", vb::ErrorText(vb::err::SubscriptOutOfRange));
    StdFont f;
    f.Name.assign(lf->lfFaceName, strnlen(lf->lfFaceName, sizeof lf->lfFaceName));
    // A negative height is scaled by 72 over the device's vertical dots per inch, so -16 at 96
    // gives 12 points; a positive height is used as is and 0 gives 8.
    if (lf->lfHeight == 0)
        f.Size = kSizeOfZeroHeight;
    else if (lf->lfHeight > 0)
        f.Size = lf->lfHeight;
    else
        f.Size = std::fabs(kPointsPerInch / gdi::GetDeviceCaps(hDC, gdi::LOGPIXELSY) * lf->lfHeight);
    f.Charset = lf->lfCharSet;
    f.Italic = lf->lfItalic != 0;
    f.Underline = lf->lfUnderline != 0;
    f.Strikethrough = lf->lfStrikeOut != 0;
    f.Bold = lf->lfWeight > kWeightNormal;
    return f;
}

vb::Variant clsMetrics::CleanUp() {
    // Slot 0 is skipped, as handles are indexed by kind from 1.
    for (size_t i = 1; i < handles_.size(); ++i) {
        if (handles_[i] != 0) gdi::DeleteObject(handles_[i]);
        handles_[i] = 0;
    }
    return {};
}

}  // namespace Pewterkit

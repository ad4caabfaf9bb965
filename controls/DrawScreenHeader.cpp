#include "controls/DrawScreenHeader.h"
#include "controls/modChrome.h"

#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Conversion.h"
#include "winsupport/Pewterkit.h"

namespace modBase {

namespace {

constexpr const char* kBannerFont = "Verdana";
constexpr float kBannerFontSize = 16;
constexpr int32_t kTitleLeft = 4;
// The title's cell is centred vertically, then raised by this much.
constexpr int32_t kTitleRaise = 2;
constexpr int32_t kFrameInside = 0x000000;

}  // namespace

void DrawScreenHeader(forms::PictureBox& Target, const std::string& Title) {
    using namespace Pewterkit;
    if (modChrome::PaintWhenShown(Target.hWnd())) return;
    const int32_t W = modChrome::Pixels(Target.ScaleWidth());
    const int32_t H = modChrome::Pixels(Target.ScaleHeight());
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(Target.hDC(), W, H)) return;

    dc->ChangeFont(kBannerFont, kBannerFontSize, kTrue);
    dc->TextColor(forms::vb3DHighlight);
    dc->DrawRectangle(0, 0, W, H, forms::vb3DDKShadow, kFrameInside);
    // The gradient paints one band more than its height, so a height of
    // H - 3 fills rows 1 to H - 2: exactly the inside of the frame.
    dc->DrawGradient(forms::vbApplicationWorkspace, forms::vb3DDKShadow, 1, 1, W - 2, H - 3, kTrue);
    const int32_t y = H / 2 - dc->TextHeight("X") / 2 - kTitleRaise;
    dc->DrawText(kTitleLeft, y, W, H, Title, 0, kTrue);
    dc->Blast(0, 0);
}

}  // namespace modBase

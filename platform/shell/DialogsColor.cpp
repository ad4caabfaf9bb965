// The choose-colour dialog: Qt's colour dialog (always the full picker) with
// the sixteen custom colours handed in and back.
#include <QColorDialog>

#include "platform/shell/Dialogs.h"
#include "platform/win/Host.h"

namespace shell {
namespace {

constexpr uint32_t CDERR_INITIALIZATION = 0x0002;
constexpr COLORREF kRgbMask = 0x00FFFFFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr COLORREF kByte = 0xFF;

// Reads the low byte as red, the next as green and the third as blue, and ignores the top byte;
// for example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(c & kByte), static_cast<int>((c >> kGreenShift) & kByte),
                  static_cast<int>((c >> kBlueShift) & kByte));
}

// Reverses ToQColor and drops alpha, so the top byte is always zero and the result matches
// rgbResult's 0x00BBGGRR layout.
COLORREF FromQColor(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << kGreenShift) |
           (static_cast<COLORREF>(c.blue()) << kBlueShift);
}

testhooks::DialogRequest RequestOf(const CHOOSECOLORA& cc) {
    testhooks::DialogRequest r;
    r.kind = testhooks::DialogKind::Color;
    r.owner = cc.hwndOwner;
    r.flags = cc.Flags;
    // Without CC_RGBINIT the first colour is black, whatever rgbResult holds.
    r.color = (cc.Flags & CC_RGBINIT) != 0 ? (cc.rgbResult & kRgbMask) : 0;
    // ChooseColorA has already refused a null lpCustColors, so this copy of all sixteen is safe to
    // read.
    r.customColors = *cc.lpCustColors;
    return r;
}

BOOL ShowReal(CHOOSECOLORA* cc, const testhooks::DialogRequest& r) {
    // Qt keeps one set of custom colours for the application; each call
    // fills it from the record, so nothing leaks from one caller to the next.
    for (int i = 0; i < kCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, ToQColor((*cc->lpCustColors)[static_cast<size_t>(i)]));
    QColorDialog dialog(ToQColor(r.color), win::WidgetOf(cc->hwndOwner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Made before exec so that its application-wide filter is in place when the dialog's show
    // event comes.
    const CenteringHook centring(cc->hwndOwner);
    // A cancel leaves rgbResult and the custom colours exactly as the caller gave them.
    if (dialog.exec() != QDialog::Accepted) return win::FALSE;
    cc->rgbResult = FromQColor(dialog.selectedColor());
    for (int i = 0; i < kCustomColorCount; ++i)
        (*cc->lpCustColors)[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
    return win::TRUE;
}

BOOL Answered(CHOOSECOLORA* cc, const testhooks::DialogRequest& r) {
    const testhooks::DialogReply reply = detail::Answerer()(r);
    if (!reply.accept) return win::FALSE;
    cc->rgbResult = reply.color & kRgbMask;
    // A reply without custom colours keeps the caller's array unchanged.
    if (reply.customColors) *cc->lpCustColors = *reply.customColors;
    return win::TRUE;
}

}  // namespace

BOOL ChooseColorA(CHOOSECOLORA* cc) {
    detail::SetExtendedError(CDERR_NONE);
    // Both pointers are required; a missing one fails before any dialog or answer function is
    // consulted.
    if (cc == nullptr || cc->lpCustColors == nullptr) {
        detail::SetExtendedError(CDERR_INITIALIZATION);
        return win::FALSE;
    }
    const testhooks::DialogRequest request = RequestOf(*cc);
    // An answer function wins even when a real dialog could be shown or no QApplication exists.
    if (detail::Answerer()) return Answered(cc, request);
    // Unlike the check above, this failure leaves the extended error at CDERR_NONE, as a user's
    // cancel does.
    if (!DialogsCanBeShown()) {
        detail::ReportNotShown("colour", "Color");
        return win::FALSE;
    }
    return ShowReal(cc, request);
}

}  // namespace shell

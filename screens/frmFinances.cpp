/*
 * Runs the member finances dialog on top of AmountDialog, which supplies the help panel, tab,
 * amount box and OK/Cancel through kLayout and ShowForAmount. It adds a member banner, a week
 * banner and a paid check box. GetFinances loads the form, looks up the member's name and image,
 * sets the week text and paid state, and lets ShowForAmount run the modal edit of the amount. Paid
 * is written back only when the dialog is saved. Both banners are drawn by PaintBanner from fields
 * that GetFinances sets.
 */
#include "screens/frmFinances.h"

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Format.h"
#include "screens/DialogSupport.h"
#include "winsupport/Pewterkit.h"

namespace {

// The layout sizes are in twips. The tab key and caption name the single tab the base dialog
// creates.
const AmountDialog::Layout kLayout{
    "Member Finances",       8880,        3885, {120, 120, 4155, 3015},  // help panel
    {4440, 120, 4275, 3015},                                             // tab strip
    {180, 2100, 1815, 255},                                              // label
    {2280, 2040, 1755, 315},                                             // amount box
    {6240, 3300, 1215, 435},                                             // Save
    {7500, 3300, 1215, 435},                                             // Cancel
    "keyFinances",           "&Finances",
};

// Banner drawing, in pixels.
constexpr int32_t kImageLeft = 2;
// These offsets are pixels because Form_Load switches both banners to pixel scale. The text starts
// at 22 so it clears an image drawn at 2.
constexpr int32_t kImageTop = 2;
constexpr int32_t kTextLeft = 22;
constexpr int32_t kTextTop = 4;
constexpr const char* kWeekImage = "sysDate";

}  // namespace

// The member banner draws the member's own image and name. The week banner always draws kWeekImage
// beside the week description.
frmFinances::frmFinances() : AmountDialog("frmFinances", kLayout) {
    picMember.Paint.Connect([this] { PaintBanner(picMember, memberImage_, memberName_); });
    picWeek.Paint.Connect([this] { PaintBanner(picWeek, kWeekImage, weekText_); });
    txtMoney.LostFocus.Connect([this] { txtMoney_LostFocus(); });
    chkPaid.KeyPress.Connect([this](int16_t& KeyAscii) { chkPaid_KeyPress(KeyAscii); });
}

frmFinances::~frmFinances() = default;

void frmFinances::Form_Load() {
    // The base layout runs first, and the banners and check box are then placed inside the frame
    // it has set up.
    AmountDialog::Form_Load();
    for (forms::PictureBox* banner : {&picMember, &picWeek}) {
        banner->BorderStyle(forms::vbBorderNone);
        banner->ScaleMode(forms::vbPixels);
    }
    picMember.Move(120, 180, 3915, 315);
    picWeek.Move(120, 780, 3915, 315);
    chkPaid.Caption("Member Paid Entry Fee");
    chkPaid.Move(180, 1380, 3855, 315);
}

void frmFinances::AddHelpEntries() {
    Help.AddHelp("Overview", "This form lets the Pool Administrator change a member's financial status in the pool.");
    Help.AddHelp("Member Paid Entry Fee",
                 "Check mark this item to mark off whether or not the member has paid for the selected week or "
                 "season.  If the control is disabled, then the week or seasonal fees need to be setup in Pool "
                 "Setup.");
    Help.AddHelp("Payout Winning Amount", "Enter the amount the member has won for the week or the season.");
}

// The box is unchecked before it is disabled, so it reads unpaid and the user cannot change it.
void frmFinances::DisablePayment() {
    chkPaid.Value(forms::vbUnchecked);
    chkPaid.Enabled(false);
}

// memberImage_ is cleared before the lookup, which may fill it. If it stays empty, PaintBanner
// draws no image. A false Paid does not touch the check box, so the box keeps whatever state it
// has after Load.
bool frmFinances::GetFinances(int32_t MemberID, const std::string& WeekDescription, bool& Paid, double& Amount) {
    Load();
    memberImage_.clear();
    memberName_ = modBase::GetMemberName(MemberID, memberImage_);
    weekText_ = WeekDescription;
    if (Paid) chkPaid.Value(forms::vbChecked);
    const bool saved = ShowForAmount(Amount);
    if (saved) Paid = chkPaid.Value() == forms::vbChecked;
    return saved;
}

void frmFinances::txtMoney_LostFocus() {
    const std::string text = txtMoney.Text();
    if (dialogs::IsAmount(text)) txtMoney.Text(vb::Format(dialogs::AmountOf(text), dialogs::kMoney));
}

// Enter on the check box moves focus to the amount box.
void frmFinances::chkPaid_KeyPress(int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtMoney); }

// Draws into a device context the size of the banner's scaled area and then copies the result onto
// the banner at 0,0. If SetupDC fails, nothing is drawn. The image is skipped when there is no
// image library or the key is empty, and the text is still drawn.
void frmFinances::PaintBanner(forms::PictureBox& Banner, const std::string& ImageKey, const std::string& Text) {
    using namespace Pewterkit;
    const auto width = static_cast<int32_t>(Banner.ScaleWidth());
    const auto height = static_cast<int32_t>(Banner.ScaleHeight());
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(static_cast<int32_t>(Banner.hDC()), width, height)) return;
    dc->ChangeFont(Font().Name(), Font().Size(), kTrue);
    dc->Backcolor(forms::vbButtonFace);
    if (modBase::ImageLibrary && !ImageKey.empty())
        modBase::ImageLibrary->DrawImage(vb::Variant(ImageKey), static_cast<gdi::HDC>(dc->hDC()), kImageLeft, kImageTop,
                                         modBase::TranslateColor(forms::vbButtonFace), clsImages::kDrawOnBackground);
    dc->DrawText(kTextLeft, kTextTop, width, height, Text, 0, kTrue);
    dc->Blast(0, 0);
}

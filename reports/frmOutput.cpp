// The report output dialog.
//
// Sections: layout, loading, the report's checks and comment, the banner,
// running a report.
#include "reports/frmOutput.h"

#include <algorithm>
#include <memory>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Printer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "reports/ReportBuilders.h"
#include "reports/clsReports.h"

namespace {

namespace Settings = modBase::ProgramIni::Settings;

// Window and controls, in twips.
constexpr float kWidth = 5520;
constexpr float kHeight = 3480;
constexpr float kBannerHeight = 1020;
constexpr float kGroupHeight = 1560;
constexpr float kTitleLabel[] = {600, 150, 4680, 285};
constexpr float kWarningLabel[] = {600, 450, 4680, 480};
constexpr float kPrinterLabel[] = {240, 240, 1095, 255};
constexpr float kPrinterList[] = {1380, 180, 3840, 315};
constexpr float kCopiesLabel[] = {240, 660, 1095, 255};
constexpr float kCopiesBox[] = {1380, 600, 615, 300};
constexpr float kCopiesBar[] = {1995, 600, 255, 300};
constexpr float kFontLabel[] = {240, 1080, 1095, 255};
constexpr float kFontList[] = {1380, 1020, 3840, 315};
// Buttons sit 120 twips below the printer group. FitWarning moves them down by the same amount it
// adds to the banner, so this gap stays as it is.
constexpr float kButtonTop = kBannerHeight + kGroupHeight + 120;
constexpr float kButtonWidth = 1005;
constexpr float kButtonHeight = 345;
constexpr float kButtonGap = 60;
constexpr float kButtonLeft = 120;
constexpr int32_t kCopiesMaxLength = 50;
// This is only the scroll bar's range. txtCopies takes up to 50 typed characters, and
// BuildAndOutput reads whatever is typed there, so a typed count is not held to 255.
constexpr int16_t kMostCopies = 255;
constexpr int32_t kDarkRed = 0x0000C0;     // red 192
constexpr int32_t kBannerGrey = 0x808080;  // red, green and blue 128
constexpr int32_t kBlack = 0;
constexpr float kTitlePoints = 9.75F;
constexpr int32_t kIconGap = 20;  // pixels between the warning icon and its text
constexpr int32_t kIconMethod = 0;
constexpr const char* kWarningImage = "sysWarning";
constexpr int16_t kPoolAdministrator = 0;  // the security level

// The PicksLocked check shows this message; the Forecast check shows kLockPicksForecast.
constexpr const char* kLockPicks = "The Pool Administrator needs to lock the picks in order to run this report.";
constexpr const char* kLockPicksForecast =
    "The pool administrator needs to lock the picks in order to run this report.";
constexpr const char* kLockWeek = "The Pool Administrator needs to lock the week in order to run this report.";
constexpr const char* kCompile =
    "The Pool Administrator needs to compile the running points in order to run this report.";
constexpr const char* kNotAvailable = "The Pool Administrator has not made this screen available to print.";
constexpr const char* kNoReport = "No report has been configured for this view.";
constexpr const char* kUnknownType =
    "An error has occurred trying to run this report.  Unable to find that report type.";
constexpr const char* kNotBuiltYet = "This report is not available yet in this version.";
constexpr const char* kMainWindowName = "frmMain";

using reports::CaptionInsert;
using reports::ReportCheck;
using reports::ReportEntry;

// The entry of a view key and sub-type: the first that matches, or the last,
// which takes every view.
const ReportEntry& KindOf(const std::string& type, const std::string& subType) {
    // The caller holds a reference to an entry of this table, so the table has to outlive the
    // call.
    const auto& table = reports::ReportTable();
    for (const ReportEntry& k : table) {
        // An entry with a null View matches everything and ends the search. Entries after it are
        // never reached, so the catch-all has to stay last.
        if (k.View == nullptr) return k;
        // A null SubView takes every sub-type of its view. For example, an entry for "vwMembers"
        // with no SubView matches "vwMembers" with any subType.
        if (type == k.View && (k.SubView == nullptr || subType == k.SubView)) return k;
    }
    // This is reached only when no entry has a null View. Calling back() needs a non-empty table.
    return table.back();
}

template <class C>
void place(C& control, const float (&box)[4]) {
    // The box is left, top, width and height in twips, relative to the control's container. For
    // example, kCopiesBox ends at 1380 + 615 = 1995, where kCopiesBar begins, so the box and the
    // bar touch.
    control.Move(box[0], box[1], box[2], box[3]);
}

// The dialog's owner: the main window when it is loaded.
forms::Form* MainWindow() {
    // Searches the loaded forms by name. It returns null when no main window is loaded, and
    // SetupReport passes that on to Show as the owner.
    for (forms::Form* f : forms::Forms())
        if (f->Name() == kMainWindowName) return f;
    return nullptr;
}

// Press sets the hourglass before running a report. Only the early returns in BuildAndOutput set
// the pointer back through DefaultPointer.
void Hourglass() { forms::Screen.MousePointer(forms::vbHourglass); }
void DefaultPointer() { forms::Screen.MousePointer(forms::vbDefault); }

}  // namespace

// ---- layout ---------------------------------------------------------------------------------------

frmOutput::frmOutput() : forms::Form("frmOutput") {
    // Each output button runs Press with its own Mode. Cancel only hides the form, which lets the
    // modal Show in SetupReport return.
    cmdPrint.Click.Connect([this] { Press(kPrint); });
    cmdView.Click.Connect([this] { Press(kPreview); });
    cmdText.Click.Connect([this] { Press(kText); });
    cmdMail.Click.Connect([this] { Press(kMail); });
    cmdCancel.Click.Connect([this] { Hide(); });
    // The text box follows the bar in one direction only: typing a count does not move the bar.
    scrCopy.Change.Connect([this] { txtCopies.Text(std::to_string(scrCopy.Value())); });
    txtCopies.GotFocus.Connect([this] { modBase::SelectAllText(txtCopies); });
    // Enter moves the focus from printer to copies to font to Print, in that order.
    lstPrinters.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtCopies); });
    txtCopies.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, lstFonts); });
    lstFonts.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, cmdPrint); });
    picFrame.Paint.Connect([this] { picFrame_Paint(); });
}

frmOutput::~frmOutput() = default;

void frmOutput::LayOut() {
    Caption("Report Information");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    // The dialog is centred on the owner that SetupReport passes to Show.
    StartUpPosition(forms::vbStartUpOwner);
    Width(kWidth);
    Height(kHeight);
    // Read after Width is set, so that the banner and the group span the whole client area.
    const float inner = ScaleWidth();
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbWindowBackground);
    picFrame.Move(0, 0, inner, kBannerHeight);
    picGroup.BorderStyle(forms::vbBorderNone);
    picGroup.Move(0, kBannerHeight, inner, kGroupHeight);
    lblTitle.Caption("Report:");
    lblTitle.Font().Name("MS Sans Serif");
    lblTitle.Font().Size(kTitlePoints);
    lblTitle.Font().Bold(true);
    place(lblTitle, kTitleLabel);
    lblWarning.ForeColor(kDarkRed);
    lblWarning.WordWrap(true);
    place(lblWarning, kWarningLabel);
    // This is set after both labels are placed in twips. From here on, lblWarning's Left, Top and
    // Height read in pixels; FitWarning and picFrame_Paint both rely on that.
    picFrame.ScaleMode(forms::vbPixels);  // the banner paints in pixels
    lblPrinter.Caption("Use Printer:");
    place(lblPrinter, kPrinterLabel);
    lstPrinters.Sorted(true);
    place(lstPrinters, kPrinterList);
    lblCopies.Caption("Copies:");
    place(lblCopies, kCopiesLabel);
    txtCopies.Alignment(forms::vbCenter);
    txtCopies.MaxLength(kCopiesMaxLength);
    place(txtCopies, kCopiesBox);
    scrCopy.Min(kMostCopies);  // the top stands for the most, so the up arrow raises the count
    // With Min above Max, the bar's top position stands for 255 and its bottom for 1. The Value of
    // 1 matches the "1" that LoadOptions puts in txtCopies.
    scrCopy.Max(1);
    scrCopy.Value(1);
    place(scrCopy, kCopiesBar);
    lblFont.Caption("Printer Font:");
    place(lblFont, kFontLabel);
    lstFonts.Sorted(true);
    place(lstFonts, kFontList);
    // The comment box stays hidden, but its text still goes to the builder as the report comment.
    txtComment.Visible(false);
    const struct {
        forms::CommandButton& button;
        const char* caption;
    } buttons[] = {{cmdPrint, "&Print"},
                   {cmdView, "Pre&view"},
                   {cmdText, "&Text File"},
                   {cmdMail, "Send &eMail"},
                   {cmdCancel, "&Cancel"}};
    // Buttons are placed left to right at 120, 1185, 2250, 3315 and 4380 twips. The last one ends
    // at 5385, inside the 5520-twip window.
    float left = kButtonLeft;
    for (const auto& b : buttons) {
        b.button.Caption(b.caption);
        b.button.Move(left, kButtonTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kButtonGap;
    }
    // LoadOptions enables this button only for the administrator, and only when mail is set up.
    cmdMail.Enabled(false);
    cmdCancel.Cancel(true);
}

// ---- loading --------------------------------------------------------------------------------------

void frmOutput::Form_Load() {
    Icon(nullptr);
    // Layout has to come before LoadOptions. The catch path below calls FitWarning, which needs
    // the pixel scale that LayOut sets.
    LayOut();
    lblTitle.BackStyle(forms::vbTransparent);
    lblWarning.BackStyle(forms::vbTransparent);
    // An empty caption means picFrame_Paint draws no warning icon.
    lblWarning.Caption("");
    try {
        LoadOptions();
    } catch (const std::exception& e) {
        // No printer (printing could not be loaded, say): the dialog still
        // opens, without the outputs that need a printer, and says why in
        // the banner. A report the week refuses says so in its place.
        cmdView.Enabled(false);
        cmdPrint.Enabled(false);
        lstPrinters.Enabled(false);
        lstFonts.Enabled(false);
        lblWarning.Caption(vb::FromException(e).Description());
        FitWarning();
    }
}

void frmOutput::LoadOptions() {
    // Users other than the administrator get no mail button and a read-only comment.
    if (modBase::CurrentSecurity == kPoolAdministrator) {
        cmdMail.Enabled(modBase::ProgramIni::Mail::SetUp());
    } else {
        cmdMail.Visible(false);
        txtComment.Locked(true);
    }
    txtCopies.Text("1");
    FillPrinters();
    FillFonts();
}

void frmOutput::FillPrinters() {
    forms::PrinterObject& printer = forms::Printer();
    // If no printer was saved, the printer currently selected is the default.
    const std::string saved =
        modBase::ReadIniValue(Settings::LastPrinter, printer.DeviceName(), modBase::ProgramIniPath);
    for (const std::string& name : forms::Printers()) lstPrinters.AddItem(name);
    // The lambda sets ListIndex for every matching name, so with duplicates the last one wins.
    // When nothing matches, ListIndex stays below 0.
    const auto select = [this](const std::string& name) {
        for (int32_t i = 0; i < lstPrinters.ListCount(); ++i)
            if (lstPrinters.List(i) == name) lstPrinters.ListIndex(i);
    };
    select(saved);
    // Falls back to the current printer when the saved name is no longer in the list.
    if (lstPrinters.ListIndex() < 0) select(printer.DeviceName());
}

void frmOutput::FillFonts() {
    forms::PrinterObject& printer = forms::Printer();
    const std::string saved = modBase::ReadIniValue(Settings::PrinterFont, modBase::ProgramIniPath);
    // The font list comes from the printer object, so its contents depend on the chosen printer.
    for (int32_t i = 0; i < printer.FontCount(); ++i) lstFonts.AddItem(printer.Fonts(i));
    const auto select = [this](const std::string& name) {
        for (int32_t i = 0; i < lstFonts.ListCount(); ++i)
            if (lstFonts.List(i) == name) lstFonts.ListIndex(i);
    };
    select(saved);
    // The last fallback is the combo box's own font name.
    if (lstFonts.ListIndex() < 0) select(lstFonts.Font().Name());
}

// The printer choice is saved however the dialog closes.
void frmOutput::Form_Unload(int16_t& /*Cancel*/) { SavePrinter(); }

void frmOutput::SavePrinter() {
    // An empty list (no printer could be had) chose nothing: the printer
    // saved before stays for a run that can print again.
    if (lstPrinters.Text().empty()) return;
    modBase::WriteIniValue(Settings::LastPrinter, lstPrinters.Text(), modBase::ProgramIniPath);
}

// ---- the report's checks and comment ------------------------------------------------------------

void frmOutput::SetupReport(const std::string& ReportType, const std::string& SubType, int32_t WeekID,
                            const std::string& WeekString, const std::string& ItemKey, const std::string& ItemString) {
    // This context feeds CheckReport, FillComment and BuildAndOutput.
    ReportType_ = ReportType;
    SubType_ = SubType;
    WeekID_ = WeekID;
    WeekString_ = WeekString;
    ItemKey_ = ItemKey;
    ItemString_ = ItemString;
    // Checks and the comment are settled before the modal Show, which blocks until Cancel or Print
    // hides the form.
    CheckReport();
    FillComment();
    Show(forms::vbModal, MainWindow());
}

void frmOutput::CheckReport() {
    // The caption is the entry's Caption, then the week or item string if the entry asks for one,
    // then CaptionEnd. For example, "Picks for " with a WeekString of "Week 3" and an empty
    // CaptionEnd reads "Picks for Week 3".
    const ReportEntry& kind = KindOf(ReportType_, SubType_);
    std::string caption = kind.Caption;
    if (kind.Insert == CaptionInsert::WeekString) caption += WeekString_;
    if (kind.Insert == CaptionInsert::ItemString) caption += ItemString_;
    lblTitle.Caption(caption + kind.CaptionEnd);
    // A check that fails calls ShowWarning, which hides every output button.
    switch (kind.Check) {
        case ReportCheck::None: break;
        case ReportCheck::PicksLocked:
            if (modBase::IsNetworkOpen(WeekID_)) ShowWarning(kLockPicks);
            break;
        case ReportCheck::WeekLocked:
            if (modBase::IsWeekOpen(WeekID_)) ShowWarning(kLockWeek);
            break;
        case ReportCheck::Forecast:
            // Open picks take priority. After that, uncompiled running points tell the
            // administrator to compile them and tell other users the screen is not available.
            if (modBase::IsNetworkOpen(WeekID_))
                ShowWarning(kLockPicksForecast);
            else if (!modBase::IsRunningOK(WeekID_))
                ShowWarning(modBase::CurrentSecurity == kPoolAdministrator ? kCompile : kNotAvailable);
            break;
        // An entry with this check is always refused.
        case ReportCheck::Never: ShowWarning(kNoReport); break;
    }
}

void frmOutput::FillComment() {
    // The members view uses the member's notes. Every other view reads a week field keyed by the
    // report type.
    if (ReportType_ == "vwMembers")
        txtComment.Text(modBase::GetMemberNotes(modBase::KeyToID(ItemKey_)));
    else
        txtComment.Text(modBase::GetWeekField(ReportType_, WeekID_));
}

void frmOutput::ShowWarning(const std::string& Text) {
    lblWarning.Caption(Text);
    FitWarning();
    // Cancel stays visible, so the dialog can still be closed. lstFonts also stays enabled.
    for (forms::CommandButton* b : {&cmdPrint, &cmdView, &cmdText, &cmdMail}) b->Visible(false);
    txtComment.Enabled(false);
    scrCopy.Enabled(false);
    txtCopies.Enabled(false);
    lstPrinters.Enabled(false);
    // The repaint draws the warning icon next to the new caption.
    picFrame.Refresh();
}

// A reason longer than the banner's two lines (one naming a library's path,
// say) makes the banner taller and moves the rest of the dialog down, so
// that it is read whole.
void frmOutput::FitWarning() {
    // For example, if the label shows 32 pixels, its text needs 48, and TwipsPerPixelY is 15, then
    // extra is 240 twips. The banner, the window, the group and the buttons each grow or move by
    // 240.
    const float shown = lblWarning.Height();  // in the banner's pixels
    // Switching AutoSize on and back off reads the height the caption needs at the label's current
    // width, because WordWrap keeps that width fixed.
    lblWarning.AutoSize(true);
    const float needed = lblWarning.Height();
    lblWarning.AutoSize(false);
    // Sizing to the text also shrinks it: a short reason keeps the two lines.
    lblWarning.Height(std::max(shown, needed));
    // When the text fits, nothing else moves.
    if (needed <= shown) return;
    const float extra = (needed - shown) * forms::Screen.TwipsPerPixelY();
    picFrame.Height(picFrame.Height() + extra);
    picGroup.Top(picGroup.Top() + extra);
    for (forms::CommandButton* b : {&cmdPrint, &cmdView, &cmdText, &cmdMail, &cmdCancel}) b->Top(b->Top() + extra);
    Height(Height() + extra);
}

// ---- the banner -----------------------------------------------------------------------------------

void frmOutput::picFrame_Paint() {
    // The icon is drawn only when there is a warning and the image library is loaded. It sits
    // kIconGap pixels to the left of the label, level with its top.
    if (!lblWarning.Caption().empty() && modBase::ImageLibrary) {
        const auto left = static_cast<int32_t>(lblWarning.Left()) - kIconGap;
        const auto top = static_cast<int32_t>(lblWarning.Top());
        modBase::ImageLibrary->DrawImage(vb::Variant(std::string(kWarningImage)), picFrame.hDC(), left, top,
                                         forms::vbWindowBackground, kIconMethod);
    }
    const float w = picFrame.ScaleWidth();
    const float h = picFrame.ScaleHeight();
    // Draws a two-pixel rule along the banner's bottom edge: grey on the next-to-last row, black
    // on the last.
    picFrame.Line(0, h - 2, w, h - 2, kBannerGrey);
    picFrame.Line(0, h - 1, w, h - 1, kBlack);
}

// ---- running a report -------------------------------------------------------------------------------

void frmOutput::Press(int32_t Mode) {
    // The pointer is set before the report object is created, because creating it loads the page
    // window.
    Hourglass();
    RunReport(Mode);
    // Only Print closes the dialog. Preview, text and mail leave it open for another output.
    if (Mode == kPrint) Hide();
}

void frmOutput::RunReport(int32_t Mode) {
    // Any error from building or output is shown and then swallowed, so Press always goes on to
    // its Hide step.
    try {
        BuildAndOutput(Mode);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmOutput::BuildAndOutput(int32_t Mode) {
    // The page engine picks the printer and the font from these keys.
    SavePrinter();
    // Without a printer the font list is empty too: the saved font stays.
    if (lstPrinters.ListCount() > 0)
        modBase::WriteIniValue(Settings::PrinterFont, lstFonts.Text(), modBase::ProgramIniPath);
    // Val reads the leading number, so "3 copies" gives 3 and text without a number gives 0.
    const int32_t copies = vb::CLng(vb::Val(txtCopies.Text()));
    // Created before the entry is checked, so the page window loads even on the early returns.
    // unique_ptr releases it on every path.
    const auto report = std::make_unique<clsReports>();
    const ReportEntry& kind = KindOf(ReportType_, SubType_);
    // A null builder name means the report type is unknown to the table.
    if (kind.BuilderName == nullptr) {
        DefaultPointer();
        modFile::ShowMessage(kUnknownType, modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    // An empty builder name means the entry has nothing to build, so nothing is shown.
    if (*kind.BuilderName == '\0') {
        DefaultPointer();
        return;
    }
    // A name that no registered builder answers to is reported as not available yet.
    const reports::Builder* builder = reports::FindBuilder(kind.BuilderName);
    if (builder == nullptr) {
        DefaultPointer();
        modFile::ShowMessage(kNotBuiltYet, modFile::vbInformation, modFile::ProductTitle);
        return;
    }
    const int32_t id = modBase::KeyToID(ItemKey_);
    const reports::BuildRequest request{WeekID_, WeekString_, id, id, ItemString_, txtComment.Text()};
    // A builder that returns false stops the run before any output.
    if (!(*builder)(*report, request)) return;
    // kText is 4, not 3. Any Mode outside the enum builds the report but outputs nothing.
    switch (Mode) {
        case kPrint: report->PrintReport(copies); break;
        case kPreview: report->PreviewReport(copies); break;
        case kMail: report->PrintMail(); break;
        case kText: report->PrintText(); break;
        default: break;
    }
}

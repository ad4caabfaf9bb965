// The report page window as the print preview: loading, the caption, zoom,
// the page drawn once into the picture's persistent image per change, the
// scroll bars, the toolbar, and the placement kept in [Preview].
//
// Sections: loading, activation and zoom, drawing, resizing and scrolling,
// the toolbar, closing.
#include <algorithm>

#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "reports/frmPage.h"

namespace {

using namespace Pewterkit;
namespace Preview = modBase::ProgramIni::Preview;

constexpr int32_t kGrey = 0x808080;  // red, green and blue 128
// The page sits this far inside PageFrame. SetZoom sizes PageFrame to the page plus twice these
// offsets, which leaves grey bands 12 px at the sides and 8 px above and below.
constexpr int32_t kPageLeft = 12;    // the page inside its grey margin, pixels
constexpr int32_t kPageTop = 8;
constexpr int32_t kPageFrameLeft = 6;  // the margin inside the viewport before any scrolling
constexpr int32_t kPageFrameTop = 8;
// Frame is placed directly under a toolbar of this height.
constexpr int32_t kToolBarHeight = 28;
// The size of the zoom list, reserved as the keySize placeholder on the toolbar.
constexpr int32_t kZoomWidth = 64;
constexpr int32_t kZoomHeight = 21;
// Arrow-click scroll steps in pixels: 16 vertical and 64 horizontal.
constexpr int32_t kVerticalLine = 16;
constexpr int32_t kHorizontalLine = 64;
constexpr float kToolBarPoints = 8.25F;
// This must match the three zoom items added in Form_Load. A stored index outside 0..2 falls back
// to 0, which is 100 %.
constexpr int32_t kZoomCount = 3;
// For example, "75%" gives 75, and 75 / 100 is zoom 0.75.
constexpr double kPercent = 100.0;
constexpr const char* kProduct = "Pickwarden";
constexpr const char* kMainWindowName = "frmMain";
// Added to the caption while no grid has been created.
constexpr const char* kNotLoaded = " - Error! Report not properly loaded!";

// Unlike the drawing file's PassOver, this one catches only std::exception.
template <class F>
void PassOver(F&& step) {
    try {
        step();
    } catch (const std::exception&) {}
}

int32_t StoredNumber(const modBase::IniKey& key) { return modBase::ReadIniLong(key, modBase::ProgramIniPath); }

void Hourglass() { forms::Screen.MousePointer(forms::vbHourglass); }
void DefaultPointer() { forms::Screen.MousePointer(forms::vbDefault); }

}  // namespace

// ---- loading ----------------------------------------------------------------------------------------

void frmPage::PreparePreview() {
    // Frame and PageFrame work in pixels, so scroll values and offsets are pixels. Page works in
    // inches.
    Frame.ScaleMode(forms::vbPixels);
    Frame.BackColor(kGrey);
    PageFrame.ScaleMode(forms::vbPixels);
    PageFrame.BackColor(kGrey);
    PageFrame.BorderStyle(forms::vbBorderNone);
    PageFrame.Move(kPageFrameLeft, kPageFrameTop);
    Page.ScaleMode(forms::vbInches);
    Page.BackColor(forms::vbWindowBackground);
    // AutoRedraw keeps the drawn image, so RefreshPreview draws the page once per change rather
    // than on every paint.
    Page.AutoRedraw(true);
    Page.Enabled(false);
    Page.Move(kPageLeft, kPageTop);
}

// Each step is wrapped in PassOver, so one failure does not stop the later steps. The scroll bars
// come last, and Form_Resize does nothing to them until they exist.
void frmPage::Form_Load() {
    PassOver([&] {
        for (forms::Form* f : forms::Forms())
            if (f->Name() == kMainWindowName) Icon(f->Icon());
    });
    // While this is true, ZoomList clicks are ignored. Form_Activate clears it before applying the
    // stored zoom.
    firstActivation_ = true;
    // Both flags are cleared here, so the outputs refuse and the caption reports an unloaded
    // report until the flags are set again.
    gridCreated_ = false;
    pagesSetUp_ = false;
    footTitle_ = kProduct;
    ScaleMode(forms::vbPixels);
    PassOver([&] { AddButtons(); });
    PassOver([&] {
        for (const char* item : {"100%", "75%", "50%"}) ZoomList.AddItem(item);
    });
    // Zoom 1.0 matches "100%", the list's first item.
    zoom_ = 1.0;
    PassOver([&] { PlaceWindow(); });
    PassOver([&] {
        // If the read throws, the default "Arial" stays.
        fontName_ = modBase::ReadIniValue(modBase::ProgramIni::Settings::PrinterFont, modBase::ProgramIniPath);
    });
    PassOver([&] { CreateScrollBars(); });
}

void frmPage::AddButtons() {
    ToolBar.ButtonPressed.Connect([this](const std::string& key) { wdToolBar_ButtonPressed(key); });
    ToolBar.Font().Name("MS Sans Serif");
    ToolBar.Font().Size(kToolBarPoints);
    // The toolbar spans the window at a fixed height, and Form_Resize keeps its width in step with
    // the window.
    ToolBar.Move(0, 0, ScaleWidth(), kToolBarHeight);
    ToolBar.ImageClass(modBase::ImageLibrary);
    ToolBar.AddButton("keyPrint", wdToolBar::kPush, "sysPrint", "Print Report", "Print Report");
    ToolBar.AddButton("", wdToolBar::kSeparator);
    ToolBar.AddButton("keyPrevious", wdToolBar::kPush, "sysPrevious", "<< Previous Page", "View Previous Page");
    ToolBar.AddButton("keyNext", wdToolBar::kPush, "sysNext", "Next Page >>", "View Next Page");
    ToolBar.AddButton("", wdToolBar::kSeparator);
    // The placeholder reserves the zoom list's slot, and MoveControl below puts ZoomList into it.
    ToolBar.AddButton("keySize", wdToolBar::kPlaceholder, "", "", "", "", kZoomWidth, kZoomHeight);
    ToolBar.AddButton("", wdToolBar::kSeparator);
    ToolBar.AddButton("keyText", wdToolBar::kPush, "sysNew", "Text File", "Save as a text file.");
    ToolBar.AddButton("", wdToolBar::kSeparator);
    ToolBar.AddButton("keyClose", wdToolBar::kPush, "sysClose", "Close", "Close Preview Window");
    // Both page buttons start disabled. PagesAvailable enables Next when there is more than one
    // page, and Step manages them from then on.
    ToolBar.Enabled("keyPrevious", false);
    ToolBar.Enabled("keyNext", false);
    ToolBar.MoveControl("keySize", ZoomList);
    ZoomList.Click.Connect([this] { ZoomList_Click(); });
}

// A window saved minimised opens in the normal state.
void frmPage::PlaceWindow() {
    const auto [left, top, width, height] =
        modBase::ReadPlacement(Preview::Left, Preview::Top, Preview::Width, Preview::Height, modBase::ProgramIniPath);
    Move(left, top, width, height);
    // Only the maximised state is restored from the stored value.
    if (StoredNumber(Preview::State) == forms::vbMaximized) WindowState(forms::vbMaximized);
}

void frmPage::CreateScrollBars() {
    // The Change handler is attached before the bar is created on Frame's window. The one object
    // serves both the vertical and the horizontal bar.
    PageScroll_ = New<_clsScrollbar>();
    scrollSink_ = com::EventSink::Create();
    scrollSink_->On(dispid::Change, [this] { PageScroll_Change(); });
    scrollEvents_ = com::EventConnection::Connect(PageScroll_.Get(), DIID_clsScrollbarEvents, scrollSink_.Get());
    PageScroll_->Create(Frame.hWnd());
    PageScroll_->Orientation(sbBoth);
    PageScroll_->SmallChange(sbVert, kVerticalLine);
    PageScroll_->SmallChange(sbHorz, kHorizontalLine);
}

// ---- activation and zoom ------------------------------------------------------------------------------

void frmPage::ShowCaption() {
    // For example, "Pickwarden - Page 2 of 5".
    if (!gridCreated_)
        Caption(footTitle_ + kNotLoaded);
    else
        Caption(footTitle_ + " - Page " + std::to_string(currentPage_) + " of " + std::to_string(pageCount_));
}

void frmPage::Form_Activate() {
    // The flag is cleared before the stored index is set, so any click this raises is not ignored
    // by ZoomList_Click and reaches SetZoom.
    if (firstActivation_) {
        ShowCaption();
        firstActivation_ = false;
        int32_t index = StoredNumber(Preview::Zoom);
        if (index < 0 || index >= kZoomCount) index = 0;
        PassOver([&] { ZoomList.ListIndex(index); });
    }
    DefaultPointer();
}

void frmPage::ZoomList_Click() {
    if (firstActivation_) return;
    const std::string text = ZoomList.Text();
    // The last character, the "%", is dropped before parsing. A text that yields no positive
    // number keeps the zoom unchanged but still refits the window.
    const double z = vb::Val(text.substr(0, text.empty() ? 0 : text.size() - 1)) / kPercent;
    if (z > 0) SetZoom(z);
    Form_Resize();
}

void frmPage::SetZoom(double z) {
    Hourglass();
    PassOver([&] { Page.Cls(); });
    const auto pixels = [](double inches) { return static_cast<float>(inches * forms::kPixelsPerInch); };
    Page.Move(kPageLeft, kPageTop, pixels(z * paperWidth_), pixels(z * paperHeight_));
    PageFrame.Move(PageFrame.Left(), PageFrame.Top(), Page.Width() + 2 * Page.Left(), Page.Height() + 2 * Page.Top());
    zoom_ = z;
    Form_Resize();
    RefreshPreview();
    DefaultPointer();
}

// ---- drawing ----------------------------------------------------------------------------------------

// The page works in paper inches at any zoom; it is drawn once into the
// persistent image, which repaints by itself.
void frmPage::RefreshPreview() {
    try {
        // The scale is set before the guard, so Page's coordinates are paper inches even when
        // nothing is drawn. Origin 0, 0 is used because the preview shows the whole sheet.
        Page.Scale(0, 0, static_cast<float>(paperWidth_), static_cast<float>(paperHeight_));
        if (!gridCreated_ || !pagesSetUp_) return;
        Page.Cls();
        DrawPage(Page, currentPage_, currentPageColumn_, currentPageRow_, 0, 0, zoom_);
        // Only a draw that returned normally is counted.
        ++previewDrawings_;
    } catch (const std::exception&) {}
}

// ---- resizing and scrolling -------------------------------------------------------------------------

void frmPage::Form_Resize() {
    // A window shorter than the toolbar leaves Frame where it was.
    PassOver([&] { ToolBar.Width(ScaleWidth()); });
    PassOver([&] {
        const float height = ScaleHeight() - ToolBar.Height();
        if (height >= 0) Frame.Move(0, ToolBar.Height(), ScaleWidth(), height);
    });
    if (!PageScroll_) return;
    PassOver([&] {
        const auto inner = static_cast<int32_t>(Frame.ScaleHeight());
        // The overflow is how far PageFrame extends beyond Frame's inner area.
        FitScrollBar(sbVert, static_cast<int32_t>(PageFrame.Height()) - inner, inner);
    });
    PassOver([&] {
        const auto inner = static_cast<int32_t>(Frame.ScaleWidth());
        FitScrollBar(sbHorz, static_cast<int32_t>(PageFrame.Width()) - inner, inner);
    });
}

// A bar scrolls the overflow in equal page steps no larger than the view.
void frmPage::FitScrollBar(int32_t bar, int32_t overflow, int32_t inner) {
    const auto b = static_cast<enumSCROLLBARVALUES>(bar);
    if (overflow <= 0) {
        PageScroll_->Value(b, PageScroll_->Min(b));
        PageScroll_->Visible(b, kFalse);
        return;
    }
    // For example, overflow 500 with inner 300 gives 500 / 300 + 1 = 2 steps, so LargeChange is
    // 250 and Max is 500. An inner size of 0 scrolls the whole overflow in one step.
    const int32_t steps = inner > 0 ? overflow / inner + 1 : 1;
    PageScroll_->LargeChange(b, overflow / steps);
    PageScroll_->Max(b, overflow);
    PageScroll_->Visible(b, kTrue);
}

void frmPage::PageScroll_Change() {
    // The position is the negated bar values, so at value 0 PageFrame sits at the viewport's
    // corner.
    PageFrame.Move(static_cast<float>(-PageScroll_->Value(sbHorz)), static_cast<float>(-PageScroll_->Value(sbVert)));
}

// ---- the toolbar --------------------------------------------------------------------------------------

void frmPage::PagesAvailable() { ToolBar.Enabled("keyNext", true); }

// There is no bound check here: the disabled buttons keep the page within 1..pageCount_. For
// example, Next on page 2 of 3 goes to 3, enables Previous and disables Next.
void frmPage::Step(int16_t by) {
    currentPage_ = static_cast<int16_t>(currentPage_ + by);
    ToolBar.Enabled(by < 0 ? "keyNext" : "keyPrevious", true);
    if (by < 0 && currentPage_ <= 1) ToolBar.Enabled("keyPrevious", false);
    if (by > 0 && currentPage_ >= pageCount_) ToolBar.Enabled("keyNext", false);
    LocatePage(currentPage_);
    RefreshPreview();
    ShowCaption();
}

void frmPage::wdToolBar_ButtonPressed(const std::string& Key) {
    Hourglass();
    // Keys with no action, such as keySize, only flash the pointer. keyClose hides the window
    // without unloading it.
    if (Key == "keyPrevious")
        Step(-1);
    else if (Key == "keyNext")
        Step(1);
    else if (Key == "keyPrint")
        PrintReport();
    else if (Key == "keyText")
        CreateTextFile("");
    else if (Key == "keyClose")
        Hide();
    DefaultPointer();
}

// ---- closing ----------------------------------------------------------------------------------------

void frmPage::Form_QueryUnload(int16_t& /*Cancel*/, int16_t /*UnloadMode*/) {
    // The event connection is dropped first, then the sink, then the scroll bar, so no Change
    // arrives on a released bar.
    scrollEvents_.Disconnect();
    scrollSink_.Reset();
    PageScroll_.Reset();
}

// A maximised or minimised window leaves the saved placement as it was.
void frmPage::Form_Unload(int16_t& /*Cancel*/) {
    // The zoom index is saved only if the window was ever activated. The window state is always
    // saved.
    PassOver([&] {
        if (!firstActivation_)
            modBase::WriteIniValue(Preview::Zoom, std::to_string(ZoomList.ListIndex()), modBase::ProgramIniPath);
        const int16_t state = WindowState();
        modBase::WriteIniValue(Preview::State, std::to_string(state), modBase::ProgramIniPath);
        if (state != forms::vbNormal) return;
        modBase::WriteIniValue(Preview::Left, std::to_string(static_cast<int32_t>(Left())), modBase::ProgramIniPath);
        modBase::WriteIniValue(Preview::Top, std::to_string(static_cast<int32_t>(Top())), modBase::ProgramIniPath);
        modBase::WriteIniValue(Preview::Width, std::to_string(static_cast<int32_t>(Width())), modBase::ProgramIniPath);
        modBase::WriteIniValue(Preview::Height, std::to_string(static_cast<int32_t>(Height())),
                               modBase::ProgramIniPath);
    });
}

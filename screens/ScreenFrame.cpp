// The screen frame: set-up, layout, page switch, banner, comment and print.
#include "screens/ScreenFrame.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "controls/DrawScreenHeader.h"
#include "controls/wdIcons.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "mainwindow/frmComment.h"
#include "mainwindow/frmMain.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "reports/PrintReport.h"

namespace {

// Colours as the forms runtime takes them (blue in the high byte).
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr const char* kFontName = "MS Sans Serif";
constexpr float kFontSize = 8.25F;
constexpr int32_t kTabStyle = 2;
constexpr int32_t kTabHeight = 32;
constexpr int16_t kInsertKey = 45;
constexpr int16_t kDeleteKey = 46;
constexpr int16_t kEnterKey = 13;
// The menu's Layout value that means a strip under the banner; Layout treats every other value as
// the left panel.
constexpr int32_t kStripLayout = 1;
// The member views' banner lies this many twips under the page top, and
// their table as many under the banner.
constexpr float kMemberTwips = 4;

void setFont(forms::Font& font) {
    font.Name(kFontName);
    font.Size(kFontSize);
}

// One placement of the layout: a size that would be negative means the
// screen is too small for the margins, and the control stays where it was.
void place(forms::Control& control, float left, float top, float width, float height) {
    if (width < 0 || height < 0) return;
    // A failed Move is swallowed so that the layout's later placements still run.
    try {
        control.Move(left, top, width, height);
    } catch (const std::exception&) {
        // Each placement stands alone.
    }
}

// [Settings] Layout as a whole number: its leading numeric text, rounded.
int32_t layoutSetting() { return modBase::ReadIniLong(modBase::ProgramIni::Settings::Layout, modBase::ProgramIniPath); }

// The first open form that is a frmMain, or nullptr; the status setters below then do nothing.
frmMain* hostWindow() {
    for (forms::Form* f : forms::Forms())
        if (auto* main = dynamic_cast<frmMain*>(f)) return main;
    return nullptr;
}

}  // namespace

// Only names and the kind, title and view key are set here; colours, fonts, events and tabs come
// in SetUpControls, run from UserControl_Initialize.
ScreenFrame::ScreenFrame(forms::ControlContainer& container, std::string name, Kind kind, std::string Title,
                         std::string ViewKey, const std::string& ContentName)
    : ScreenControl(container, std::move(name)),
      picLabel(*this, "picLabel"),
      mnuAction(*this, "mnuAction"),
      tabScreen(*this, "tabScreen"),
      Comment(*this, "usrComment"),
      Help(*this, "usrHelp"),
      picContent(*this, ContentName),
      picMember(*this, "picMember"),
      selMembers(*this, "selMembers"),
      lstMembers(*this, "lstMembers"),
      kind_(kind),
      title_(std::move(Title)),
      viewKey_(std::move(ViewKey)) {}

ScreenFrame::~ScreenFrame() = default;

// Member views never have a comment panel, and neither does a screen without a view key, whose
// content then starts at the page top.
bool ScreenFrame::HasComment() const { return kind_ != Kind::MemberView && !viewKey_.empty(); }

void ScreenFrame::UserControl_Initialize() { SetUpControls(); }

void ScreenFrame::SetUpControls() {
    BackColor(forms::vbWindowBackground);

    picLabel.BorderStyle(forms::vbBorderNone);
    picLabel.BackColor(forms::vbWindowBackground);
    picLabel.ScaleMode(forms::vbPixels);
    // Paint and Resize both redraw the banner, so it is redrawn at a new width.
    picLabel.Paint.Connect([this] { picLabel_Paint(); });
    picLabel.Resize.Connect([this] { picLabel_Paint(); });

    mnuAction.HeaderText("Action Items");
    mnuAction.AllowRepeat(true);
    mnuAction.BackEndColor(rgb(128, 128, 128));
    mnuAction.ForeColor(rgb(0, 0, 0));
    mnuAction.TopBorder(false);
    mnuAction.GapTopColor(rgb(64, 64, 64));
    mnuAction.GapBottomColor(rgb(224, 224, 224));
    mnuAction.HeaderBackColor(rgb(64, 64, 64));
    mnuAction.HeaderForeColor(rgb(255, 255, 0));
    mnuAction.SelectBackColor(rgb(255, 255, 255));
    mnuAction.ShowGapLines(true);
    mnuAction.RoundCorners(true);
    forms::Font menuFont = mnuAction.Font();
    setFont(menuFont);
    mnuAction.Font(menuFont);
    mnuAction.MenuClicked.Connect([this](const std::string& key) { OnMenuClicked(key); });

    tabScreen.TabHeight(kTabHeight);
    tabScreen.Style(kTabStyle);
    tabScreen.AppColor(forms::vbWindowBackground);
    tabScreen.BackColor(kind_ == Kind::MemberView ? forms::vbWindowBackground : rgb(255, 128, 0));
    tabScreen.ActiveTabColor(rgb(0, 0, 255));
    tabScreen.ActiveTextColor(rgb(255, 255, 255));
    forms::Font tabFont = tabScreen.Font();
    setFont(tabFont);
    tabScreen.Font(tabFont);

    Comment.TextColor(rgb(0, 0, 255));
    setFont(Comment.Font());
    Comment.CommentsResized.Connect([this] { Layout(); });
    // Hidden when HasComment is false, and the tab switch then leaves it hidden.
    Comment.Visible(HasComment());

    Help.Border(true);
    Help.BorderColor(forms::vbApplicationWorkspace);
    Help.TopicColor(rgb(0, 0, 192));
    forms::Font helpFont = Help.Font();
    setFont(helpFont);
    Help.Font(helpFont);
    Help.Visible(false);

    picContent.BorderStyle(forms::vbBorderNone);
    picContent.ScaleMode(forms::vbPixels);
    picContent.BackColor(forms::vbWindowBackground);
    // The content box is shown only on comment screens; the tab switch toggles it for those alone.
    picContent.Visible(kind_ == Kind::Comment);

    const bool memberView = kind_ == Kind::MemberView;
    picMember.BorderStyle(forms::vbBorderNone);
    picMember.ScaleMode(forms::vbPixels);
    picMember.Visible(memberView);
    picMember.Height(kMemberBannerHeight);
    selMembers.DownArrow(true);
    selMembers.Locked(true);
    selMembers.Visible(false);
    lstMembers.Visible(false);
    if (memberView) lstMembers.ImageClass(modBase::ImageLibrary);

    tabScreen.TabClicked.Connect([this](const std::string& key) { tabScreen_TabClicked(key); });
    tabScreen.AddTab(kFormTab, "&Form");
    tabScreen.AddTab(kHelpTab, "&Help");
    // The Form page is selected after both tabs exist, matching formShown_'s starting value of
    // true.
    tabScreen.SelectTab(kFormTab);
}

// ---- page switch and banner --------------------------------------------------------------------

void ScreenFrame::tabScreen_TabClicked(const std::string& TabKey) {
    bool form;
    // Keys other than the two tabs leave everything as it is.
    if (TabKey == kFormTab) {
        form = true;
    } else if (TabKey == kHelpTab) {
        form = false;
    } else {
        return;
    }
    // Help is shown exactly when the Form page is not; the comment panel, content box and member
    // banner follow the Form page only for the kinds that have them.
    formShown_ = form;
    Help.Visible(!form);
    if (HasComment()) Comment.Visible(form);
    if (kind_ == Kind::Comment) picContent.Visible(form);
    if (kind_ == Kind::MemberView) picMember.Visible(form);
    ShowContent(form);
}

void ScreenFrame::picLabel_Paint() {
    try {
        modBase::DrawScreenHeader(picLabel, title_);
    } catch (const std::exception&) {
        // A banner that cannot be drawn now is drawn at the next paint.
    }
}

// ---- layout ------------------------------------------------------------------------------------

float ScreenFrame::PixelsX(int32_t Twips) const { return static_cast<float>(Twips) / forms::Screen.TwipsPerPixelX(); }
// Twips to pixels by the screen's own ratio: at 15 twips a pixel, 4 twips are about 0.27 pixels.
float ScreenFrame::PixelsY(int32_t Twips) const { return static_cast<float>(Twips) / forms::Screen.TwipsPerPixelY(); }

void ScreenFrame::Layout() {
    const float W = ScaleWidth();
    const float H = ScaleHeight();
    // A strip places the banner first and the menu under it; a panel places the menu first and the
    // banner to its right. The page's controls follow either way.
    if (mnuAction.Layout() == kStripLayout) {
        LayoutStrip(W, H);
    } else {
        LayoutPanel(W, H);
    }
    LayoutPage();
}

void ScreenFrame::LayoutStrip(float W, float H) {
    // For an 800 by 600 screen: banner at 8,8, 784 wide and 32 high; menu top 44, 28 high, bottom
    // 72; tab strip top 80 and 600 - 88 = 512 high.
    place(picLabel, kMargin, kMargin, W - 2 * kMargin, kBannerHeight);
    const float menuTop = picLabel.Top() + picLabel.Height() + kGap;
    place(mnuAction, kMargin, menuTop, picLabel.Width(), kStripHeight);
    if (kind_ == Kind::MemberView) PlaceChooser(true);
    const float menuBottom = mnuAction.Top() + mnuAction.Height();
    place(tabScreen, kMargin, menuBottom + kMargin, W - 2 * kMargin, H - (menuBottom + 2 * kMargin));
}

void ScreenFrame::LayoutPanel(float W, float H) {
    // For an 800 by 600 screen: menu at 8,8, 165 wide and 584 high, right edge 173; banner at 181,
    // 800 - 189 = 611 wide; tab strip from top 44, 600 - 52 = 548 high.
    place(mnuAction, kMargin, kMargin, kPanelWidth, H - 2 * kMargin);
    const float menuRight = mnuAction.Left() + mnuAction.Width();
    place(picLabel, menuRight + kMargin, kMargin, W - (menuRight + 2 * kMargin), kBannerHeight);
    if (kind_ == Kind::MemberView) PlaceChooser(false);
    place(tabScreen, picLabel.Left(), picLabel.Top() + picLabel.Height() + kGap, picLabel.Width(),
          H - (picLabel.Height() + kGap + 2 * kMargin));
}

// The member chooser takes the menu's slot: in the strip as it is, in the
// panel stretched to 4 pixels above the menu's bottom edge.
void ScreenFrame::PlaceChooser(bool Strip) {
    try {
        int32_t left = 0, top = 0, width = 0, height = 0;
        // The slot's rectangle is relative to the menu, so the menu's own position is added before
        // the chooser is placed.
        mnuAction.GetMenuRect(kChooserSlot, left, top, width, height);
        if (Strip) {
            place(selMembers, mnuAction.Left() + left, mnuAction.Top() + top, width, height);
            return;
        }
        // Stretching the slot changes its rectangle, so it is read again; without the slot the
        // first reading is used as it is.
        if (mnuAction.KeyExists(kChooserSlot)) {
            mnuAction.MenuHeight(kChooserSlot, static_cast<int32_t>(mnuAction.Height()) - (top + kGap));
            mnuAction.GetMenuRect(kChooserSlot, left, top, width, height);
        }
        place(lstMembers, mnuAction.Left() + left, mnuAction.Top() + top, width, height);
    } catch (const std::exception&) {
        // The chooser keeps its place.
    }
}

// The tab strip's client area, read in twips, turned into pixels and moved by the strip's own
// position.
ScreenFrame::Rect ScreenFrame::Page() const {
    return {tabScreen.Left() + PixelsX(tabScreen.ClientLeft()), tabScreen.Top() + PixelsY(tabScreen.ClientTop()),
            PixelsX(tabScreen.ClientWidth()), PixelsY(tabScreen.ClientHeight())};
}

ScreenFrame::Rect ScreenFrame::ContentRect() const {
    const Rect page = Page();
    // A member view's content begins 4 twips under the member banner's bottom edge; its height is
    // the page's less the banner's.
    if (kind_ == Kind::MemberView) {
        const float top = picMember.Top() + picMember.Height() + PixelsY(static_cast<int32_t>(kMemberTwips));
        return {page.Left, top, page.Width, page.Height - picMember.Height()};
    }
    if (!HasComment()) return page;
    // Other kinds start below the comment panel and a margin: with a 40-pixel panel the content
    // begins 48 pixels under the page top and is 48 pixels shorter.
    const float below = Comment.Height() + kMargin;
    return {page.Left, page.Top + below, page.Width, page.Height - below};
}

void ScreenFrame::LayoutPage() {
    const Rect page = Page();
    // The banner or comment panel is placed before ContentRect is asked, since that rectangle is
    // measured from where they now stand.
    if (kind_ == Kind::MemberView) {
        place(picMember, page.Left, page.Top + kMemberTwips / forms::Screen.TwipsPerPixelY(), page.Width,
              picMember.Height());
    } else if (HasComment()) {
        place(Comment, page.Left, page.Top, page.Width, Comment.Height());
    }
    const Rect content = ContentRect();
    if (kind_ == Kind::Comment) {
        place(picContent, content.Left, content.Top, content.Width, content.Height);
    }
    // The help panel covers the whole page; the tab switch decides whether it or the Form page is
    // seen.
    place(Help, page.Left, page.Top, page.Width, page.Height);
    // A negative content size means the screen is smaller than its margins; the content is then
    // not moved.
    if (content.Width < 0 || content.Height < 0) return;
    try {
        if (kind_ == Kind::Comment) {
            // A comment screen's content lives inside the content box, so it gets the box's inside
            // with origin 0,0 instead of screen coordinates.
            PlaceContent({0, 0, picContent.ScaleWidth(), picContent.ScaleHeight()});
        } else {
            PlaceContent(content);
        }
    } catch (const std::exception&) {
        // The content keeps its place.
    }
}

void ScreenFrame::PlaceContent(const Rect& Area) {
    if (mainList_) mainList_->Move(Area.Left, Area.Top, Area.Width, Area.Height);
}

void ScreenFrame::ShowContent(bool Visible) {
    if (mainList_) mainList_->Visible(Visible);
}

// ---- loading -----------------------------------------------------------------------------------

void ScreenFrame::KeepWeek(int32_t WeekID, const std::string& WeekDescription) {
    // The week kept here is what EditComment and the reports use; the panel's text is the view's
    // stored field for that week, trimmed.
    weekID_ = WeekID;
    weekDescription_ = WeekDescription;
    if (HasComment()) Comment.Comment(vb::Trim(modBase::GetWeekField(viewKey_, WeekID)));
}

void ScreenFrame::SetHelp(const std::vector<std::pair<std::string, std::string>>& Topics) {
    // Earlier topics are cleared so a reload does not pile up entries; topics appear in the order
    // given.
    Help.Clear();
    for (const auto& [topic, description] : Topics) Help.AddHelp(topic, description);
}

void ScreenFrame::BuildMenu(const std::vector<MenuItem>& Items) {
    // Drawing is held back while the menu is emptied and refilled, and turned on again once every
    // item is in.
    mnuAction.AutoRefresh(false);
    mnuAction.Clear();
    // The layout setting is read at each build, so a changed setting takes effect at the next
    // load; Layout then places everything in it.
    mnuAction.Layout(layoutSetting());
    for (const MenuItem& item : Items) {
        if (item.Key.empty()) {
            mnuAction.AddGap(kMenuGap);
        } else {
            mnuAction.AddMenu(item.Key, item.Caption, false, item.Image, item.CheckBox);
        }
    }
    mnuAction.AutoRefresh(true);
    Layout();
}

void ScreenFrame::ReportError(const vb::Error& e) {
    // The pointer is set back to normal first, so a busy pointer does not stay over the error box.
    forms::Screen.MousePointer(forms::vbDefault);
    modBase::ShowError(e);
}

// ---- the main window ---------------------------------------------------------------------------

frmMain* ScreenFrame::MainWindow() const {
    // A frame whose parent is not the main window falls back to the first open frmMain.
    if (auto* main = dynamic_cast<frmMain*>(Parent())) return main;
    return hostWindow();
}

void ScreenFrame::SetStatus(const std::string& Info, const std::string& Select) {
    if (frmMain* main = hostWindow()) {
        main->statusBar.PanelText("keyInfo", Info);
        main->statusBar.PanelText("keySelect", Select);
    }
}

void ScreenFrame::SetSelectStatus(const std::string& Select) {
    if (frmMain* main = hostWindow()) main->statusBar.PanelText("keySelect", Select);
}

void ScreenFrame::SetCountStatus(int32_t Count, const std::string& One, const std::string& Many) {
    // Count 1 gives "1 " plus One; any other count, 0 included, gives the number and Many: "0
    // members", "7 members".
    if (frmMain* main = hostWindow())
        main->statusBar.PanelText("keyInfo", Count == 1 ? "1 " + One : std::to_string(Count) + " " + Many);
}

bool ScreenFrame::IsAdministrator() { return modBase::CurrentSecurity == 0; }

// ---- actions -----------------------------------------------------------------------------------

void ScreenFrame::HandleCardKeys(wdIcons& List) {
    // Insert and Delete do nothing for other users; double-click and Enter are not checked here.
    List.KeyDown.Connect([this](int16_t& KeyCode, int16_t&) {
        if (!IsAdministrator()) return;
        if (KeyCode == kInsertKey) {
            AddAction();
        } else if (KeyCode == kDeleteKey) {
            DeleteAction();
        }
    });
    List.KeyPress.Connect([this, &List](int16_t& KeyAscii) {
        if (KeyAscii != kEnterKey) return;
        // Enter is consumed by zeroing the character, and opens the editor only when a card is
        // selected.
        KeyAscii = 0;
        if (!List.IconSelected().empty()) EditAction();
    });
    List.IconDblClicked.Connect([this](const std::string&) { EditAction(); });
}

bool ScreenFrame::EditComment() {
    // Non-administrators get false without a dialog. The panel's text and layout change only when
    // the dialog saved, since new text can change the panel's height.
    if (!IsAdministrator()) return false;
    auto dialog = std::make_unique<frmComment>();
    std::string text;
    const bool saved = dialog->SaveComment(viewKey_, weekID_, text);
    forms::Release(dialog);
    if (!saved) return false;
    Comment.Comment(text);
    Layout();
    return true;
}

void ScreenFrame::PrintReport(const std::string& SubType, const std::string& ItemKey, const std::string& ItemText) {
    PrintReportOf(viewKey_, SubType, ItemKey, ItemText);
}

void ScreenFrame::PrintReportOf(const std::string& ReportType, const std::string& SubType, const std::string& ItemKey,
                                const std::string& ItemText) {
    // Every report carries the week kept by KeepWeek, so it is 0 and an empty description until a
    // screen has loaded.
    reports::PrintReport(ReportType, SubType, weekID_, weekDescription_, ItemKey, ItemText);
}

#pragma once
// The frame the main window's list, comment and member screens share: a
// title banner; the action menu as a panel down the left or a strip under
// the banner, as [Settings] Layout says; and a tab strip with a Form page
// (the comment panel over the screen's content) and a Help page.
//
// A screen derives from it, builds its own content and, in LoadScreen,
// calls KeepWeek, SetHelp and BuildMenu in that order before filling its
// content. The frame places everything on every resize, on each load, after
// a comment was saved and when the comment panel opens or closes; the screen
// places its content in PlaceContent. Each placement stands alone: one that
// fails (a screen too small for its margins) leaves that control where it
// was and the next one runs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controls/usrComment.h"
#include "controls/usrHelp.h"
#include "controls/wdList.h"
#include "controls/wdMenu.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "mainwindow/Screens.h"
#include "platform/forms/PictureBox.h"

class wdIcons;
namespace vb {
class Error;
}  // namespace vb

class ScreenFrame : public ScreenControl {
public:
    enum class Kind {
        Cards,       // a card view under the comment panel
        Table,       // a table under the comment panel (or, without a view key, on the whole page)
        Comment,     // a content box under the comment panel
        MemberView,  // a member banner and a table, the member chooser in the menu; no comment
    };
    struct MenuItem {
        std::string Key;
        std::string Caption;
        std::string Image;
        bool CheckBox = false;
    };
    // A rectangle in the screen's pixels.
    struct Rect {
        float Left = 0, Top = 0, Width = 0, Height = 0;
    };

    // ContentName names the content box of a comment screen ("picFrame",
    // "picEntry"); the other kinds have none.
    ScreenFrame(forms::ControlContainer& container, std::string name, Kind kind, std::string Title, std::string ViewKey,
                const std::string& ContentName = "picFrame");
    ~ScreenFrame() override;

    forms::PictureBox picLabel;
    wdMenu mnuAction;
    wdTabs tabScreen;
    usrComment Comment;
    usrHelp Help;
    // Comment screens: what the screen shows on the Form page lies in here.
    forms::PictureBox picContent;
    // Member views: the member banner, and the chooser (a locked drop-down
    // box in the menu strip, or a list in the menu panel).
    forms::PictureBox picMember;
    wdText selMembers;
    wdList lstMembers;

    Kind FrameKind() const { return kind_; }
    const std::string& Title() const { return title_; }
    const std::string& ViewKey() const { return viewKey_; }
    int32_t WeekID() const { return weekID_; }
    const std::string& WeekDescription() const { return weekDescription_; }
    bool HasComment() const;

    // The placement of every control of the frame, then PlaceContent.
    void Layout();
    // The page area of the tab strip, and the rectangle the content gets.
    Rect Page() const;
    Rect ContentRect() const;

    // The administrator's comment of the screen for the shown week; true
    // when one was stored (the panel then shows it).
    bool EditComment();
    // The report dialog for the screen's view key (or the report type
    // given), the shown week and the selected item.
    void PrintReport(const std::string& SubType = "", const std::string& ItemKey = "",
                     const std::string& ItemText = "");
    void PrintReportOf(const std::string& ReportType, const std::string& SubType, const std::string& ItemKey,
                       const std::string& ItemText);

    // The menu's item keys and the tab keys of the frame.
    static constexpr const char* kFormTab = "keyForm";
    static constexpr const char* kHelpTab = "keyHelp";
    static constexpr const char* kChooserSlot = "keyList";

    // Geometry, in pixels.
    static constexpr int kMargin = 8;
    static constexpr int kBannerHeight = 32;
    static constexpr int kStripHeight = 28;
    static constexpr int kPanelWidth = 165;
    static constexpr int kGap = 4;
    static constexpr int kMenuGap = 8;
    static constexpr int kMemberBannerHeight = 21;

protected:
    // ---- what LoadScreen calls, in this order ----
    // Remembers the week and loads the week's comment for the view.
    void KeepWeek(int32_t WeekID, const std::string& WeekDescription);
    void SetHelp(const std::vector<std::pair<std::string, std::string>>& Topics);
    // Rebuilds the action menu in the layout [Settings] Layout names and lays
    // the screen out. An item with an empty key is a gap of 8 pixels.
    void BuildMenu(const std::vector<MenuItem>& Items);
    // "Error #n: text" with the warning icon, the pointer back to normal.
    void ReportError(const vb::Error& e);

    // The main window's status panels ("keyInfo", "keySelect").
    static void SetStatus(const std::string& Info, const std::string& Select);
    static void SetSelectStatus(const std::string& Select);
    // "keyInfo" as the count of a card screen: "1 member", "7 members".
    static void SetCountStatus(int32_t Count, const std::string& One, const std::string& Many);
    static bool IsAdministrator();
    // The main window hosting this screen, nullptr when none.
    class frmMain* MainWindow() const;

    // ---- what a screen gives the frame ----
    // A list screen's main list: it fills the content rectangle and follows
    // the page switch. A screen with more content overrides the two below.
    void UseMainList(forms::Control& List) { mainList_ = &List; }
    // The content's rectangle (screen pixels): the main list, or the content
    // box's inside for a comment screen, or a member view's table.
    virtual void PlaceContent(const Rect& Area);
    // The Form page shown (true) or the Help page (false).
    virtual void ShowContent(bool Visible);
    virtual void OnMenuClicked(const std::string& Key) {}

    // Card screens: Insert and Delete (administrator only), Enter on a
    // selected card and a double-click run these.
    void HandleCardKeys(wdIcons& List);
    virtual void AddAction() {}
    virtual void EditAction() {}
    virtual void DeleteAction() {}

    // A screen that has set-up of its own calls this first.
    void UserControl_Initialize() override;
    void UserControl_Resize() override { Layout(); }

private:
    void SetUpControls();
    void tabScreen_TabClicked(const std::string& TabKey);
    void picLabel_Paint();
    void LayoutStrip(float W, float H);
    void LayoutPanel(float W, float H);
    void LayoutPage();
    void PlaceChooser(bool Strip);
    float PixelsX(int32_t Twips) const;
    float PixelsY(int32_t Twips) const;

    Kind kind_;
    std::string title_;
    std::string viewKey_;
    int32_t weekID_ = 0;
    std::string weekDescription_;
    bool formShown_ = true;
    forms::Control* mainList_ = nullptr;
};

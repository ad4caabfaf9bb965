#pragma once
// The program's own tab strip: a row of keyed tabs along the top edge and a
// page area below, in one of three looks (0 raised, 1 sunken, 2 flat). The
// owner places its page controls at the client rectangle (twips, relative to
// the strip) and shows the page of the key TabClicked reports.
//
// Keys given to SelectTab, TabText and TabEnabled compare trimmed and
// upper-cased. Coordinates are pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/clsRECT.h"
#include "controls/modChrome.h"
#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"

struct TabRecord {
    std::string AccessChar;  // one upper-case character, or ""
    std::string Key;
    std::string Text;  // "&" marks the access character
    int32_t Width = 0;
    bool Enabled = true;
};

class wdTabs : public forms::UserControl {
public:
    enum TabStyle : int32_t { kRaised = 0, kSunken = 1, kFlat = 2 };

    explicit wdTabs(forms::ControlContainer& container, std::string name = "wdTabs", int16_t index = -1);
    ~wdTabs() override;

    void AddTab(const std::string& Key, const std::string& Text, bool Enabled = true);
    void Clear();
    void SelectTab(const std::string& TabKey);
    std::string TabSelected() const;
    int32_t TabCount() const { return static_cast<int32_t>(tabs_.size()); }
    std::string TabKey(int32_t Index) const;
    std::string TabText(const std::string& TabKey) const;
    void TabText(const std::string& TabKey, const std::string& value);
    bool TabEnabled(const std::string& TabKey) const;
    void TabEnabled(const std::string& TabKey, bool value);

    using forms::Control::Font;
    void Font(const forms::Font& value);
    int32_t Style() const { return style_; }
    void Style(int32_t value);
    int32_t TabHeight() const { return tabHeight_; }
    // Values below 12 become 12.
    void TabHeight(int32_t value);
    int32_t AppColor() const { return appColor_; }
    void AppColor(int32_t value);
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t value);
    int32_t ActiveTabColor() const { return activeTabColor_; }
    void ActiveTabColor(int32_t value);
    int32_t ActiveTextColor() const { return activeTextColor_; }
    void ActiveTextColor(int32_t value);
    int32_t InactiveTabColor() const { return inactiveTabColor_; }
    void InactiveTabColor(int32_t value);
    int32_t InactiveTextColor() const { return inactiveTextColor_; }
    void InactiveTextColor(int32_t value);

    // The page rectangle in twips.
    int32_t ClientLeft() const;
    int32_t ClientTop() const;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    // The tabs in order (for the owner's checks).
    const std::vector<TabRecord>& Tabs() const { return tabs_; }

    vb::Event<const std::string&> TabClicked;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_AccessKeyPress(int16_t KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_Terminate() override;

private:
    struct PageRect {
        int32_t left, top, width, height;
    };
    PageRect ClientPixels() const;
    static bool SameKey(const std::string& a, const std::string& b);
    int32_t LeftOf(int32_t position) const;
    int32_t MeasureTab(const std::string& Text) const;
    void MeasureAll();
    void RebuildAccessKeys();
    void Changed(const std::string& property);
    // Selects the tab when it is enabled and not selected; true when it did.
    bool TrySelect(int32_t position);

    void Paint();
    void PaintRaised(Pewterkit::_clsDC& dc, int32_t SW, int32_t SH);
    void PaintSunken(Pewterkit::_clsDC& dc, int32_t SW, int32_t SH);
    void PaintFlat(Pewterkit::_clsDC& dc, int32_t SW);
    // A caption box, embossed when the tab is disabled.
    void Caption(Pewterkit::_clsDC& dc, const TabRecord& t, int32_t left, int32_t top, int32_t width, int32_t height,
                 int32_t flags);
    void SelectFont(Pewterkit::_clsDC& dc, bool bold) const;

    std::vector<TabRecord> tabs_;
    int32_t selected_ = 0;
    int32_t style_ = kRaised;
    int32_t tabHeight_;
    int32_t appColor_;
    int32_t backColor_;
    int32_t activeTabColor_;
    int32_t activeTextColor_;
    int32_t inactiveTabColor_;
    int32_t inactiveTextColor_;
    bool hasFocus_ = false;
    clsRECT Boxes;
    modChrome::Tracker Mouse;
};

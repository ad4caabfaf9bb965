#pragma once
// The week selector on the main window's toolbar: the selected week of the
// pool as "Week #nn: mm/dd - mm/dd" with an icon for its state (open or
// completed), and a drop button that asks the host to open the drop-down
// list of all weeks. Left and Right step to the previous and next week;
// Down asks for the list.
//
// The drop-down list is a wdList the host owns and hands over through
// ListObject; the selector fills it, selects the current week in it and
// listens to its key presses and mouse releases. The host places, shows and
// hides it on RequestListOpen and RequestListClose.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/UserControl.h"
#include "platform/vb/Event.h"
#include "platform/vb/Variant.h"

class clsImages;
class wdList;

class wdWeek : public forms::UserControl {
public:
    static constexpr int32_t kButtonWidth = 16;
    static constexpr const char* kOpenImage = "sysQuestion";
    static constexpr const char* kCompletedImage = "sysLock";

    wdWeek(forms::ControlContainer& container, std::string name, int16_t index = -1);
    ~wdWeek() override;

    void ImageClass(std::shared_ptr<clsImages> ActiveImageClass);
    // The drop-down list; the selector keeps it and receives its events
    // until another list (or none) is set.
    void ListObject(wdList* ActiveListClass);

    // Reloads the weeks from the open pool and selects SelectWeekID.
    void UpdateWeek(int32_t SelectWeekID);
    void SelectPrevWeek();
    void SelectNextWeek();

    int32_t WeekCount() const { return static_cast<int32_t>(weeks_.size()); }
    int32_t WeekIndexID(int32_t WeekIndex) const;
    int32_t WeekID() const { return WeekIndexID(selected_); }
    int32_t PreviousWeekID() const { return selected_ >= 2 ? WeekIndexID(selected_ - 1) : 0; }
    vb::Variant WeekDescription() const;
    vb::Variant WeekNum() const { return selected_; }
    // The width of Text in pixels in the selector's font.
    int32_t TextWidth(const std::string& Text);

    bool Enabled() const { return forms::UserControl::Enabled(); }
    void Enabled(bool value);
    forms::Font& Font() { return forms::UserControl::Font(); }
    const forms::Font& Font() const { return forms::UserControl::Font(); }
    void Font(const forms::Font& value);
    bool ShowArrows() const { return showArrows_; }
    void ShowArrows(bool value);
    bool ShowStatus() const { return showStatus_; }
    void ShowStatus(bool value);

    bool HasFocus() const { return hasFocus_; }

    vb::Event<int32_t> WeekChanged;  // NewWeekID
    vb::Event<> WeekUpdated;
    vb::Event<> RequestListOpen;
    vb::Event<> RequestListClose;
    // What the right button asks for (the left one works the selector): the
    // host's menu or window for the week. Shift+F10 and the Menu key ask the
    // same, so that it is there without the mouse.
    vb::Event<> ContextMenu;

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
    void UserControl_Paint() override { PaintFace(); }
    void UserControl_Resize() override { PaintFace(); }
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void UserControl_DblClick() override;
    void UserControl_Terminate() override;

private:
    struct Week {
        int32_t id = 0;
        bool open = false;
        bool picksOpen = false;
        std::string description;
    };

    void LoadWeeks();
    int32_t PositionOf(int32_t weekID) const;
    void Press(int16_t Button, float X);
    void PickFromList();
    void List_KeyPress(int16_t& KeyAscii);
    void DetachList();
    void PaintFace();
    int32_t FaceWidth() const;
    int32_t FaceHeight() const;

    std::vector<Week> weeks_;
    int32_t selected_ = 0;
    bool hasFocus_ = false;
    bool dropPressed_ = false;
    bool prevPressed_ = false;
    bool nextPressed_ = false;
    int16_t lastButton_ = 0;
    int16_t lastShift_ = 0;
    float lastX_ = 0;
    float lastY_ = 0;
    bool showArrows_ = false;
    bool showStatus_ = false;
    std::shared_ptr<clsImages> images_;
    wdList* list_ = nullptr;
    int listKeyPress_ = 0;
    int listMouseUp_ = 0;
};

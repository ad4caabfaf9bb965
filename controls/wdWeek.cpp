// The week selector. Sections: weeks; properties; life and saved settings;
// keys and mouse; the drop-down list's events; painting.
#include "controls/wdWeek.h"

#include <utility>

#include "controls/modChrome.h"
#include "controls/wdList.h"
#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/win/Types.h"
#include "winsupport/Pewterkit.h"

namespace {

using namespace Pewterkit;

// Each list item's key is this prefix and the week ID, for example "key12" for week 12.
// PickFromList strips these 3 characters to get the ID back.
constexpr const char* kItemPrefix = "key";
constexpr const char* kSource = "wdWeek.UpdateWeek";

// The face, in pixels.
constexpr int32_t kIconLeft = 2;
constexpr int32_t kIconTop = 1;
// The text starts at 23, leaving room for the icon at 2. The focus rectangle starts 2 pixels left
// of the text and is 6 pixels wider than it.
constexpr int32_t kTextLeft = 23;
constexpr int32_t kTextTop = 1;
constexpr int32_t kFocusLeft = 21;
constexpr int32_t kFocusTop = 1;
constexpr int32_t kFocusExtra = 6;
// With ShowArrows the two arrow buttons take the left end and the rest of
// the face moves right by this.
constexpr int32_t kArrowsWidth = 33;

// The mouse zones at the left end (X from 0 to 16, and from 17 to 32).
constexpr float kPrevZoneRight = 16;
// Press tests the previous zone first, so this one covers X over 16 up to 32.
constexpr float kNextZoneRight = 32;

// Character codes as they arrive in the list's KeyPress.
constexpr int16_t kEnter = 13;
constexpr int16_t kLineFeed = 10;
constexpr int16_t kEscape = 27;

std::string ItemKeyOf(int32_t weekID) { return kItemPrefix + std::to_string(weekID); }

}  // namespace

// ---- weeks ------------------------------------------------------------------------------------

int32_t wdWeek::WeekIndexID(int32_t WeekIndex) const {
    // WeekIndex is 1-based; any position outside 1..WeekCount, including 0 for no selection, gives
    // ID 0.
    if (WeekIndex < 1 || WeekIndex > WeekCount()) return 0;
    return weeks_[static_cast<size_t>(WeekIndex - 1)].id;
}

vb::Variant wdWeek::WeekDescription() const {
    // An empty string stands for no selected week.
    if (selected_ < 1 || selected_ > WeekCount()) return std::string();
    return weeks_[static_cast<size_t>(selected_ - 1)].description;
}

// Gives the 1-based position of the first week with that ID, or 0 when none has it.
int32_t wdWeek::PositionOf(int32_t weekID) const {
    for (size_t i = 0; i < weeks_.size(); ++i)
        if (weeks_[i].id == weekID) return static_cast<int32_t>(i + 1);
    return 0;
}

// Reads the schedule query into the weeks and the drop-down list; raises on
// the first failure with what was read so far kept.
void wdWeek::LoadWeeks() {
    // Without a list, it raises before anything is cleared; after that, the weeks are cleared
    // before the database checks, so a later failure leaves none selected.
    if (!list_) vb::Raise(vb::err::ObjectVariableNotSet, kSource);
    list_->Clear();
    weeks_.clear();
    selected_ = 0;
    if (!modBase::PoolDatabase || !modBase::QueryCatalogue) vb::Raise(vb::err::ObjectVariableNotSet, kSource);
    auto rs = modBase::PoolDatabase->OpenRecordset(modBase::QueryCatalogue->qrySchedule(), dao::dbOpenDynaset,
                                                   dao::dbReadOnly);
    // The DAO engine is asked to release its read locks before the rows are read.
    dao::DBEngine::Idle(dao::dbFreeLocks);
    while (!rs->Eof()) {
        Week w;
        w.id = rs->Fields("WeekID").Value().ToLong();
        w.open = rs->Fields("IsWeekOpen").Value().ToBool();
        w.picksOpen = rs->Fields("IsNetworkOpen").Value().ToBool();
        // For example, the third week read gets "Week #03: " followed by its DateRange; "00" pads
        // to two digits.
        w.description = "Week #" + vb::Format(static_cast<double>(WeekCount() + 1), "00") + ": " +
                        rs->Fields("DateRange").Value().Text();
        weeks_.push_back(w);
        list_->AddItem(ItemKeyOf(w.id), w.description, w.open ? kOpenImage : kCompletedImage);
        rs->MoveNext();
    }
    rs->Close();
}

void wdWeek::UpdateWeek(int32_t SelectWeekID) {
    // The week shown before the reload decides below which event is raised.
    const int32_t before = WeekID();
    try {
        LoadWeeks();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, modFile::ProductTitle);
        return;
    }
    selected_ = PositionOf(SelectWeekID);
    list_->SelectItem(ItemKeyOf(SelectWeekID));
    PaintFace();
    // For example, with week 7 shown: reloading with 7 raises WeekUpdated, with 8 raises
    // WeekChanged(8), and with an ID not in the schedule leaves selected_ at 0 and raises
    // WeekChanged(0).
    if (selected_ > 0 && WeekID() == before && before > 0)
        WeekUpdated();
    else
        WeekChanged(WeekID());
}

void wdWeek::SelectPrevWeek() {
    // Does nothing with no selection or at the first week.
    if (selected_ < 2) return;
    --selected_;
    PaintFace();
    WeekChanged(WeekID());
}

void wdWeek::SelectNextWeek() {
    // Does nothing at the last week, or when there are no weeks (0 ≥ 0).
    if (selected_ >= WeekCount()) return;
    ++selected_;
    PaintFace();
    WeekChanged(WeekID());
}

// ---- properties -------------------------------------------------------------------------------

void wdWeek::ImageClass(std::shared_ptr<clsImages> ActiveImageClass) { images_ = std::move(ActiveImageClass); }

// Any previous list is disconnected first, so only one list's events reach the selector.
void wdWeek::ListObject(wdList* ActiveListClass) {
    DetachList();
    list_ = ActiveListClass;
    if (!list_) return;
    // The handlers capture this; DetachList removes them, which UserControl_Terminate does, so the
    // list stops calling into the selector.
    listKeyPress_ = list_->KeyPress.Connect([this](int16_t& ascii) { List_KeyPress(ascii); });
    // A mouse release in the list picks the week under it and then asks the host to close the
    // list.
    listMouseUp_ = list_->MouseUp.Connect([this](int16_t&, int16_t&, float&, float&) {
        PickFromList();
        RequestListClose();
    });
}

void wdWeek::DetachList() {
    if (!list_) return;
    list_->KeyPress.Disconnect(listKeyPress_);
    list_->MouseUp.Disconnect(listMouseUp_);
    list_ = nullptr;
}

int32_t wdWeek::TextWidth(const std::string& Text) {
    // A 1×1 buffer is enough to measure with; 0 is returned if it cannot be set up.
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), 1, 1)) return 0;
    dc->ChangeFont(Font().Name(), Font().Size(), ToVB(Font().Bold()), ToVB(Font().Italic()), ToVB(Font().Underline()),
                   ToVB(Font().Strikethrough()));
    return dc->TextWidth(Text);
}

void wdWeek::Enabled(bool value) {
    PropertyChanged("Enabled");
    forms::UserControl::Enabled(value);
    PaintFace();
}

void wdWeek::Font(const forms::Font& value) {
    forms::UserControl::Font(value);
    PropertyChanged("Font");
    PaintFace();
}

void wdWeek::ShowArrows(bool value) {
    showArrows_ = value;
    PropertyChanged("ShowArrows");
    PaintFace();
}

void wdWeek::ShowStatus(bool value) {
    showStatus_ = value;
    PropertyChanged("ShowStatus");
    PaintFace();
}

// ---- life and saved settings ------------------------------------------------------------------

wdWeek::wdWeek(forms::ControlContainer& container, std::string name, int16_t index)
    : forms::UserControl(container, std::move(name), index) {
    // Pixel scale makes X, ScaleWidth and ScaleHeight match the pixel constants above.
    ScaleMode(forms::vbPixels);
    forms::UserControl::BackColor(forms::vbWindowBackground);
}

wdWeek::~wdWeek() { UserControl_Terminate(); }

void wdWeek::UserControl_Initialize() {}

void wdWeek::UserControl_InitProperties() { forms::UserControl::Font(Ambient().Font()); }

// ShowArrows and ShowStatus are not kept: they start off in every run.
void wdWeek::UserControl_ReadProperties(const forms::PropertyBag& PropBag) {
    forms::UserControl::Font(PropBag.ReadProperty("Font", Ambient().Font()));
    forms::UserControl::Enabled(PropBag.ReadProperty("Enabled", true).ToBool());
}

void wdWeek::UserControl_WriteProperties(forms::PropertyBag& PropBag) {
    // The defaults are passed so an unchanged value need not be written.
    PropBag.WriteProperty("Enabled", Enabled(), true);
    PropBag.WriteProperty("Font", Font(), Ambient().Font());
}

void wdWeek::UserControl_EnterFocus() {
    hasFocus_ = true;
    PaintFace();
}

void wdWeek::UserControl_ExitFocus() {
    hasFocus_ = false;
    PaintFace();
}

void wdWeek::UserControl_Terminate() {
    // Called from the destructor as well.
    DetachList();
    images_.reset();
}

// ---- keys and mouse ------------------------------------------------------------------------------

void wdWeek::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {
    switch (KeyCode) {
        case forms::vbKeyLeft: SelectPrevWeek(); break;
        case forms::vbKeyRight: SelectNextWeek(); break;
        // Down does not open the list itself; the host places and shows it.
        case forms::vbKeyDown: RequestListOpen(); break;
        // Shift+F10 and the Menu key ask for what the right button offers.
        case win::VK_APPS: ContextMenu(); break;
        case forms::vbKeyF10:
            if (Shift == forms::vbShiftMask) ContextMenu();
            break;
        default: break;
    }
}

void wdWeek::Press(int16_t Button, float X) {
    // Only the left button works the face. For example, with w 150: X 0 to 16 goes back a week,
    // over 16 to 32 goes forward (only with ShowArrows), and 134 to 150 asks for the list.
    if (Button != forms::vbLeftButton) return;
    const auto w = static_cast<float>(FaceWidth());
    if (X >= 0 && X <= kPrevZoneRight) {
        if (!showArrows_) return;
        prevPressed_ = true;
        PaintFace();
        SelectPrevWeek();
    } else if (X >= 0 && X <= kNextZoneRight) {
        if (!showArrows_) return;
        nextPressed_ = true;
        PaintFace();
        SelectNextWeek();
    } else if (X >= w - kButtonWidth && X <= w) {
        dropPressed_ = true;
        PaintFace();
        RequestListOpen();
    }
}

void wdWeek::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float /*Y*/) {
    // The button is kept for UserControl_DblClick; its point comes from the last mouse move.
    lastButton_ = Button;
    lastShift_ = Shift;
    Press(Button, X);
}

void wdWeek::UserControl_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
    lastX_ = X;
    lastY_ = Y;
}

void wdWeek::UserControl_MouseUp(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
    // Any release clears all pressed flags, so the next paint draws the buttons raised.
    dropPressed_ = prevPressed_ = nextPressed_ = false;
    PaintFace();
    // The right button does nothing here; the host may offer something on it.
    if (Button == forms::vbRightButton) ContextMenu();
}

// The second press of a double click comes without a point of its own.
void wdWeek::UserControl_DblClick() { Press(lastButton_, lastX_); }

// ---- the drop-down list's events ---------------------------------------------------------------------

void wdWeek::PickFromList() {
    if (!list_) return;
    const std::string key = list_->CurrentItem();
    // For example, "key12" gives 12; a key of 3 characters or fewer gives Val of an empty string,
    // which is 0.
    const auto id = static_cast<int32_t>(vb::Val(key.size() > 3 ? key.substr(3) : std::string()));
    const int32_t p = PositionOf(id);
    // An ID not among the weeks, or the week already shown, changes nothing and raises nothing.
    if (p == 0 || p == selected_) return;
    selected_ = p;
    PaintFace();
    WeekChanged(WeekID());
}

void wdWeek::List_KeyPress(int16_t& KeyAscii) {
    // Enter or line feed is consumed (set to 0) and picks the current item; Escape only asks for
    // the list to close.
    if (KeyAscii == kEnter || KeyAscii == kLineFeed) {
        KeyAscii = 0;
        PickFromList();
    } else if (KeyAscii == kEscape) {
        RequestListClose();
    }
}

// ---- painting -------------------------------------------------------------------------------------

int32_t wdWeek::FaceWidth() const { return static_cast<int32_t>(vb::RoundHalfEven(ScaleWidth())); }
// ScaleWidth and ScaleHeight are in pixels and are rounded half to even, for example 150.5 to 150.
int32_t wdWeek::FaceHeight() const { return static_cast<int32_t>(vb::RoundHalfEven(ScaleHeight())); }

void wdWeek::PaintFace() {
    // When modChrome::PaintWhenShown returns true for the window, nothing is drawn here.
    if (modChrome::PaintWhenShown(hWnd())) return;
    const int32_t w = FaceWidth();
    const int32_t h = FaceHeight();
    auto dc = New<_clsDC>();
    if (!dc->SetupDC(hDC(), w, h)) return;
    dc->Backcolor(forms::vbWindowBackground);
    dc->ChangeFont(Font().Name(), Font().Size());
    const bool enabled = Enabled();
    // A disabled selector draws every button greyed and never pushed.
    const int32_t inactive = enabled ? 0 : DFCS_INACTIVE;
    int32_t shift = 0;
    if (showArrows_) {
        dc->DrawControl(0, 0, kButtonWidth, h, DFC_SCROLL,
                        DFCS_SCROLLLEFT | inactive | (enabled && prevPressed_ ? DFCS_PUSHED : 0));
        dc->DrawControl(kButtonWidth, 0, kButtonWidth, h, DFC_SCROLL,
                        DFCS_SCROLLRIGHT | inactive | (enabled && nextPressed_ ? DFCS_PUSHED : 0));
        // Two 16-pixel arrow buttons plus 1 pixel; for example, the icon then sits at 35, the text
        // at 56 and the focus rectangle at 54.
        shift = kArrowsWidth;
    }
    dc->DrawControl(w - kButtonWidth, 0, kButtonWidth, h, DFC_SCROLL,
                    DFCS_SCROLLDOWN | inactive | (enabled && dropPressed_ ? DFCS_PUSHED : 0));
    // When disabled or with no week selected, only the buttons are drawn.
    if (enabled && selected_ > 0) {
        const Week& week = weeks_[static_cast<size_t>(selected_ - 1)];
        if (images_)
            images_->DrawImage(std::string(week.open ? kOpenImage : kCompletedImage), dc->hDC(), shift + kIconLeft,
                               kIconTop, forms::vbWindowBackground, clsImages::kDrawOnBackground);
        dc->TextColor(forms::vbWindowText);
        // The text is given the width between its start and the right edge, w − shift − 23.
        dc->DrawText(shift + kTextLeft, kTextTop, w - shift - kTextLeft, h, week.description);
        if (hasFocus_)
            dc->DrawFocus(shift + kFocusLeft, kFocusTop, dc->TextWidth(week.description) + kFocusExtra, h - 2);
    }
    // The finished buffer is copied to the control in one step.
    dc->Blast(0, 0);
}

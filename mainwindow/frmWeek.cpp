/*
 * Shows and changes the open or closed status and the network access of one schedule week.
 * ChangeWeekStatus loads the form, sets each option group from the week's stored flags and shows
 * it modally over the main window. Afterwards it returns true only when a save closed the week,
 * and sets UpdateWinnings when the payouts box was checked. Option clicks keep the two groups
 * consistent and redraw the status and network icons. SaveWeek writes both flags to tblSchedule.
 * In the same transaction it either clears the week's ranks on reopening or computes the standings
 * on closing, then refreshes the main window's week selector.
 */
#include "mainwindow/frmWeek.h"

#include <exception>
#include <memory>
#include <string>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "scoring/clsResults.h"

namespace {

constexpr const char* kCaption = "Week Information";
constexpr const char* kOverview =
    "When the week is open, member picks and game scores can be entered into the database.  When the week is "
    "closed, the pool standings get calculated.  If the Recompute Winning Payouts is checked, then the program "
    "will calculate the winning payouts based on the Payout Settings in Pool Setup.";
constexpr const char* kNetworkHelp =
    "When the network is open, members can enter their picks.  The pool administrator should close the network "
    "when all the picks are entered in order to prevent them from being changed.";
constexpr const char* kWeekNotFound = "Unable to locate the week information in the database.";

// These keys are handed to the image library by DrawIcon; an empty key draws nothing.
constexpr const char* kOpenImage = "sysKey";
constexpr const char* kClosedImage = "sysLock";
constexpr const char* kNetworkOpenImage = "sysNetwork";
constexpr const char* kNetworkClosedImage = "sysDisabled";

constexpr int32_t kHelpBack = 0xE0FFFF;    // RGB(255, 255, 224)
constexpr int32_t kHelpBorder = 0x00C0C0;  // RGB(192, 192, 0)
constexpr int32_t kHelpText = 0x000000;
constexpr int32_t kHelpTopic = 0x008000;  // RGB(0, 128, 0)

// The window as laid out, in twips.
struct Box {
    float left, top, width, height;
};
constexpr float kOuterWidth = 7365;
constexpr float kOuterHeight = 4350;
constexpr Box kHelpBox{120, 120, 3135, 3555};
constexpr Box kTabsBox{3420, 120, 3795, 3555};
constexpr Box kWeekLabel{60, 60, 3495, 285};
constexpr Box kStatusFrame{90, 510, 3555, 1395};
constexpr Box kNetworkFrame{90, 2070, 3555, 975};
constexpr Box kWinnings{900, 960, 2475, 255};
constexpr Box kSaveButton{5100, 3840, 1005, 405};
constexpr Box kCancelButton{6105, 3840, 1005, 405};
constexpr float kOptionLeft = 570;
constexpr float kOptionWidth = 2900;
constexpr float kOptionHeight = 255;
constexpr float kStatusOptionTops[] = {240, 600};
constexpr float kNetworkOptionTops[] = {240, 570};
// The icon is 16 pixels on each side, converted because the frames lay out in twips.
constexpr float kIconSide = 16 * forms::kTwipsPerPixel;

void place(forms::Control& c, const Box& b) { c.Move(b.left, b.top, b.width, b.height); }

}  // namespace

frmWeek::frmWeek(frmMain& Main) : forms::Form("frmWeek"), main_(Main) {
    // Each index gets one option in each group. kStatusOptionTops and kNetworkOptionTops are
    // indexed by these values, so the values must stay within their two entries.
    for (int16_t i : {kOpen, kClosed}) {
        OptStatus.Add(std::make_unique<forms::OptionButton>(StatusFrame, "OptStatus", i));
        optNetwork.Add(std::make_unique<forms::OptionButton>(NetworkFrame, "optNetwork", i));
    }
    // A status click passes its index so the handler knows which choice was made. A network click
    // only redraws its icon.
    OptStatus.OnEach([this](forms::OptionButton& option, int16_t index) {
        option.Click.Connect([this, index] { OptStatus_Click(index); });
    });
    optNetwork.OnEach([this](forms::OptionButton& option, int16_t) {
        option.Click.Connect([this] { DrawIcon(picNetwork, NetworkImage()); });
    });
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
}

frmWeek::~frmWeek() = default;

bool frmWeek::ChangeWeekStatus(int32_t WeekID, bool& UpdateWinnings) {
    weekID_ = WeekID;
    weekClosed_ = false;
    Load();
    OptStatus(modBase::IsWeekOpen(WeekID) ? kOpen : kClosed).Value(true);
    optNetwork(modBase::IsNetworkOpen(WeekID) ? kOpen : kClosed).Value(true);
    Show(forms::vbModal, &main_);
    // Cancel, a failed save, or saving the week as open all return false, and UpdateWinnings is
    // left untouched.
    if (!weekClosed_) return false;
    // UpdateWinnings is only ever set to true here; otherwise the caller's value is kept.
    if (chkWinnings.Value() == forms::vbChecked) UpdateWinnings = true;
    return true;
}

void frmWeek::Form_Load() {
    LayOutWindow();
    LayOutPage();
}

void frmWeek::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmWeek::LayOutWindow() {
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    ScaleMode(forms::vbTwips);
    Width(kOuterWidth);
    Height(kOuterHeight);
    Icon(main_.Icon());

    place(Help, kHelpBox);
    Help.RoundedCorners(true);
    Help.AppColor(forms::vbButtonFace);
    Help.BackColor(kHelpBack);
    Help.BorderColor(kHelpBorder);
    Help.TextColor(kHelpText);
    Help.TopicColor(kHelpTopic);
    Help.AddHelp("Overview", kOverview);
    Help.AddHelp("Network", kNetworkHelp);
    // Changing the height lays the panel out again for its new text.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);

    place(Tabs, kTabsBox);
    Tabs.AddTab("keyWeek", "Week &Status");
    Tabs.SelectTab("keyWeek");
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    picFrame.ScaleMode(forms::vbTwips);
    // The page is laid over the tab control's client area. Client coordinates are offset by the
    // tabs' own position because both sit on the form.
    picFrame.Move(Tabs.Left() + static_cast<float>(Tabs.ClientLeft()),
                  Tabs.Top() + static_cast<float>(Tabs.ClientTop()), static_cast<float>(Tabs.ClientWidth()),
                  static_cast<float>(Tabs.ClientHeight()));
    // Brought to the front so the page is drawn above the tab control it covers.
    picFrame.ZOrder(forms::vbBringToFront);

    cmdSave.Caption("&OK");
    cmdSave.Default(true);
    place(cmdSave, kSaveButton);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    place(cmdCancel, kCancelButton);
}

void frmWeek::LayOutPage() {
    lblWeek.BorderStyle(forms::vbBorderSingle);
    lblWeek.Alignment(forms::vbCenter);
    lblWeek.Font().Bold(true);
    lblWeek.BackColor(forms::vbWindowBackground);
    lblWeek.UseMnemonic(false);
    // The caption comes from the main window's week selector. With mnemonics off, an & in the
    // description shows as written.
    lblWeek.Caption(main_.weekSelector.WeekDescription().Text());
    place(lblWeek, kWeekLabel);

    StatusFrame.Caption("Status:");
    NetworkFrame.Caption("Network:");
    for (forms::Frame* frame : {&StatusFrame, &NetworkFrame}) {
        frame->Font().Bold(true);
        frame->BackColor(forms::vbButtonFace);
    }
    place(StatusFrame, kStatusFrame);
    place(NetworkFrame, kNetworkFrame);

    OptStatus(kOpen).Caption(" Open (Enter Member Selections)");
    OptStatus(kClosed).Caption(" Closed (Compile Member Points)");
    optNetwork(kOpen).Caption(" Open (Network Access Allowed)");
    optNetwork(kClosed).Caption(" Closed (Network Access Denied)");
    for (int16_t i : {kOpen, kClosed}) {
        OptStatus(i).Move(kOptionLeft, kStatusOptionTops[i], kOptionWidth, kOptionHeight);
        optNetwork(i).Move(kOptionLeft, kNetworkOptionTops[i], kOptionWidth, kOptionHeight);
        for (forms::OptionButton* option : {&OptStatus(i), &optNetwork(i)}) {
            option->Font().Bold(false);
            option->BackColor(forms::vbButtonFace);
        }
    }
    chkWinnings.Caption("Recompute Winning Payouts");
    chkWinnings.Font().Bold(false);
    chkWinnings.BackColor(forms::vbButtonFace);
    // The payouts box starts disabled; only choosing Closed enables it.
    chkWinnings.Enabled(false);
    place(chkWinnings, kWinnings);

    // Each icon box is centred left of its options.
    const float iconLeft = kOptionLeft / 2 - kIconSide / 2;
    // The midpoint between the top of the first option and the bottom of the second: (240 + 600 +
    // 255) / 2 = 547.5.
    const float statusMiddle = (kStatusOptionTops[kOpen] + kStatusOptionTops[kClosed] + kOptionHeight) / 2;
    for (forms::PictureBox* box : {&picStatus, &picNetwork}) {
        box->BorderStyle(forms::vbBorderNone);
        box->BackColor(forms::vbButtonFace);
        box->ScaleMode(forms::vbPixels);
        box->AutoRedraw(true);
    }
    picStatus.Move(iconLeft, statusMiddle - kIconSide / 2, kIconSide, kIconSide);
    // The network icon is centred on the frame's height: 975 / 2 = 487.5.
    picNetwork.Move(iconLeft, kNetworkFrame.height / 2 - kIconSide / 2, kIconSide, kIconSide);
}

std::string frmWeek::StatusImage() const {
    if (OptStatus(kOpen).Value()) return kOpenImage;
    // Returns "" when neither option is set, so DrawIcon only clears the box.
    return OptStatus(kClosed).Value() ? kClosedImage : "";
}

std::string frmWeek::NetworkImage() const {
    if (optNetwork(kOpen).Value()) return kNetworkOpenImage;
    return optNetwork(kClosed).Value() ? kNetworkClosedImage : "";
}

void frmWeek::DrawIcon(forms::PictureBox& box, const std::string& image) {
    try {
        box.Cls();
        // Drawing is skipped when the key is empty or no image library is loaded, which leaves the
        // box cleared.
        if (!image.empty() && modBase::ImageLibrary)
            modBase::ImageLibrary->DrawImage(vb::Variant(image), box.hDC(), 0, 0, forms::vbButtonFace,
                                             clsImages::kDrawOnBackground);
        box.Refresh();
    } catch (const std::exception&) {
        // An icon that cannot be drawn leaves the box empty.
    }
}

void frmWeek::OptStatus_Click(int16_t Index) {
    // Reopening allows network access again and clears and disables the payouts box, because
    // payouts are only computed on closing.
    if (Index == kOpen) {
        optNetwork(kOpen).Enabled(true);
        chkWinnings.Value(forms::vbUnchecked);
        chkWinnings.Enabled(false);
    } else {
        // A closed week takes no more picks.
        optNetwork(kOpen).Enabled(false);
        // Closing forces network access closed.
        optNetwork(kClosed).Value(true);
        chkWinnings.Enabled(true);
        chkWinnings.Value(forms::vbChecked);
    }
    DrawIcon(picStatus, StatusImage());
}

void frmWeek::cmdSave_Click() {
    // The hourglass stays on while the week is saved. The message paths of SaveWeek set it back.
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        SaveWeek();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmWeek::SaveWeek() {
    // The choice is read once, so the flags and the follow-up work agree.
    const bool weekOpen = OptStatus(kOpen).Value();
    auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", weekID_);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    // With no schedule row nothing is written and the dialog stays open.
    if (rs->NoMatch()) {
        rs->Close();
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kWeekNotFound, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    // Stays true on the reopening path, which has no result of its own.
    bool completed = true;
    {
        // The flags and what follows from them are one change: a failure
        // anywhere leaves the week as it was.
        dao::TransactionGuard transaction(modBase::ProgramWorkspace());
        rs->Edit();
        rs->Fields("IsWeekOpen") = vb::Variant(weekOpen);
        rs->Fields("IsNetworkOpen") = vb::Variant(optNetwork(kOpen).Value());
        rs->Update();
        if (weekOpen) {
            const std::string week = std::to_string(weekID_);
            // Reopening clears Rank and Trail for this week in both tables; for week 7 the
            // condition reads "WHERE WeekID=7;". dbFailOnError turns a failed update into an
            // exception, so Commit is never reached.
            modBase::Pool().Execute("UPDATE tblWeek SET Rank=0, Trail='' WHERE WeekID=" + week + ";",
                                    dao::dbFailOnError);
            modBase::Pool().Execute("UPDATE tblSeason SET Rank=0, Trail='' WHERE WeekID=" + week + ";",
                                    dao::dbFailOnError);
        } else {
            clsResults results;
            // A false result leaves the transaction uncommitted, so the flags written above are
            // not kept either.
            completed = results.CalculateWeekStandings(weekID_, chkWinnings.Value() == forms::vbChecked);
        }
        if (completed) transaction.Commit();
    }
    rs->Close();
    if (!completed) {
        // The computation has shown its error; the week is as it was.
        forms::Screen.MousePointer(forms::vbDefault);
        return;
    }
    // Set only once a save has completed, and true only when it stored a closed week.
    weekClosed_ = !weekOpen;
    // The main window's selector is refreshed for this week, so it shows the new status.
    main_.weekSelector.UpdateWeek(weekID_);
    Hide();
}

// Cancel leaves weekClosed_ false, so ChangeWeekStatus returns false.
void frmWeek::cmdCancel_Click() { Hide(); }

/*
 * Edits the comment that a pool view keeps for its weeks, in a modal dialog. SaveComment loads the
 * form, fills it with the stored text for one week and shows it over the main window. Once OK or
 * Cancel hides it, WriteComment stores the trimmed text either in that week alone or in every
 * week. viewKey_ holds the view's field name and saved_ holds the OK choice from the modal show
 * until the write.
 */
#include "mainwindow/frmComment.h"

#include <exception>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kCaption = "Comment...";
constexpr const char* kWeekGone = "The week of this comment is no longer in the pool; the comment was not saved.";
// Client area and fields, in pixels.
constexpr int kWidth = 462;
constexpr int kHeight = 251;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kCheckHeight = 21;

// The main window while it is loaded, else the active window.
forms::Form* mainWindow() {
    // This is the owner for the modal show: the window named frmMain if it is loaded, otherwise
    // whatever window is active.
    for (forms::Form* f : forms::Forms())
        if (f->Name() == "frmMain") return f;
    return forms::Screen.ActiveForm();
}

}  // namespace

frmComment::frmComment() : forms::Form("frmComment") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    // Places the caret after the last character on focus instead of selecting the text, so typing
    // adds to the existing comment.
    txtComment.GotFocus.Connect([this] { txtComment.SelStart(static_cast<int32_t>(vb::Len(txtComment.Text()))); });
}

frmComment::~frmComment() = default;

void frmComment::Form_Load() {
    Icon(nullptr);
    Caption(kCaption);
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    // The window size is set in twips from pixel constants before ScaleMode switches the layout
    // below to pixels.
    Width(static_cast<float>(kWidth * forms::Screen.TwipsPerPixelX()));
    Height(static_cast<float>(kHeight * forms::Screen.TwipsPerPixelY()));
    ScaleMode(forms::vbPixels);
    const float width = ScaleWidth() - 2 * kMargin;
    const float buttonTop = ScaleHeight() - kMargin - kButtonHeight;
    lblComment.Caption("Add Comment:");
    lblComment.Move(kMargin, kMargin, width, kLabelHeight);
    txtComment.ScrollBars(forms::vbVertical);
    const float textTop = kMargin + kLabelHeight + 4;
    // The text box takes whatever height is left between the label and the checkbox above the
    // buttons.
    txtComment.Move(kMargin, textTop, width, buttonTop - kMargin - kCheckHeight - 4 - textTop);
    chkSave.Caption("Save Comment For This &Week Only");
    chkSave.Value(forms::vbUnchecked);
    chkSave.Move(kMargin, buttonTop - kMargin - kCheckHeight + 4, width, kCheckHeight);
    cmdSave.Caption("&OK");
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(ScaleWidth() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    cmdSave.Move(ScaleWidth() - 2 * kMargin - 2 * kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
}

bool frmComment::SaveComment(const std::string& ViewKey, int32_t WeekID, std::string& Text) {
    viewKey_ = ViewKey;
    saved_ = false;
    // Load runs before the values are set, so Form_Load's defaults do not overwrite them. The
    // buttons call Hide instead of Unload, which keeps the controls readable after the modal Show
    // returns.
    Load();
    chkSave.Value(forms::vbUnchecked);
    txtComment.Text(modBase::GetWeekField(ViewKey, WeekID));
    Show(forms::vbModal, mainWindow());
    // Cancel leaves saved_ false, so nothing is written. Cancel and a failed write both return
    // false and leave Text as it was.
    if (!saved_ || !WriteComment(WeekID)) return false;
    Text = vb::Trim(txtComment.Text());
    return true;
}

void frmComment::cmdSave_Click() {
    saved_ = true;
    Hide();
}

void frmComment::cmdCancel_Click() { Hide(); }

bool frmComment::WriteComment(int32_t WeekID) {
    const std::string text = vb::Trim(txtComment.Text());
    try {
        if (chkSave.Value() == forms::vbChecked) {
            WriteWeek(WeekID, text);
        } else {
            WriteEveryWeek(text);
        }
        return true;
    } catch (const std::exception& e) {
        forms::Screen.MousePointer(forms::vbDefault);
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

void frmComment::WriteWeek(int32_t WeekID, const std::string& Text) {
    auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", WeekID);
    // Frees the engine's read locks after the seek and before the edit.
    dao::DBEngine::Idle(dao::dbFreeLocks);
    // A week that has gone stores nothing, and the caller must not show the
    // text as if it had been kept.
    if (rs->NoMatch()) {
        rs->Close();
        // Thrown as a vb::Error so that WriteComment shows the message and returns false.
        throw vb::Error(dao::err::NoCurrentRecord, "frmComment", kWeekGone);
    }
    dao::TransactionGuard transaction(modBase::ProgramWorkspace());
    rs->Edit();
    rs->Fields(viewKey_).Value(vb::Variant(Text));
    rs->Update();
    transaction.Commit();
    rs->Close();
}

void frmComment::WriteEveryWeek(const std::string& Text) {
    auto rs = modBase::Pool().OpenRecordset("tblSchedule", dao::dbOpenTable);
    // Every week in one transaction: a failure at any week leaves them all
    // with the comment they had.
    dao::TransactionGuard transaction(modBase::ProgramWorkspace());
    // Walks the table from its first record. An empty table writes nothing, yet still commits and
    // counts as success.
    while (!rs->Eof()) {
        rs->Edit();
        rs->Fields(viewKey_).Value(vb::Variant(Text));
        rs->Update();
        rs->MoveNext();
    }
    transaction.Commit();
    rs->Close();
}

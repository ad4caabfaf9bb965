/*
 * Lets a member set a new password. ChangePassword records the member ID, loads the form and shows
 * it modally, then reads confirmed_ once the modal loop ends and unloads the form. OK compares the
 * two boxes ignoring case and surrounding spaces. StorePassword then finds the member's row by
 * primary key and writes the trimmed text inside a workspace transaction. confirmed_ is the only
 * result passed back, and it is reset before each showing.
 */
#include "mainwindow/frmPassword.h"

#include <exception>
#include <string>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kCaption = "Change Password...";
constexpr const char* kOverview =
    "Network users can change their passwords by using this form.\r\n\r\n"
    "A password has a limit of 10 characters, but can be composed of any combination of characters or numbers.\r\n\r\n"
    "Passwords are not case sensitive.";
constexpr const char* kMismatch =
    "The new password and its confirmation do not match.  Plase try to re-enter your password.";

// The page's fields, in pixels.
constexpr int kLeft = 8;
constexpr int kLabelWidth = 110;
constexpr int kRowHeight = 21;
constexpr int kNewTop = 24;
constexpr int kConfirmTop = 60;
constexpr int kBoxWidth = 120;

// Both boxes are reduced to this form before comparing, so " abc" and "ABC " match because each
// becomes "ABC". The stored text is only trimmed, so its case is kept.
std::string compared(const std::string& password) { return vb::UCase(vb::Trim(password)); }

}  // namespace

frmPassword::frmPassword() : forms::Form("frmPassword") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    newPassword.GotFocus.Connect([this] { modBase::SelectAllText(newPassword); });
    cfmPassword.GotFocus.Connect([this] { modBase::SelectAllText(cfmPassword); });
    newPassword.KeyPress.Connect([this](int16_t& key) { modBase::FocusNextOnEnter(key, cfmPassword); });
    cfmPassword.KeyPress.Connect([this](int16_t& key) { modBase::FocusNextOnEnter(key, cmdSave); });
}

frmPassword::~frmPassword() = default;

void frmPassword::Form_Load() {
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyPass", "&Passwords",
                        kOverview);
    // OK is not the default button: Enter moves between the boxes and onto OK.
    cmdSave.Default(false);
    lblNew.Caption("New Password:");
    lblConfirm.Caption("Confirm Password:");
    for (forms::Label* label : {&lblNew, &lblConfirm}) label->BackStyle(forms::vbTransparent);
    lblNew.Move(kLeft, kNewTop + 3, kLabelWidth, kRowHeight);
    lblConfirm.Move(kLeft, kConfirmTop + 3, kLabelWidth, kRowHeight);
    for (forms::TextBox* box : {&newPassword, &cfmPassword}) {
        box->PasswordChar("*");
        // Typing stops at kPasswordLength characters, which is 10.
        box->MaxLength(kPasswordLength);
        box->Font().Bold(true);
    }
    newPassword.Move(kLeft + kLabelWidth, kNewTop, kBoxWidth, kRowHeight);
    cfmPassword.Move(kLeft + kLabelWidth, kConfirmTop, kBoxWidth, kRowHeight);
}

bool frmPassword::ChangePassword(int32_t MemID) {
    // Reset before Load so that a result from an earlier showing can never be returned for this
    // one.
    memID_ = MemID;
    confirmed_ = false;
    Load();
    Show(forms::vbModal, forms::Screen.ActiveForm());
    // Taken while the form is still loaded, because Unload follows.
    const bool confirmed = confirmed_;
    Unload();
    return confirmed;
}

void frmPassword::cmdSave_Click() {
    // On a mismatch nothing is stored and the dialog stays open for another try.
    if (compared(newPassword.Text()) != compared(cfmPassword.Text())) {
        modFile::ShowMessage(kMismatch, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    try {
        // A member without a row has no password to change: nothing is reported as changed.
        confirmed_ = StorePassword(vb::Trim(newPassword.Text()));
    } catch (const std::exception& e) {
        // A failed store reports the error and keeps the dialog open. confirmed_ stays false, so a
        // later Cancel returns false.
        confirmed_ = false;
        modBase::ShowError(vb::FromException(e));
        return;
    }
    // Hiding ends the modal Show inside ChangePassword, which then returns confirmed_.
    Hide();
}

bool frmPassword::StorePassword(const std::string& Password) {
    // Index and Seek work on a table-type recordset, so the table is opened as one.
    auto members = modBase::PoolDatabase->OpenRecordset("tblMembers", dao::dbOpenTable);
    members->Index("PrimaryKey");
    members->Seek("=", memID_);
    // Frees the read locks that the seek took before the row is edited.
    dao::DBEngine::Idle(dao::dbFreeLocks);
    const bool found = !members->NoMatch();
    if (found) {
        // The edit is kept only through Commit. An exception from Edit or Update leaves the
        // guard's scope without reaching Commit.
        dao::TransactionGuard transaction(modBase::ProgramWorkspace());
        members->Edit();
        members->Fields("Password") = vb::Variant(Password);
        members->Update();
        transaction.Commit();
    }
    members->Close();
    return found;
}

void frmPassword::cmdCancel_Click() {
    // Cancel always reports that no change was made, even after an earlier failed try.
    confirmed_ = false;
    Hide();
}

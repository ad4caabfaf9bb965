/*
 * Runs the pool login dialog. LoginOK loads the form, then Fill shows the file path, reads the
 * pool's ID and the members who may log in into the combo box and candidates_, and preselects the
 * member and password remembered for that pool in the pool INI file. With no candidate it returns
 * false without showing. cmdSave_Click compares the typed password with the selected candidate's,
 * both trimmed and upper-cased. On a match it sets the current member's ID, level and name and
 * writes the remembered choice. Every try counts, and the dialog hides after a match or after
 * kMaxAttempts tries; loggedIn_ is what LoginOK then returns.
 */
#include "mainwindow/frmLogin.h"

#include <exception>
#include <memory>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "mainwindow/modPathBox.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

namespace PoolSection = modBase::PoolIni::PoolSection;

constexpr const char* kCaption = "Database Login";
constexpr const char* kOverview =
    "Welcome to Pickwarden.\r\n\r\nThe Pool Administrator has requested you login before you can access the "
    "database.\r\n\r\nPasswords are not case sensitive.";
constexpr const char* kNoMember = "A member needs to be selected from the list.";
constexpr const char* kNotAuthenticated = "Unable to properly authenticate your access to the database.";
constexpr const char* kNobody =
    "No member can log in to this pool: none is an active Pool Administrator, Pool Assistant or Network User. "
    "The pool's member list may be damaged.";
constexpr const char* kMembersQuery =
    "SELECT tblMembers.MemID, tblMembers.Member, tblMembers.Password, tblMembers.Security FROM tblMembers WHERE "
    "tblMembers.Security<3 AND tblMembers.Active=True ORDER BY tblMembers.Member";
constexpr int kPasswordLength = 10;

// The page's fields, in pixels.
constexpr int kLeft = 8;
constexpr int kLabelWidth = 76;
constexpr int kRowHeight = 21;
constexpr int kFileTop = 16;
constexpr int kUsersTop = 52;
constexpr int kPasswordTop = 88;
constexpr int kRememberTop = 120;

// Both sides pass through this before comparing, so case and outer spaces never matter: " abc"
// matches "ABC".
std::string compared(const std::string& password) { return vb::UCase(vb::Trim(password)); }

}  // namespace

frmLogin::frmLogin() : forms::Form("frmLogin") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    // Entering the password box selects its text, so typing replaces a remembered password.
    txtPassword.GotFocus.Connect([this] { modBase::SelectAllText(txtPassword); });
}

frmLogin::~frmLogin() = default;

void frmLogin::Form_Load() {
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyLogin", "User &Login",
                        kOverview);
    cmdSave.Default(true);
    if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
    const float fieldLeft = kLeft + kLabelWidth;
    const float fieldWidth = picFrame.ScaleWidth() - fieldLeft - kLeft;
    lblFile.Caption("Database:");
    lblUsers.Caption("User Login:");
    lblPassword.Caption("Password:");
    for (forms::Label* label : {&lblFile, &lblUsers, &lblPassword}) label->BackStyle(forms::vbTransparent);
    lblFile.Move(kLeft, kFileTop + 3, kLabelWidth, kRowHeight);
    lblUsers.Move(kLeft, kUsersTop + 3, kLabelWidth, kRowHeight);
    lblPassword.Move(kLeft, kPasswordTop + 3, kLabelWidth, kRowHeight);
    txtFile.Locked(true);
    txtFile.BackColor(forms::vbButtonFace);
    txtFile.ForeColor(forms::vbButtonText);
    txtFile.Move(fieldLeft, kFileTop, fieldWidth, kRowHeight);
    lstUsers.Move(fieldLeft, kUsersTop, fieldWidth, kRowHeight);
    txtPassword.PasswordChar("*");
    txtPassword.MaxLength(kPasswordLength);
    txtPassword.Font().Bold(true);
    txtPassword.Move(fieldLeft, kPasswordTop, fieldWidth / 2, kRowHeight);
    chkPassword.Caption("&Remember Password");
    chkPassword.BackColor(forms::vbButtonFace);
    chkPassword.Move(fieldLeft, kRememberTop, fieldWidth, kRowHeight);
}

void frmLogin::Form_Activate() {
    forms::Screen.MousePointer(forms::vbDefault);
    // The member is mostly the remembered one: what is typed first is the password.
    try {
        txtPassword.SetFocus();
    } catch (const std::exception&) {}
}

bool frmLogin::LoginOK(const std::string& FileName) {
    // A failure opening the file or reading its tables is reported and counts as no login; the
    // dialog is never shown.
    try {
        Load();
        Fill(FileName);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
    // A list nobody can pick from would leave the user at a dialog with no
    // way through and no reason given. A level that is not a number (a
    // damaged or foreign file) lets nobody in: it is never read as a level.
    if (candidates_.empty()) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kNobody, modFile::vbExclamation, modFile::ProductTitle);
        return false;
    }
    // Modal: this returns after cmdSave_Click or cmdCancel_Click hides the form.
    Show(forms::vbModal, forms::Screen.ActiveForm());
    return loggedIn_;
}

void frmLogin::Fill(const std::string& FileName) {
    modPathBox::ShowPath(txtFile, picFrame, FileName, modPathBox::kPlainAllowance);
    LoadMembers(FileName);
    SelectRemembered();
}

void frmLogin::LoadMembers(const std::string& FileName) {
    auto db = modBase::ProgramWorkspace().OpenDatabase(FileName, false, false, modBase::PoolConnect());
    // Closes the database on every way out of this method, including an exception from a read. An
    // error from Close itself is swallowed so it cannot replace the first one.
    struct Closer {
        std::shared_ptr<dao::Database>& db;
        ~Closer() {
            try {
                db->Close();
            } catch (...) {}
        }
    } closer{db};
    {
        auto rs = db->OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
        // section_ names the INI section under which this pool's remembered login is read and
        // written.
        section_ = vb::Trim(rs->Fields("PoolID").Value().Text());
        rs->Close();
    }
    auto rs = db->OpenRecordset(kMembersQuery, dao::dbOpenDynaset, dao::dbReadOnly);
    // With dbFreeLocks, the engine releases the read locks left by the table read before the
    // member rows are walked.
    dao::DBEngine::Idle(dao::dbFreeLocks);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t id = rs->Fields("MemID").Value().ToLong();
        lstUsers.AddItem(vb::Trim(rs->Fields("Member").Value().Text()));
        // The member's ID travels on the list item, so a selection leads back to its candidate
        // even when two members share a name.
        lstUsers.ItemData(lstUsers.NewIndex(), id);
        const vb::Variant security = rs->Fields("Security").Value();
        candidates_.push_back(
            {id, security.IsNull() ? 0 : security.ToLong(), vb::Trim(rs->Fields("Password").Value().Text())});
    }
    rs->Close();
}

void frmLogin::SelectRemembered() {
    const std::string& ini = modBase::PoolIniPath;
    // The keys of the section named after the pool being logged in to, which
    // is not the open pool yet.
    const auto inPoolSection = [this](const modBase::IniKey& key) {
        return modBase::IniKey{section_, key.Key, key.Default, key.Holds};
    };
    // Items are matched by member ID. With no match nothing is selected and the password stays
    // empty.
    const int32_t lastUser = modBase::ReadIniLong(inPoolSection(PoolSection::LastUserID), ini);
    const bool remember = modBase::ReadIniFlag(inPoolSection(PoolSection::RememberPassword), ini);
    for (int32_t i = 0; i < lstUsers.ListCount(); ++i) {
        if (lstUsers.ItemData(i) != lastUser) continue;
        lstUsers.ListIndex(i);
        // The key is read under the pool's own section name; an empty value means no password was
        // kept.
        const std::string key = modBase::ReadIniValue(section_, PoolSection::LastUserKey.Key, "", ini);
        // A switch left set with no password kept (by an older run) ticks nothing.
        if (remember && !key.empty()) {
            chkPassword.Value(forms::vbChecked);
            // Remember stored it through EncodeText; it is decoded and trimmed here.
            txtPassword.Text(vb::Trim(modBase::DecodeText(key)));
        }
        return;
    }
}

// Maps the combo's selection back through its item ID. The result is null when nothing is selected
// or no candidate has that ID.
const frmLogin::Candidate* frmLogin::SelectedCandidate() const {
    const int32_t index = lstUsers.ListIndex();
    if (index < 0) return nullptr;
    const int32_t id = lstUsers.ItemData(index);
    for (const Candidate& c : candidates_)
        if (c.MemID == id) return &c;
    return nullptr;
}

void frmLogin::cmdSave_Click() {
    // Pressing Save with no member chosen does not count as an attempt.
    if (lstUsers.ListIndex() < 0) {
        modFile::ShowMessage(kNoMember, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        try {
            lstUsers.SetFocus();
        } catch (const std::exception&) {}
        return;
    }
    // The try is counted before the check, so the third wrong password reaches kMaxAttempts and
    // hides the dialog with loggedIn_ still false.
    ++attempts_;
    const Candidate* c = SelectedCandidate();
    if (c && compared(c->Password) == compared(txtPassword.Text())) {
        modBase::CurrentMemID = c->MemID;
        modBase::CurrentSecurity = static_cast<int16_t>(c->Security);
        modBase::CurrentUserName = lstUsers.Text();
        loggedIn_ = true;
        // The login is written only after a match, so a failed try never changes what is
        // remembered.
        Remember(c->MemID);
        Hide();
        return;
    }
    modFile::ShowMessage(kNotAuthenticated, modFile::vbInformation, modFile::ProductTitle, hWnd());
    try {
        txtPassword.SetFocus();
        modBase::SelectAllText(txtPassword);
    } catch (const std::exception&) {}
    if (attempts_ >= kMaxAttempts) Hide();
}

void frmLogin::Remember(int32_t MemID) {
    const std::string& ini = modBase::PoolIniPath;
    const bool remember = chkPassword.Value() == forms::vbChecked;
    try {
        // Scrambled before anything is written, and the switch written after
        // the key: "remember" is never left set with nothing remembered.
        const std::string key = remember ? modBase::EncodeText(txtPassword.Text()) : std::string();
        modBase::WriteIniValue(section_, PoolSection::LastUserID.Key, std::to_string(MemID), ini);
        // A password the user no longer wants remembered does not stay on disk.
        modBase::WriteIniValue(section_, PoolSection::LastUserKey.Key, key, ini);
        modBase::WriteIniValue(section_, PoolSection::RememberPassword.Key, remember ? "-1" : "0", ini);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

// Hiding with loggedIn_ false makes LoginOK return false.
void frmLogin::cmdCancel_Click() { Hide(); }

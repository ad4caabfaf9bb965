/*
 * A modal dialog that adds or edits one member row. AddMember and EditMember load the form;
 * EditMember first fills it from the stored row and keeps a snapshot in loaded_. ShowAndRead then
 * shows the dialog and, after OK, hands back the member's ID, name and image key. OK checks the
 * name and the password confirmation, then SaveMember and StoreMember pass a fill callback to
 * poolwrites::WriteRow. For an edit the callback writes only the changed fields; for a new member
 * it writes every field. It then records what the row holds for the caller. editedMemID_ is 0
 * while adding; confirmed_ tells ShowAndRead whether OK finished a save.
 */
#include "screens/frmMember.h"

#include <exception>
#include <memory>
#include <optional>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/PoolWrites.h"

namespace {

// Client area, in pixels.
constexpr int kClientWidth = 549;
constexpr int kClientHeight = 399;
constexpr int kLabelLeft = 4;
constexpr int kImageLeft = 60;
constexpr int kFieldLeft = 80;
constexpr int kFieldWidth = 193;
constexpr int kFieldHeight = 19;
constexpr int kNameLimit = 32;
constexpr int kMailLimit = 64;

// Put in front of the stored MemID to make savedKey_, so MemID 7 gives "dbM7". ShowAndRead turns
// this key back into an ID with KeyToID.
constexpr const char* kMemberPrefix = "dbM";
// The list index is the value stored in Security. That makes index 3, kGenericMember, the level a
// new member starts with.
constexpr const char* kLevels[] = {"Pool Administrator", "Pool Assistant", "Network User", "Generic Member"};
constexpr int32_t kGenericMember = 3;
// For this member, LoadMember disables the level list and the Active box.
constexpr int32_t kAdministratorID = 1;
// The picture boxes beside the fields; the level's is redrawn with the level.
constexpr int16_t kLevelImage = 2;
// One entry per picture box, by index. The entry at kLevelImage is empty because that box draws
// the selected level's image instead. Its top of 36 puts it beside lstLevels, which also sits at
// 36.
constexpr const char* kFixedImages[] = {"sysMembers", "sysMail", "", "sysLock", "sysNote"};
constexpr int kImageTops[] = {12, 88, 36, 64, 188};

constexpr const char* kSecurityHelp =
    "Passwords are optional, but if network security is turned on, then the program will prompt the user for their "
    "password.  Pool Administrators have full access while Pool Assistants can enter other member's selections.  "
    "Network Users can enter only their own selections and General Members do not have access to the database.";
constexpr const char* kOtherHelp =
    "You can make a player 'Inactive', which will hide the user from the 'Selections' form.\r\n\r\n"
    "A seasonal player is one that appears in the season standings, and a player that plays for free does not get "
    "calculated in the pool accounting.";

// Turns the tab's twip measurements into the pixels this form is laid out in.
float pixelsOf(int32_t twipsValue) { return static_cast<float>(twipsValue) / forms::kTwipsPerPixel; }

// Resets the hourglass before the message. No owner window is passed, unlike the messages shown
// from OK.
void showWarning(const std::string& text) {
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, modFile::vbExclamation, modFile::ProductTitle);
}

// Used for the password check, so "Secret" and "SECRET " count as equal.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b));
}

}  // namespace

// The picture boxes are created before ConnectEvents so that OnEach reaches every one of them.
frmMember::frmMember() : forms::Form("frmMember") {
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kFixedImages)); ++i)
        picImage.Add(std::make_unique<forms::PictureBox>(picFrame, "picImage", i));
    ConnectEvents();
}

frmMember::~frmMember() = default;

void frmMember::ConnectEvents() {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    picImage.OnEach(
        [this](forms::PictureBox& box, int16_t index) { box.Paint.Connect([this, index] { picImage_Paint(index); }); });
    // Repainting the level's box makes picImage_Paint look up the image for the newly chosen
    // level.
    lstLevels.Click.Connect([this] { picImage(kLevelImage).Refresh(); });
    for (forms::TextBox* box : {&txtName, &txtPassword, &txtConfirm, &txtMail})
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
    // Enter presses OK before these see it; Ctrl+Enter (a line feed) moves on.
    struct Step {
        forms::StandardControl* from;
        forms::Control* to;
    };
    // Each pair moves focus from the first control to the second. txtName and txtPassword have no
    // step here.
    for (const Step& s : {Step{&lstLevels, &txtPassword}, Step{&txtConfirm, &txtMail}, Step{&txtMail, &chkActive},
                          Step{&chkActive, &chkSeason}, Step{&chkSeason, &chkFree}, Step{&chkFree, &txtNotes},
                          Step{&txtNotes, &cmdSave}}) {
        // The target is copied out of the step so the handler does not refer to the loop's
        // temporary list.
        forms::Control* next = s.to;
        s.from->KeyPress.Connect([next](int16_t& k) { modBase::FocusNextOnEnter(k, *next); });
    }
}

// ---- loading ----------------------------------------------------------------

void frmMember::Form_Load() {
    // The entry methods call Load before LoadMember, so these resets come first. The dialog
    // therefore starts as a new member with nothing remembered from an earlier use.
    editedMemID_ = 0;
    savedKey_.clear();
    confirmed_ = false;
    SetUpWindow();
    SetUpFields();
    SetUpHelp();
}

void frmMember::SetUpWindow() {
    dialogs::SetUpFixedDialog(*this, "Member Information", kClientWidth, kClientHeight);
    Help.Move(8, 8, 229, 345);
    Tabs.Move(248, 8, 293, 345);
    Tabs.AddTab("keyMember", "&Profile");
    Tabs.SelectTab("keyMember");
    picFrame.ScaleMode(forms::vbPixels);
    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.BackColor(forms::vbButtonFace);
    // The tab reports its client area in twips; the values are converted so the frame covers the
    // tab's page in pixels.
    picFrame.Move(Tabs.Left() + pixelsOf(Tabs.ClientLeft()), Tabs.Top() + pixelsOf(Tabs.ClientTop()),
                  pixelsOf(Tabs.ClientWidth()), pixelsOf(Tabs.ClientHeight()));
    picFrame.ZOrder(forms::vbBringToFront);
    cmdSave.Caption("&OK");
    // With Default set, Enter anywhere presses OK.
    cmdSave.Default(true);
    cmdSave.Move(405, 364, 67, 27);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    cmdCancel.Move(472, 364, 67, 27);
}

void frmMember::SetUpFields() {
    struct LabelAt {
        forms::Label& label;
        const char* caption;
        int top;
    };
    for (const LabelAt& l :
         {LabelAt{lblName, "Member:", 14}, LabelAt{lblSecurity, "Security:", 38}, LabelAt{lblPassword, "Password:", 66},
          LabelAt{lblMail, "E-Mail:", 90}, LabelAt{lblNotes, "Notes:", 190}}) {
        l.label.Caption(l.caption);
        l.label.BackStyle(0);
        l.label.Move(kLabelLeft, static_cast<float>(l.top), 54, 15);
    }
    lblConfirm.Caption("Confirm:");
    lblConfirm.BackStyle(0);
    lblConfirm.Alignment(forms::vbRightJustify);
    lblConfirm.Move(150, 66, 50, 15);
    for (int16_t i = 0; i < picImage.Count(); ++i) {
        forms::PictureBox& box = picImage(i);
        box.BorderStyle(forms::vbBorderNone);
        box.ScaleMode(forms::vbPixels);
        box.BackColor(forms::vbButtonFace);
        box.Move(kImageLeft, static_cast<float>(kImageTops[i]), 16, 16);
    }
    txtName.Move(kFieldLeft, 12, kFieldWidth, kFieldHeight);
    txtName.MaxLength(kNameLimit);
    lstLevels.Move(kFieldLeft, 36, kFieldWidth);
    for (const char* level : kLevels) lstLevels.AddItem(level);
    // A new member starts as Generic Member; LoadMember replaces this with the stored Security
    // value.
    lstLevels.ListIndex(kGenericMember);
    for (forms::TextBox* box : {&txtPassword, &txtConfirm}) {
        box->MaxLength(kPasswordLength);
        box->PasswordChar("*");
    }
    txtPassword.Move(kFieldLeft, 64, 67, kFieldHeight);
    txtConfirm.Move(204, 64, 69, kFieldHeight);
    txtMail.Move(kFieldLeft, 88, kFieldWidth, kFieldHeight);
    txtMail.MaxLength(kMailLimit);
    chkActive.Caption(" Active Member");
    chkActive.Move(kFieldLeft, 112, kFieldWidth, 17);
    chkActive.Value(forms::vbChecked);
    chkSeason.Caption(" Plays In Season Standings");
    chkSeason.Move(kFieldLeft, 136, kFieldWidth, 17);
    chkSeason.Value(forms::vbChecked);
    chkFree.Caption(" Plays For Free");
    chkFree.Move(kFieldLeft, 160, kFieldWidth, 17);
    chkFree.Value(forms::vbUnchecked);
    txtNotes.ScrollBars(forms::vbVertical);
    txtNotes.Move(kFieldLeft, 188, kFieldWidth, 125);
}

void frmMember::SetUpHelp() {
    dialogs::ColourHelp(Help);
    Help.AddHelp("Overview",
                 "Member names have to be unique.  The email address is used only if sending reports via email to pool "
                 "members.");
    Help.AddHelp("Security", kSecurityHelp);
    Help.AddHelp("Other", kOtherHelp);
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);
}

void frmMember::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

// Box 2 takes the image key of the selected level; the others take their fixed entry. The box is
// cleared first so a level change does not draw over the old image. Nothing is drawn when the key
// is empty or no image library is set.
void frmMember::picImage_Paint(int16_t Index) {
    try {
        forms::PictureBox& box = picImage(Index);
        std::string key = Index == kLevelImage ? std::string() : kFixedImages[Index];
        if (Index == kLevelImage && lstLevels.ListIndex() >= 0) key = modBase::SecurityImageKey(lstLevels.ListIndex());
        box.Cls();
        if (key.empty() || !modBase::ImageLibrary) return;
        modBase::ImageLibrary->DrawImage(vb::Variant(key), box.hDC(), 0, 0,
                                         modBase::TranslateColor(forms::vbButtonFace), clsImages::kDrawOnBackground);
    } catch (const std::exception&) {
        // A picture that cannot be drawn stays empty.
    }
}

// ---- entry methods ------------------------------------------------------------

bool frmMember::AddMember(int32_t& MemID, std::string& Member, std::string& ImageKey) {
    // No row is read, so editedMemID_ stays 0 and StoreChanged writes every field as a new row.
    Load();
    Caption("Add Member...");
    return ShowAndRead(MemID, Member, ImageKey);
}

bool frmMember::EditMember(int32_t& MemID, std::string& Member, std::string& ImageKey) {
    try {
        Load();
        if (!LoadMember(MemID)) {
            // Without its row the dialog would store the entries as a new member.
            showWarning(kNotFound);
            Unload();
            return false;
        }
        Caption("Edit Member...");
        return ShowAndRead(MemID, Member, ImageKey);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        // The failure may come before or after the form loaded, so it is unloaded only if it is
        // loaded.
        if (Loaded()) Unload();
        return false;
    }
}

// Opens tblMembers read-only and seeks the primary key. It returns false without touching the
// fields when no row matches.
bool frmMember::LoadMember(int32_t MemID) {
    auto rs = modBase::Pool().OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    if (!rs->Eof()) rs->MoveFirst();
    rs->Seek("=", MemID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (rs->NoMatch()) {
        rs->Close();
        return false;
    }
    editedMemID_ = MemID;
    // Null and Empty text columns become an empty string before trimming.
    auto field = [&](const char* column) { return rs->Fields(column).Value(); };
    auto text = [&](const char* column) {
        const vb::Variant v = field(column);
        return v.IsNull() || v.IsEmpty() ? std::string() : v.Text();
    };
    txtName.Text(vb::Trim(text("Member")));
    txtMail.Text(vb::Trim(text("Mail")));
    // A check box changes from its default only when its column holds a value that differs. A Null
    // keeps the default: Active and Season checked, Free unchecked.
    if (const vb::Variant v = field("Active"); !v.IsNull() && !v.ToBool()) chkActive.Value(forms::vbUnchecked);
    if (const vb::Variant v = field("SeasonPlayer"); !v.IsNull() && !v.ToBool()) chkSeason.Value(forms::vbUnchecked);
    if (const vb::Variant v = field("PlaysFree"); !v.IsNull() && v.ToBool()) chkFree.Value(forms::vbChecked);
    // Both boxes always show ten masked characters, whatever the password's length.
    std::string password = vb::Trim(text("Password"));
    // Counted in characters: a password in another script is no longer in bytes.
    if (const int32_t length = vb::Len(password); length < kPasswordLength)
        password += vb::Space(kPasswordLength - length);
    // Entered trims the padding back off. An untouched password therefore equals loaded_.Password,
    // and StoreChanged does not rewrite it.
    txtPassword.Text(password);
    txtConfirm.Text(password);
    txtNotes.Text(text("Notes"));
    if (const vb::Variant v = field("Security"); !v.IsNull()) lstLevels.ListIndex(v.ToLong());
    if (MemID == kAdministratorID) {
        lstLevels.Enabled(false);
        chkActive.Enabled(false);
    }
    rs->Close();
    // The snapshot is taken after every field is filled, so StoreChanged compares against exactly
    // what the dialog showed.
    loaded_ = Entered();
    return true;
}

frmMember::Fields frmMember::Entered() const {
    Fields f;
    f.Member = vb::Trim(txtName.Text());
    f.Mail = vb::Trim(txtMail.Text());
    f.Password = vb::Trim(txtPassword.Text());
    f.Notes = vb::Trim(txtNotes.Text());
    f.Security = lstLevels.ListIndex();
    f.Active = chkActive.Value() == forms::vbChecked;
    f.Season = chkSeason.Value() == forms::vbChecked;
    f.Free = chkFree.Value() == forms::vbChecked;
    return f;
}

// A new member (no row read) gets every field; an edited one only those that
// differ from what was read.
void frmMember::StoreChanged(dao::Recordset& rs, const Fields& now) const {
    const bool adding = editedMemID_ == 0;
    // Security is compared and stored as int16_t, so the list index is written as a short.
    auto put = [&](const char* column, auto value, auto was) {
        if (adding || value != was) rs.Fields(column) = vb::Variant(value);
    };
    put("Member", now.Member, loaded_.Member);
    put("Mail", now.Mail, loaded_.Mail);
    put("Security", static_cast<int16_t>(now.Security), static_cast<int16_t>(loaded_.Security));
    put("Active", now.Active, loaded_.Active);
    put("SeasonPlayer", now.Season, loaded_.Season);
    put("PlaysFree", now.Free, loaded_.Free);
    put("Password", now.Password, loaded_.Password);
    put("Notes", now.Notes, loaded_.Notes);
}

// The modal Show returns once OK or Cancel hides the form. The outputs are set only when
// confirmed_ is true, so Cancel leaves the caller's values untouched.
bool frmMember::ShowAndRead(int32_t& MemID, std::string& Member, std::string& ImageKey) {
    confirmed_ = false;
    Show(forms::vbModal, dialogs::MainWindow());
    const bool saved = confirmed_;
    if (saved) {
        MemID = modBase::KeyToID(savedKey_);
        Member = savedName_;
        ImageKey = savedImageKey_;
    }
    if (Loaded()) Unload();
    return saved;
}

// ---- OK and Cancel ------------------------------------------------------------------

void frmMember::RefocusName() {
    try {
        txtName.SetFocus();
        // Selecting the whole name lets a retyped name replace the refused one.
        modBase::SelectAllText(txtName);
    } catch (const std::exception&) {
        // Hidden: nothing to focus.
    }
}

void frmMember::cmdSave_Click() {
    const auto owner = static_cast<int32_t>(hWnd());
    if (vb::Trim(txtName.Text()).empty()) {
        modFile::ShowMessage(kInvalidName, modFile::vbExclamation, modFile::ProductTitle, owner);
        RefocusName();
        return;
    }
    // Only the password box's trimmed text is stored; the confirmation box is used just for this
    // comparison.
    if (!sameIgnoringCase(txtPassword.Text(), txtConfirm.Text())) {
        modFile::ShowMessage(kPasswordMismatch, modFile::vbExclamation, modFile::ProductTitle, owner);
        try {
            txtPassword.SetFocus();
        } catch (const std::exception&) {}
        return;
    }
    // The dialog hides only after a successful save. A failed save leaves it open with the entries
    // kept for another try.
    if (!SaveMember()) return;
    confirmed_ = true;
    Hide();
}

void frmMember::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

// ---- the save -----------------------------------------------------------------------

bool frmMember::SaveMember() {
    // A false from StoreMember means the row to write was gone. Errors come back as exceptions: a
    // duplicate key is reported as a name already in use and sends focus back to the name, and any
    // other error is shown as it is.
    try {
        bool rowGone = false;
        if (!StoreMember(rowGone)) {
            if (rowGone) showWarning(kRowGone);
            return false;
        }
        return true;
    } catch (const vb::Error& e) {
        forms::Screen.MousePointer(forms::vbDefault);
        if (e.Number() == dao::err::DuplicateKey) {
            modFile::ShowMessage(kDuplicateName, modFile::vbExclamation, modFile::ProductTitle);
            RefocusName();
        } else {
            modBase::ShowError(e);
        }
        return false;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

bool frmMember::StoreMember(bool& RowGone) {
    const Fields now = Entered();
    // The fill callback writes the fields, then builds savedKey_ from the row's MemID, which also
    // gives a new row's ID.
    const auto fill = [&](dao::Recordset& rs) {
        StoreChanged(rs, now);
        savedKey_ = kMemberPrefix + vb::Trim(rs.Fields("MemID").Value().Text());
        // The card shows the row as stored, with what another copy changed
        // (a missing flag or level reads as the dialog shows it).
        const auto value = [&](const char* column) { return rs.Fields(column).Value(); };
        const auto missing = [](const vb::Variant& v) { return v.IsNull() || v.IsEmpty(); };
        const vb::Variant name = value("Member");
        const vb::Variant active = value("Active");
        const vb::Variant level = value("Security");
        savedName_ = missing(name) ? std::string() : vb::Trim(name.Text());
        const bool isActive = missing(active) || active.ToBool();
        // An inactive member gets "sysBlocked" whatever its level. Otherwise the level's key is
        // used, and a missing level counts as Generic Member.
        savedImageKey_ =
            isActive ? modBase::SecurityImageKey(missing(level) ? kGenericMember : level.ToLong()) : "sysBlocked";
    };
    // A new member's per-week rows go in with the member: a failure there
    // leaves no member behind, so the next OK is not refused as a duplicate.
    const std::function<void()> seed = [&] { SeedWeeks(modBase::KeyToID(savedKey_)); };
    // seed reads savedKey_, which only fill sets, so it depends on fill having run for the new
    // row. An edit passes no seed.
    const bool written = poolwrites::WriteRow("tblMembers", editedMemID_, fill, editedMemID_ == 0 ? seed : nullptr);
    // Any false from WriteRow is taken as the row having gone.
    RowGone = !written;
    return written;
}

// Adds the new member's rows for every existing week to each per-week table. With dbFailOnError a
// failing statement raises an error instead of passing quietly.
void frmMember::SeedWeeks(int32_t MemID) {
    for (const char* table : modBase::kMemberWeekTables)
        modBase::Pool().Execute(modBase::RowsForEveryWeek(table, MemID), dao::dbFailOnError);
}

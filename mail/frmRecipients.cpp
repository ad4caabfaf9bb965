/*
 * Lists every row of the recipient query in a check list, each with an image for its security
 * level, and ticks the rows whose IDs are in the remembered list. Form_Load fills the list, so
 * callers must load the form before calling GetRecipients. GetRecipients shows the form modal and
 * reads Confirmed_, which only OK sets. After OK it builds a comma ID list and writes it to the
 * pool settings file when Remember List is ticked. It unloads the form after either OK or Cancel.
 */
#include "mail/frmRecipients.h"

#include "core/modBase.h"
#include "mail/modRecipients.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// Window and controls, in twips.
constexpr float kWidth = 5520;
constexpr float kHeight = 4035;
constexpr float kLabelBox[] = {120, 120, 1575, 195};
constexpr float kSaveBox[] = {3840, 120, 1515, 195};
constexpr float kListBox[] = {120, 420, 5295, 3075};
constexpr float kOKBox[] = {3540, 3600, 915, 345};
constexpr float kCancelBox[] = {4500, 3600, 915, 345};
constexpr float kListFontSize = 8.25F;
constexpr const char* kKeyPrefix = "mem";
// Indexed by the Security field, levels 0 to 3.
constexpr const char* kSecurityImages[] = {"sysAdmin", "sysAssist", "sysNetuser", "sysGeneric"};

template <class C>
void place(C& control, const float (&box)[4]) {
    control.Move(box[0], box[1], box[2], box[3]);
}

// A level outside 0 to 3 gets an empty image name.
std::string securityImage(int32_t level) { return level >= 0 && level < 4 ? kSecurityImages[level] : std::string(); }

}  // namespace

frmRecipients::frmRecipients() : forms::Form("frmRecipients") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
}

frmRecipients::~frmRecipients() = default;

void frmRecipients::Form_Load() {
    Icon(nullptr);
    Caption("Select Recipients...");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    Width(kWidth);
    Height(kHeight);
    LayOut();
    lstMembers.ImageClass(modBase::ImageLibrary);
    Remembered_ = modRecipients::RememberedIDs();
    LoadMembers();
}

void frmRecipients::LayOut() {
    lblName1.Caption("Recipients:");
    place(lblName1, kLabelBox);
    chkSave.Caption("&Remember List");
    // Starts ticked, so OK saves the list unless a caller unticks this box.
    chkSave.Value(forms::vbChecked);
    place(chkSave, kSaveBox);
    lstMembers.Style(wdList::StyleCheck);
    // Items are added without redrawing; the one Refresh after loading shows them all.
    lstMembers.AutoRefresh(false);
    lstMembers.ErrorChecking(false);
    lstMembers.Font().Name("MS Sans Serif");
    lstMembers.Font().Size(kListFontSize);
    place(lstMembers, kListBox);
    cmdSave.Caption("&OK");
    place(cmdSave, kOKBox);
    cmdCancel.Caption("&Cancel");
    place(cmdCancel, kCancelBox);
    cmdCancel.Cancel(true);
}

void frmRecipients::LoadMembers() {
    try {
        auto rs = modBase::OpenQuery(modRecipients::kRecipientQuery);
        while (!rs->Eof()) {
            const int32_t id = rs->Fields("MemID").Value().ToLong();
            // For ID 42 the key is "mem42"; GetRecipients turns keys back into IDs with KeyToID.
            const std::string key = kKeyPrefix + std::to_string(id);
            const std::string text =
                vb::Trim(rs->Fields("Member").Value().Text()) + " (" + rs->Fields("Mail").Value().Text() + ")";
            lstMembers.AddItem(key, vb::Variant(text), securityImage(rs->Fields("Security").Value().ToLong()));
            if (modRecipients::IsSavedRecipient(Remembered_, id)) lstMembers.ItemValue(key, true);
            rs->MoveNext();
        }
        rs->Close();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    // Runs even after a query error, so any rows already added are shown.
    lstMembers.Refresh();
}

bool frmRecipients::GetRecipients(std::string& UserList) {
    Confirmed_ = false;
    // Returns once OK or Cancel hides the form.
    Show(forms::vbModal);
    if (!Confirmed_) {
        Unload();
        return false;
    }
    std::string list;
    // Items are numbered from 1.
    for (int32_t i = 1; i <= lstMembers.ItemCount(); ++i) {
        const std::string key = lstMembers.ItemKey(i);
        if (lstMembers.ItemValue(key)) list += std::to_string(modBase::KeyToID(key)) + ",";
    }
    // Drops the trailing comma: "3,7," becomes "3,7". With nothing ticked the list is empty, yet
    // it is still returned with true, and saved when Remember List is ticked.
    if (!list.empty()) list.pop_back();
    if (chkSave.Value() == forms::vbChecked)
        modBase::WriteIniValue(modBase::PoolIni::Settings::Recipients, list, modBase::PoolIniPath);
    UserList = list;
    Unload();
    return true;
}

// The flag is set before hiding, because hiding ends the modal show in GetRecipients.
void frmRecipients::cmdSave_Click() {
    Confirmed_ = true;
    Hide();
}

void frmRecipients::cmdCancel_Click() { Hide(); }

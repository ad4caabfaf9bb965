/*
 * Collects recipients, subject, body and an optional attachment path, then hands them to one of
 * two senders. Recipients_ is the one list both senders read, and txtSend only displays it.
 * LoadRecipients rebuilds it from the recipient query, filtered by ChosenIDs_; those IDs come from
 * the remembered list through PreloadAddresses or from the picker through cmdList_Click.
 * AddAddress appends to it one entry at a time. cmdSend_Click reads the route from the program
 * settings file, calls SendThroughMailProgram or SendThroughStatusWindow, and then hides the
 * dialog rather than unloading it.
 */
#include "mail/frmMail.h"

#include <memory>

#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mail/frmRecipients.h"
#include "mail/frmStatus.h"
#include "mail/modRecipients.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/net/MailProgram.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

// Window and controls, in twips.
constexpr float kWidth = 6975;
constexpr float kHeight = 3825;
constexpr float kListBox[] = {120, 180, 975, 315};
constexpr float kSendBox[] = {1260, 180, 5595, 735};
constexpr float kSubjectLabel[] = {120, 1050, 975, 255};
constexpr float kSubjectBox[] = {1260, 1020, 5595, 285};
constexpr float kFileLabel[] = {120, 1410, 975, 255};
constexpr float kFileBox[] = {1260, 1380, 5595, 285};
constexpr float kNoteLabel[] = {1320, 1740, 5475, 255};
constexpr float kBodyLabel[] = {120, 2160, 975, 255};
constexpr float kBodyBox[] = {1260, 2100, 5595, 1095};
constexpr float kSendButton[] = {5040, 3360, 915, 345};
constexpr float kCancelButton[] = {6000, 3360, 915, 345};
constexpr int32_t kDarkRed = 0x0000C0;

// Passed to frmStatus::Settings for each number, where -1 makes the status window read that value
// from the program settings file instead.
constexpr int32_t kStored = -1;
constexpr const char* kMailProgramID = "Outlook.application";
constexpr const char* kSeparator = "; ";
constexpr const char* kNoRecipients = "No recipients were included on the email.";
constexpr const char* kNoRoute =
    "No eMail system is chosen in Pool Setup, so nothing was sent.  Choose one on its eMail page, and send again.";
constexpr const char* kNote = "Note:  Recipients have to turn off wordwrap in NotePad to view correctly.";

// Unpacks a {left, top, width, height} box into Move.
template <class C>
void place(C& control, const float (&box)[4]) {
    control.Move(box[0], box[1], box[2], box[3]);
}

}  // namespace

frmMail::frmMail() : forms::Form("frmMail") {
    cmdList.Click.Connect([this] { cmdList_Click(); });
    cmdSend.Click.Connect([this] { cmdSend_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    // Each text box selects all its text on focus; capturing the box pointer holds because the
    // boxes are members of this form.
    for (forms::TextBox* box : {&txtSend, &txtSubject, &txtFile, &txtBody})
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
}

frmMail::~frmMail() = default;

void frmMail::Form_Load() {
    Icon(nullptr);
    Caption("Mail Report...");
    BorderStyle(forms::vbFixedDialog);
    MinButton(false);
    MaxButton(false);
    ShowInTaskbar(false);
    StartUpPosition(forms::vbStartUpOwner);
    Width(kWidth);
    Height(kHeight);
    LayOut();
}

void frmMail::LayOut() {
    cmdList.Caption("&To:");
    place(cmdList, kListBox);
    txtSend.ScrollBars(forms::vbVertical);
    // Locked so recipients change only through the picker or AddAddress, keeping the box in step
    // with Recipients_.
    txtSend.Locked(true);
    place(txtSend, kSendBox);
    lblName0.Caption("Subject:");
    place(lblName0, kSubjectLabel);
    place(txtSubject, kSubjectBox);
    lblName2.Caption("Attachment:");
    place(lblName2, kFileLabel);
    txtFile.Locked(true);
    txtFile.BackColor(forms::vbButtonFace);
    txtFile.ForeColor(forms::vbButtonText);
    place(txtFile, kFileBox);
    lblName3.Caption(kNote);
    lblName3.ForeColor(kDarkRed);
    place(lblName3, kNoteLabel);
    lblName1.Caption("Message:");
    place(lblName1, kBodyLabel);
    txtBody.ScrollBars(forms::vbVertical);
    place(txtBody, kBodyBox);
    cmdSend.Caption("&Send");
    place(cmdSend, kSendButton);
    cmdCancel.Caption("&Cancel");
    place(cmdCancel, kCancelButton);
    cmdCancel.Cancel(true);
}

void frmMail::FileName(const std::string& v) {
    FileName_ = v;
    // Only the label "Report File" is shown; FileName_ keeps the path, which either sender
    // attaches when it is not empty.
    txtFile.Text("Report File");
}

void frmMail::PreloadAddresses() {
    // LoadRecipients clears Recipients_, so entries added earlier with AddAddress are lost; add
    // them after this call.
    ChosenIDs_ = modRecipients::RememberedIDs();
    LoadRecipients();
}

void frmMail::AddAddress(const std::string& UserName, const std::string& UserMail) {
    Recipients_.push_back({UserName, UserMail});
    ShowAddresses();
}

void frmMail::ShowAddresses() {
    std::string text;
    for (const auto& r : Recipients_) text += r.Address + kSeparator;
    // Drops the final two characters, the length of kSeparator: "a@x; b@y; " becomes "a@x; b@y".
    if (!text.empty()) text.resize(text.size() - 2);
    txtSend.Text(text);
}

void frmMail::LoadRecipients() {
    // Cleared before the query, so a failing query leaves an empty list and box rather than stale
    // ones.
    txtSend.Text("");
    Recipients_.clear();
    std::string text;
    try {
        auto rs = modBase::OpenQuery(modRecipients::kRecipientQuery);
        while (!rs->Eof()) {
            // Keeps only rows whose MemID is among ChosenIDs_, in the query's order rather than
            // the chosen order.
            if (modRecipients::IsSavedRecipient(ChosenIDs_, rs->Fields("MemID").Value().ToLong())) {
                const std::string mail = rs->Fields("Mail").Value().Text();
                // The stored name and address are trimmed, while the box shows the mail text as
                // read.
                Recipients_.push_back({vb::Trim(rs->Fields("Member").Value().Text()), vb::Trim(mail)});
                text += mail + kSeparator;
            }
            rs->MoveNext();
        }
        rs->Close();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return;
    }
    // The Right test leaves an empty text alone when no row matched.
    if (vb::Right(text, 2) == kSeparator) text.resize(text.size() - 2);
    txtSend.Text(text);
}

void frmMail::cmdList_Click() {
    auto picker = std::make_unique<frmRecipients>();
    picker->Load();
    // Unticks and hides "Remember List", so a choice made here is never written as the remembered
    // list.
    if (HideSavedList_) {
        picker->chkSave.Value(forms::vbUnchecked);
        picker->chkSave.Visible(false);
    }
    std::string list;
    // After Cancel, ChosenIDs_ and the recipients stay as they were. After OK, the list is
    // rebuilt, which also drops AddAddress entries.
    if (picker->GetRecipients(list)) {
        ChosenIDs_ = modRecipients::SplitIDs(list);
        LoadRecipients();
    }
    forms::Release(picker);
}

void frmMail::cmdSend_Click() {
    // With no recipients it warns and returns before any route is read.
    if (Recipients_.empty()) {
        modFile::ShowMessage(kNoRecipients, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    try {
        forms::Screen.MousePointer(forms::vbHourglass);
        namespace Mail = modBase::ProgramIni::Mail;
        const int32_t route = modBase::ReadIniLong(Mail::Setting, modBase::ProgramIniPath);
        // RouteSends decides whether the stored route sends at all; otherwise the user is sent to
        // setup.
        if (!Mail::RouteSends(route)) {
            // The dialog stays, so that the message is not lost with it.
            forms::Screen.MousePointer(forms::vbDefault);
            modFile::ShowMessage(kNoRoute, modFile::vbExclamation, modFile::ProductTitle, hWnd());
            return;
        }
        // The dialog hides only after the chosen sender returns without throwing.
        if (route == Mail::kMailProgramRoute) SendThroughMailProgram();
        if (route == Mail::kSmtpRoute) SendThroughStatusWindow();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return;
    }
    Hide();
    forms::Screen.MousePointer(forms::vbDefault);
}

void frmMail::SendThroughMailProgram() {
    std::string line;
    for (const auto& r : Recipients_) line += r.Address + kSeparator;
    // Trim removes the last separator's space, and pop_back removes its ";": "a@x; b@y; " becomes
    // "a@x; b@y;" and then "a@x; b@y".
    line = vb::Trim(line);
    if (!line.empty()) line.pop_back();
    auto application = net::MailApplication::Create(kMailProgramID);
    auto item = application->CreateItem(net::olMailItem);
    item->To = line;
    item->Subject = txtSubject.Text();
    item->Body = txtBody.Text() + modBase::DoubleLineBreak;
    if (!FileName_.empty()) item->AddAttachment(FileName_);
    // Display opens the item for the user to send, rather than sending it here.
    item->Display();
}

void frmMail::SendThroughStatusWindow() {
    auto status = std::make_unique<frmStatus>();
    status->Load();
    const bool login = modBase::ReadIniFlag(modBase::ProgramIni::SMTP::RequireLogin, modBase::ProgramIniPath);
    // Empty server, user and password, and kStored numbers, make Settings read each from the
    // program settings file; only the login flag is read here.
    status->Settings("", kStored, login, "", "", kStored, kStored, kStored, kStored);
    // Names and addresses go over as separate pairs, not as one joined line.
    for (const auto& r : Recipients_) status->AddRecipient(r.Name, r.Address);
    status->Subject(txtSubject.Text());
    status->Message(txtBody.Text());
    if (!FileName_.empty()) status->AddAttachment(FileName_);
    status->Send();
    forms::Release(status);
}

void frmMail::cmdCancel_Click() { Hide(); }

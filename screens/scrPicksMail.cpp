// The Enter Picks screen's reminder: the mail form, addressed to the active
// members whose pick sheets for the week are not complete, with a fixed
// subject and message. Checking, editing and sending are left to the user.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "mail/frmMail.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/scrPicks.h"

namespace {

constexpr const char* kSubject = "Missing Picks For ";
constexpr const char* kBody = "Your picks need to be entered into the pool.";

}  // namespace

// In member-name order. A member without an address cannot be reminded, and
// an empty recipient would make the mail refuse the whole send.
std::vector<std::string> scrPicks::MissingAddresses() const {
    std::vector<std::string> addresses;
    const clsData catalogue;
    auto status = modBase::OpenQuery(catalogue.qrySelectionStatus(WeekID()));
    for (; !status->Eof(); status->MoveNext()) {
        if (status->Fields("IsComplete").Value().ToBool()) continue;
        std::string mail = vb::Trim(status->Fields("Mail").Value().Text());
        if (!mail.empty()) addresses.push_back(std::move(mail));
    }
    status->Close();
    return addresses;
}

void scrPicks::EmailMissing() {
    // Only the administrator mails the members, however the action is reached.
    if (!IsAdministrator()) return;
    std::vector<std::string> addresses;
    try {
        addresses = MissingAddresses();
    } catch (const vb::Error& e) {
        ReportError(e);
        return;
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
        return;
    }
    auto mail = std::make_unique<frmMail>();
    mail->Load();
    // The note about reading an attached report in a text editor: there is none.
    mail->lblName3.Visible(false);
    // The reminder's recipients are never stored as the remembered list.
    mail->HideSavedList(true);
    for (const std::string& address : addresses) mail->AddAddress(address, address);
    mail->Subject(kSubject + WeekDescription());
    mail->Body(kBody);
    mail->Show(forms::vbModal, MainWindow());
    forms::Release(mail);
}

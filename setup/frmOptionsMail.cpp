// The eMail page: the program-wide mail route and SMTP settings of pkw.ini,
// read when the dialog loads and written first on every Save.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/modBaseControls.h"
#include "mail/frmStatus.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "setup/frmOptions.h"

namespace {

namespace Mail = modBase::ProgramIni::Mail;
namespace SMTP = modBase::ProgramIni::SMTP;

// The list index lstMail_Click treats as no selection: it returns at once and leaves the frames,
// the help text and the test button as they were.
constexpr int32_t kNoRoute = -1;
constexpr int32_t kOutlookRoute = 1;
// Route numbers are positions in kRoutes and are stored as Mail::Setting as they stand, so
// reordering kRoutes changes what every stored setting means.
constexpr int32_t kSmtpRoute = 2;
constexpr const char* kRoutes[] = {"No Email Selected", "Use Microsoft Outlook", "Use SMTP EMail"};
constexpr const char* kTestSubject = "Vantrel Self-Test Mail";
constexpr const char* kTestBody = "This message was sent using the Vantrel SMTP Mailer program.";

// Every key on this page goes to the program settings file at ProgramIniPath, never to the pool's
// database.
std::string read(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::ProgramIniPath); }
void write(const modBase::IniKey& key, const std::string& value) {
    modBase::WriteIniValue(key, value, modBase::ProgramIniPath);
}

int32_t readNumber(const modBase::IniKey& key) { return modBase::ReadIniLong(key, modBase::ProgramIniPath); }
// Turns the stored flag into the check-box value so it can go straight into Value.
int16_t readCheck(const modBase::IniKey& key) {
    return modBase::ReadIniFlag(key, modBase::ProgramIniPath) ? forms::vbChecked : forms::vbUnchecked;
}

// The number a box's text starts with (0 when none), to the nearest whole
// number with halves to even.
int32_t wholeNumber(const forms::TextBox& box) { return vb::CLng(vb::Val(box.Text())); }

// Shown in lblMail, in the place of the SMTP frames, only while the second route is selected.
std::string mailExplanation() {
    return "In order to successfully use the Microsoft Outlook mail option, Microsoft Outlook needs to be installed "
           "on your computer." +
           modBase::DoubleLineBreak +
           "This option does not support Microsoft Outlook Express, which is a different email program.  To use "
           "Microsoft Outlook Express, use the SMTP Mail option instead." +
           modBase::DoubleLineBreak +
           "Limited support is available for the email options, due to the many variations involved in network "
           "configurations.";
}

}  // namespace

// Controls on the page itself go through place, which divides the twip figures by 15 (a left of
// 120 becomes 8). Controls inside the frames are moved with the figures as given.
void frmOptions::SetUpMailPage() {
    // Places in twips inside the page and the frames.
    auto place = [](forms::Control& c, float left, float top, float width, float height) {
        c.Move(left / 15, top / 15, width / 15, height / 15);
    };
    lblMailSystem.Caption("eMail System:");
    place(lblMailSystem, 120, 180, 1752, 192);
    place(lstMail, 2040, 120, 2712, 315);
    lblMail.WordWrap(true);
    // Hidden, like the frames and the test button, until lstMail_Click picks the route that shows
    // it.
    lblMail.Visible(false);
    place(lblMail, 120, 480, 4632, 4512);

    grpMail.Caption("SMTP Settings: ");
    place(grpMail, 60, 600, 4755, 1815);
    lblSMTP.Caption("SMTP eMail Server:");
    lblSMTP.Move(120, 360, 1755, 195);
    txtSMTP.Move(1920, 300, 2715, 315);
    lblSMTPHint.Caption("(Name or IP Address)");
    lblSMTPHint.Move(2400, 660, 1755, 195);
    lblName.Caption("Sender Display Name:");
    lblName.Move(120, 1080, 1755, 195);
    txtName.Move(1920, 1020, 2715, 315);
    lblAddress.Caption("Sender eMail Address:");
    lblAddress.Move(120, 1440, 1755, 195);
    txtAddress.Move(1920, 1380, 2715, 315);

    place(grpAdvanced, 60, 2520, 4755, 1332);
    chkAdvanced.Caption("Advanced Options:");
    chkAdvanced.Move(120, 30, 1695, 195);
    chkAdvanced.Value(forms::vbChecked);
    lblConnectOut.Caption("Connect Timeout:");
    lblConnectOut.Move(180, 300, 1392, 192);
    txtConnectOut.Move(1680, 240, 615, 315);
    lblMessageOut.Caption("Message Timeout:");
    lblMessageOut.Move(2460, 300, 1392, 192);
    txtMessageOut.Move(3960, 240, 615, 315);
    lblRetry.Caption("Connect Retry:");
    lblRetry.Move(180, 660, 1392, 192);
    txtRetry.Move(1680, 600, 615, 315);
    lblPort.Caption("SMTP Port:");
    lblPort.Move(2460, 660, 1392, 192);
    txtPort.Move(3960, 600, 615, 315);
    optEncode0.Caption("MIME Encoding");
    optEncode0.Move(780, 1020, 1575, 195);
    optEncode1.Caption("UUEncoding");
    optEncode1.Move(2640, 1020, 1575, 195);

    place(grpLogin, 60, 3900, 4755, 1032);
    chkLogin.Caption("Requires SMTP Login:");
    chkLogin.Move(120, 30, 1935, 195);
    chkLogin.Value(forms::vbChecked);
    lblUser.Caption("SMTP Login Name:");
    lblUser.Move(120, 300, 1752, 192);
    txtUser.Move(1980, 240, 2655, 285);
    lblPassword.Caption("SMTP User Password:");
    lblPassword.Move(120, 660, 1752, 192);
    txtPassword.Move(1980, 600, 2655, 285);
    txtPassword.PasswordChar("*");
    // The three SMTP frames start hidden; only the SMTP route shows them.
    for (forms::Frame* f : {&grpMail, &grpAdvanced, &grpLogin}) f->Visible(false);
    cmdTest.Caption("Test SMTP Mail Settings");
    place(cmdTest, 60, 5160, 2295, 435);
    cmdTest.Visible(false);

    // Handlers are connected after the starting values are set.
    lstMail.Click.Connect([this] { lstMail_Click(); });
    chkLogin.Click.Connect([this] { chkLogin_Click(); });
    chkAdvanced.Click.Connect([this] { chkAdvanced_Click(); });
    cmdTest.Click.Connect([this] { cmdTest_Click(); });
    // Each lambda captures its own box pointer by value, so it still refers to the right box after
    // the loop ends.
    for (forms::TextBox* box : {&txtSMTP, &txtName, &txtAddress})
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
    // Enter walks the focus from server to name to address, then to the test button.
    txtSMTP.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtName); });
    txtName.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, txtAddress); });
    txtAddress.KeyPress.Connect([this](int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdTest); });
}

// Appends the three routes, so it must run once per load; a second call would list them twice.
void frmOptions::LoadMailSettings() {
    for (const char* route : kRoutes) lstMail.AddItem(route);
    const int32_t route = readNumber(Mail::Setting);
    // A stored route outside 0 to 2 selects nothing.
    if (route >= 0 && route <= kSmtpRoute) lstMail.ListIndex(route);
    txtSMTP.Text(read(SMTP::Server));
    txtName.Text(read(SMTP::Display));
    txtAddress.Text(read(SMTP::Address));
    (readNumber(SMTP::Encoding) == 1 ? optEncode1 : optEncode0).Value(true);
    chkLogin.Value(readCheck(SMTP::RequireLogin));
    txtUser.Text(read(SMTP::LoginUser));
    // The stored password is decoded and right-trimmed. WriteMailSettings encodes the trimmed text
    // back, so the pair round-trips for a password without surrounding spaces.
    txtPassword.Text(vb::RTrim(modBase::DecodeText(read(SMTP::Password))));
    chkAdvanced.Value(readCheck(SMTP::UseAdvanced));
    // The number boxes take the raw stored text, not readNumber. A stored value outside its key's
    // range therefore shows as stored, and MailRefusal names it before anything is saved.
    txtConnectOut.Text(read(SMTP::ConnectTimeout));
    txtRetry.Text(read(SMTP::ConnectRetry));
    txtMessageOut.Text(read(SMTP::MessageTimeout));
    txtPort.Text(read(SMTP::Port));
    lblMail.Caption(mailExplanation());
}

// With route 0, lblMail, the frames and the test button are all hidden and the three boxes are
// disabled. Route 1 shows only lblMail. Route 2 shows the frames and the button and enables the
// server, name and address boxes.
void frmOptions::lstMail_Click() {
    const int32_t route = lstMail.ListIndex();
    if (route == kNoRoute) return;
    const bool smtp = route == kSmtpRoute;
    lblMail.Visible(route == kOutlookRoute);
    for (forms::Frame* f : {&grpMail, &grpAdvanced, &grpLogin}) f->Visible(smtp);
    cmdTest.Enabled(smtp);
    cmdTest.Visible(smtp);
    for (forms::TextBox* box : {&txtSMTP, &txtName, &txtAddress}) modBase::SetControlEnabled(*box, smtp);
}

// The login name and password boxes follow the check box, whatever route is selected.
void frmOptions::chkLogin_Click() {
    const bool on = chkLogin.Value() == forms::vbChecked;
    modBase::SetControlEnabled(txtUser, on);
    modBase::SetControlEnabled(txtPassword, on);
}

// The four number boxes and both encoding options follow the check box.
void frmOptions::chkAdvanced_Click() {
    const bool on = chkAdvanced.Value() == forms::vbChecked;
    for (forms::TextBox* box : {&txtConnectOut, &txtRetry, &txtMessageOut, &txtPort})
        modBase::SetControlEnabled(*box, on);
    optEncode0.Enabled(on);
    optEncode1.Enabled(on);
}

// The boxes are judged by their settings' own ranges, as a read of pkw.ini
// judges them, and refused with the whole numbers those take.
frmOptions::Refusal frmOptions::MailRefusal() {
    // Each entry ties a box to the key whose range judges it and to the words its message uses.
    const struct {
        forms::TextBox& box;
        const modBase::IniKey& key;
        const char* field;  // the box's label
        const char* kept;   // the numbers the key's rule keeps, in words
    } numbers[] = {{txtConnectOut, SMTP::ConnectTimeout, "Connect Timeout", ""},
                   {txtMessageOut, SMTP::MessageTimeout, "Message Timeout", " other than 0"},
                   {txtRetry, SMTP::ConnectRetry, "Connect Retry", ""},
                   {txtPort, SMTP::Port, "SMTP Port", ""}};
    for (const auto& n : numbers) {
        // The first box the key's rule rejects ends the search, so a later bad box is reported
        // only after this one is fixed.
        if (modBase::IniHolds(n.key, n.box.Text())) continue;
        // Counts as bounded if either limit differs from the full int32 range. Min 0 with Max
        // INT32_MAX reads " from 0 to 2147483647". With neither limit set, the Message Timeout
        // message becomes "The Message Timeout can only be a whole number other than 0."
        const bool bounded = n.key.Min != INT32_MIN || n.key.Max != INT32_MAX;
        const std::string range =
            bounded ? " from " + std::to_string(n.key.Min) + " to " + std::to_string(n.key.Max) : std::string();
        return {&n.box, "The " + std::string(n.field) + " can only be a whole number" + range + n.kept + "."};
    }
    // AtFault stays null, meaning every box can be stored.
    return {};
}

void frmOptions::WriteMailSettings() {
    auto box = [](const forms::TextBox& b) { return vb::Trim(b.Text()); };
    auto tick = [](const forms::CheckBox& c) { return std::string(c.Value() == forms::vbChecked ? "1" : "0"); };
    // The route is stored as the list index. An unselected list stores -1, which LoadMailSettings
    // will not select again.
    write(Mail::Setting, std::to_string(lstMail.ListIndex()));
    write(SMTP::Server, box(txtSMTP));
    write(SMTP::Display, box(txtName));
    write(SMTP::Address, box(txtAddress));
    // With neither option set, nothing is written and the file keeps its earlier encoding.
    if (optEncode0.Value())
        write(SMTP::Encoding, "0");
    else if (optEncode1.Value())
        write(SMTP::Encoding, "1");
    write(SMTP::RequireLogin, tick(chkLogin));
    write(SMTP::LoginUser, box(txtUser));
    write(SMTP::Password, modBase::EncodeText(box(txtPassword)));
    write(SMTP::UseAdvanced, tick(chkAdvanced));
    // The numbers are written as trimmed text, not parsed, so the file keeps exactly what
    // MailRefusal judged.
    write(SMTP::ConnectTimeout, box(txtConnectOut));
    write(SMTP::ConnectRetry, box(txtRetry));
    write(SMTP::MessageTimeout, box(txtMessageOut));
    write(SMTP::Port, box(txtPort));
}

void frmOptions::cmdTest_Click() {
    // The button is hidden off the SMTP route, but this check also covers a click that arrives
    // anyway.
    if (lstMail.ListIndex() != kSmtpRoute) return;
    // The test sends with what a save would store, or not at all: a number
    // Save would refuse is refused here in the same words.
    if (MailNumbersRefused()) return;
    // The pointer is reset after the try, so a send that throws a std::exception still restores it
    // once the error has been shown.
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        SendTestMail();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    forms::Screen.MousePointer(forms::vbDefault);
}

// The tab's values as typed, not yet saved, go to the status window: the
// mail goes from the typed sender to the typed address, trimmed as a save
// would store them.
void frmOptions::SendTestMail() {
    // The status window is loaded before it is given settings, then unloaded and released after
    // Send returns.
    auto status = std::make_unique<frmStatus>();
    status->Load();
    // With neither encoding option set, Settings is skipped. wholeNumber turns "25abc" into 25 and
    // "2.5" into 2.
    if (optEncode0.Value() || optEncode1.Value())
        status->Settings(txtSMTP.Text(), optEncode1.Value() ? 1 : 0, chkLogin.Value() == forms::vbChecked,
                         txtUser.Text(), txtPassword.Text(), wholeNumber(txtConnectOut), wholeNumber(txtRetry),
                         wholeNumber(txtMessageOut), wholeNumber(txtPort));
    const std::string name = vb::Trim(txtName.Text());
    const std::string address = vb::Trim(txtAddress.Text());
    status->Sender(name, address);
    // The sender is also the only recipient, so a successful test arrives in the typed mailbox.
    status->AddRecipient(name, address);
    status->Subject(kTestSubject);
    status->Message(kTestBody);
    status->Send();
    status->Unload();
    forms::Release(status);
}

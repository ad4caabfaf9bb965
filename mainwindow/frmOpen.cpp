/*
 * Provides the open-database dialog. SelectDB shows the form modally and reads the outcome from
 * confirmed_, which OK sets and Cancel clears, then unloads the form. The page lists the recent
 * files from the program ini and marks the auto-open one with a different image. Selecting an
 * entry fills the locked file box, double-clicking also confirms, and Delete removes the entry
 * from both the ini and the list. Confirming records the path as a recent file along with the
 * state of the Auto Open box.
 */
#include "mainwindow/frmOpen.h"

#include <algorithm>
#include <cmath>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/DialogFrame.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace {

namespace Settings = modBase::ProgramIni::Settings;
namespace FileList = modBase::ProgramIni::FileList;

constexpr const char* kCaption = "Open Database...";
constexpr const char* kOverview =
    "To open a database, press on the button in the file box to search for an existing database.\r\n\r\n"
    "Or, you can select a file from the list of previously opened databases.\r\n\r\n"
    "After a database is selected, you can check mark the 'Auto Open' feature to automatically open the database "
    "the next time the program is started.";
constexpr const char* kNoFile = "A file needs to be selected.";
constexpr const char* kRemoveQuestion =
    "Are you sure you want to remove this database from the list?\n\nNote: This action will not delete the file.";
constexpr const char* kBrowseTitle = "Open Database...";
constexpr const char* kFilterName = "Football Pool File";
constexpr const char* kFilterExtension = "fdb";
constexpr const char* kAutoImage = "sysCheck";
constexpr const char* kPlainImage = "sysNew";
constexpr int16_t kDeleteKey = 46;

// The page's fields, in pixels.
constexpr int kLeft = 8;
constexpr int kCheckLeft = 4;  // the long caption needs the room
constexpr int kLabelHeight = 16;
constexpr int kFieldHeight = 21;
constexpr int kFileLabelTop = 8;
constexpr int kAutoTop = 50;
constexpr int kListLabelTop = 76;
constexpr int kListTop = kListLabelTop + kLabelHeight;

// Every setting this dialog reads comes from the program ini file.
std::string programIni(const modBase::IniKey& key) { return modBase::ReadIniValue(key, modBase::ProgramIniPath); }

}  // namespace

frmOpen::frmOpen() : forms::Form("frmOpen") {
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    txtFile.ButtonClicked.Connect([this] { txtFile_ButtonClicked(); });
    lstFiles.ItemSelected.Connect([this](const std::string& key) { lstFiles_ItemSelected(key); });
    lstFiles.ItemDblClicked.Connect([this](const std::string& key) { lstFiles_ItemDblClicked(key); });
    lstFiles.KeyDown.Connect([this](int16_t& code, int16_t& shift) { lstFiles_KeyDown(code, shift); });
}

frmOpen::~frmOpen() = default;

bool frmOpen::SelectDB(std::string& FileName) {
    // Reset on each call, so closing the window any other way than OK counts as a cancel.
    confirmed_ = false;
    Show(forms::vbModal, forms::Screen.ActiveForm());
    const bool confirmed = confirmed_;
    // The file box text is read before Unload.
    if (confirmed) FileName = txtFile.Text();
    Unload();
    return confirmed;
}

void frmOpen::Form_Load() {
    dialogframe::LayOut({*this, Help, Tabs, picFrame, cmdSave, cmdCancel}, kCaption, "keyMain", "Open &Database",
                        kOverview);
    cmdSave.Default(true);
    if (forms::Form* main = forms::Screen.ActiveForm()) Icon(main->Icon());
    LayOutPage();
    FillList();
}

void frmOpen::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

void frmOpen::LayOutPage() {
    const float width = picFrame.ScaleWidth() - 2 * kLeft;
    lblFile.Caption("File Name:");
    lblFiles.Caption("Select File From List:");
    for (forms::Label* label : {&lblFile, &lblFiles}) label->BackStyle(forms::vbTransparent);
    lblFile.Move(kLeft, kFileLabelTop, width, kLabelHeight);
    // Filled only from the list or through the button.
    txtFile.Locked(true);
    txtFile.Move(kLeft, kFileLabelTop + kLabelHeight, width, kFieldHeight);
    chkAuto.Caption("Automatically Open This Database When Starting Program");
    chkAuto.BackColor(forms::vbButtonFace);
    chkAuto.Value(forms::vbUnchecked);
    chkAuto.Move(kCheckLeft, kAutoTop, picFrame.ScaleWidth() - kCheckLeft, kFieldHeight);
    lblFiles.Move(kLeft, kListLabelTop, width, kLabelHeight);
    lstFiles.ImageClass(modBase::ImageLibrary);
    // The height is clamped at zero: with a ScaleHeight of 90, 90 - 92 - 8 gives -10, so the list
    // gets 0.
    lstFiles.Move(kLeft, kListTop, width, std::max(0.0F, picFrame.ScaleHeight() - kListTop - kLeft));
}

void frmOpen::FillList() {
    // Entries are marked by exact string comparison with the stored auto-open path.
    const std::string autoDB = programIni(Settings::AutoDB);
    // Refresh is switched off while the list is refilled and back on after the last item.
    lstFiles.AutoRefresh(false);
    lstFiles.Clear();
    for (const auto& [key, path] : modBase::RecentFiles(modBase::ProgramIniPath))
        lstFiles.AddItem(key, vb::Variant(path), path == autoDB ? kAutoImage : kPlainImage);
    lstFiles.AutoRefresh(true);
}

void frmOpen::txtFile_ButtonClicked() {
    const std::string path =
        modFile::ShowOpenDialog(hWnd(), kBrowseTitle, modBase::DataFolder, kFilterName, kFilterExtension);
    if (!path.empty()) txtFile.Text(path);
}

// Each item's text is its full path, which is what OK uses.
void frmOpen::lstFiles_ItemSelected(const std::string& ItemKey) { txtFile.Text(lstFiles.ItemText(ItemKey)); }

void frmOpen::lstFiles_ItemDblClicked(const std::string& ItemKey) {
    txtFile.Text(lstFiles.ItemText(ItemKey));
    // A double-click goes through the same check and recording as pressing OK.
    cmdSave_Click();
}

void frmOpen::lstFiles_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/) {
    if (KeyCode == kDeleteKey) RemoveCurrentEntry();
}

void frmOpen::RemoveCurrentEntry() {
    const std::string key = lstFiles.CurrentItem();
    // An empty key means no entry is current, so nothing is asked or removed.
    if (key.empty()) return;
    if (modFile::ShowMessage(kRemoveQuestion, modFile::vbQuestion | modFile::vbYesNo, modFile::ProductTitle, hWnd()) !=
        modFile::vbYes)
        return;
    const std::string path = lstFiles.ItemText(key);
    // The auto-open setting is cleared when it names the removed path, compared trimmed and
    // case-insensitively.
    if (vb::LCase(vb::Trim(programIni(Settings::AutoDB))) == vb::LCase(vb::Trim(path)))
        modBase::WriteIniValue(Settings::AutoDB, "", modBase::ProgramIniPath);
    // Blanked, not renumbered: the count and the other entries' keys stay.
    modBase::WriteIniValue(FileList::Name, key, "", modBase::ProgramIniPath);
    // Clears the file box when it shows the removed path, so OK cannot still open it.
    if (txtFile.Text() == path) txtFile.Text("");
    lstFiles.DeleteItem(key);
}

void frmOpen::cmdSave_Click() {
    const std::string path = txtFile.Text();
    if (path.empty()) {
        modFile::ShowMessage(kNoFile, modFile::vbExclamation, modFile::ProductTitle, hWnd());
        return;
    }
    // The path is not checked for existence here; it is recorded as typed.
    modBase::AddRecentFile(path, chkAuto.Value() == forms::vbChecked);
    confirmed_ = true;
    Hide();
}

void frmOpen::cmdCancel_Click() {
    // The form stays loaded until SelectDB unloads it, so the flag is what SelectDB reads.
    confirmed_ = false;
    Hide();
}

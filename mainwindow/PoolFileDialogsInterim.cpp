// Until the backup and restore dialogs arrive, their cards say so.
#include <string>

#include "core/modFile.h"
#include "mainwindow/PoolFileDialogs.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Globals.h"

namespace poolfiles {
namespace {

void notAvailable(forms::Form* Owner, const char* what) {
    // The pointer is reset first, so a pointer the caller set before opening the dialog does not
    // stay over the message.
    forms::Screen.MousePointer(forms::vbDefault);
    // With no owner form the message gets 0 as its owner window handle.
    const int32_t owner = Owner ? Owner->hWnd() : 0;
    modFile::ShowMessage(std::string(what) + " is not available yet.", modFile::vbInformation, modFile::ProductTitle,
                         owner);
}

}  // namespace

void ShowBackupDialog(forms::Form* Owner) { notAvailable(Owner, "Backing up a database"); }

void ShowRestoreDialog(forms::Form* Owner) { notAvailable(Owner, "Restoring a database"); }

}  // namespace poolfiles

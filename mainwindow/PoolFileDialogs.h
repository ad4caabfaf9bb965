#pragma once
// The backup and restore dialogs, as the Pool Center opens them.
namespace forms {
class Form;
}  // namespace forms

namespace poolfiles {

// Shows the backup dialog modally over Owner.
void ShowBackupDialog(forms::Form* Owner);
// Shows the restore dialog modally over Owner; it reopens what it restored itself.
void ShowRestoreDialog(forms::Form* Owner);

}  // namespace poolfiles

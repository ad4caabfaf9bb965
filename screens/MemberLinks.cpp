/*
 * Thin links to other parts of the program: one runs a password dialog for a member and releases
 * it, and the other forwards a member import to modBase.
 */
#include "screens/MemberLinks.h"

#include <memory>

#include "core/modBase.h"
#include "mainwindow/frmPassword.h"
#include "platform/forms/Form.h"

namespace memberlinks {

bool ChangePassword(int32_t MemID) {
    auto dialog = std::make_unique<frmPassword>();
    const bool changed = dialog->ChangePassword(MemID);
    // The result is read before the dialog is released.
    forms::Release(dialog);
    return changed;
}

bool ImportMembersFromDB(const std::string& SourceFile) { return modBase::ImportMembersFromDB(SourceFile); }

}  // namespace memberlinks

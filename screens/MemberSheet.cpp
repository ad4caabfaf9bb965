/*
 * Checks that run before a member's pick sheet is opened. ViewSelections stops at the first failed
 * check, shows a message box and returns the matching Outcome. Only when every check passes does
 * it set the hourglass and call OpenSheet. OpenSheet starts out pointing at frmSelect::OpenSheet
 * but can be replaced.
 */
#include "screens/MemberSheet.h"

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "screens/frmSelect.h"

namespace membersheet {

namespace {

// The lowest level that may open only its own sheet while a week is open.
constexpr int16_t kNetworkUser = 2;

void openSheet(int32_t MemID, int32_t WeekID) { frmSelect::OpenSheet(MemID, WeekID); }

int32_t Refuse(const char* text, int32_t icon) { return modFile::ShowMessage(text, icon, modFile::ProductTitle); }

}  // namespace

std::function<void(int32_t, int32_t)> OpenSheet = openSheet;

Outcome ViewSelections(const std::string& RowKey, int32_t WeekID, const std::string& NotLockedText) {
    if (RowKey.empty()) {
        forms::Screen.MousePointer(forms::vbDefault);
        Refuse(kNoMember, modFile::vbExclamation);
        return Outcome::NoMember;
    }
    const int32_t memID = modBase::KeyToID(RowKey);
    // The lock and ownership checks apply only while the week is open. For any other week, every
    // user goes straight to the sheet.
    if (modBase::IsWeekOpen(WeekID)) {
        if (modBase::IsNetworkOpen(WeekID)) {
            Refuse(NotLockedText.c_str(), modFile::vbExclamation);
            return Outcome::NotLocked;
        }
        // Security level 2 or higher is refused for anyone else's sheet. For example, a level-3
        // user whose own MemID is 5 gets OnlyOwn when asking for member 7, while a level-1 user
        // passes.
        if (modBase::CurrentSecurity >= kNetworkUser && memID != modBase::CurrentMemID) {
            Refuse(kOnlyOwn, modFile::vbInformation);
            return Outcome::OnlyOwn;
        }
    }
    forms::Screen.MousePointer(forms::vbHourglass);
    OpenSheet(memID, WeekID);
    return Outcome::Opened;
}

}  // namespace membersheet

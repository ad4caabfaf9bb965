#pragma once
// The money screens' and dialogs' pool: two members besides the
// administrator, Bob (level 2) and Carol, with a pick sheet and a week row in
// every week, fees of 5 a week and 20 a season, and every payment, win and
// pick cleared, so each suite sets only the figures it checks.
#include <cstdint>
#include <string>

#include "tests/screens/ScreenHost.h"

namespace screenhost {

template <class Screen>
class FinanceScreenTest : public ScreenTest<Screen> {
protected:
    void AddBobAndCarol(int carolSecurity) {
        this->Run("INSERT INTO tblMembers (Member, Security) VALUES ('Bob', 2);");
        this->Run("INSERT INTO tblMembers (Member, Security) VALUES ('Carol', " + std::to_string(carolSecurity) + ");");
        this->Run(
            "INSERT INTO tblPicks (MemID, WeekID) SELECT MemID, WeekID FROM tblMembers, tblSchedule WHERE MemID>1;");
        this->Run(
            "INSERT INTO tblWeek (MemID, WeekID) SELECT MemID, WeekID FROM tblMembers, tblSchedule WHERE MemID>1;");
        bob = this->ValueOf("SELECT MemID FROM tblMembers WHERE Member='Bob';").ToLong();
        carol = this->ValueOf("SELECT MemID FROM tblMembers WHERE Member='Carol';").ToLong();
        this->Run("UPDATE tblVersion SET WeekMoney=5, SeasonMoney=20;");
        this->Run("UPDATE tblPicks SET Paid=False, NumSelections=0;");
        this->Run("UPDATE tblWeek SET Winnings=0;");
        this->Run("UPDATE tblMembers SET PlaysFree=False, SeasonPlayer=False, Paid=False, Winnings=0;");
    }

    int32_t bob = 0, carol = 0;
};

}  // namespace screenhost

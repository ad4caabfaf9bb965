// The Members screen on the 2023 season pool with a few members: the cards by
// name with their level icons, member 1 kept, a delete with its per-week rows,
// the menu and help by level, each action's own level check, and changing
// only one's own password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/scrMembers.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/ScreenHost.h"
#include "tests/support/Screenshot.h"

namespace {

class scrMembersTest : public screenhost::ScreenTest<scrMembers> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Bob gets security level 2 and Carol level 1 and inactive, so the three cards cover the
        // administrator, an active member and a blocked one.
        Run("INSERT INTO tblMembers (Member, Security) VALUES ('bob', 2);");
        Run("INSERT INTO tblMembers (Member, Security, Active) VALUES ('Carol', 1, False);");
        // Each member other than MemID 1 gets one row per scheduled week in every per-week table,
        // so the delete test can check that all five lose bob's rows.
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
            Run(std::string("INSERT INTO ") + table +
                " (MemID, WeekID) SELECT MemID, WeekID FROM tblMembers, tblSchedule WHERE MemID>1;");
        // Bob's MemID is read back from the table rather than assumed.
        bob = ValueOf("SELECT MemID FROM tblMembers WHERE Member='bob';").ToLong();
    }
    std::string ScreenName() const override { return "scrMembers"; }
    void Load() { screen->LoadScreen(Week(1), "Week #01"); }
    // The card key for a member id, e.g. Key(1) is "dbM1".
    std::string Key(int32_t id) { return "dbM" + std::to_string(id); }
    int32_t bob = 0;
};

// Cards are numbered 1 to 3 by name, so lower-case "bob" comes before "Carol". Inactive Carol
// shows the blocked icon instead of her level's.
TEST_F(scrMembersTest, CardsByNameWithTheLevelOrBlockedIcon) {
    Load();
    auto& cards = screen->lstMembers;
    ASSERT_EQ(cards.IconCount(), 3);
    EXPECT_EQ(cards.IconText(vb::Variant(1), "keyUser"), "bob");
    EXPECT_EQ(cards.IconText(vb::Variant(2), "keyUser"), "Carol");
    EXPECT_EQ(cards.IconText(vb::Variant(3), "keyUser"), "Pool Administrator");
    EXPECT_EQ(cards.IconImage(vb::Variant(1), "keyLogo"), "sysNetuser");
    EXPECT_EQ(cards.IconImage(vb::Variant(2), "keyLogo"), "sysBlocked");
    EXPECT_EQ(cards.IconImage(vb::Variant(3), "keyLogo"), "sysAdmin");
}

TEST_F(scrMembersTest, DeletingKeepsMemberOneAndTakesTheRowsOfOthers) {
    Load();
    // With no card selected, only kNoMemberToDelete is shown. Selecting member 1 then gets
    // kAdministratorStays in critical style, without the delete question.
    screen->DeleteMember();
    screen->lstMembers.SelectIcon(vb::Variant(Key(1)));
    screen->DeleteMember();
    ASSERT_EQ(log.messages.size(), 2u) << "no question for member 1";
    EXPECT_EQ(log.messages[0], scrMembers::kNoMemberToDelete);
    EXPECT_EQ(log.messages[1], scrMembers::kAdministratorStays);
    EXPECT_EQ(log.styles[1], modFile::vbCritical);
    {
        // This log answers No within its block: the question is asked once and all three cards
        // stay.
        poolfixture::MessageLog no(modFile::vbNo);
        screen->lstMembers.SelectIcon(vb::Variant(Key(bob)));
        screen->DeleteMember();
        EXPECT_EQ(no.messages, std::vector<std::string>{scrMembers::kDeleteQuestion});
        EXPECT_EQ(screen->lstMembers.IconCount(), 3);
    }
    // Answering Yes removes bob's card and his rows from every per-week table, while member 1's 18
    // tblWeek rows remain.
    poolfixture::MessageLog yes(modFile::vbYes);
    screen->DeleteMember();
    EXPECT_EQ(screen->lstMembers.IconCount(), 2);
    const std::string id = std::to_string(bob);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers WHERE MemID=" + id), 0);
    for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
        EXPECT_EQ(Count(std::string("SELECT Count(*) FROM ") + table + " WHERE MemID=" + id), 0) << table;
    EXPECT_EQ(Count("SELECT Count(*) FROM tblWeek WHERE MemID=1"), 18);
}

// The administrator's menu loses keyImport on a network client. A level-2 member gets only
// keyChange and keyPrint.
TEST_F(scrMembersTest, OtherLevelsChangeOnlyTheirOwnPasswordAndEveryActionChecksTheLevel) {
    modBase::NetworkClient = false;
    Load();
    EXPECT_EQ(MenuKeys(),
              (std::vector<std::string>{"keyAdd", "keyEdit", "keyDelete", "keyComment", "keyPrint", "keyImport"}));
    modBase::NetworkClient = true;
    Load();
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyAdd", "keyEdit", "keyDelete", "keyComment", "keyPrint"}));
    modBase::NetworkClient = false;
    modBase::CurrentSecurity = 2;
    modBase::CurrentMemID = bob;
    Load();
    EXPECT_EQ(MenuKeys(), (std::vector<std::string>{"keyChange", "keyPrint"}));
    // With another member selected, each administrator action returns without a message and
    // changes nothing.
    screen->lstMembers.SelectIcon(vb::Variant(Key(1)));
    log.messages.clear();
    screen->AddMember();
    screen->EditMember();
    screen->DeleteMember();
    screen->ImportMembers();
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(screen->lstMembers.IconCount(), 3);
    screen->ChangePassword();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], scrMembers::kOwnPasswordOnly);
    screen->lstMembers.SelectIcon(vb::Variant(Key(bob)));
    log.messages.clear();
    // The flag becomes true once frmPassword has been shown and closed, which proves the dialog
    // opened for bob's own card.
    const auto passwordDialog = dlgtest::CloseWhenShown("frmPassword");
    screen->ChangePassword();
    for (const std::string& m : log.messages) EXPECT_NE(m, scrMembers::kOwnPasswordOnly);
    EXPECT_TRUE(*passwordDialog) << "a member changes their own password";
}

TEST_F(scrMembersTest, Picture) {
    Load();
    // Saves the loaded screen's picture and checks one known pixel colour.
    tktest::SaveScreenshot(Shot(), "scrMembers.png", {{160, 14, 0x404040}});
}

}  // namespace

// Pool look-ups and the pool options record on the fixture pool.
#include <gtest/gtest.h>

#include <string>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "tests/fixtures/pool/PoolFixture.h"

namespace {

class PoolLookups : public ::testing::Test {
protected:
    poolfixture::OpenPool pool;
    poolfixture::MessageLog log;
};

// Each case is checked on all three flags, so a look-up that reads the wrong column shows up even
// where two flags agree, as they do for week 1 (open and network both false).
TEST_F(PoolLookups, WeekFlagsAreReadFromTheWeekRow) {
    struct Case {
        int32_t week;
        bool open, network, running;
    };
    const Case cases[] = {{1, false, false, true}, {9, true, true, false}, {5, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.week);
        EXPECT_EQ(modBase::IsWeekOpen(c.week), c.open);
        EXPECT_EQ(modBase::IsNetworkOpen(c.week), c.network);
        EXPECT_EQ(modBase::IsRunningOK(c.week), c.running);
    }
    // Another copy of the program changing a flag is seen at the next look-up.
    pool.db().Execute("UPDATE tblSchedule SET IsNetworkOpen=False WHERE WeekID=9;", dao::dbFailOnError);
    // The update goes to the database the look-ups read, and the next call already returns false
    // for week 9, so the flags are read afresh on each call rather than kept from an earlier one.
    EXPECT_FALSE(modBase::IsNetworkOpen(9));
    // Week 5, where every flag is false, is still no error: nothing was reported to the log.
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(PoolLookups, TextLookupsTrimAndGiveEmptyForMissingRowsOrColumns) {
    EXPECT_EQ(modBase::GetWeekField("vwGames", 1), "Week one notes");
    EXPECT_EQ(modBase::GetWeekField("vwGames", 9), "");
    EXPECT_EQ(modBase::GetWeekField("vwGames", 5), "");
    EXPECT_EQ(modBase::GetWeekField("vwNoSuchView", 1), "");
    EXPECT_EQ(modBase::GetMemberNotes(3), "Pays in cash");
    EXPECT_EQ(modBase::GetMemberNotes(2), "");
    EXPECT_EQ(modBase::GetMemberNotes(77), "");
    EXPECT_EQ(modBase::GetTeamName(1, true), "Lakeside Rovers");
    EXPECT_EQ(modBase::GetTeamName(1, false), "Rovers");
    EXPECT_EQ(modBase::GetTeamName(77, true), "");
    EXPECT_EQ(modBase::GetTeamInitials(2), "HIL");
    EXPECT_EQ(modBase::GetTeamInitials(77), "");
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(PoolLookups, MemberNameSetsTheSecurityImageKey) {
    struct Case {
        int32_t member;
        const char* name;
        const char* key;
    };
    // Member 77 has no row, so the name comes back empty and the key keeps the value the caller
    // passed in; the key is only written for a member that is found.
    const Case cases[] = {{1, "Pool Administrator", "sysAdmin"},
                          {3, "alice", "sysAssist"},
                          {2, "Bob", "sysNetuser"},
                          {4, "Carol", "sysGeneric"},
                          {77, "", "untouched"}};
    for (const auto& c : cases) {
        std::string key = "untouched";
        EXPECT_EQ(modBase::GetMemberName(c.member, key), c.name);
        EXPECT_EQ(key, c.key) << c.member;
    }
    // Levels without a key of their own, here 7 and -1, fall back to the generic image key.
    EXPECT_EQ(modBase::SecurityImageKey(7), "sysGeneric");
    EXPECT_EQ(modBase::SecurityImageKey(-1), "sysGeneric");
}

TEST_F(PoolLookups, OptionsReadWhole) {
    const modBase::PoolOptions o = modBase::ReadPoolOptions();
    EXPECT_EQ(o.Program, "Tallykeep");
    EXPECT_EQ(o.Version, "2023");
    EXPECT_EQ(o.LastBackup, vb::Date());
    EXPECT_EQ(o.Title, "2023 Office Pool");
    EXPECT_TRUE(o.SaveAllSelections);
    EXPECT_EQ(o.PoolID, "ABCDEF20230901120000GHIJKL");
    EXPECT_EQ(o.TimeZone, 9);
    EXPECT_EQ(o.WeekMoney, 5.5);
    EXPECT_EQ(o.SeasonMoney, 20.0);
    EXPECT_EQ(o.TieOption, 1);
    EXPECT_TRUE(o.UseSecurity);
    EXPECT_TRUE(o.UseRanking);
    EXPECT_TRUE(o.ShowSpread);
    EXPECT_FALSE(o.UseSpread);
    EXPECT_FALSE(o.AllowDuplicate);
    EXPECT_TRUE(o.AllowHighRanking);
    EXPECT_EQ(o.PushOption, 2);
    EXPECT_EQ(o.WeekStandings, "2-Y,1-N,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y");
    EXPECT_EQ(o.SeasonStandings, "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-N");
    EXPECT_TRUE(log.messages.empty());

    const vb::Date backup = vb::DateSerial(2023, 9, 12);
    // The date is written as its whole-day serial number, so the value read back must equal the
    // DateSerial date exactly.
    pool.db().Execute("UPDATE tblVersion SET LastBackup=" + std::to_string(static_cast<int>(backup.serial)) + ";",
                      dao::dbFailOnError);
    EXPECT_EQ(modBase::ReadPoolOptions().LastBackup, backup);
}

TEST_F(PoolLookups, OptionsReadColumnByColumnInTheirOwnType) {
    // Each column keeps its own type in the variant: a Boolean stays Boolean rather than becoming
    // text or a number.
    const vb::Variant accounting = modBase::GetPoolSetting("UseAccounting");
    EXPECT_EQ(accounting.Type(), vb::VarType::Boolean);
    EXPECT_TRUE(accounting.ToBool());
    EXPECT_EQ(modBase::GetPoolSetting("Version").ToLong(), 2023);
    EXPECT_EQ(modBase::GetPoolSetting("WeekMoney").ToDouble(), 5.5);
    // Unlike the record's Title, this value keeps its blanks.
    EXPECT_EQ(modBase::GetPoolSetting("Title").Text(), "  2023 Office Pool  ");
    EXPECT_TRUE(modBase::GetPoolSetting("LastBackup").IsNull());
    EXPECT_TRUE(log.messages.empty());

    // An unknown column gives Empty and one message carrying error number 3265.
    EXPECT_TRUE(modBase::GetPoolSetting("NoSuchOption").IsEmpty());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(log.messages[0].starts_with("Error #3265: ")) << log.messages[0];
}

TEST_F(PoolLookups, MissingOptionsRowIsReported) {
    pool.db().Execute("DELETE FROM tblVersion;", dao::dbFailOnError);
    EXPECT_TRUE(modBase::GetPoolSetting("Title").IsEmpty());
    const modBase::PoolOptions o = modBase::ReadPoolOptions();
    EXPECT_EQ(o.Program, "");
    // One message comes from GetPoolSetting and one from ReadPoolOptions, and the record is left
    // with its empty fields.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_TRUE(log.messages[0].starts_with("Error #3021: ")) << log.messages[0];
    EXPECT_EQ(log.styles[0], modFile::vbExclamation);
    // The report uses the exclamation style and the program's own title rather than the default
    // one.
    EXPECT_EQ(log.titles[0], "Pickwarden");
}

// A column that cannot be read stops the record there: what was read before
// it stays, the rest keeps its zero value.
TEST_F(PoolLookups, OptionsReadUpToTheFailingColumn) {
    // The option 0 is passed instead of dbFailOnError, so the update puts text into a column the
    // record reads as a number.
    pool.db().Execute("UPDATE tblVersion SET TimeZone='Eastern';", 0);
    const modBase::PoolOptions o = modBase::ReadPoolOptions();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(o.AllowHighRanking);
    EXPECT_EQ(o.PoolID, "ABCDEF20230901120000GHIJKL");
    EXPECT_EQ(o.TieOption, 1);
    EXPECT_EQ(o.TimeZone, 0);
    EXPECT_EQ(o.Title, "");
    EXPECT_FALSE(o.UseSecurity);
    EXPECT_EQ(o.WeekStandings, "");
}

// This suite has no fixture, so the pool database is cleared by hand.
TEST(PoolLookupsWithoutPool, FlagsAndOptionsReportTheOtherLookupsStayQuiet) {
    modBase::PoolDatabase.reset();
    poolfixture::MessageLog log;
    EXPECT_FALSE(modBase::IsWeekOpen(1));
    EXPECT_TRUE(modBase::GetPoolSetting("Title").IsEmpty());
    EXPECT_EQ(modBase::ReadPoolOptions().Program, "");
    // The three reports come one from each of IsWeekOpen, GetPoolSetting and ReadPoolOptions.
    EXPECT_EQ(log.messages.size(), 3u);

    log.messages.clear();
    std::string key = "untouched";
    EXPECT_EQ(modBase::GetMemberName(1, key), "");
    EXPECT_EQ(modBase::GetTeamName(1, true), "");
    EXPECT_EQ(modBase::GetWeekField("vwGames", 1), "");
    EXPECT_TRUE(log.messages.empty());
}

TEST(ShowMessage, EmptyTitleAndDefaultAnswers) {
    {
        // This log answers vbNo to every message, and that answer is passed back to the caller.
        poolfixture::MessageLog log(modFile::vbNo);
        EXPECT_EQ(modFile::ShowMessage("Delete?", modFile::vbQuestion | modFile::vbYesNo, ""), modFile::vbNo);
        // An empty title is replaced with the default title.
        EXPECT_EQ(log.titles.at(0), "Application Message");
    }
    // No presenter installed: the default button answers.
    EXPECT_EQ(modFile::ShowMessage("x", modFile::vbOKOnly, "t"), modFile::vbOK);
    // With no default-button flag the first button, Yes, answers.
    EXPECT_EQ(modFile::ShowMessage("x", modFile::vbQuestion | modFile::vbYesNo, "t"), modFile::vbYes);
    // vbDefaultButton3 picks the third of Yes, No and Cancel.
    EXPECT_EQ(modFile::ShowMessage("x", modFile::vbYesNoCancel | modFile::vbDefaultButton3, "t"), modFile::vbCancel);
}

}  // namespace

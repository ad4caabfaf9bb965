// Every query text the program runs translates and runs on the pool's tables,
// also with SQLite reading unordered results backwards (a text that silently
// relies on an order it does not ask for would show up as a changed answer
// in the golden catalogue results; here it must at least still run).
#include <gtest/gtest.h>

#include "platform/dao/jet/JetSql.h"
#include "platform/vb/Error.h"
#include "tests/platform/dao/jet/Catalogue.h"
#include "tests/platform/dao/jet/PoolDb.h"

namespace {

using jettest::PoolDb;

TEST(JetCatalogue, EveryTextTranslatesAndRuns) {
    ASSERT_GT(jettest::Catalogue().size(), 90u);
    for (const bool reversed : {false, true}) {
        for (const auto& entry : jettest::Catalogue()) {
            SCOPED_TRACE(entry.label);
            PoolDb db;
            db.Native(jettest::kCatalogueSetup);
            if (reversed) db.Native("PRAGMA reverse_unordered_selects = ON");
            const std::string jet = jettest::FillArguments(entry.text);
            try {
                const dao::jet::Translation t = dao::jet::Translate(jet, db.Schema());
                SCOPED_TRACE(t.sql);
                EXPECT_NO_THROW(db.Query(t.sql));
                EXPECT_EQ(t.isSelect, jet.rfind("SELECT", 0) == 0);
                if (t.isSelect) {
                    EXPECT_FALSE(t.columns.empty());
                }
            } catch (const vb::Error& e) {
                ADD_FAILURE() << "Error #" << e.Number() << ": " << e.Description();
            }
        }
    }
}

// The translation of an action statement that fails on a row: the plain form
// fails as a whole, the form for Execute without fail-on-error passes the
// row over and changes the others.
TEST(JetCatalogue, OrIgnoreFormPassesOverRowsThatFail) {
    PoolDb db;
    const auto t =
        dao::jet::Translate("INSERT INTO tblPicks (MemID, WeekID) SELECT MemID, 5 FROM tblMembers", db.Schema());
    db.Native("DELETE FROM tblPicks WHERE WeekID = 5 AND MemID > 2");
    EXPECT_THROW(db.Query(t.sql), std::runtime_error);
    EXPECT_EQ(db.Query("SELECT Count(*) FROM tblPicks WHERE WeekID = 5"), (jettest::Rows{{"2"}}));
    EXPECT_NO_THROW(db.Query(t.sqlOrIgnore));
    EXPECT_EQ(db.Query("SELECT Count(*) FROM tblPicks WHERE WeekID = 5"), (jettest::Rows{{"5"}}));

    const auto u = dao::jet::Translate("UPDATE tblMembers SET Paid='maybe' WHERE MemID<3", db.Schema());
    EXPECT_THROW(db.Query(u.sql), std::runtime_error);  // a Yes/No field holds -1 or 0 only
    EXPECT_NO_THROW(db.Query(u.sqlOrIgnore));
    EXPECT_EQ(db.Query("SELECT Paid FROM tblMembers WHERE MemID<3 ORDER BY MemID"), (jettest::Rows{{"0"}, {"-1"}}));
}

}  // namespace

namespace {

// A text cut short anywhere is refused with the engine's error, never a crash
// or some other exception; what does translate must prepare on SQLite.
TEST(JetCatalogue, TruncatedTextsFailCleanly) {
    jettest::PoolDb db;
    constexpr size_t kStep = 5;
    for (const auto& entry : jettest::Catalogue()) {
        const std::string jet = jettest::FillArguments(entry.text);
        for (size_t cut = 1; cut < jet.size(); cut += kStep) {
            const std::string part = jet.substr(0, cut);
            try {
                const auto t = dao::jet::Translate(part, db.Schema());
                sqlite3_stmt* st = nullptr;
                EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), t.sql.c_str(), -1, &st, nullptr), SQLITE_OK)
                    << part << "\n"
                    << t.sql << "\n"
                    << sqlite3_errmsg(db.Handle());
                sqlite3_finalize(st);
            } catch (const vb::Error& e) {
                EXPECT_GE(e.Number(), 3000) << part;
            } catch (...) {
                ADD_FAILURE() << "unexpected exception for " << part;
            }
        }
    }
}

}  // namespace

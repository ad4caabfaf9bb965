#pragma once
// A small pool for the database tests: members with an auto-number key and a
// unique name, picks keyed on (WeekID, MemID) cascading from members, and a
// schedule with booleans and dates. Built through the schema objects, as the
// schema script does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "tests/support/TestPaths.h"
#include "tests/support/CipherKeyStatements.h"

namespace daotest {

inline constexpr const char* kPassword = "Secret";
inline const std::string kConnect = std::string(";pwd=") + kPassword;
inline const std::string kLocale = std::string(dao::dbLangGeneral) + ";pwd=" + kPassword;

inline std::shared_ptr<dao::Field> AddField(dao::TableDef& td, const std::string& name, int32_t type, int32_t size = 0,
                                            bool allowZeroLength = true, const std::string& dflt = {},
                                            bool autoNumber = false) {
    auto f = td.CreateField(name, type, size);
    f->AllowZeroLength(allowZeroLength);
    if (autoNumber) f->Attributes(dao::dbAutoIncrField);
    f->DefaultValue(dflt);
    td.Fields.Append(f);
    return f;
}

inline void AddIndex(dao::TableDef& td, const std::string& name, bool primary, bool unique,
                     const std::vector<std::string>& fields) {
    auto idx = td.CreateIndex(name);
    idx->Primary(primary);
    idx->Unique(unique);
    for (const auto& f : fields) idx->Fields.Append(idx->CreateField(f));
    td.Indexes.Append(idx);
}

inline void BuildSchema(dao::Database& db) {
    auto members = db.CreateTableDef("tblMembers");
    AddField(*members, "MemID", dao::dbLong, 0, true, "", true);
    AddField(*members, "Member", dao::dbText, 32, false);
    AddField(*members, "Active", dao::dbBoolean, 0, true, "True");
    AddField(*members, "Winnings", dao::dbDouble, 0, true, "0");
    AddField(*members, "Notes", dao::dbMemo);
    db.TableDefs.Append(members);
    AddIndex(*members, "PrimaryKey", true, true, {"MemID"});
    AddIndex(*members, "NameKey", false, true, {"Member"});

    auto picks = db.CreateTableDef("tblPicks");
    AddField(*picks, "WeekID", dao::dbLong);
    AddField(*picks, "MemID", dao::dbLong);
    AddField(*picks, "NumSelections", dao::dbInteger, 0, true, "0");
    AddField(*picks, "Selections", dao::dbMemo);
    db.TableDefs.Append(picks);
    AddIndex(*picks, "PrimaryKey", true, true, {"WeekID", "MemID"});

    auto schedule = db.CreateTableDef("tblSchedule");
    AddField(*schedule, "WeekID", dao::dbLong, 0, true, "", true);
    AddField(*schedule, "IsWeekOpen", dao::dbBoolean, 0, true, "False");
    AddField(*schedule, "StartDate", dao::dbDate);
    db.TableDefs.Append(schedule);
    AddIndex(*schedule, "PrimaryKey", true, true, {"WeekID"});

    auto rel = db.CreateRelation("MembersPicks", "tblMembers", "tblPicks",
                                 dao::dbRelationUpdateCascade | dao::dbRelationDeleteCascade | dao::dbRelationLeft);
    auto f = rel->CreateField("MemID");
    f->ForeignName("MemID");
    rel->Fields.Append(f);
    db.Relations.Append(rel);
}

// Adds a member through a table recordset and returns its new MemID.
inline int32_t AddMember(dao::Database& db, const std::string& name) {
    auto rs = db.OpenRecordset("tblMembers", dao::dbOpenTable);
    rs->AddNew();
    int32_t id = rs->Fields("MemID").Value().ToLong();
    rs->Fields("Member") = name;
    rs->Update();
    return id;
}

inline void AddPick(dao::Database& db, int32_t week, int32_t memId, int16_t count) {
    auto rs = db.OpenRecordset("tblPicks", dao::dbOpenTable);
    rs->AddNew();
    rs->Fields("WeekID") = week;
    rs->Fields("MemID") = memId;
    rs->Fields("NumSelections") = count;
    rs->Update();
}

inline int32_t CountRows(dao::Database& db, const std::string& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->RecordCount();
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// What the `sqlcipher` tool prints for a script run on a pool file with the
// tests' key; its errors included.
inline std::string RunTool(const std::filesystem::path& dir, const std::string& path, const std::string& sql) {
    const std::filesystem::path script = dir / "tool.sql";
    // Newer tools answer the key with "ok"; only the statements' own output is wanted.
    WriteBytes(script, ".output /dev/null\n" + tktest::CipherKeyStatements(kPassword) + ".output\n" + sql);
    std::string out;
    FILE* p = ::popen(("sqlcipher '" + path + "' < '" + script.string() + "' 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
}

// The error number a call raises, 0 when it raises nothing.
inline int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

// A fresh scratch folder with a pool file "pool.tkp" built with the schema above.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dao::SetBusyTimeout(std::chrono::milliseconds(2000));
        path_ = (dir_ / "pool.tkp").string();
        auto db = ws().CreateDatabase(path_, kLocale, dao::dbEncrypt);
        BuildSchema(*db);
        db->Close();
    }
    dao::Workspace& ws() { return *dao::DBEngine::Workspaces(0); }
    std::shared_ptr<dao::Database> Open() { return ws().OpenDatabase(path_, false, false, kConnect); }

    tktest::ScratchDir dir_{"dao"};
    std::string path_;
};

}  // namespace daotest

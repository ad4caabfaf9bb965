// A second copy of the program, for the sharing tests: opens a pool file in
// its own process and holds it in some state until told to stop.
//
//   dao_helper hold <file> <password>          open it; wait for end of input
//   dao_helper txn <file> <password>           write inside a workspace
//                                              transaction; commit at a line or
//                                              the end of input
//   dao_helper exclusive <file> <password>     hold SQLite's exclusive lock
//                                              (no reader gets in); wait for end of input
//   dao_helper watch <file> <password> rw|ro   open it (read-write or read-only);
//                                              answer every input line with "other"
//                                              or "alone" (IsOpenedByAnotherProcess)
//   dao_helper save <file> <password> <value>  open it and set every member's
//                                              Winnings to <value>: prints "saved",
//                                              "refused <n> <text>" when the open
//                                              refuses, "failed <n> <text>" when the save does
//   dao_helper saves <file> <password>         open it ("ready", or "refused <n> <text>"), then
//                                              save every input line's value as save does,
//                                              answering each with "saved" or "failed <n> <text>"
//   dao_helper sh <command line>               run it with /bin/sh; exits with its status
//   dao_helper as <uid> <gid> <group> <command> ...
//                                              runs <command> as that account (primary
//                                              group <gid>, also in <group>) with umask
//                                              022; only root may
//
// Prints "ready" once the state is reached, "error <n>" on a failure.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/support/RawPool.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace {

void Ready() { std::cout << "ready" << std::endl; }

void WaitForEndOfInput() {
    std::string line;
    while (std::getline(std::cin, line)) {}
}

int Hold(const std::string& file, const std::string& password) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(file, false, false, ";pwd=" + password);
    Ready();
    WaitForEndOfInput();
    db->Close();
    return 0;
}

int Watch(const std::string& file, const std::string& password, bool readOnly) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(file, false, readOnly, ";pwd=" + password);
    Ready();
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << (dao::IsOpenedByAnotherProcess(file) ? "other" : "alone") << std::endl;
    db->Close();
    return 0;
}

// Holds a write transaction until a line or the end of its input, so the
// test decides when it commits however busy the machine is.
int Transaction(const std::string& file, const std::string& password) {
    auto ws = dao::DBEngine::Workspaces(0);
    auto db = ws->OpenDatabase(file, false, false, ";pwd=" + password);
    ws->BeginTrans();
    db->Execute("UPDATE tblMembers SET Winnings = 5", dao::dbFailOnError);
    Ready();
    std::string line;
    std::getline(std::cin, line);
    ws->CommitTrans();
    return 0;
}

int Exclusive(const std::string& file, const std::string& password) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    if (tktest::KeyRawPool(db, password) != SQLITE_OK) return 2;
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
    Ready();
    WaitForEndOfInput();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

std::shared_ptr<dao::Database> OpenToSave(const std::string& file, const std::string& password) {
    try {
        return dao::DBEngine::Workspaces(0)->OpenDatabase(file, false, false, ";pwd=" + password);
    } catch (const vb::Error& e) {
        std::cout << "refused " << e.Number() << " " << e.Description() << std::endl;
        return nullptr;
    }
}

bool SaveInto(dao::Database& db, const std::string& value) {
    try {
        db.Execute("UPDATE tblMembers SET Winnings = " + value, dao::dbFailOnError);
    } catch (const vb::Error& e) {
        std::cout << "failed " << e.Number() << " " << e.Description() << std::endl;
        return false;
    }
    std::cout << "saved" << std::endl;
    return true;
}

int Save(const std::string& file, const std::string& password, const std::string& value) {
    auto db = OpenToSave(file, password);
    if (!db) return 3;
    if (!SaveInto(*db, value)) return 3;
    db->Close();
    return 0;
}

// Keeps the pool open between saves, as a copy of the program does while
// another account saves too.
int Saves(const std::string& file, const std::string& password) {
    auto db = OpenToSave(file, password);
    if (!db) return 3;
    Ready();
    std::string line;
    while (std::getline(std::cin, line)) SaveInto(*db, line);
    db->Close();
    return 0;
}

int Shell(const char* commandLine) {
    std::cout.flush();
    ::execl("/bin/sh", "sh", "-c", commandLine, static_cast<char*>(nullptr));
    return 127;
}

// Becomes another account, as a user logged in as it would be.
bool BecomeAccount(const char* uid, const char* gid, const char* group) {
    const gid_t groups[] = {static_cast<gid_t>(std::atol(group))};
    constexpr mode_t kUsualUmask = 022;
    ::umask(kUsualUmask);
    return ::setgroups(1, groups) == 0 && ::setgid(static_cast<gid_t>(std::atol(gid))) == 0 &&
           ::setuid(static_cast<uid_t>(std::atol(uid))) == 0;
}

int Run(int argc, char** argv) {
    if (argc >= 6 && std::string(argv[1]) == "as") {
        if (!BecomeAccount(argv[2], argv[3], argv[4])) return 2;
        return Run(argc - 4, argv + 4);
    }
    if (argc == 3 && std::string(argv[1]) == "sh") return Shell(argv[2]);
    if (argc < 4) return 1;
    std::string command = argv[1];
    try {
        if (command == "hold") return Hold(argv[2], argv[3]);
        if (command == "txn") return Transaction(argv[2], argv[3]);
        if (command == "exclusive") return Exclusive(argv[2], argv[3]);
        if (command == "watch" && argc >= 5) return Watch(argv[2], argv[3], std::string(argv[4]) == "ro");
        if (command == "save" && argc >= 5) return Save(argv[2], argv[3], argv[4]);
        if (command == "saves") return Saves(argv[2], argv[3]);
    } catch (const vb::Error& e) {
        std::cout << "error " << e.Number() << std::endl;
        return 3;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }

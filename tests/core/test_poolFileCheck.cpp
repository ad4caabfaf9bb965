// The checks a file passes before it becomes the open pool: a whole pool
// gives its options; a file an older copy left half built (empty, without an
// options row, without the Pool Administrator) is refused with the numbers
// the open maps to "This file is not in the proper database format.", never
// taken as a pool without an administrator; nothing is changed on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "tests/fixtures/pool/PoolFixture.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runOn(const std::string& path, const std::string& sql) {
    auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, false, poolfixture::Connect());
    db->Execute(sql, dao::dbFailOnError);
    db->Close();
}

int32_t errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(CheckPoolFile, AWholePoolGivesItsOptions) {
    tktest::ScratchDir dir("tk-check");
    const std::string pool = (dir / "pool.fdb").string();
    fs::copy_file(poolfixture::TemplatePool(), pool);
    const auto check = modBase::CheckPoolFile(pool);
    EXPECT_EQ(check.Program, "Tallykeep");
    EXPECT_EQ(check.Version, 2023);
    EXPECT_TRUE(check.UseSecurity);
    EXPECT_EQ(check.PoolID, "ABCDEF20230901120000GHIJKL");
    EXPECT_FALSE(dao::IsOpenedByThisProcess(pool)) << "the check closes the file again";
}

TEST(CheckPoolFile, HalfBuiltAndForeignFilesAreRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        int32_t expected;
    };
    const auto fromFixture = [](const char* sql) {
        return [sql](const std::string& path) {
            fs::copy_file(poolfixture::TemplatePool(), path);
            runOn(path, sql);
        };
    };
    const std::vector<Case> cases = {
        {"an empty file", [](const std::string& path) { std::ofstream{path}; }, dao::err::ObjectNotFound},
        {"no options row", fromFixture("DELETE FROM tblVersion"), dao::err::ItemNotFound},
        {"no Pool Administrator", fromFixture("DELETE FROM tblMembers WHERE MemID = 1"), dao::err::ItemNotFound},
        {"a text file", [](const std::string& path) { std::ofstream{path} << "not a pool\n"; },
         dao::err::UnrecognizedFormat},
        {"no file", [](const std::string&) {}, dao::err::FileNotFound},
    };
    tktest::ScratchDir dir("tk-check");
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = (dir / ("file" + std::to_string(++n) + ".fdb")).string();
        c.make(path);
        const bool existed = fs::exists(path);
        const std::string before = existed ? readFile(path) : std::string();
        EXPECT_EQ(errorOf([&] { modBase::CheckPoolFile(path); }), c.expected) << c.what;
        EXPECT_EQ(fs::exists(path), existed) << c.what;
        if (existed) {
            EXPECT_EQ(readFile(path), before) << c.what << ": the file is left as it was";
        }
        EXPECT_FALSE(dao::IsOpenedByThisProcess(path)) << c.what;
    }
}

}  // namespace

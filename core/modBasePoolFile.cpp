// The checks a pool file passes before it becomes the open pool.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace modBase {
namespace {

constexpr const char* kSource = "modBase.CheckPoolFile";
constexpr int32_t kAdministratorID = 1;
// Pool files are written in pages of this size (the cipher's page size).
constexpr std::uintmax_t kPoolPageBytes = 1024;
// An encrypted page of 1,024 bytes holds about 250 distinct byte values.
constexpr int kMinDistinctBytes = 128;
constexpr char kPlainHeader[] = "SQLite format 3";  // with its NUL: 16 bytes

// A pool an older copy left half built is no pool: it is refused like a file
// whose options table lacks a column.
[[noreturn]] void RaiseHalfBuilt(const std::string& what) {
    throw vb::Error(dao::err::ItemNotFound, kSource, "Item not found in this collection (" + what + ").");
}

PoolFileCheck ReadOptionsRow(dao::Database& db) {
    auto rs = db.OpenRecordset("tblVersion", dao::dbOpenTable, dao::dbReadOnly);
    if (rs->Eof()) RaiseHalfBuilt("the pool has no options row");
    PoolFileCheck check;
    const auto program = rs->Fields("Program").Value();
    const auto version = rs->Fields("Version").Value();
    const auto security = rs->Fields("UseSecurity").Value();
    const auto poolID = rs->Fields("PoolID").Value();
    check.Program = program.IsNull() ? std::string() : program.Text();
    check.Version = version.IsNull() ? 0 : version.ToLong();
    check.UseSecurity = !security.IsNull() && security.ToBool();
    check.PoolID = poolID.IsNull() ? std::string() : vb::Trim(poolID.Text());
    rs->Close();
    return check;
}

void RequireAdministrator(dao::Database& db) {
    auto rs = db.OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", kAdministratorID);
    const bool missing = rs->NoMatch();
    rs->Close();
    if (missing) RaiseHalfBuilt("the pool has no Pool Administrator");
}

}  // namespace

PoolFileCheck CheckPoolFile(const std::string& FileName) {
    auto db = ProgramWorkspace().OpenDatabase(FileName, false, false, PoolConnect());
    try {
        PoolFileCheck check = ReadOptionsRow(*db);
        RequireAdministrator(*db);
        db->Close();
        return check;
    } catch (...) {
        db->Close();
        throw;
    }
}

bool MadeWithAnotherPassword(const std::string& FileName) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(FileName, ec);
    if (ec || size == 0 || size % kPoolPageBytes != 0) return false;
    std::array<char, kPoolPageBytes> page{};
    std::ifstream in(FileName, std::ios::binary);
    if (!in.read(page.data(), page.size())) return false;
    // An encrypted file starts with its random salt, never with this header.
    if (std::memcmp(page.data(), kPlainHeader, sizeof kPlainHeader) == 0) return false;
    // Encrypted bytes take nearly every value; text or a filled file few.
    std::array<bool, 256> seen{};
    int distinct = 0;
    for (char c : page) {
        bool& s = seen[static_cast<unsigned char>(c)];
        distinct += s ? 0 : 1;
        s = true;
    }
    return distinct >= kMinDistinctBytes;
}

std::string UnopenedPoolMessage(const std::string& FileName) {
    if (!MadeWithAnotherPassword(FileName)) return kNotPoolFormatText;
    return "The file '" + FileName + "' cannot be read as a pool.  " +
           (NetworkClient ? kAnotherPasswordClientText : kAnotherPasswordText);
}

}  // namespace modBase

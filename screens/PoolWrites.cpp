/*
 * Writes one row of a pool table. An ID of 0 adds a new row; any other ID seeks that primary key
 * and edits the row, returning false if it is absent. The caller's SetFields fills the row inside
 * a transaction, and AfterRow runs inside the same transaction before the commit.
 */
#include "screens/PoolWrites.h"

#include <cstdint>
#include <vector>

#include "core/modBase.h"
#include "core/modBasePool.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/vb/Error.h"

namespace poolwrites {

// Each character becomes one byte of the vector, for fields that hold binary data.
vb::Variant BytesValue(const std::string& Bytes) {
    return vb::Variant(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
}

bool WriteRow(const std::string& Table, int32_t ID, const std::function<void(dao::Recordset&)>& SetFields,
              const std::function<void()>& AfterRow) {
    auto rs = modBase::Pool().OpenRecordset(Table, dao::dbOpenTable);
    rs->Index("PrimaryKey");
    if (ID != 0) {
        rs->Seek("=", ID);
        // Frees the read locks taken by the seek before any write begins.
        dao::DBEngine::Idle(dao::dbFreeLocks);
        if (rs->NoMatch()) {
            rs->Close();
            return false;
        }
    }
    // The transaction starts only after the row is found, so a missing row returns without one.
    dao::TransactionGuard transaction(modBase::OpenPoolWorkspace());
    if (ID != 0) {
        rs->Edit();
    } else {
        rs->AddNew();
    }
    try {
        SetFields(*rs);
        rs->Update();
    } catch (...) {
        // A failed fill or update cancels the pending edit or add and rethrows, so the commit
        // below is never reached.
        if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
        throw;
    }
    if (AfterRow) AfterRow();
    transaction.Commit();
    rs->Close();
    return true;
}

}  // namespace poolwrites

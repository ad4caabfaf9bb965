#pragma once
// A workspace transaction that rolls back unless it was committed, so an
// error or an early return anywhere inside leaves the pool as it was.
#include "platform/dao/Database.h"

namespace dao {

class TransactionGuard {
public:
    explicit TransactionGuard(Workspace& workspace) : workspace_(workspace) {
        workspace_.BeginTrans();
        open_ = true;
    }
    ~TransactionGuard() {
        if (!open_) return;
        try {
            workspace_.Rollback();
        } catch (...) {
            // A destructor never throws; the engine drops the transaction anyway.
        }
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void Commit() {
        workspace_.CommitTrans();
        open_ = false;
    }
    void Rollback() {
        open_ = false;
        workspace_.Rollback();
    }

private:
    Workspace& workspace_;
    bool open_ = false;
};

}  // namespace dao

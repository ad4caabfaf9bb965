#pragma once
// A workspace transaction that rolls back unless it was committed, so an
// error or an early return anywhere inside leaves the pool as it was.
//
// Inside another transaction it is a level nested in it: committing hands its
// work to the transaction around it, which alone writes it to the file, and a
// rollback undoes this level only. A caller that wants a computation's writes
// together with its own opens its guard first and commits after the call.
//
// A guard ends its own level once. A second Commit or Rollback, or an end
// after its level was ended by hand, raises 3034 and ends nothing: it would
// otherwise end the transaction around it, or a level the enclosing code
// began since at the same depth (a level is known by the BeginTrans that
// opened it, not by its depth alone).
#include <cstdint>

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"

namespace dao {

class TransactionGuard {
public:
    explicit TransactionGuard(Workspace& workspace) : workspace_(workspace) {
        workspace_.BeginTrans();
        level_ = workspace_.TransactionLevel();
        begun_ = workspace_.LevelBegun(level_);
        open_ = true;
    }
    ~TransactionGuard() {
        if (!open_) return;
        try {
            // Never an outer level, nor another begun in its place, should
            // this one have been ended by hand.
            if (!OwnLevelOpen()) return;
            RollBackInnerLevels();
            workspace_.Rollback();
        } catch (...) {
            // A destructor never throws; the engine drops the transaction anyway.
        }
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Levels begun inside and still open were never committed: they are
    // rolled back first, so only committed work is handed on.
    void Commit() {
        RefuseUnlessOwnLevelOpen();
        RollBackInnerLevels();
        workspace_.CommitTrans();
        open_ = false;
    }
    void Rollback() {
        RefuseUnlessOwnLevelOpen();
        open_ = false;
        RollBackInnerLevels();
        workspace_.Rollback();
    }

private:
    bool OwnLevelOpen() const { return workspace_.LevelBegun(level_) == begun_; }
    void RefuseUnlessOwnLevelOpen() const {
        if (!open_ || !OwnLevelOpen()) Raise(err::NoTransaction);
    }
    void RollBackInnerLevels() {
        while (workspace_.TransactionLevel() > level_) workspace_.Rollback();
    }

    Workspace& workspace_;
    int32_t level_ = 0;
    uint64_t begun_ = 0;
    bool open_ = false;
};

}  // namespace dao

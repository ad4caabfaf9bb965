// What the crash-test helpers (second copies of the program that a test kills
// at a chosen moment) have in common: messages go to stderr instead of a
// dialog, the pool is opened as the program opens it, and a helper that has
// reached its stop waits there until the test closes its input (or kills it).
#pragma once

#include <iostream>
#include <string>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/dao/Dao.h"

namespace tktest {

inline void WaitForEndOfInput() {
    std::string line;
    while (std::getline(std::cin, line)) {}
}

inline void MessagesToStderr() {
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string& title, int32_t) {
        std::cerr << title << ": " << text << std::endl;
        return modFile::vbOK;
    });
}

inline void OpenPool(const std::string& path) {
    modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
    modBase::PoolDatabase =
        modBase::PoolWorkspace->OpenDatabase(path, false, false, ";pwd=" + modBase::DatabasePassword);
    modBase::PoolOpen = true;
}

}  // namespace tktest

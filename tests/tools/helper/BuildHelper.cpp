// Builds a pool in a process of its own, for the tests that kill a build
// part-way:
//
//   tk_build_helper season <target>            the season pool (SeasonPack), replacing the target
//   tk_build_helper new <target> <script>      a new pool from the schema script (frmNew)
//   tk_build_helper unpack <program folder> <target>
//                                              the first-run setup of a pool manager, unpacking
//                                              the season pack of that program folder into target
//
// Prints "done" when the pool is in place, "failed" otherwise.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmNew.h"
#include "platform/vb/Error.h"
#include "tools/SeasonPack.h"

namespace {

bool BuildSeason(const std::string& target) {
    SeasonPack::Options options;
    options.replaceExisting = true;
    SeasonPack::BuildPool(target, options);
    return true;
}

bool BuildNew(const std::string& target, const std::string& script) {
    frmNew form;
    form.SchemaScript(script);
    return form.CreateSchema(target) && form.InitializeDatabase(target);
}

// The settings file goes beside the new pool, where the account running this
// may write.
bool Unpack(const std::string& programFolder, const std::string& target) {
    modBase::ProgramFolder = programFolder + "/";
    modBase::ProgramIniPath = (std::filesystem::path(target).parent_path() / "pkw.ini").string();
    modBase::DatabasePassword = std::string(modBase::DefaultDatabasePassword());
    modBase::Startup.ShowProgramSetup = [target](bool& IsManager, bool& Unpack, std::string& FileName) {
        IsManager = true;
        Unpack = true;
        FileName = target;
        return true;
    };
    return modBase::RunProgramSetup(true) && std::filesystem::exists(target);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return modFile::vbOK;
    });
    const std::string command = argv[1];
    bool built = false;
    try {
        if (command == "season") built = BuildSeason(argv[2]);
        if (command == "new" && argc >= 4) built = BuildNew(argv[2], argv[3]);
        if (command == "unpack" && argc >= 4) built = Unpack(argv[2], argv[3]);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "%s\n", vb::ErrorMessage(e).c_str());
    }
    std::cout << (built ? "done" : "failed") << std::endl;
    return built ? 0 : 1;
}

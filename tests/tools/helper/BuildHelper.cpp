// Builds a pool in a process of its own, for the tests that kill a build
// part-way:
//
//   tk_build_helper season <target>            the season pool (SeasonPack), replacing the target
//   tk_build_helper new <target> <script>      a new pool from the schema script (frmNew)
//
// Prints "done" when the pool is in place, "failed" otherwise.
#include <cstdio>
#include <iostream>
#include <string>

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
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "%s\n", vb::ErrorMessage(e).c_str());
    }
    std::cout << (built ? "done" : "failed") << std::endl;
    return built ? 0 : 1;
}

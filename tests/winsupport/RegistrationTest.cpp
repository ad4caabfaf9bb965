// The library's own registration: every class and the type library go into
// the registry file, and unregistering takes them out again.
#include "tests/winsupport/PewterkitTestSupport.h"

#include <cstdlib>

#include "platform/com/Registry.h"
#include "tests/winsupport/LibraryClasses.h"

namespace {

using namespace Pewterkit;

// The library the build registered, as a file.
std::string BuildLibrary() {
    const com::Registry build;
    return build.ResolvedPath(build.Value(com::ServerKey(CLSID_clsDC)).value_or("")).string();
}

TEST(Registration, WritesEveryClassAndTheTypeLibraryAndTakesThemBack) {
    const std::string library = BuildLibrary();
    ASSERT_FALSE(library.empty());
    const std::string buildRegistry = com::Registry::DefaultPath();
    tktest::ScratchDir dir("pk-reg");
    const auto scratch = dir / "registry.ini";
    ::setenv("TK_REGISTRY_FILE", scratch.c_str(), 1);

    // A registry file away from the library records the library's full path.
    EXPECT_EQ(com::RegisterServer(library), com::S_OK);
    com::Registry reg(scratch);
    const auto& classes = pktest::kLibraryClasses;
    for (const auto& [clsid, name] : classes) {
        EXPECT_EQ(reg.Value(com::ServerKey(clsid)).value_or(""), library) << name;
        EXPECT_EQ(reg.Value(com::ClassKey(clsid)).value_or(""), name);
        EXPECT_EQ(reg.Value(std::string("Pewterkit.") + name + "\\CLSID").value_or(""), clsid.ToString());
    }
    EXPECT_EQ(reg.Value(com::TypeLibKey(LIBID_Vantrel, "1.0")).value_or(""), "Vantrel");
    EXPECT_EQ(reg.Value("Interface\\" + DIID_clsScrollbarEvents.ToString()).value_or(""), "__clsScrollbar");

    EXPECT_EQ(com::RegisterServer(library, true), com::S_OK);
    com::Registry after(scratch);
    for (const auto& [clsid, name] : classes) EXPECT_FALSE(after.HasKey(com::ClassKey(clsid))) << name;
    EXPECT_FALSE(after.HasKey("TypeLib\\" + LIBID_Vantrel.ToString()));

    ::setenv("TK_REGISTRY_FILE", buildRegistry.c_str(), 1);
}

}  // namespace

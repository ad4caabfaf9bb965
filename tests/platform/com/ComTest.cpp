// The component-model subset: identifiers, the registry file, creation by
// class identifier and its failures, and event connections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/Events.h"
#include "platform/com/Guid.h"
#include "platform/com/Registry.h"
#include "platform/com/Server.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr com::Guid kSomeClass =
    com::MakeGuid(0x0123ABCD, 0x4567, 0x89EF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);

// Points the process at a registry file of the test's own.
class RegistryFile {
public:
    // Keeps any earlier setting so the destructor can put it back; if the variable was unset, old_
    // stays empty.
    explicit RegistryFile(const std::filesystem::path& path) {
        if (const char* old = std::getenv("TK_REGISTRY_FILE")) old_ = old;
        ::setenv("TK_REGISTRY_FILE", path.c_str(), 1);
    }
    // An empty old_ is read as "was unset", so the variable is removed rather than set to an empty
    // string.
    ~RegistryFile() {
        if (old_.empty())
            ::unsetenv("TK_REGISTRY_FILE");
        else
            ::setenv("TK_REGISTRY_FILE", old_.c_str(), 1);
    }

private:
    std::string old_;
};

// Braces and letter case are optional, but a short last group, a '+' separator, a non-hex digit or
// empty text each fail to parse.
TEST(Guid, ParsesAndFormatsTheRegistryForm) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF}", true},  {"0123abcd-4567-89ef-0123-456789abcdef", true},
        {"{0123ABCD-4567-89EF-0123-456789ABCDE}", false},  {"{0123ABCD-4567-89EF+0123-456789ABCDEF}", false},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEG}", false}, {"", false},
    };
    for (const auto& c : cases) {
        auto g = com::Guid::Parse(c.text);
        EXPECT_EQ(g.has_value(), c.ok) << c.text;
        if (g) {
            EXPECT_EQ(*g, kSomeClass) << c.text;
        }
    }
    EXPECT_EQ(kSomeClass.ToString(), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
}

// The "sub" folder does not exist yet, so Save must create it; the inner scope closes the first
// Registry so the reads come from the file.
TEST(Registry, KeepsKeysAndValuesAcrossSaveAndReadIgnoringCase) {
    tktest::ScratchDir dir("com-reg");
    const auto path = dir / "sub" / "registry.ini";
    {
        com::Registry reg(path);
        reg.SetValue("CLSID\\{A}", "@", "one");
        reg.SetValue("CLSID\\{A}\\InprocServer32", "@", "/x/lib one.so");
        reg.SetValue("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment");
        reg.SetValue("CLSID\\{B}", "@", "two");
        reg.Save();
    }
    com::Registry reg(path);
    // With one argument, Value reads the "@" default value; both key and value names match
    // regardless of letter case.
    EXPECT_EQ(reg.Value("clsid\\{a}\\inprocserver32").value_or(""), "/x/lib one.so");
    EXPECT_EQ(reg.Value("CLSID\\{A}\\InprocServer32", "threadingmodel").value_or(""), "Apartment");
    // Only the direct children of CLSID are listed, so InprocServer32 under {A} does not appear.
    EXPECT_EQ(reg.SubKeys("CLSID"), (std::vector<std::string>{"{A}", "{B}"}));

    // Removes the key together with every key below it, while the sibling {B} stays.
    reg.DeleteTree("CLSID\\{A}");
    EXPECT_FALSE(reg.HasKey("CLSID\\{A}\\InprocServer32"));
    EXPECT_FALSE(reg.HasKey("CLSID\\{A}"));
    EXPECT_TRUE(reg.HasKey("CLSID\\{B}"));
}

TEST(Registry, RefusesTextTheFileCannotCarry) {
    tktest::ScratchDir dir("com-reg");
    com::Registry reg(dir / "registry.ini");
    // Each tuple holds one thing the file cannot carry: a newline in a value, ']' in a key, '=' in
    // a value name, or an empty key. Each must throw InvalidCall, and reaching ADD_FAILURE means
    // it did not.
    for (auto [key, name, value] :
         {std::tuple{"K", "@", "a\nb"}, {"K]", "@", "v"}, {"K", "n=m", "v"}, {"", "@", "v"}}) {
        try {
            reg.SetValue(key, name, value);
            ADD_FAILURE() << key << " " << name;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidCall);
        }
    }
}

TEST(Registry, EnvironmentNamesTheFile) {
    tktest::ScratchDir dir("com-reg");
    RegistryFile env(dir / "mine.ini");
    EXPECT_EQ(com::Registry::DefaultPath(), dir / "mine.ini");
}

// The registry file is empty, so the error must name the class, the reason and the file that was
// searched.
TEST(Creation, UnregisteredClassFailsNamingClassAndRegistry) {
    tktest::ScratchDir dir("com-reg");
    RegistryFile env(dir / "registry.ini");
    try {
        com::CreateObjectRaw(kSomeClass, com::IID_IUnknown);
        FAIL() << "created an unregistered class";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), com::kErrCantCreateObject);
        EXPECT_NE(e.Description().find(kSomeClass.ToString()), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("not registered"), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find((dir / "registry.ini").string()), std::string::npos) << e.Description();
    }
}

// A library lying in the registry file's folder (or below it) is recorded
// relative to that folder, so a copied or moved folder still finds its own.
TEST(Registry, RecordsLibrariesBesideItRelativeToItsFolder) {
    // The file is never read or saved; the folder in its path is enough for RecordedPath and
    // ResolvedPath.
    const com::Registry reg("/opt/tk/bin/registry.ini");
    struct Case {
        const char* file;
        const char* recorded;
    };
    // "/opt/tk/bin/../bin/..." normalizes to a path inside bin and is stored as "libPewterkit.so".
    // "/opt/tk/binaries" starts with the same text as bin but is another folder, so it stays
    // absolute.
    const Case cases[] = {{"/opt/tk/bin/libPewterkit.so", "libPewterkit.so"},
                          {"/opt/tk/bin/lib/libPewterkit.so", "lib/libPewterkit.so"},
                          {"/opt/tk/bin/../bin/libPewterkit.so", "libPewterkit.so"},
                          {"/opt/tk/binaries/libPewterkit.so", "/opt/tk/binaries/libPewterkit.so"},
                          {"/opt/tk/libPewterkit.so", "/opt/tk/libPewterkit.so"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(reg.RecordedPath(c.file), c.recorded);
        // Resolving the recorded form must give back the lexically normal absolute path, so the
        // two calls are inverses.
        EXPECT_EQ(reg.ResolvedPath(c.recorded), std::filesystem::path(c.file).lexically_normal());
    }
}

TEST(Creation, LibraryThatCannotBeLoadedFailsWithTheLoadersReason) {
    tktest::ScratchDir dir("com-reg");
    RegistryFile env(dir / "registry.ini");
    {
        com::Registry reg;
        reg.SetValue(com::ServerKey(kSomeClass), "@", (dir / "missing.so").string());
        reg.Save();
        // Holds text rather than a loadable library, so RegisterServer on it must fail like a
        // missing file.
        std::ofstream(dir / "notalib.so") << "not a library";
    }
    void* out = nullptr;
    // The raw call reports the failure as an HRESULT, while CreateObjectRaw below throws a
    // vb::Error naming the library.
    EXPECT_EQ(com::CoCreateInstance(kSomeClass, nullptr, com::IID_IUnknown, &out), com::CO_E_DLLNOTFOUND);
    try {
        com::CreateObjectRaw(kSomeClass, com::IID_IUnknown);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), com::kErrCantCreateObject);
        EXPECT_NE(e.Description().find("missing.so"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(com::RegisterServer(dir / "notalib.so"), com::CO_E_DLLNOTFOUND);
}

TEST(Creation, AMissingLibraryRecordedRelativeNamesThePathTried) {
    tktest::ScratchDir dir("com-reg");
    RegistryFile env(dir / "registry.ini");
    {
        com::Registry reg;
        // A relative entry is resolved against the registry file's folder, so the message must
        // name dir/sub/gone.so.
        reg.SetValue(com::ServerKey(kSomeClass), "@", "sub/gone.so");
        reg.Save();
    }
    try {
        com::CreateObjectRaw(kSomeClass, com::IID_IUnknown);
        FAIL() << "created a class whose library is missing";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), com::kErrCantCreateObject);
        EXPECT_NE(e.Description().find((dir / "sub" / "gone.so").string()), std::string::npos) << e.Description();
    }
}

TEST(Errors, LibraryErrorsCarryTheObjectErrorBase) {
    vb::Error e = com::ObjectError(13081, "Lib.Proc", "Can't subclass window");
    // The number is offset from the 0x80040000 base and cast to int32_t, so it comes out negative.
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040000u + 13081));
    EXPECT_EQ(e.Source(), "Lib.Proc");
    EXPECT_EQ(com::ErrorForHResult(com::E_NOINTERFACE, "x").Number(), com::kErrNoSuchInterface);
    EXPECT_EQ(com::ErrorForHResult(com::E_INVALIDARG, "x").Number(), vb::err::InvalidCall);
}

// A minimal event raiser: one connection point, as the library's classes have.
class Raiser final : public com::IConnectionPointContainer, private com::ObjectBase {
public:
    // The only interface FindConnectionPoint accepts; any other returns CONNECT_E_NOCONNECTION.
    static constexpr com::IID kEvents =
        com::MakeGuid(0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55);
    static com::Ptr<Raiser> Create() { return com::Ptr<Raiser>::Attach(new Raiser()); }
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override {
        // Both interfaces map to the same object, because the class has one base interface.
        return Query(iid, out, {{com::IID_IUnknown, this}, {com::IID_IConnectionPointContainer, this}});
    }
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** out) override {
        if (iid != kEvents) return com::CONNECT_E_NOCONNECTION;
        // The caller receives a counted reference and must release it.
        point.AddRef();
        *out = &point;
        return com::S_OK;
    }
    // Public so the tests can call Fire directly; it is built with a reference to its owner.
    com::ConnectionPoint point{*this, kEvents};

private:
    // The private constructor and destructor mean objects are made only through Create and ended
    // only through Release.
    Raiser() = default;
    ~Raiser() override = default;
};

TEST(Events, ConnectedSinkHearsByDispatchIdUntilDisconnected) {
    auto raiser = Raiser::Create();
    auto sink = com::EventSink::Create();
    std::vector<int> heard;
    sink->On(1, [&] { heard.push_back(1); });
    sink->On(2, [&] { heard.push_back(2); });

    // Nothing is connected yet, so this call adds nothing to heard.
    raiser->point.Fire(1);  // nobody connected yet
    {
        // The connection lasts only for this scope; destroying it disconnects the sink.
        auto conn = com::EventConnection::Connect(raiser.Get(), Raiser::kEvents, sink.Get());
        raiser->point.Fire(2);
        raiser->point.Fire(1);
        raiser->point.Fire(7);  // an identifier nobody handles is passed over
    }
    raiser->point.Fire(1);
    // Only the two calls made while connected with handled identifiers are heard, in the order
    // they were fired.
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
    EXPECT_FALSE(raiser->point.HasSinks());
}

TEST(Events, ConnectingToAnUnknownEventInterfaceFails) {
    auto raiser = Raiser::Create();
    auto sink = com::EventSink::Create();
    // IID_IDispatch is not kEvents, so the connection point lookup fails and Connect throws.
    EXPECT_THROW(com::EventConnection::Connect(raiser.Get(), com::IID_IDispatch, sink.Get()), vb::Error);
}

}  // namespace

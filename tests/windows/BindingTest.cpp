// The engine binding on Windows, against stand-in engine DLLs built with
// mingw-w64: what LoadEngineLibrary shows and reports for each library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Velmorine_header.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

// The entry point list calls one macro for entries with a signature and another for bare names;
// both end in the same comparison, which adds 1 for each pointer that is filled.
int BoundCount() {
    int count = 0;
#define COUNT_ENTRY(name) count += EngineBinding.name != nullptr;
#define COUNT_OPERATION(result, name, parameters, arguments) COUNT_ENTRY(name)
    VELMORINE_ENTRY_POINTS(COUNT_OPERATION, COUNT_ENTRY)
#undef COUNT_OPERATION
#undef COUNT_ENTRY
    return count;
}

std::vector<std::string> CalledNames() {
    std::vector<std::string> names;
#define NAME_OF(result, name, parameters, arguments) names.push_back(#name);
// Bare entries expand to nothing, so only those with a signature are named. These are the ones an
// engine cannot do without, as the without-* cases show.
#define SKIP(name)
    VELMORINE_ENTRY_POINTS(NAME_OF, SKIP)
#undef NAME_OF
#undef SKIP
    return names;
}

// The messages below are built from this when the program starts, in the order written, so it must
// stay first.
const std::string Caption = "Velmorine header: ";
const std::string Corrupted = Caption + "Corrupted Velmorine DLL!\n";
const std::string NotLoadable = Caption + "Couldn't load Velmorine DLL for unknown reason!\n";
const std::string NotFound = Caption + "Velmorine DLL (\"Velmorine.dll\") not found!\n";

// The binding and the library handle are globals, so each test starts with both empty and releases
// whatever library it left loaded.
class WindowsBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineBinding = EngineEntryPoints{};
        EngineLibrary = nullptr;
    }
    void TearDown() override {
        if (EngineLibrary != nullptr) {
            FreeLibrary(static_cast<HMODULE>(EngineLibrary));
        }
        EngineLibrary = nullptr;
        EngineBinding = EngineEntryPoints{};
    }
};

struct LibraryCase {
    std::string library;  // a stand-in engine, "<dir>", "<text>", "<cut short>" or "<none>"
    std::string message;  // all of standard error
    bool loaded;          // the result
    bool stayLoaded;      // EngineLibrary keeps a handle
    int bound;            // how many of the 199 entries are filled
};

TEST_F(WindowsBindingTest, LoadsAcceptsOrRefusesEachLibrary) {
    // A refused engine still keeps its handle but has no entry filled, while a file that never
    // loaded leaves no handle. In called-only.dll the other 174 entries are missing, which is
    // accepted and leaves them null. A directory of the right name is reported as not found, not
    // as unloadable.
    std::vector<LibraryCase> cases = {
        {"complete.dll", "", true, true, 199},
        {"called-only.dll", "", true, true, 25},
        {"no-version.dll", Corrupted, false, true, 0},
        {"version-zero.dll", Corrupted, false, true, 0},
        {"<dir>", NotFound, false, false, 0},
        {"<none>", NotFound, false, false, 0},
        {"<text>", NotLoadable, false, false, 0},
        {"<cut short>", NotLoadable, false, false, 0},
    };
    // One library for each required name, lacking just that name, proves that every one of them is
    // checked.
    for (const std::string& name : CalledNames()) {
        cases.push_back({"without-" + name + ".dll", Corrupted, false, true, 0});
    }
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(c.library);
        TempDir here;
        if (c.library == "<dir>") {
            std::filesystem::create_directory(here / "Velmorine.dll");
        } else if (c.library == "<text>") {
            WriteFile(here / "Velmorine.dll", "not a library\n");
        } else if (c.library == "<cut short>") {
            CopyFile(TestEnginePath("complete.dll"), here / "Velmorine.dll");
            // The file keeps its beginning but loses the rest, so it is found and yet cannot be
            // loaded.
            std::filesystem::resize_file(here / "Velmorine.dll", 4096);
        } else if (c.library != "<none>") {
            CopyFile(TestEnginePath(c.library), here / "Velmorine.dll");
        }
        {
            WorkingDirectory inDir(here.path());
            StderrCapture errors;
            bool loaded = LoadEngineLibrary("Velmorine.dll");
            EXPECT_EQ(errors.Text(), c.message);
            EXPECT_EQ(loaded, c.loaded);
            EXPECT_EQ(EngineLibrary != nullptr, c.stayLoaded);
            EXPECT_EQ(BoundCount(), c.bound);
        }
        // googletest runs these only around the whole test, so each case calls them itself. The
        // library has to be released before its directory goes, since Windows does not delete the
        // file of a loaded DLL, and before the next case, which loads another file under the same
        // name.
        TearDown();
        SetUp();
    }
}

TEST_F(WindowsBindingTest, EachEntryIsTheExportOfItsOwnName) {
    TempDir dir;
    CopyFile(TestEnginePath("complete.dll"), dir / "engine.dll");
    ASSERT_TRUE(LoadEngineLibrary((dir / "engine.dll").c_str()));
    auto module = static_cast<HMODULE>(EngineLibrary);
    // The export is a variable, not a function, so its address is a pointer to the string pointer
    // and is read afresh after each call.
    auto lastCall = reinterpret_cast<const char**>(GetProcAddress(module, "TestEngineLastCall"));
    ASSERT_NE(lastCall, nullptr);
    EngineBinding._glTexCoord2f();
    EXPECT_STREQ(*lastCall, "_glTexCoord2f");
    EngineBinding.SetWindowPosition();
    EXPECT_STREQ(*lastCall, "SetWindowPosition");
}

TEST_F(WindowsBindingTest, FreeingShowsAMissingProcessThenReleases) {
    TempDir dir;
    CopyFile(TestEnginePath("complete.dll"), dir / "engine.dll");
    ASSERT_TRUE(LoadEngineLibrary((dir / "engine.dll").c_str()));
    // The process id keeps the name from matching a program that happens to be running.
    std::string name = "gallery-no-such-process-" + std::to_string(GetCurrentProcessId()) + ".exe";
    StderrCapture errors;
    FreeEngineLibrary(name.c_str());
    EXPECT_EQ(errors.Text(), Caption + "Couldn't find process \"" + name + "\"!\n");
    EXPECT_EQ(GetModuleHandleA((dir / "engine.dll").c_str()), nullptr) << "released";
    // The library is already released, so the handle is cleared to keep TearDown from freeing it a
    // second time.
    EngineLibrary = nullptr;
}

TEST_F(WindowsBindingTest, AFailedReleaseIsShownAndForgetsTheHandle) {
    StderrCapture errors;
    // SetUp left no library loaded, so the release fails. With an empty process name, the failed
    // release is the only thing reported.
    FreeEngineLibrary("");
    EXPECT_EQ(errors.Text(), Caption + "Couldn't free Velmorine DLL!\n");
    EXPECT_EQ(EngineLibrary, nullptr);
}

}  // namespace

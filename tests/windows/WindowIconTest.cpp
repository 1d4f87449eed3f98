// The engine's window icon on Windows: the program's icon is the one its
// executable holds (which SDL gives the window), and a module without one
// is told apart, so that the engine shows its own icon there.
#include <gtest/gtest.h>

#include <string>

#include "velmorine/sdl/WindowIcon.h"
#include "velmorine/sdl/WindowIconResource.h"

namespace {

// A module opened only for its resources.
struct DataModule {
    explicit DataModule(const std::string& path)
        : module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataModule() {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }
    HMODULE module;
};

TEST(WindowIcon, ThisProgramsIconIsTheWindowsIcon) {
    // This test program carries the game's icon (WindowIconTest.rc).
    EXPECT_TRUE(velmorine::ShowProgramIcon(nullptr))
        << "expected: the program's icon resource found; actual: none";
}

TEST(WindowIcon, ModulesWithAndWithoutAnIcon) {
    struct Case {
        const char* path;
        bool holds_icon;
    };
    for (const Case& c : {Case{LAUNCHER_PATH, true}, Case{ENGINE_WITHOUT_ICON_PATH, false}}) {
        const DataModule file(c.path);
        ASSERT_NE(file.module, nullptr) << c.path << " could not be opened: " << GetLastError();
        EXPECT_EQ(velmorine::ModuleHoldsIcon(file.module), c.holds_icon) << c.path;
    }
}

}  // namespace

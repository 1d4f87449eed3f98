// A stand-in engine library for the foundation tests, expanded from the
// interface list. It exports every name of the engine (which of them a built
// library keeps is decided by its export list) and does nothing but note its
// calls: when the environment names a log file, each operation appends the
// text of its call to it, and the library appends "unloaded" when it is
// released. StartEngine returns at once, unless GALLERY_TEST_ENGINE_HOLD_UNTIL
// names a file: then it waits until that file is there (20 s at the most).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/StandInEngine.h"

#ifndef TEST_ENGINE_VERSION
#define TEST_ENGINE_VERSION 1
#endif

// Which names a built library exports is decided by its export list (a
// version script on Linux, a module definition file on Windows).
#if defined(_WIN32)
#define TEST_ENGINE_VISIBLE
#else
#define TEST_ENGINE_VISIBLE __attribute__((visibility("default")))
#endif
#define TEST_ENGINE_EXPORT extern "C" TEST_ENGINE_VISIBLE

namespace {

void Note(const std::string& line) {
    const char* logName = std::getenv("GALLERY_TEST_ENGINE_LOG");
    if (logName == nullptr) {
        return;
    }
    if (FILE* log = std::fopen(logName, "ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

__attribute__((destructor)) void NoteUnload() {
    Note("unloaded");
}

}  // namespace

// The name of the last uncalled entry point that ran.
extern "C" {
TEST_ENGINE_VISIBLE const char* TestEngineLastCall = nullptr;
}

// The answers of the operations that do more than note their call.
namespace stand_in {

uint8_t Respond(DLL_ver) {
    return TEST_ENGINE_VERSION;
}
uint8_t Respond(StartEngine) {
    if (const char* release = std::getenv("GALLERY_TEST_ENGINE_HOLD_UNTIL")) {
        for (int wait = 0; wait < 2000; ++wait) {
            if (FILE* file = std::fopen(release, "rb")) {
                std::fclose(file);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return 1;
}
uint8_t Respond(DirectSoundInit) {
    return 1;
}
uint32_t Respond(LoadTextureFromFile, const char*, int32_t, int32_t) {
    return 1;
}
uint32_t Respond(LoadFontFromFile, const char*) {
    return 1;
}
uint32_t Respond(AddTimer, int32_t, VelmorineProcedure) {
    return 1;
}
uint32_t Respond(LoadSample, const char*, int32_t, int32_t) {
    return 1;
}
void Respond(GetMousePos, int32_t* point) {
    point[0] = 0;
    point[1] = 0;
}

}  // namespace stand_in

#define TEST_ENGINE_OPERATION(result, name, parameters, arguments)                      \
    TEST_ENGINE_EXPORT result name parameters {                                         \
        Note(stand_in::CallText(#name VELMORINE_MORE_ARGUMENTS arguments));             \
        return stand_in::Respond(stand_in::name {} VELMORINE_MORE_ARGUMENTS arguments); \
    }
VELMORINE_VERSION_ENTRY_POINT(TEST_ENGINE_OPERATION)

#define TEST_ENGINE_UNCALLED(name)   \
    TEST_ENGINE_EXPORT void name() { \
        TestEngineLastCall = #name;  \
    }
VELMORINE_ENTRY_POINTS(TEST_ENGINE_OPERATION, TEST_ENGINE_UNCALLED)

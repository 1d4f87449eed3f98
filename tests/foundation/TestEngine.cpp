// A stand-in engine library for the foundation tests. It exports every name
// of the engine (which of them a built library keeps is decided by its
// export list) and does nothing but note its calls: when the environment
// names a log file, each called operation appends one line to it, and the
// library appends "unloaded" when it is released. StartEngine returns at
// once, unless GALLERY_TEST_ENGINE_HOLD gives seconds to wait first.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/EngineEntryPointList.h"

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

std::string N(int64_t value) {
    return std::to_string(value);
}

__attribute__((destructor)) void NoteUnload() {
    Note("unloaded");
}

}  // namespace

// The name of the last uncalled entry point that ran.
extern "C" {
TEST_ENGINE_VISIBLE const char* TestEngineLastCall = nullptr;
}

TEST_ENGINE_EXPORT uint8_t DLL_ver() {
    Note("DLL_ver");
    return TEST_ENGINE_VERSION;
}

TEST_ENGINE_EXPORT void RegProcedure(int32_t slot, void (*)()) {
    Note("RegProcedure(" + N(slot) + ")");
}
TEST_ENGINE_EXPORT void PleaseNoLogo() {
    Note("PleaseNoLogo");
}
TEST_ENGINE_EXPORT void SetEngineInitParametrs(int32_t a, int32_t b, int32_t c, int32_t d,
                                               int32_t e, int32_t f, int32_t g, int32_t h) {
    Note("SetEngineInitParametrs(" + N(a) + ", " + N(b) + ", " + N(c) + ", " + N(d) + ", " + N(e) +
         ", " + N(f) + ", " + N(g) + ", " + N(h) + ")");
}
TEST_ENGINE_EXPORT uint8_t StartEngine() {
    Note("StartEngine");
    if (const char* hold = std::getenv("GALLERY_TEST_ENGINE_HOLD")) {
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    }
    return 1;
}
TEST_ENGINE_EXPORT void QuitEngine() {
    Note("QuitEngine");
}
TEST_ENGINE_EXPORT uint32_t LoadTextureFromFile(const char*, int32_t, int32_t) {
    return 1;
}
TEST_ENGINE_EXPORT uint32_t LoadFontFromFile(const char*) {
    return 1;
}
TEST_ENGINE_EXPORT uint32_t AddTimer(int32_t, void (*)()) {
    return 1;
}
TEST_ENGINE_EXPORT void DisableTimer(uint32_t) {}
TEST_ENGINE_EXPORT void EnableTimer(uint32_t) {}
TEST_ENGINE_EXPORT void SetTimerInterval(uint32_t, int32_t) {}
TEST_ENGINE_EXPORT void Begin2D() {}
TEST_ENGINE_EXPORT void End2D() {}
TEST_ENGINE_EXPORT void DrawTexture2D_Simple(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                             int32_t) {}
TEST_ENGINE_EXPORT void DrawSprite2D_Simple(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                            int32_t, int32_t, uint8_t, int32_t) {}
TEST_ENGINE_EXPORT void DrawText2D(uint32_t, int32_t, int32_t, const char*, uint32_t, int32_t,
                                   double) {}
TEST_ENGINE_EXPORT void PlayMusic(const char*, int32_t) {}
TEST_ENGINE_EXPORT void StopMusic() {}
TEST_ENGINE_EXPORT uint8_t DirectSoundInit() {
    return 1;
}
TEST_ENGINE_EXPORT uint32_t LoadSample(const char*, int32_t, int32_t) {
    return 1;
}
TEST_ENGINE_EXPORT void PlaySample(uint32_t) {}
TEST_ENGINE_EXPORT uint8_t IsLeftMouseButtonPressed() {
    return 0;
}
TEST_ENGINE_EXPORT uint8_t IsRightMouseButtonPressed() {
    return 0;
}
TEST_ENGINE_EXPORT void GetMousePos(int32_t* point) {
    point[0] = 0;
    point[1] = 0;
}
TEST_ENGINE_EXPORT uint8_t IsKeyPressed(int32_t) {
    return 0;
}

#define TEST_ENGINE_NOT_HERE(name)
#define TEST_ENGINE_UNCALLED(name)   \
    TEST_ENGINE_EXPORT void name() { \
        TestEngineLastCall = #name;  \
    }
GALLERY_ENGINE_ENTRY_POINTS(TEST_ENGINE_NOT_HERE, TEST_ENGINE_UNCALLED)

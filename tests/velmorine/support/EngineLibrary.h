// The engine library opened by name, as the game opens it, for tests that
// run it in headless mode inside the test process.
#pragma once

#include <cstdint>

namespace velmorine::test {

struct EngineLibrary {
    void* handle = nullptr;
    uint8_t (*DLL_ver)() = nullptr;
    void (*RegProcedure)(int32_t, void (*)()) = nullptr;
    void (*PleaseNoLogo)() = nullptr;
    void (*SetEngineInitParametrs)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   int32_t) = nullptr;
    uint8_t (*StartEngine)() = nullptr;
    void (*QuitEngine)() = nullptr;
    uint32_t (*LoadTextureFromFile)(const char*, int32_t, int32_t) = nullptr;
    uint32_t (*LoadFontFromFile)(const char*) = nullptr;
    uint32_t (*AddTimer)(int32_t, void (*)()) = nullptr;
    void (*EnableTimer)(uint32_t) = nullptr;
    void (*DisableTimer)(uint32_t) = nullptr;
    void (*SetTimerInterval)(uint32_t, int32_t) = nullptr;
    void (*Begin2D)() = nullptr;
    void (*End2D)() = nullptr;
    void (*DrawTexture2D_Simple)(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                 int32_t) = nullptr;
    void (*DrawSprite2D_Simple)(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t, uint8_t, int32_t) = nullptr;
    void (*DrawText2D)(uint32_t, int32_t, int32_t, const char*, uint32_t, int32_t,
                       double) = nullptr;
    uint8_t (*IsKeyPressed)(int32_t) = nullptr;
    uint8_t (*IsLeftMouseButtonPressed)() = nullptr;
    uint8_t (*IsRightMouseButtonPressed)() = nullptr;
    void (*GetMousePos)(int32_t*) = nullptr;

    // Opens the library at `path`; throws when it or an entry point is
    // missing.
    explicit EngineLibrary(const char* path);
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;
};

}  // namespace velmorine::test

#include "tests/velmorine/support/EngineLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace velmorine::test {

template <typename T>
static void Bind(void* handle, T& entry, const char* name) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        throw std::runtime_error(std::string("engine lacks ") + name);
    }
    entry = reinterpret_cast<T>(symbol);
}

#define VELMORINE_BIND(name) Bind(handle, name, #name)

// The MIDI synthesiser under the sound library pulls in an OpenMP runtime
// that allocates a little when it is loaded and never frees it. Each test
// loads and unloads the engine, which would unload that runtime with it and
// show its allocation as a leak of the test; kept loaded, it is not one.
static void KeepTheSynthesiserRuntimeLoaded() {
    static void* const runtime = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NODELETE);
    (void)runtime;
}

EngineLibrary::EngineLibrary(const char* path) {
    KeepTheSynthesiserRuntimeLoaded();
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw std::runtime_error(std::string("cannot open ") + path + ": " + dlerror());
    }
    VELMORINE_BIND(DLL_ver);
    VELMORINE_BIND(RegProcedure);
    VELMORINE_BIND(PleaseNoLogo);
    VELMORINE_BIND(SetEngineInitParametrs);
    VELMORINE_BIND(StartEngine);
    VELMORINE_BIND(QuitEngine);
    VELMORINE_BIND(LoadTextureFromFile);
    VELMORINE_BIND(LoadFontFromFile);
    VELMORINE_BIND(AddTimer);
    VELMORINE_BIND(EnableTimer);
    VELMORINE_BIND(DisableTimer);
    VELMORINE_BIND(SetTimerInterval);
    VELMORINE_BIND(Begin2D);
    VELMORINE_BIND(End2D);
    VELMORINE_BIND(DrawTexture2D_Simple);
    VELMORINE_BIND(DrawSprite2D_Simple);
    VELMORINE_BIND(DrawText2D);
    VELMORINE_BIND(IsKeyPressed);
    VELMORINE_BIND(IsLeftMouseButtonPressed);
    VELMORINE_BIND(IsRightMouseButtonPressed);
    VELMORINE_BIND(GetMousePos);
}

EngineLibrary::~EngineLibrary() {
    if (handle != nullptr) {
        dlclose(handle);
    }
}

}  // namespace velmorine::test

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

EngineLibrary::EngineLibrary(const char* path) {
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

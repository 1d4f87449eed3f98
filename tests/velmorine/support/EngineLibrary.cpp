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
#define VELMORINE_BIND_OPERATION(result, name, parameters, arguments) VELMORINE_BIND(name);
    VELMORINE_VERSION_ENTRY_POINT(VELMORINE_BIND_OPERATION)
    VELMORINE_ENTRY_POINTS(VELMORINE_BIND_OPERATION, VELMORINE_TEST_NO_MEMBER)
#undef VELMORINE_BIND_OPERATION
}

EngineLibrary::~EngineLibrary() {
    if (handle != nullptr) {
        dlclose(handle);
    }
}

}  // namespace velmorine::test

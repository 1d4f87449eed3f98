// The engine library opened by name, as the game opens it, for tests that
// run it in headless mode inside the test process.
#pragma once

#include <cstdint>

#include "interface/EngineCodes.h"
#include "interface/EngineInterface.h"

namespace velmorine::test {

struct EngineLibrary {
    void* handle = nullptr;
    // Every operation of the interface, and DLL_ver.
#define VELMORINE_TEST_MEMBER(result, name, parameters, arguments) \
    result(*name) parameters = nullptr;
#define VELMORINE_TEST_NO_MEMBER(name)
    VELMORINE_VERSION_ENTRY_POINT(VELMORINE_TEST_MEMBER)
    VELMORINE_ENTRY_POINTS(VELMORINE_TEST_MEMBER, VELMORINE_TEST_NO_MEMBER)
#undef VELMORINE_TEST_MEMBER

    // Opens the library at `path`; throws when it or an operation is
    // missing.
    explicit EngineLibrary(const char* path);
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;
};

}  // namespace velmorine::test

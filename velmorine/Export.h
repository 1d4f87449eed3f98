// Marks the engine's C entry points. The library is built with hidden
// visibility, so only what carries this mark is exported.
#pragma once

#if defined(_WIN32)
#define VELMORINE_EXPORT extern "C" __declspec(dllexport)
#else
#define VELMORINE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

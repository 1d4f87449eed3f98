// The binding module: loads the engine library at run time, binds its entry
// points by name, and at the end has the copies of the game terminated
// (ProgramEnd.h) and releases the library. It is the only part of the game
// that deals with the library as a file and the only one that shows
// messages.
#pragma once

#include <cstdint>

#include "interface/EngineInterface.h"

using EngineProcedure = VelmorineProcedure;

// An entry point that the game binds by name but never calls.
using UncalledEntryPoint = void (*)();

// One entry point per export name of the engine, each named exactly as its
// export, expanded from the interface list. Empty until
// BindEngineEntryPoints fills it; a name the library does not export stays
// empty. The entries the game calls carry their exact C signatures; the
// others are bound by name only. DLL_ver comes first, looked up before
// anything else is bound.
struct EngineEntryPoints {
#define GALLERY_CALLED_MEMBER(result, name, parameters, arguments) \
    result(*name) parameters = nullptr;
#define GALLERY_UNCALLED_MEMBER(name) UncalledEntryPoint name = nullptr;
    VELMORINE_VERSION_ENTRY_POINT(GALLERY_CALLED_MEMBER)
    VELMORINE_ENTRY_POINTS(GALLERY_CALLED_MEMBER, GALLERY_UNCALLED_MEMBER)
#undef GALLERY_CALLED_MEMBER
#undef GALLERY_UNCALLED_MEMBER
};

// The engine's entry points, filled by name at start.
extern EngineEntryPoints EngineBinding;

// The module handle of the loaded library, null while none is loaded.
extern void* EngineLibrary;

// Loads the engine library of the given file name, checks its version entry
// point and binds every entry point. Shows one message and reports false on
// any failure; true means that every entry point the game calls is bound.
bool LoadEngineLibrary(const char* fileName);

// Looks every export name up in EngineLibrary and stores the result.
void BindEngineEntryPoints();

// The export names bound into EngineBinding, EngineEntryPointCount of them,
// in declaration order.
const char* const* EngineEntryPointNames();

// Terminates the processes of that executable name (when the name is not
// empty; TerminateProcessesByName in ProgramEnd.h), then releases the engine
// library.
void FreeEngineLibrary(const char* executableName);

// How many entry points the game binds, and how many of them it calls (a
// library must export all of those to be accepted).
inline constexpr int EngineEntryPointCount = VelmorineBoundNameCount;
inline constexpr int CalledEntryPointCount = VelmorineOperationCount;

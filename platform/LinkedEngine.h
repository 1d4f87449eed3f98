// In a web page the engine is linked into the program: its entry points are
// looked up by name in a table that the engine itself provides.
#pragma once

#include "platform/Platform.h"

// The file name under which the page's files hold the engine's place.
inline constexpr const char* LinkedEngineFileName = "Velmorine.dll";

// The engine's entry point of that name, or null.
extern "C" FARPROC LinkedEngineEntryPoint(const char* name);

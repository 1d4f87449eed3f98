#include "engine/Velmorine_header.h"

EngineEntryPoints EngineBinding;
void* EngineLibrary = nullptr;

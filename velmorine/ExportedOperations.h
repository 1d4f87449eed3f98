// The engine's exports, declared from the interface list. Every file that
// defines one of them includes this header, so a definition whose signature
// differs from the list conflicts with its declaration and does not compile.
#pragma once

#include "interface/EngineInterface.h"
#include "velmorine/Export.h"

#define VELMORINE_DECLARE_EXPORT(result, name, parameters, arguments) \
    VELMORINE_EXPORT result name parameters;
#define VELMORINE_NOT_EXPORTED(name)
VELMORINE_VERSION_ENTRY_POINT(VELMORINE_DECLARE_EXPORT)
VELMORINE_ENTRY_POINTS(VELMORINE_DECLARE_EXPORT, VELMORINE_NOT_EXPORTED)
#undef VELMORINE_DECLARE_EXPORT
#undef VELMORINE_NOT_EXPORTED

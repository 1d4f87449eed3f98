// Never compiled: cmake/EngineInterface.cmake runs the preprocessor on this
// file, and the interface list expands to one marked word per entry, which
// it reads the names from.
#include "interface/EngineInterface.h"

#define GALLERY_LIST_OPERATION(result, name, parameters, arguments) gallery_operation name
#define GALLERY_LIST_NAME_ONLY(name) gallery_name_only name
VELMORINE_ENTRY_POINTS(GALLERY_LIST_OPERATION, GALLERY_LIST_NAME_ONLY)

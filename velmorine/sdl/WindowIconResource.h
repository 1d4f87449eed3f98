// Windows: whether a module (an executable or a DLL) holds an icon among its
// resources.
#pragma once

#include <windows.h>

namespace velmorine {

// True when the module has at least one icon group resource.
bool ModuleHoldsIcon(HMODULE module);

}  // namespace velmorine

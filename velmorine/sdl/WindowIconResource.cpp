// On Windows the program's icon is the first icon group among the
// executable's resources. SDL gives every window it opens that icon already
// (its window class takes it from the executable), so there is nothing to
// draw here: the engine only has to know whether there is one.
#include "velmorine/sdl/WindowIconResource.h"

#include "velmorine/sdl/WindowIcon.h"

namespace velmorine {

namespace {

BOOL CALLBACK StopAtFirst(HMODULE, LPCWSTR, LPWSTR, LONG_PTR found) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

}  // namespace

bool ModuleHoldsIcon(HMODULE module) {
    bool found = false;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON, as a wide name */,
                       StopAtFirst, reinterpret_cast<LONG_PTR>(&found));
    return found;
}

bool ShowProgramIcon(SDL_Window*) {
    return ModuleHoldsIcon(GetModuleHandleW(nullptr));
}

}  // namespace velmorine

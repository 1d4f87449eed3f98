// In a web page the engine is linked into the program, and the program's
// platform layer looks its entry points up here by name, as it would in the
// export table of a loaded library. The table holds what the library
// exports: the version entry point and the operations the game calls.
#include <cstring>

#include "velmorine/Exports.h"
#include "velmorine/audio/SoundExports.h"

namespace {

using EntryPoint = void (*)();

struct NamedEntryPoint {
    const char* name;
    EntryPoint address;
};

#define VELMORINE_ENTRY(name) \
    { #name, reinterpret_cast < EntryPoint>(&name) }
const NamedEntryPoint kEntryPoints[] = {
    VELMORINE_ENTRY(DLL_ver),
    VELMORINE_ENTRY(RegProcedure),
    VELMORINE_ENTRY(PleaseNoLogo),
    VELMORINE_ENTRY(SetEngineInitParametrs),
    VELMORINE_ENTRY(StartEngine),
    VELMORINE_ENTRY(QuitEngine),
    VELMORINE_ENTRY(LoadTextureFromFile),
    VELMORINE_ENTRY(LoadFontFromFile),
    VELMORINE_ENTRY(AddTimer),
    VELMORINE_ENTRY(EnableTimer),
    VELMORINE_ENTRY(DisableTimer),
    VELMORINE_ENTRY(SetTimerInterval),
    VELMORINE_ENTRY(Begin2D),
    VELMORINE_ENTRY(End2D),
    VELMORINE_ENTRY(DrawTexture2D_Simple),
    VELMORINE_ENTRY(DrawSprite2D_Simple),
    VELMORINE_ENTRY(DrawText2D),
    VELMORINE_ENTRY(IsKeyPressed),
    VELMORINE_ENTRY(IsLeftMouseButtonPressed),
    VELMORINE_ENTRY(IsRightMouseButtonPressed),
    VELMORINE_ENTRY(GetMousePos),
    VELMORINE_ENTRY(DirectSoundInit),
    VELMORINE_ENTRY(LoadSample),
    VELMORINE_ENTRY(PlaySample),
    VELMORINE_ENTRY(PlayMusic),
    VELMORINE_ENTRY(StopMusic),
};
#undef VELMORINE_ENTRY
static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == 26);

}  // namespace

extern "C" EntryPoint LinkedEngineEntryPoint(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const NamedEntryPoint& entry : kEntryPoints) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.address;
        }
    }
    return nullptr;
}

// In a web page the engine is linked into the program, and the program's
// platform layer looks its entry points up here by name, as it would in the
// export table of a loaded library. The table holds what the library
// exports: the version entry point and the operations the game calls.
#include <cstring>
#include <iterator>

#include "velmorine/ExportedOperations.h"

namespace {

using EntryPoint = void (*)();

struct NamedEntryPoint {
    const char* name;
    EntryPoint address;
};

#define VELMORINE_TABLE_ENTRY(result, name, parameters, arguments) \
    {#name, reinterpret_cast<EntryPoint>(&name)},
#define VELMORINE_NOT_IN_TABLE(name)
const NamedEntryPoint kEntryPoints[] = {VELMORINE_VERSION_ENTRY_POINT(
    VELMORINE_TABLE_ENTRY) VELMORINE_ENTRY_POINTS(VELMORINE_TABLE_ENTRY, VELMORINE_NOT_IN_TABLE)};
#undef VELMORINE_TABLE_ENTRY
#undef VELMORINE_NOT_IN_TABLE
// The version entry point and every operation of the list, each once.
static_assert(std::size(kEntryPoints) == 1 + VelmorineOperationCount);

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

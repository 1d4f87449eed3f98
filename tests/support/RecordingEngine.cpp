#include "tests/support/RecordingEngine.h"

#include <cassert>
#include <cstdio>

#include "tests/support/StandInEngine.h"

RecordingEngine* RecordingEngine::current = nullptr;

namespace {

RecordingEngine& Engine() {
    assert(RecordingEngine::current != nullptr);
    return *RecordingEngine::current;
}

void Log(const std::string& line) {
    Engine().calls.push_back(line);
}

uint32_t NewHandle() {
    return Engine().nextHandle++;
}

}  // namespace

// The answers of the operations that do more than log their call; every
// other one answers nothing.
namespace stand_in {

// These overloads must match an operation's parameter types exactly and stand above the expansion
// below. Otherwise the generated call picks the general template, which answers 0 or nothing
// without a compile error.
void Respond(RegProcedure, int32_t slot, EngineProcedure proc) {
    if (slot >= 0 && slot < 3) {
        Engine().registered[slot] = proc;
    }
}
uint8_t Respond(StartEngine) {
    return 1;
}
void Respond(QuitEngine) {
    Engine().quitRequested = true;
}
uint32_t Respond(LoadTextureFromFile, const char*, int32_t, int32_t) {
    return NewHandle();
}
uint32_t Respond(LoadFontFromFile, const char*) {
    return NewHandle();
}
uint32_t Respond(AddTimer, int32_t interval, EngineProcedure proc) {
    Engine().timers.push_back({interval, proc, true});
    // The entry is already in the vector, so its index is size - 1: the first timer gets 9001, the
    // second 9002.
    return RecordingEngine::TimerHandleBase + static_cast<uint32_t>(Engine().timers.size() - 1);
}
void Respond(EnableTimer, uint32_t timer) {
    Engine().TimerOf(timer).enabled = true;
}
void Respond(DisableTimer, uint32_t timer) {
    Engine().TimerOf(timer).enabled = false;
}
void Respond(SetTimerInterval, uint32_t timer, int32_t interval) {
    Engine().TimerOf(timer).interval = interval;
}
uint8_t Respond(DirectSoundInit) {
    return 1;
}
uint32_t Respond(LoadSample, const char*, int32_t, int32_t) {
    return NewHandle();
}
uint8_t Respond(IsKeyPressed, int32_t key) {
    return Engine().keysDown.count(key) ? 1 : 0;
}
uint8_t Respond(IsLeftMouseButtonPressed) {
    return Engine().leftButton ? 1 : 0;
}
uint8_t Respond(IsRightMouseButtonPressed) {
    return Engine().rightButton ? 1 : 0;
}
void Respond(GetMousePos, int32_t* point) {
    point[0] = Engine().mouseX;
    point[1] = Engine().mouseY;
}

}  // namespace stand_in

namespace {

// Every operation of the interface: its call logged, then its answer.
#define GALLERY_RECORDED_OPERATION(result, name, parameters, arguments)                 \
    result name parameters {                                                            \
        Log(stand_in::CallText(#name VELMORINE_MORE_ARGUMENTS arguments));              \
        return stand_in::Respond(stand_in::name {} VELMORINE_MORE_ARGUMENTS arguments); \
    }
#define GALLERY_NOT_RECORDED(name)
VELMORINE_ENTRY_POINTS(GALLERY_RECORDED_OPERATION, GALLERY_NOT_RECORDED)
#undef GALLERY_RECORDED_OPERATION

}  // namespace

RecordingEngine::RecordingEngine() {
    assert(current == nullptr && "one recording engine at a time");
    current = this;
    // Clearing first leaves the entries listed through GALLERY_NOT_RECORDED empty, since that
    // macro expands to nothing.
    EngineBinding = EngineEntryPoints{};
#define GALLERY_INSTALL_OPERATION(result, name, parameters, arguments) EngineBinding.name = name;
    VELMORINE_ENTRY_POINTS(GALLERY_INSTALL_OPERATION, GALLERY_NOT_RECORDED)
#undef GALLERY_INSTALL_OPERATION
}

RecordingEngine::~RecordingEngine() {
    EngineBinding = EngineEntryPoints{};
    current = nullptr;
}

std::vector<std::string> RecordingEngine::CallsNamed(
    std::initializer_list<std::string> names) const {
    std::vector<std::string> selected;
    for (const std::string& line : calls) {
        std::string name = line.substr(0, line.find('('));
        // Whole names are compared; a name given twice would add its lines twice.
        for (const std::string& wanted : names) {
            if (name == wanted) {
                selected.push_back(line);
            }
        }
    }
    return selected;
}

RecordingEngine::Timer& RecordingEngine::TimerOf(uint32_t handle) {
    // The subtraction is unsigned, so a handle below the base wraps to a huge index and fails the
    // same check: 0 becomes 4294958295.
    size_t index = handle - TimerHandleBase;
    assert(index < timers.size() && "a timer handle the engine never gave out");
    return timers[index];
}

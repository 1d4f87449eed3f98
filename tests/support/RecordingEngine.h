// A fake engine for the game's unit tests. While an instance lives, every
// entry of EngineBinding that the game calls points at a function that
// appends one line to the call log, hands out fresh handles, keeps the timers
// it was given, and answers input queries from the state the test sets.
//
// Each log line is the export name with its arguments in call order:
//   DrawSprite2D_Simple(7, 1, 416, 48, 64, 5, 1, 5, 0, 0)
//   DrawText2D(3, 4, 5, "<text bytes>", 16711680, 255, 1.5)
//   AddTimer(300)        (the procedure is kept in timers, not logged)
//   IsKeyPressed(27)     (queries are logged too)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/Velmorine_header.h"

class RecordingEngine {
  public:
    struct Timer {
        int32_t interval;
        EngineProcedure procedure;
        bool enabled;
    };

    RecordingEngine();   // installs itself into EngineBinding, empty log
    ~RecordingEngine();  // leaves EngineBinding empty again
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    // The log, and the lines of it whose export name is one of the given.
    std::vector<std::string> calls;
    std::vector<std::string> CallsNamed(std::initializer_list<std::string> names) const;
    void ClearCalls() { calls.clear(); }

    // Timers by handle: the handle AddTimer returned is the key into timers.
    std::vector<Timer> timers;
    Timer& TimerOf(uint32_t handle);
    // Handles from AddTimer are TimerHandleBase + 0, + 1, ... in creation order.
    static constexpr uint32_t TimerHandleBase = 9001;

    // Every other handle (textures, samples, the font) counts up from 1.
    uint32_t nextHandle = 1;

    // Input the test sets.
    std::set<int32_t> keysDown;
    bool leftButton = false;
    bool rightButton = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;

    // Set by QuitEngine; the calls to RegProcedure are kept as well.
    bool quitRequested = false;
    EngineProcedure registered[3] = {nullptr, nullptr, nullptr};

    static RecordingEngine* current;
};

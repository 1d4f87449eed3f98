// The gamepads, through SDL's game controller API and the mappings SDL
// carries for the pads it knows, with those of the game folder's
// gamecontrollerdb.txt. A pad plugged in while the game runs is taken, one
// pulled out is dropped (with whatever it held); all of them read as one
// pad. Each pad taken, and each joystick left out because SDL has no mapping
// for it, is told with one line on standard error.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "velmorine/core/PadState.h"
#include "velmorine/sdl/PadMappingsFile.h"

namespace velmorine {

class SdlGamepads {
  public:
    // `virtualOnly`: take only SDL's virtual pads (those the input script
    // plugs in), none of the machine's. Reads the mappings of
    // `mappingsFile` first, when there is one. Returns false when SDL has no
    // game controller support here; the game then plays without pads.
    bool Open(bool virtualOnly, const std::string& mappingsFile = kPadMappingsFile);
    void Close();
    ~SdlGamepads() { Close(); }

    // Takes or drops pads, and notes presses; for each event polled.
    void HandleEvent(const SDL_Event& event);
    // What the pads hold now, and what was pressed since the last read.
    PadState Read();

    size_t Count() const { return pads_.size(); }

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        PadButtons tapped;
        // The furthest each trigger went since the last read.
        Sint16 leftTriggerPeak = 0;
        Sint16 rightTriggerPeak = 0;
    };
    void Arrived(int deviceIndex);
    void Drop(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);

    bool started_ = false;
    bool virtualOnly_ = false;
    std::vector<Pad> pads_;
    std::vector<SDL_JoystickID> leftOut_;  // told once each
};

// Opens the gamepads for a backend; says so in one line when they cannot be.
void OpenGamepads(SdlGamepads& gamepads, bool virtualOnly);

}  // namespace velmorine

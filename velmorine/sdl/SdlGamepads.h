// The gamepads, through SDL's game controller API and the mappings SDL
// carries for the pads it knows. A pad plugged in while the game runs is
// taken, one pulled out is dropped (with whatever it held); all of them
// read as one pad.
#pragma once

#include <SDL.h>

#include <vector>

#include "velmorine/core/PadState.h"

namespace velmorine {

class SdlGamepads {
  public:
    // `virtualOnly`: take only SDL's virtual pads (those the input script
    // plugs in), none of the machine's. Returns false when SDL has no game
    // controller support here; the game then plays without pads.
    bool Open(bool virtualOnly);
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
    };
    void Take(int deviceIndex);
    void Drop(SDL_JoystickID id);

    bool started_ = false;
    bool virtualOnly_ = false;
    std::vector<Pad> pads_;
};

}  // namespace velmorine

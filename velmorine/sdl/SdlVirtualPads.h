// The input script's pads: SDL virtual joysticks of the game controller
// kind, which SDL maps as a standard pad, so that they reach the game through
// the same path as a pad plugged into the machine.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "velmorine/core/InputScript.h"

namespace velmorine {

class SdlVirtualPads final : public ScriptedPads {
  public:
    SdlVirtualPads();
    ~SdlVirtualPads() override;

    void Attach(int pad) override;
    void Detach(int pad) override;
    void SetButton(int pad, PadButton button, bool held) override;
    void SetAxis(int pad, PadAxis axis, int16_t raw) override;

  private:
    bool started_ = false;
    std::map<int, SDL_Joystick*> attached_;  // by the script's pad number
};

}  // namespace velmorine

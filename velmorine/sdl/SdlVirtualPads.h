// The input script's pads: SDL virtual joysticks, which reach the game through
// the same path as a pad plugged into the machine. The script's own pad has a
// layout of raw buttons, axes and a hat of its own (not SDL's order) and is
// given SDL a mapping for it, as a pad SDL knows is; its named lines press
// the raw inputs of that layout. A scripted joystick is only raw inputs, which
// SDL's mappings (gamecontrollerdb.txt, say) make a pad of, or not.
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "velmorine/core/InputScript.h"

namespace velmorine {

class SdlVirtualPads final : public ScriptedPads {
  public:
    SdlVirtualPads();
    ~SdlVirtualPads() override;

    void Attach(int pad) override;
    void AttachJoystick(int pad, const ScriptedJoystick& joystick) override;
    void Detach(int pad) override;
    void SetButton(int pad, PadButton button, bool held) override;
    void SetAxis(int pad, PadAxis axis, int16_t raw) override;
    void SetRaw(int pad, RawInput input, int index, int16_t value) override;

    // The mapping SDL is given for the script's own pad (without its GUID).
    static std::string OwnPadMapping();

  private:
    struct Attached {
        SDL_Joystick* joystick = nullptr;
        bool ownLayout = false;
        std::array<Uint8, 1> hats{};  // the own layout's D-pad
        bool toldRaw = false;
    };
    SDL_Joystick* Plug(int pad, const SDL_VirtualJoystickDesc& desc);
    Attached* Find(int pad);
    bool HasOwnLayout(int pad, Attached& attached);

    bool started_ = false;
    std::map<int, Attached> attached_;  // by the script's pad number
};

}  // namespace velmorine

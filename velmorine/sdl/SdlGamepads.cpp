#include "velmorine/sdl/SdlGamepads.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "velmorine/sdl/SdlPadCodes.h"

namespace velmorine {
namespace {

std::string GuidText(SDL_JoystickGUID guid) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof(text));
    return text;
}

const char* NameOr(const char* name, const char* otherwise) {
    return name != nullptr && *name != '\0' ? name : otherwise;
}

float TriggerValue(Sint16 raw) {
    return std::max(0.0f, float(raw) / 32767.0f);
}

}  // namespace

bool SdlGamepads::Open(bool virtualOnly, const std::string& mappingsFile) {
    Close();
    virtualOnly_ = virtualOnly;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (started_) {
        // The pads present at the start arrive as events of their own, as do
        // those plugged in later; by the time they are handled these
        // mappings are SDL's.
        AddPadMappingsFile(mappingsFile);
    }
    return started_;
}

void SdlGamepads::Close() {
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    leftOut_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
}

SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
    const auto it =
        std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

// A joystick arrives: taken when SDL maps it as a pad, else left out with a
// word. Both SDL's joystick and its controller arrivals come here, so a
// joystick whose mapping SDL learned after it arrived is still taken.
void SdlGamepads::Arrived(int deviceIndex) {
    if (virtualOnly_ && !SDL_JoystickIsVirtual(deviceIndex)) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || Find(id) != nullptr) {
        return;
    }
    if (!SDL_IsGameController(deviceIndex)) {
        if (std::find(leftOut_.begin(), leftOut_.end(), id) == leftOut_.end()) {
            leftOut_.push_back(id);
            std::fprintf(stderr,
                         "Velmorine: joystick \"%s\" left out: SDL has no gamepad mapping for it"
                         " (a line for %s in %s gives it one)\n",
                         NameOr(SDL_JoystickNameForIndex(deviceIndex), "unnamed"),
                         GuidText(SDL_JoystickGetDeviceGUID(deviceIndex)).c_str(),
                         kPadMappingsFile);
        }
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        std::fprintf(stderr, "Velmorine: gamepad \"%s\" cannot be opened (%s)\n",
                     NameOr(SDL_GameControllerNameForIndex(deviceIndex), "unnamed"),
                     SDL_GetError());
        return;
    }
    std::erase(leftOut_, id);
    pads_.push_back(Pad{controller, id, {}});
    std::fprintf(stderr, "Velmorine: gamepad \"%s\" taken\n",
                 NameOr(SDL_GameControllerName(controller), "unnamed"));
}

void SdlGamepads::Drop(SDL_JoystickID id) {
    std::erase(leftOut_, id);
    const auto gone =
        std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (gone != pads_.end()) {
        SDL_GameControllerClose(gone->controller);
        pads_.erase(gone);
    }
}

void SdlGamepads::HandleEvent(const SDL_Event& event) {
    if (!started_) {
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Arrived(event.cdevice.which);
    } else if (event.type == SDL_JOYDEVICEADDED) {
        Arrived(event.jdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        Drop(event.cdevice.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        Drop(event.jdevice.which);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        Pad* pad = Find(event.cbutton.which);
        const auto button = PadButtonOfSdl(SDL_GameControllerButton(event.cbutton.button));
        if (pad != nullptr && button) {
            pad->tapped.Set(*button);
        }
    } else if (event.type == SDL_CONTROLLERAXISMOTION) {
        // A trigger that is a button on the pad moves in one step, and may
        // be pulled and let go before the next read.
        Pad* pad = Find(event.caxis.which);
        const auto axis = PadAxisOfSdl(SDL_GameControllerAxis(event.caxis.axis));
        if (pad != nullptr && axis == PadAxis::kLeftTrigger) {
            pad->leftTriggerPeak = std::max(pad->leftTriggerPeak, event.caxis.value);
        } else if (pad != nullptr && axis == PadAxis::kRightTrigger) {
            pad->rightTriggerPeak = std::max(pad->rightTriggerPeak, event.caxis.value);
        }
    }
}

PadState SdlGamepads::Read() {
    if (!started_ || pads_.empty()) {
        return {};
    }
    // The state as SDL's last poll of the events left it (a pad taken just
    // now comes with its state).
    std::vector<PadState> states;
    states.reserve(pads_.size());
    for (Pad& pad : pads_) {
        PadState state;
        for (size_t b = 0; b < kPadButtonCount; ++b) {
            const auto button = PadButton(b);
            state.held.Set(button,
                           SDL_GameControllerGetButton(pad.controller, SdlButton(button)) != 0);
        }
        for (size_t a = 0; a < kPadAxisCount; ++a) {
            const auto axis = PadAxis(a);
            state.SetAxis(axis, SDL_GameControllerGetAxis(pad.controller, SdlAxis(axis)));
        }
        state.tapped = std::exchange(pad.tapped, {});
        state.leftTriggerPeak = TriggerValue(std::exchange(pad.leftTriggerPeak, 0));
        state.rightTriggerPeak = TriggerValue(std::exchange(pad.rightTriggerPeak, 0));
        states.push_back(state);
    }
    return CombinePads(states);
}

void OpenGamepads(SdlGamepads& gamepads, bool virtualOnly) {
    if (!gamepads.Open(virtualOnly)) {
        std::fprintf(stderr,
                     "Velmorine: gamepads cannot be used (%s); the game plays without them\n",
                     SDL_GetError());
    }
}

}  // namespace velmorine

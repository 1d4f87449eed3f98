/*
 * Keeps a list of open controllers in step with SDL's device events and merges them into one
 * PadState on request. HandleEvent adds and removes pads and marks presses on the pad they came
 * from; Read asks SDL for each pad's buttons and axes, adds the marked presses and hands the lot
 * to CombinePads. Both do nothing useful until Open has succeeded, and Close returns to that idle
 * state.
 */
#include "velmorine/sdl/SdlGamepads.h"

#include <algorithm>
#include <utility>

#include "velmorine/sdl/SdlPadCodes.h"

namespace velmorine {
bool SdlGamepads::Open(bool virtualOnly) {
    // SDL counts subsystem starts, so a repeated Open must first give back the earlier one.
    Close();
    virtualOnly_ = virtualOnly;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The pads present at the start arrive as events of their own, as do
    // those plugged in later.
    return started_;
}

void SdlGamepads::Close() {
    // The controllers are closed while the subsystem they belong to still runs.
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
    pads_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
}

void SdlGamepads::Take(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex) ||
        (virtualOnly_ && !SDL_JoystickIsVirtual(deviceIndex))) {
        return;
    }
    // A device index can shift as pads come and go; the instance id stays with the pad, so the
    // list is keyed by it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (known) {
        return;
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        pads_.push_back(Pad{controller, id, {}});
    }
}

void SdlGamepads::Drop(SDL_JoystickID id) {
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
        // Here which is a device index; in the removal and button events it is an instance id.
        Take(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        Drop(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        for (Pad& pad : pads_) {
            if (pad.id != event.cbutton.which) {
                continue;
            }
            // A button with no PadButton of its own, such as the guide button, matches nothing and
            // is ignored.
            for (size_t b = 0; b < kPadButtonCount; ++b) {
                if (SdlButton(PadButton(b)) == event.cbutton.button) {
                    pad.tapped.Set(PadButton(b));
                }
            }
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
        // Taking the taps also empties them, so each press shows in one read only. A button
        // pressed and released between two reads arrives as tapped but not held.
        state.tapped = std::exchange(pad.tapped, {});
        states.push_back(state);
    }
    return CombinePads(states);
}

}  // namespace velmorine

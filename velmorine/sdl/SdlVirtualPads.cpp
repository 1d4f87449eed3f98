/*
 * Plugs the script's pads into SDL as virtual joysticks and sets their buttons and axes. The map
 * attached_ holds one open joystick for each pad number: Attach adds it, Detach takes it away, and
 * the setters ignore a number that is not there. What they set comes back to the game through
 * SDL's events and controller state.
 */
#include "velmorine/sdl/SdlVirtualPads.h"

#include <cstdio>

#include "velmorine/sdl/SdlPadCodes.h"

namespace velmorine {
namespace {

// The device index of the joystick with this instance, or -1.
int DeviceIndexOf(SDL_JoystickID id) {
    // Indices shift when a joystick goes away, so the index is looked up when needed rather than
    // stored.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

}  // namespace

SdlVirtualPads::SdlVirtualPads() : started_(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

SdlVirtualPads::~SdlVirtualPads() {
    // Detach erases the entry, so the loop takes the first one afresh each time instead of keeping
    // an iterator.
    while (!attached_.empty()) {
        Detach(attached_.begin()->first);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

void SdlVirtualPads::Attach(int pad) {
    // Attaching a pad number twice keeps the first joystick and its state.
    if (!started_ || attached_.count(pad) != 0) {
        return;
    }
    // With the standard counts of buttons and axes SDL gives the pad the
    // mapping of a standard pad: button and axis n are SDL's own n.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Scripted pad";
    // A negative index means SDL refused the pad; a joystick that does not open ends in the same
    // message.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        std::fprintf(stderr, "Velmorine: the input script's pad %d cannot be plugged in (%s)\n",
                     pad, SDL_GetError());
        return;
    }
    attached_[pad] = joystick;
}

void SdlVirtualPads::Detach(int pad) {
    const auto it = attached_.find(pad);
    if (it == attached_.end()) {
        return;
    }
    // The instance id is read from the joystick while it is still open, so closing comes last.
    const int index = DeviceIndexOf(SDL_JoystickInstanceID(it->second));
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(it->second);
    attached_.erase(it);
}

void SdlVirtualPads::SetButton(int pad, PadButton button, bool held) {
    const auto it = attached_.find(pad);
    if (it != attached_.end()) {
        // SDL takes up the new value at its next joystick update, so the game sees it after a
        // later event poll.
        SDL_JoystickSetVirtualButton(it->second, SdlButton(button), held ? 1 : 0);
    }
}

void SdlVirtualPads::SetAxis(int pad, PadAxis axis, int16_t raw) {
    const auto it = attached_.find(pad);
    if (it != attached_.end()) {
        // The raw value goes to SDL unscaled.
        SDL_JoystickSetVirtualAxis(it->second, SdlAxis(axis), raw);
    }
}

}  // namespace velmorine

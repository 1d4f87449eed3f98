/*
 * Plays the input script's pads into SDL as virtual joysticks. Attach() and AttachJoystick()
 * describe a device, Plug() creates and opens it, and the result is kept in attached_ under the
 * script's pad number. The setters look that entry up and pass the new state to SDL; named buttons
 * and axes are first turned into raw ones by the tables below, which also supply the mapping text
 * SDL reads them back with. A pad that could not be plugged in has no entry, so later lines for it
 * do nothing.
 */
#include "velmorine/sdl/SdlVirtualPads.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace velmorine {
namespace {

// The script's own pad: where each of the standard pad's buttons and axes
// sits among its raw inputs. The order is the pad's own, as a real pad's is,
// so that only the mapping SDL is given makes the standard pad of it.
struct RawPlace {
    RawInput input;
    int index;
    Uint8 hatBit;  // for the hat: SDL_HAT_UP, ...
};
// OwnPadMapping() and SetButton() both index this table by the PadButton's number, so the rows
// must stand in that enum's order. The assert below catches a wrong count, not a wrong order.
constexpr RawPlace kOwnButtons[] = {
    {RawInput::kButton, 3, 0},           // a
    {RawInput::kButton, 0, 0},           // b
    {RawInput::kButton, 2, 0},           // x
    {RawInput::kButton, 1, 0},           // y
    {RawInput::kButton, 6, 0},           // back
    {RawInput::kButton, 7, 0},           // start
    {RawInput::kButton, 4, 0},           // leftshoulder
    {RawInput::kButton, 5, 0},           // rightshoulder
    {RawInput::kHat, 0, SDL_HAT_UP},     // dpup
    {RawInput::kHat, 0, SDL_HAT_DOWN},   // dpdown
    {RawInput::kHat, 0, SDL_HAT_LEFT},   // dpleft
    {RawInput::kHat, 0, SDL_HAT_RIGHT},  // dpright
};
static_assert(std::size(kOwnButtons) == kPadButtonCount);
// leftx, lefty, rightx, righty, lefttrigger, righttrigger; the triggers are
// the upper halves of their axes, 0..32767 as the script gives them.
constexpr int kOwnAxes[] = {0, 1, 3, 4, 5, 2};
static_assert(std::size(kOwnAxes) == kPadAxisCount);
// Raw buttons 0 to 7. The other four of the twelve rows are directions of hat 0 and need no
// button.
constexpr int kOwnButtonCount = 8;
constexpr int kOwnAxisCount = 6;
constexpr Uint16 kOwnVendor = 0x1209;  // the open-source hardware vendor id
constexpr Uint16 kOwnProduct = 0x5ca7;
constexpr const char* kOwnName = "Scripted pad";

// The device index of the joystick with this instance, or -1.
int DeviceIndexOf(SDL_JoystickID id) {
    // A device index can shift when another pad comes or goes, while the instance id stays, so the
    // index is looked up when needed and not stored.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Joins the name and one "name:place" field per button and axis, such as "a:b3" for raw button 3
// and "dpup:h0.1" for hat 0 with the bit SDL_HAT_UP, which is 1.
std::string SdlVirtualPads::OwnPadMapping() {
    std::string mapping = kOwnName;
    for (size_t b = 0; b < kPadButtonCount; ++b) {
        const RawPlace& place = kOwnButtons[b];
        mapping += "," + std::string(PadButtonName(PadButton(b))) + ":";
        mapping += place.input == RawInput::kHat
                       ? "h" + std::to_string(place.index) + "." + std::to_string(place.hatBit)
                       : "b" + std::to_string(place.index);
    }
    for (size_t a = 0; a < kPadAxisCount; ++a) {
        // With "+a" SDL takes 0..32767 as the trigger's whole travel, so 0 is released. A plain
        // "a" would count from -32768, and a trigger at 0 would read as half pulled.
        const bool trigger =
            PadAxis(a) == PadAxis::kLeftTrigger || PadAxis(a) == PadAxis::kRightTrigger;
        mapping += "," + std::string(PadAxisName(PadAxis(a))) + ":" + (trigger ? "+a" : "a") +
                   std::to_string(kOwnAxes[a]);
    }
    return mapping + ",";
}

// If the joystick system does not start, the object still exists, but Plug() refuses each pad.
SdlVirtualPads::SdlVirtualPads() : started_(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

SdlVirtualPads::~SdlVirtualPads() {
    // Each Detach() erases the entry it is given, which ends the loop. The joysticks have to be
    // closed before the subsystem is released.
    while (!attached_.empty()) {
        Detach(attached_.begin()->first);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

SdlVirtualPads::Attached* SdlVirtualPads::Find(int pad) {
    const auto it = attached_.find(pad);
    return it == attached_.end() ? nullptr : &it->second;
}

// Returns the opened joystick, which the caller must store in attached_, or null. A number already
// in use is refused without a message, and the pad plugged in under it stays as it was.
SDL_Joystick* SdlVirtualPads::Plug(int pad, const SDL_VirtualJoystickDesc& desc) {
    if (!started_ || attached_.count(pad) != 0) {
        return nullptr;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        std::fprintf(stderr, "Velmorine: the input script's pad %d cannot be plugged in (%s)\n",
                     pad, SDL_GetError());
    }
    return joystick;
}

void SdlVirtualPads::Attach(int pad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = kOwnAxisCount;
    desc.nbuttons = kOwnButtonCount;
    desc.nhats = 1;
    desc.vendor_id = kOwnVendor;
    desc.product_id = kOwnProduct;
    desc.name = kOwnName;
    SDL_Joystick* joystick = Plug(pad, desc);
    if (joystick == nullptr) {
        return;
    }
    // SDL is told how to read the pad before the engine sees it arrive.
    char guid[33] = {};
    // SDL finds a mapping by the pad's GUID, so this goes in front of the mapping text. Its 32 hex
    // digits and the closing zero fill the buffer exactly.
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof(guid));
    if (SDL_GameControllerAddMapping((std::string(guid) + "," + OwnPadMapping()).c_str()) < 0) {
        std::fprintf(stderr, "Velmorine: the input script's pad %d has no mapping (%s)\n", pad,
                     SDL_GetError());
    }
    // Reached even when the mapping was refused: the pad stays plugged in and takes the script's
    // lines. Its hat starts at 0, centred.
    attached_[pad] = Attached{joystick, true, {}, false};
}

void SdlVirtualPads::AttachJoystick(int pad, const ScriptedJoystick& joystick) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = Uint16(joystick.axes);
    desc.nbuttons = Uint16(joystick.buttons);
    desc.nhats = Uint16(joystick.hats);
    desc.vendor_id = joystick.vendor;
    desc.product_id = joystick.product;
    desc.name = joystick.name.c_str();
    if (SDL_Joystick* plugged = Plug(pad, desc)) {
        // The first false marks a pad without the own layout, which is why SetButton() and
        // SetAxis() ignore it and only SetRaw() moves it.
        attached_[pad] = Attached{plugged, false, {}, false};
    }
}

void SdlVirtualPads::Detach(int pad) {
    const auto it = attached_.find(pad);
    if (it == attached_.end()) {
        return;
    }
    // The instance id is read from the open joystick, so this comes before the close. Once the
    // entry is erased, the number can be attached again.
    const int index = DeviceIndexOf(SDL_JoystickInstanceID(it->second.joystick));
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(it->second.joystick);
    attached_.erase(it);
}

// A joystick has no standard buttons of its own: a line naming one is told
// once and does nothing.
bool SdlVirtualPads::HasOwnLayout(int pad, Attached& attached) {
    // The exchange runs only for a joystick and returns the old flag: false the first time, which
    // prints, and true afterwards. The flag lives in the entry, so a pad plugged in anew is told
    // again.
    if (!attached.ownLayout && !std::exchange(attached.toldRaw, true)) {
        std::fprintf(stderr,
                     "Velmorine: the input script's pad %d is a joystick: its lines are "
                     "button<n>, axis<n> and hat<n>\n",
                     pad);
    }
    return attached.ownLayout;
}

void SdlVirtualPads::SetButton(int pad, PadButton button, bool held) {
    Attached* attached = Find(pad);
    if (attached == nullptr) {
        return;
    }
    if (!HasOwnLayout(pad, *attached)) {
        return;
    }
    const RawPlace& place = kOwnButtons[size_t(button)];
    if (place.input == RawInput::kHat) {
        Uint8& hat = attached->hats.at(size_t(place.index));
        // SDL takes the hat as one value, so the other directions held must be kept: up (1) and
        // then right (2) gives 3, and releasing up leaves 2.
        hat = held ? Uint8(hat | place.hatBit) : Uint8(hat & ~place.hatBit);
        SDL_JoystickSetVirtualHat(attached->joystick, place.index, hat);
    } else {
        SDL_JoystickSetVirtualButton(attached->joystick, place.index, held ? 1 : 0);
    }
}

void SdlVirtualPads::SetAxis(int pad, PadAxis axis, int16_t raw) {
    Attached* attached = Find(pad);
    if (attached == nullptr) {
        return;
    }
    if (!HasOwnLayout(pad, *attached)) {
        return;
    }
    // Only the axis number is translated, the value goes through unchanged: the left trigger,
    // entry 4, moves raw axis 5.
    SDL_JoystickSetVirtualAxis(attached->joystick, kOwnAxes[size_t(axis)], raw);
}

void SdlVirtualPads::SetRaw(int pad, RawInput input, int index, int16_t value) {
    Attached* attached = Find(pad);
    if (attached == nullptr) {
        return;
    }
    switch (input) {
        case RawInput::kButton:
            SDL_JoystickSetVirtualButton(attached->joystick, index, Uint8(value));
            break;
        case RawInput::kAxis:
            SDL_JoystickSetVirtualAxis(attached->joystick, index, value);
            break;
        case RawInput::kHat:
            SDL_JoystickSetVirtualHat(attached->joystick, index, Uint8(value));
            // The own pad's hat is remembered, so that a later named line builds on it: a raw 1
            // (up) followed by dpright gives 3, not 2.
            if (attached->ownLayout && size_t(index) < attached->hats.size()) {
                attached->hats.at(size_t(index)) = Uint8(value);
            }
            break;
    }
}

}  // namespace velmorine

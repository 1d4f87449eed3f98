#include "velmorine/sdl/SdlPadCodes.h"

#include <array>
#include <string>

namespace velmorine {
namespace {

struct Codes {
    std::array<SDL_GameControllerButton, kPadButtonCount> buttons{};
    std::array<SDL_GameControllerAxis, kPadAxisCount> axes{};
};

const Codes& SdlCodes() {
    static const Codes codes = [] {
        Codes c;
        for (size_t b = 0; b < kPadButtonCount; ++b) {
            c.buttons[b] =
                SDL_GameControllerGetButtonFromString(std::string(PadButtonName(PadButton(b))).c_str());
        }
        for (size_t a = 0; a < kPadAxisCount; ++a) {
            c.axes[a] = SDL_GameControllerGetAxisFromString(std::string(PadAxisName(PadAxis(a))).c_str());
        }
        return c;
    }();
    return codes;
}

}  // namespace

SDL_GameControllerButton SdlButton(PadButton button) {
    return SdlCodes().buttons.at(size_t(button));
}

SDL_GameControllerAxis SdlAxis(PadAxis axis) {
    return SdlCodes().axes.at(size_t(axis));
}

std::optional<PadButton> PadButtonOfSdl(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name == nullptr ? std::nullopt : PadButtonFromName(name);
}

std::optional<PadAxis> PadAxisOfSdl(SDL_GameControllerAxis axis) {
    const char* name = SDL_GameControllerGetStringForAxis(axis);
    return name == nullptr ? std::nullopt : PadAxisFromName(name);
}

}  // namespace velmorine

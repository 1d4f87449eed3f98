#include "velmorine/sdl/SdlPadCodes.h"

#include <algorithm>
#include <array>
#include <string>

namespace velmorine {
namespace {

// SDL's code of each of the standard pad's buttons and axes, by the names
// both spell them with; the engine reads the pads, and tells presses and
// pulls apart, through this one table.
struct Codes {
    std::array<SDL_GameControllerButton, kPadButtonCount> buttons{};
    std::array<SDL_GameControllerAxis, kPadAxisCount> axes{};
};

const Codes& SdlCodes() {
    static const Codes codes = [] {
        Codes c;
        for (size_t b = 0; b < kPadButtonCount; ++b) {
            c.buttons[b] = SDL_GameControllerGetButtonFromString(
                std::string(PadButtonName(PadButton(b))).c_str());
        }
        for (size_t a = 0; a < kPadAxisCount; ++a) {
            c.axes[a] =
                SDL_GameControllerGetAxisFromString(std::string(PadAxisName(PadAxis(a))).c_str());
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
    const auto& buttons = SdlCodes().buttons;
    const auto it = std::find(buttons.begin(), buttons.end(), button);
    return it == buttons.end() ? std::nullopt : std::optional(PadButton(it - buttons.begin()));
}

std::optional<PadAxis> PadAxisOfSdl(SDL_GameControllerAxis axis) {
    const auto& axes = SdlCodes().axes;
    const auto it = std::find(axes.begin(), axes.end(), axis);
    return it == axes.end() ? std::nullopt : std::optional(PadAxis(it - axes.begin()));
}

}  // namespace velmorine

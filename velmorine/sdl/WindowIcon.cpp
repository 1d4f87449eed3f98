/*
 * Asks the platform for the program's icon first and draws a small fallback in memory only when
 * that reports false.
 */
#include "velmorine/sdl/WindowIcon.h"

namespace velmorine {

namespace {

// The engine's own icon: the three bars of its logo on a dark square.
SDL_Surface* EngineIcon() {
    constexpr int kSize = 32;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return nullptr;
    }
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    const SDL_Rect square{1, 1, kSize - 2, kSize - 2};
    SDL_FillRect(icon, &square, SDL_MapRGBA(icon->format, 16, 16, 32, 255));
    // Each bar is 7 higher and 6 narrower but starts 3 further right, so all centre on x 16: 5 to
    // 27, 8 to 24, 11 to 21.
    for (int bar = 0; bar < 3; ++bar) {
        const SDL_Rect rect{5 + bar * 3, 22 - bar * 7, 22 - bar * 6, 4};
        SDL_FillRect(icon, &rect, SDL_MapRGBA(icon->format, Uint8(255 / (bar + 1)), 127, 255, 255));
    }
    return icon;
}

}  // namespace

void SetWindowIcon(SDL_Window* window) {
    if (ShowProgramIcon(window)) {
        return;
    }
    if (SDL_Surface* icon = EngineIcon()) {
        SDL_SetWindowIcon(window, icon);
        // SDL keeps its own copy of the icon, so the surface is freed here.
        SDL_FreeSurface(icon);
    }
}

}  // namespace velmorine

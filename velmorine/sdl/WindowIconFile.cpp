// Where there is no icon inside the executable (Linux and other Unix
// systems), the program's icon is the file icon.bmp beside the program:
// an uncompressed BMP, 32-bit with an alpha mask for soft edges, at most
// 512 pixels square.
#include <string>

#include "velmorine/sdl/WindowIcon.h"

namespace velmorine {

namespace {

constexpr Sint64 kLargestFile = 4 * 1024 * 1024;
constexpr int kLargestSide = 512;

SDL_Surface* LoadIconFile() {
    char* folder = SDL_GetBasePath();
    if (folder == nullptr) {
        return nullptr;
    }
    const std::string path = std::string(folder) + "icon.bmp";
    SDL_free(folder);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(file);
    if (size <= 0 || size > kLargestFile) {
        SDL_RWclose(file);
        return nullptr;
    }
    SDL_Surface* icon = SDL_LoadBMP_RW(file, 1);
    if (icon != nullptr && (icon->w > kLargestSide || icon->h > kLargestSide)) {
        SDL_FreeSurface(icon);
        return nullptr;
    }
    return icon;
}

}  // namespace

bool ShowProgramIcon(SDL_Window* window) {
    SDL_Surface* icon = LoadIconFile();
    if (icon == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace velmorine

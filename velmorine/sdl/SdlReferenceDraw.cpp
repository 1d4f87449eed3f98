/*
 * Draws lists of sprites cut from a single picture into a surface in memory, using plain SDL
 * calls. The constructor makes the surface, renderer and texture once, and each Frame reuses them,
 * so a frame's cost holds no setup or upload.
 */
#include "velmorine/sdl/SdlReferenceDraw.h"

#include <SDL.h>

namespace velmorine {

// Defined here so that the header needs no SDL types.
struct SdlReferenceDraw::Sdl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

SdlReferenceDraw::SdlReferenceDraw(const Image& picture) : sdl_(std::make_unique<Sdl>()) {
    sdl_->surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
    sdl_->renderer = SDL_CreateSoftwareRenderer(sdl_->surface);
    sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    // The last argument is the bytes in a row, four for each pixel: 640 pixels make 2560.
    SDL_UpdateTexture(sdl_->texture, nullptr, picture.pixels.data(), picture.width * 4);
    SDL_SetTextureBlendMode(sdl_->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl_->texture, SDL_ScaleModeNearest);
}

SdlReferenceDraw::~SdlReferenceDraw() {
    // Reverse order of creation: the texture belongs to the renderer, and the renderer draws into
    // the surface.
    SDL_DestroyTexture(sdl_->texture);
    SDL_DestroyRenderer(sdl_->renderer);
    SDL_FreeSurface(sdl_->surface);
}

void SdlReferenceDraw::Frame(const std::vector<ReferenceDraw>& draws) {
    SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_->renderer);
    for (const ReferenceDraw& d : draws) {
        const SDL_Rect src{int(d.source.x), int(d.source.y), int(d.source.width),
                           int(d.source.height)};
        const SDL_Rect dst{int(d.destination.x), int(d.destination.y), int(d.destination.width),
                           int(d.destination.height)};
        SDL_RenderCopyEx(sdl_->renderer, sdl_->texture, &src, &dst, 0.0, nullptr,
                         d.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    // SDL may queue draws until the present, so this call belongs to the frame's work.
    SDL_RenderPresent(sdl_->renderer);
}

}  // namespace velmorine

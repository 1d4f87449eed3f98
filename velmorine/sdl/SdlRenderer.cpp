/*
 * Draws the game's frame with an SDL renderer that a derived backend has made. Pictures become
 * textures kept in a store, and each draw finds its texture again by handle. Clearing, drawing and
 * filling first call UseFrameTarget(), so the backend decides where the pixels land. No destructor
 * here frees the renderer or its textures, so the backend has to call CloseRenderer() itself.
 */
#include "velmorine/sdl/SdlRenderer.h"

#include <algorithm>

#include "velmorine/sdl/SdlVirtualPads.h"

namespace velmorine {

std::unique_ptr<ScriptedPads> SdlRendererBackend::MakeScriptedPads() {
    return std::make_unique<SdlVirtualPads>();
}

void SdlRendererBackend::ClearFrame() {
    UseFrameTarget();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

BackendTexture SdlRendererBackend::CreateTexture(const Image& image) {
    if (renderer_ == nullptr || image.IsEmpty()) {
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        return 0;
    }
    // The last argument is the length of a row in bytes: 10 pixels make 40.
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // Scanned once here, so that Draw() need not look at pixels; a single alpha of 254 makes the
    // whole picture a blended one.
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](uint32_t p) { return (p >> 24) == 0xFF; });
    return textures_.Add(Texture{texture, opaque});
}

void SdlRendererBackend::Draw(BackendTexture handle, const Rect& source, const RectF& destination,
                              bool mirror, Rgba tint) {
    const Texture* entry = textures_.Find(handle);
    if (entry == nullptr) {
        return;
    }
    SDL_Texture* texture = entry->texture;
    UseFrameTarget();
    // Pictures without transparent pixels are copied, not blended: the
    // software renderer copies faster than it blends.
    SDL_SetTextureBlendMode(
        texture, entry->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL keeps the tint on the texture, so it is set for every draw; otherwise one draw's tint
    // would colour the next draw of the same picture.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_Rect src{int(source.x), int(source.y), int(source.width), int(source.height)};
    const SDL_FRect dst{float(destination.x), float(destination.y), float(destination.width),
                        float(destination.height)};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRendererBackend::FillRect(const Rect& rect, Rgba colour) {
    UseFrameTarget();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    const SDL_Rect r{int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
    SDL_RenderFillRect(renderer_, &r);
}

double SdlRendererBackend::WallClockMs() const {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void SdlRendererBackend::SleepMs(double ms) {
    // The fraction is cut off: 2.7 sleeps 2 ms, and 0.9 returns at once.
    if (ms >= 1.0) {
        SDL_Delay(Uint32(ms));
    }
}

void SdlRendererBackend::CloseRenderer() {
    // Textures go first: destroying the renderer frees those it still has, and these pointers
    // would then dangle.
    for (const Texture& t : textures_.TakeAll()) {
        SDL_DestroyTexture(t.texture);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

namespace {

// SDL is shut down with the library, so that nothing of it outlives the
// library's code once the game releases it.
struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
} sdlShutdown;

}  // namespace

}  // namespace velmorine

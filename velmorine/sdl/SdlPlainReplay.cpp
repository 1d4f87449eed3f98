/*
 * Plays recorded draws back with direct SDL calls in a window of its own, and names the renderer
 * in use. The constructor opens video, window and renderer and uploads the recording's pictures;
 * Frame() then draws one list of fills and pictures, finding each picture by its index in the
 * recording. All SDL handles sit in one struct that the destructor empties. Ok() must be true
 * before Frame() is called, as a failed constructor leaves no renderer.
 */
#include "velmorine/sdl/SdlPlainReplay.h"

#include <SDL.h>

namespace velmorine {

struct SdlPlainReplay::Sdl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
};

SdlPlainReplay::SdlPlainReplay(const DrawRecording& recording, int width, int height,
                               std::string* error)
    : sdl_(std::make_unique<Sdl>()) {
    sdl_->videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (sdl_->videoStarted) {
        sdl_->window = SDL_CreateWindow("Plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
    }
    if (sdl_->window != nullptr) {
        sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // A failure at any of the three steps ends here. The constructor still returns normally, so
    // the destructor runs later and frees whatever was opened.
    if (sdl_->renderer == nullptr) {
        *error = std::string("plain SDL: no window or renderer (") + SDL_GetError() + ")";
        return;
    }
    SDL_RenderSetLogicalSize(sdl_->renderer, kScreenWidth, kScreenHeight);
    for (const Image& image : recording.textures) {
        SDL_Texture* texture =
            image.IsEmpty()
                ? nullptr
                : SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        // Null is stored too, to keep indices in step with the recording: if picture 1 of three is
        // empty, picture 2 is still found at index 2.
        sdl_->textures.push_back(texture);
    }
}

// Textures belong to the renderer and the renderer to the window, so they go in that order. The
// null tests cover a constructor that stopped half-way.
SdlPlainReplay::~SdlPlainReplay() {
    for (SDL_Texture* texture : sdl_->textures) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    if (sdl_->renderer != nullptr) {
        SDL_DestroyRenderer(sdl_->renderer);
    }
    if (sdl_->window != nullptr) {
        SDL_DestroyWindow(sdl_->window);
    }
    if (sdl_->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlPlainReplay::Ok() const {
    return sdl_->renderer != nullptr;
}

void SdlPlainReplay::Frame(const std::vector<RecordedDraw>& draws) {
    SDL_Event event;
    // The events are thrown away; taking them off the queue keeps the window answering the window
    // system.
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_Renderer* renderer = sdl_->renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const RecordedDraw& d : draws) {
        if (d.kind == RecordedDraw::Kind::kFill) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
            const SDL_Rect r{int(d.destination.x), int(d.destination.y), int(d.destination.width),
                             int(d.destination.height)};
            SDL_RenderFillRect(renderer, &r);
            continue;
        }
        SDL_Texture* texture = sdl_->textures[d.texture];
        if (texture == nullptr) {
            continue;
        }
        // Both tints stay on the texture after a copy, so they are set for each draw; otherwise
        // the last draw's colour would carry over to the next.
        SDL_SetTextureColorMod(texture, d.colour.r, d.colour.g, d.colour.b);
        SDL_SetTextureAlphaMod(texture, d.colour.a);
        const SDL_Rect src{int(d.source.x), int(d.source.y), int(d.source.width),
                           int(d.source.height)};
        const SDL_FRect dst{float(d.destination.x), float(d.destination.y),
                            float(d.destination.width), float(d.destination.height)};
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr,
                          d.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
}

namespace {

// Gives SDL's name for the renderer, followed for OpenGL by a colon and the driver's own name for
// it. Empty when there is no renderer or SDL cannot describe it.
std::string DescribeRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        return {};
    }
    std::string description = info.name;
    // glGetString (64-bit systems have one calling convention).
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // This is a prefix test, so "opengles2" passes as well as "opengl". glGetString answers for
    // the current context, hence the second condition.
    if (description.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* name = get(kGlRenderer)) {
                description += std::string(": ") + reinterpret_cast<const char*>(name);
            }
        }
    }
    return description;
}

}  // namespace

std::string SdlPlainReplay::RendererDescription() const {
    return DescribeRenderer(sdl_->renderer);
}

// Finds the renderer through the window whose OpenGL context is current, so the text is empty when
// there is none.
std::string CurrentRendererDescription() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? DescribeRenderer(SDL_GetRenderer(window)) : std::string();
}

}  // namespace velmorine

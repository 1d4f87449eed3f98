// The pictures the game loaded, by handle, and their drawing: whole
// pictures and frames of sprite strips, stretched to the size asked for.
// A picture is uploaded to the backend the first time it is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "velmorine/Backend.h"
#include "velmorine/core/HandleStore.h"
#include "velmorine/core/Image.h"

namespace velmorine {

class TextureStore {
  public:
    // Always a handle (from 1); a file that cannot be read or decoded gives
    // a handle that draws nothing, and one line on standard error.
    uint32_t Load(const char* file, uint32_t transparentColour);
    // A picture made in memory (the benchmarks draw one).
    uint32_t Add(Image image);

    void DrawWhole(Backend& backend, uint32_t handle, int32_t x, int32_t y, int32_t width,
                   int32_t height);
    void DrawFrame(Backend& backend, uint32_t handle, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t framesAcross, int32_t framesDown, int32_t frame,
                   bool mirror);

    // The backend's textures are gone (its run ended).
    void ForgetBackendTextures();

  private:
    struct Entry {
        Image image;  // empty: draws nothing
        BackendTexture texture = 0;
        bool uploadTried = false;
    };
    BackendTexture Upload(Backend& backend, Entry& entry);

    HandleStore<Entry> entries_;
};

}  // namespace velmorine

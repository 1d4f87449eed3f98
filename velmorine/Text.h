// The fonts the game loaded, by handle, and the drawing of text with them.
// A text is code page 1251 bytes, one byte one glyph, drawn from the pen at
// x along the line whose top is y. Each glyph is the font's coverage used as
// the alpha of the text colour; a scale of 1.0 is the font's own pixel size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "velmorine/Backend.h"
#include "velmorine/core/HandleStore.h"
#include "velmorine/font/DftFont.h"

namespace velmorine {

class FontStore {
  public:
    // Always a handle (from 1); a file that cannot be read or is not a valid
    // font gives a handle that draws nothing, and one line on standard error.
    uint32_t Load(const char* file);

    void Draw(Backend& backend, uint32_t handle, int32_t x, int32_t y, const char* text,
              uint32_t colour, int32_t alpha, double scale);

    void ForgetBackendTextures();

  private:
    struct Entry {
        std::unique_ptr<DftFont> font;  // null: draws nothing
        std::array<BackendTexture, 256> glyphTextures{};
        bool uploaded = false;
    };
    void Upload(Backend& backend, Entry& entry);

    HandleStore<Entry> entries_;
};

}  // namespace velmorine

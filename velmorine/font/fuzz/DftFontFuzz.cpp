// Feeds arbitrary bytes to the .dft reader. Whatever it accepts must be a
// self-consistent font that survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>

#include "velmorine/font/DftFont.h"
#include "velmorine/font/DftFontWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmorine::FileRefusal error;
    const auto font = velmorine::ParseDftFont({data, size}, &error);
    if (!font) {
        if (error.detail.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    for (const auto& glyph : font->glyphs) {
        if (glyph.coverage.size() != static_cast<size_t>(glyph.width) * glyph.height) {
            std::abort();
        }
    }
    const auto bytes = velmorine::SerializeDftFont(*font);
    const auto again = velmorine::ParseDftFont(bytes);
    if (!again || !(*again == *font)) {
        std::abort();
    }
    return 0;
}

/*
 * Keeps decoded pictures by handle and draws them, or one frame of them, stretched to a rectangle.
 * Load and Add only store the pixels; DrawFrame, which DrawWhole also goes through, checks the
 * request, has Upload make the texture if need be, and then draws. The pixels stay in memory after
 * the upload, so that a picture can be uploaded again once ForgetBackendTextures has dropped its
 * texture.
 */
#include "velmorine/Textures.h"

#include <cstdio>

#include "velmorine/core/BmpDecoder.h"
#include "velmorine/core/DataFileReading.h"
#include "velmorine/core/SpriteFrames.h"

namespace velmorine {
namespace {

const DataFileUse kPicture{"picture", false, {FileFault::kNotAPicture, {"BM"}}};

}  // namespace

uint32_t TextureStore::Load(const char* file, uint32_t transparentColour) {
    Image image;
    if (file == nullptr) {
        std::fprintf(stderr, "Velmorine: no picture file name given\n");
    } else if (auto bytes = ReadDataFile(file, kPicture)) {
        FileRefusal refusal;
        if (auto decoded = DecodeBmp(*bytes, &refusal)) {
            image = std::move(*decoded);
            // The colour is worked into the stored pixels, so the same file with another
            // transparent colour needs a Load and a handle of its own.
            ApplyTransparentColour(image, transparentColour);
        } else {
            TellRefusedDataFile(file, kPicture, *bytes, refusal);
        }
    }
    return Add(std::move(image));
}

uint32_t TextureStore::Add(Image image) {
    return entries_.Add(Entry{std::move(image), 0, false});
}

BackendTexture TextureStore::Upload(Backend& backend, Entry& entry) {
    // The flag is separate from the handle because 0 also stands for a failed upload, which would
    // otherwise be repeated at each draw.
    if (!entry.uploadTried) {
        entry.uploadTried = true;
        entry.texture = backend.CreateTexture(entry.image);
    }
    return entry.texture;
}

// The whole picture is frame 1 of a strip one across and one down.
void TextureStore::DrawWhole(Backend& backend, uint32_t handle, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
    DrawFrame(backend, handle, x, y, width, height, 1, 1, 1, false);
}

void TextureStore::DrawFrame(Backend& backend, uint32_t handle, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t framesAcross, int32_t framesDown,
                             int32_t frame, bool mirror) {
    // Culling first: a draw wholly off the screen costs a few comparisons.
    const auto destination = VisibleDestination(x, y, width, height);
    Entry* entry = entries_.Find(handle);
    if (!destination || entry == nullptr) {
        return;
    }
    const auto source =
        SpriteFrameSource(entry->image.width, entry->image.height, framesAcross, framesDown, frame);
    if (!source) {
        return;
    }
    // Comes after the checks, so a picture that is never visible never takes up a texture.
    const BackendTexture texture = Upload(backend, *entry);
    if (texture == 0) {
        return;
    }
    const RectF to{double(destination->x), double(destination->y), double(destination->width),
                   double(destination->height)};
    backend.Draw(texture, *source, to, mirror, Rgba{255, 255, 255, 255});
}

void TextureStore::ForgetBackendTextures() {
    for (Entry& entry : entries_) {
        entry.texture = 0;
        // Without this reset, Upload would go on returning 0 and the picture would stay invisible.
        entry.uploadTried = false;
    }
}

}  // namespace velmorine

#include "velmorine/audio/SoundFontFiles.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace velmorine::audio {
namespace {

struct Subset {
    std::string path;
    uint64_t kept = 0;          // bytes of the real file used as they are
    std::vector<uint8_t> tail;  // the new preset list, after them
    uint8_t riffSize[4] = {};   // the file's new length field (bytes 4..7)
    uint64_t Size() const { return kept + tail.size(); }
};

std::mutex subsetsMutex;
// Never removed: an open file points into its entry.
std::map<std::string, std::unique_ptr<const Subset>> subsets;

struct OpenSubset {
    const Subset* subset;
    std::FILE* file = nullptr;
    uint64_t at = 0;
};

bool ReadFileAt(std::FILE* file, uint64_t offset, uint8_t* to, size_t count) {
    return fseeko(file, off_t(offset), SEEK_SET) == 0 && std::fread(to, 1, count, file) == count;
}

void* Open(const char* name) {
    const Subset* subset = nullptr;
    {
        std::lock_guard lock(subsetsMutex);
        const auto found = subsets.find(name);
        if (found == subsets.end()) {
            return nullptr;
        }
        subset = found->second.get();
    }
    std::FILE* file = std::fopen(subset->path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return new OpenSubset{subset, file, 0};
}

int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto& open = *static_cast<OpenSubset*>(handle);
    const Subset& subset = *open.subset;
    if (count < 0 || uint64_t(count) > subset.Size() - open.at) {
        return FLUID_FAILED;
    }
    auto* to = static_cast<uint8_t*>(buffer);
    uint64_t at = open.at;
    uint64_t left = uint64_t(count);
    if (at < subset.kept) {
        const uint64_t n = std::min(left, subset.kept - at);
        if (!ReadFileAt(open.file, at, to, size_t(n))) {
            return FLUID_FAILED;
        }
        for (uint64_t i = std::max<uint64_t>(at, 4); i < std::min<uint64_t>(at + n, 8); ++i) {
            to[i - at] = subset.riffSize[i - 4];
        }
        to += n;
        at += n;
        left -= n;
    }
    if (left > 0) {
        std::memcpy(to, subset.tail.data() + (at - subset.kept), size_t(left));
        at += left;
    }
    open.at = at;
    return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto& open = *static_cast<OpenSubset*>(handle);
    const auto size = fluid_long_long_t(open.subset->Size());
    fluid_long_long_t base = 0;
    if (origin == SEEK_CUR) {
        base = fluid_long_long_t(open.at);
    } else if (origin == SEEK_END) {
        base = size;
    } else if (origin != SEEK_SET) {
        return FLUID_FAILED;
    }
    if (offset < -base || offset > size - base) {
        return FLUID_FAILED;
    }
    open.at = uint64_t(base + offset);
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    return fluid_long_long_t(static_cast<OpenSubset*>(handle)->at);
}

int Close(void* handle) {
    auto* open = static_cast<OpenSubset*>(handle);
    std::fclose(open->file);
    delete open;
    return FLUID_OK;
}

}  // namespace

std::optional<std::string> AddSubset(const std::string& path,
                                     const std::vector<WantedPreset>& presets) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> kept;
    std::optional<ChunkPlace> place;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const auto size = uint64_t(ftello(file));
        place = FindPresetList(size, [file](uint64_t at, uint8_t* to, size_t count) {
            return ReadFileAt(file, at, to, count);
        });
    }
    if (place && place->size >= 4) {
        std::vector<uint8_t> list(place->size);
        if (ReadFileAt(file, place->offset + 8, list.data(), list.size()) &&
            std::memcmp(list.data(), "pdta", 4) == 0) {
            kept = KeepPresets({list.data() + 4, list.size() - 4}, presets);
        }
    }
    std::fclose(file);
    if (!kept) {
        return std::nullopt;
    }
    auto subset = std::make_unique<Subset>();
    subset->path = path;
    subset->kept = place->offset;
    const auto body = uint32_t(kept->size() + 4);
    subset->tail = {'L', 'I', 'S', 'T'};
    for (int i = 0; i < 4; ++i) {
        subset->tail.push_back(uint8_t(body >> (8 * i)));
    }
    subset->tail.insert(subset->tail.end(), {'p', 'd', 't', 'a'});
    subset->tail.insert(subset->tail.end(), kept->begin(), kept->end());
    const uint64_t riff = subset->Size() - 8;
    for (int i = 0; i < 4; ++i) {
        subset->riffSize[i] = uint8_t(riff >> (8 * i));
    }
    std::lock_guard lock(subsetsMutex);
    // A name that is no file's: the synthesiser shows it in nothing the
    // user sees.
    char number[32];
    std::snprintf(number, sizeof number, "%zu", subsets.size() + 1);
    std::string name = std::string("velmorine-subset-") + number + ":" + path;
    subsets.emplace(name, std::move(subset));
    return name;
}

void ReadSoundFontsThroughSubsets(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return;
    }
    fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close);
    fluid_synth_add_sfloader(synth, loader);
}

}  // namespace velmorine::audio

/*
 * Serves soundfonts to the synthesiser through file callbacks, so that a made-up name can stand
 * for a real file with a shorter preset list. AddSubset works out the cut once and stores it under
 * a new name; Open looks the name up, Read joins the real file's bytes with the list in memory,
 * and RemoveSubset drops the entry. The table is guarded by a mutex, but open files use a plain
 * pointer into an entry without it, so they must be closed before their entry is removed.
 */
#include "velmorine/audio/SoundFontFiles.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace velmorine::audio {
namespace {

// The file as the synthesiser sees it: the real file's bytes up to its
// preset list, the new list, and the real file's chunks after the old list.
struct Subset {
    std::string path;
    uint64_t kept = 0;          // bytes of the real file before the list
    std::vector<uint8_t> list;  // the new preset list
    uint64_t afterAt = 0;       // where the chunks after the old list start
    uint64_t afterSize = 0;     // and their length
    uint8_t riffSize[4] = {};   // the file's new length field (bytes 4..7)
    // The parts follow each other without gaps: with 1000 bytes kept, a list of 112 and 500 after
    // it, offsets 1000 to 1111 come from memory, offset 1112 is read at afterAt, and the size is
    // 1612.
    uint64_t Size() const { return kept + list.size() + afterSize; }
};

std::mutex subsetsMutex;
// An open file points into its entry: an entry is removed only when the
// synthesiser holds none open.
std::map<std::string, std::unique_ptr<const Subset>> subsets;
uint64_t subsetsMade = 0;  // names are never given twice

// The handle behind the callbacks, with its own position. subset points either into the table or
// at own, never at nothing once Open has returned it.
struct OpenSubset {
    const Subset* subset;
    std::FILE* file = nullptr;
    uint64_t at = 0;
    std::unique_ptr<Subset> own;  // a file read as it is
};

// Seeks before each read, so the position of the C stream carries no meaning between calls. A
// short read is a failure.
bool ReadFileAt(std::FILE* file, uint64_t offset, uint8_t* to, size_t count) {
    return fseeko(file, off_t(offset), SEEK_SET) == 0 && std::fread(to, 1, count, file) == count;
}

// Any other file is read as it is: a subset that keeps every byte.
std::unique_ptr<Subset> WholeFile(std::FILE* file) {
    auto whole = std::make_unique<Subset>();
    if (fseeko(file, 0, SEEK_END) != 0) {
        return nullptr;
    }
    // With the list and the part after it left empty, each offset of the file falls in the kept
    // part.
    whole->kept = uint64_t(ftello(file));
    // ReadSubsetAt lays riffSize over bytes 4 to 7 of whole files too, so it must hold the file's
    // own bytes here.
    if (whole->kept >= 8 && !ReadFileAt(file, 4, whole->riffSize, 4)) {
        return nullptr;
    }
    return whole;
}

// A name in the table opens the real file behind it; any other is taken as a path. The lock covers
// only the lookup, as an entry does not change once it is stored.
void* Open(const char* name) {
    const Subset* subset = nullptr;
    {
        std::lock_guard lock(subsetsMutex);
        const auto found = subsets.find(name);
        subset = found == subsets.end() ? nullptr : found->second.get();
    }
    std::FILE* file = std::fopen(subset != nullptr ? subset->path.c_str() : name, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    auto* open = new OpenSubset{subset, file, 0, nullptr};
    if (subset == nullptr) {
        open->own = WholeFile(file);
        open->subset = open->own.get();
        if (open->subset == nullptr) {
            std::fclose(file);
            delete open;
            return nullptr;
        }
    }
    return open;
}

// Reads `count` bytes at `at` of the subset, from where each part lies.
bool ReadSubsetAt(const OpenSubset& open, uint64_t at, uint8_t* to, uint64_t count) {
    const Subset& subset = *open.subset;
    const uint64_t listEnd = subset.kept + subset.list.size();
    // Each pass serves the part that holds `at`, up to that part's end, so a request across all
    // three parts takes three passes.
    while (count > 0) {
        uint64_t n = 0;
        if (at < subset.kept) {
            n = std::min(count, subset.kept - at);
            if (!ReadFileAt(open.file, at, to, size_t(n))) {
                return false;
            }
            // Replaces the old length field wherever the request overlaps it. For 6 bytes read at
            // offset 2, i runs from 4 to 7 and to[2] to to[5] are overwritten.
            for (uint64_t i = std::max<uint64_t>(at, 4); i < std::min<uint64_t>(at + n, 8); ++i) {
                to[i - at] = subset.riffSize[i - 4];
            }
        } else if (at < listEnd) {
            n = std::min(count, listEnd - at);
            std::memcpy(to, subset.list.data() + (at - subset.kept), size_t(n));
        } else {
            // The last part takes all that remains: Read has already held the request to the
            // subset's size.
            n = count;
            if (!ReadFileAt(open.file, subset.afterAt + (at - listEnd), to, size_t(n))) {
                return false;
            }
        }
        to += n;
        at += n;
        count -= n;
    }
    return true;
}

// Counts calls of Read, failed ones included, not bytes.
thread_local uint64_t readsOnThisThread = 0;

int Read(void* buffer, fluid_long_long_t count, void* handle) {
    ++readsOnThisThread;
    auto& open = *static_cast<OpenSubset*>(handle);
    // The subtraction cannot wrap, because Read and Seek never move the position past the size.
    // The position advances only after a complete read.
    if (count < 0 || uint64_t(count) > open.subset->Size() - open.at ||
        !ReadSubsetAt(open, open.at, static_cast<uint8_t*>(buffer), uint64_t(count))) {
        return FLUID_FAILED;
    }
    open.at += uint64_t(count);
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
    // Compares without adding first, so a huge offset cannot overflow. At position 400 of 1000
    // bytes, SEEK_CUR accepts -400 to 600; landing exactly on the end is allowed.
    if (offset < -base || offset > size - base) {
        return FLUID_FAILED;
    }
    open.at = uint64_t(base + offset);
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    return fluid_long_long_t(static_cast<OpenSubset*>(handle)->at);
}

// Frees the handle and, for a file read as it is, its own Subset. An entry in the table stays,
// ready to be opened again.
int Close(void* handle) {
    auto* open = static_cast<OpenSubset*>(handle);
    std::fclose(open->file);
    delete open;
    return FLUID_OK;
}

}  // namespace

SubsetFile AddSubset(const std::string& path, const std::vector<WantedPreset>& presets) {
    // Filled in stages, so an early return still hands back what was learnt: readable comes from
    // the header alone, cuttable needs a cut list, and a name needs at least one preset found.
    SubsetFile result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.problem = std::strerror(errno);
        return result;
    }
    const auto readAt = [file](uint64_t at, uint8_t* to, size_t count) {
        return ReadFileAt(file, at, to, count);
    };
    uint8_t head[12];
    result.readable =
        readAt(0, head, sizeof head) && std::memcmp(head, "RIFF", 4) == 0 &&
        (std::memcmp(head + 8, "sfbk", 4) == 0 || std::memcmp(head + 8, "DLS ", 4) == 0);
    std::optional<ChunkPlace> place;
    if (fseeko(file, 0, SEEK_END) == 0) {
        place = FindPresetList(uint64_t(ftello(file)), readAt, &result.problem);
    } else {
        result.problem = std::strerror(errno);
    }
    PresetListCut cut;
    if (place && place->size >= 4) {
        std::vector<uint8_t> list(place->size);
        // Skips the chunk's id and length, eight bytes. The four bytes of list type that follow
        // count towards its size, and are left out of what KeepPresets gets.
        if (!readAt(place->offset + 8, list.data(), list.size())) {
            cut.problem = "the file cannot be read";
        } else {
            cut = KeepPresets({list.data() + 4, list.size() - 4}, presets);
        }
        result.problem = cut.problem;
    } else if (place) {
        result.problem = "its preset list is empty";
    }
    std::fclose(file);
    if (!cut.body) {
        return result;
    }
    result.cuttable = true;
    result.found = cut.found;
    if (cut.found.empty()) {
        return result;
    }
    auto subset = std::make_unique<Subset>();
    subset->path = path;
    subset->kept = place->offset;
    // The length counts the list type but not the id or itself: a cut body of 100 bytes gives 104
    // here and a list of 112 bytes in all.
    const auto body = uint32_t(cut.body->size() + 4);
    subset->list = {'L', 'I', 'S', 'T'};
    for (int i = 0; i < 4; ++i) {
        subset->list.push_back(uint8_t(body >> (8 * i)));
    }
    subset->list.insert(subset->list.end(), {'p', 'd', 't', 'a'});
    subset->list.insert(subset->list.end(), cut.body->begin(), cut.body->end());
    subset->afterAt = place->end;
    subset->afterSize = place->fileEnd - place->end;
    // A RIFF length leaves out the first eight bytes. A subset of 1612 bytes gives 1604, stored
    // lowest byte first as 44 06 00 00 in hexadecimal.
    const uint64_t riff = subset->Size() - 8;
    for (int i = 0; i < 4; ++i) {
        subset->riffSize[i] = uint8_t(riff >> (8 * i));
    }
    // Taken only now, so that the file work above holds up no other thread's Open.
    std::lock_guard lock(subsetsMutex);
    // A name that is no file's: the synthesiser shows it in nothing the
    // user sees.
    char number[32];
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(++subsetsMade));
    result.name = std::string("velmorine-subset-") + number + ":" + path;
    subsets.emplace(*result.name, std::move(subset));
    return result;
}

void RemoveSubset(const std::string& name) {
    std::lock_guard lock(subsetsMutex);
    subsets.erase(name);
}

uint64_t SoundFontReadsOnThisThread() {
    return readsOnThisThread;
}

void ReadSoundFontsThroughSubsets(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return;
    }
    // All five must be set together: the handle that Open makes is an OpenSubset, which only these
    // functions understand.
    fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close);
    fluid_synth_add_sfloader(synth, loader);
}

}  // namespace velmorine::audio

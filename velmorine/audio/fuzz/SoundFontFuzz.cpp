// Arbitrary bytes as a soundfont file, the way the music route reads one:
// the file cut down to a few presets (SoundFontFiles.h), the cut-down font
// handed to the synthesiser, and a note of each preset found played for a
// moment. The reader must refuse what it cannot cut without a memory fault,
// and what it cuts must be a font the synthesiser reads safely.
#include <fluidsynth.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "velmorine/audio/SoundFontFiles.h"

namespace {

constexpr int kFrames = 64;  // rendered for each note: a moment is enough

// The input is a file in memory (a file on disk would cost a write to the
// disk for every input), read through its name as the route reads a font.
int file = -1;
std::string fileName;

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;

void Quiet(int, const char*, void*) {}

velmorine::audio::KeySet Keys(std::initializer_list<unsigned> keys) {
    velmorine::audio::KeySet set;
    for (unsigned key : keys) {
        set.set(key);
    }
    return set;
}

// What a tune of the game's kind asks for: a few programs of two banks, the
// drum kit, some for a few keys and some for all.
const std::vector<velmorine::audio::WantedPreset>& Wanted() {
    static const std::vector<velmorine::audio::WantedPreset> wanted = {
        {{0, 0}, Keys({60, 64, 67})},   {{0, 5}}, {{1, 5}, Keys({0, 127})}, {{0, 80}, Keys({69})},
        {{128, 0}, Keys({36, 38, 42})},
    };
    return wanted;
}

bool WriteInput(const uint8_t* data, size_t size) {
    return ftruncate(file, 0) == 0 && pwrite(file, data, size, 0) == ssize_t(size);
}

void PlayEachFound(const std::vector<velmorine::audio::PresetId>& found) {
    std::vector<float> left(kFrames), right(kFrames);
    for (const auto& preset : found) {
        fluid_synth_bank_select(synth, 0, preset.bank);
        fluid_synth_program_change(synth, 0, preset.program);
        fluid_synth_noteon(synth, 0, 60, 100);
        fluid_synth_write_float(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1);
    }
    // Nothing holds the font any more when it is unloaded: it is freed at
    // once, on this thread.
    fluid_synth_all_sounds_off(synth, -1);
    fluid_synth_write_float(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1);
    fluid_synth_unset_program(synth, 0);
}

}  // namespace

// The synthesiser loses a little memory of its own on some damaged fonts (its
// callers cannot be seen past the library), which is its to fix: leaks are
// matched by library, as for the other sound targets. FluidSynth 2.4 and
// later allocate through GLib, which is built without frame pointers, so the
// stacks of its blocks end in GLib's allocator: GLib's libraries are matched
// too.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfluidsynth.so\n"
           "leak:libinstpatch-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}

// The fuzzer looks for a leak after each input whose allocations and frees
// do not match, which the synthesiser's own losses on damaged fonts make one
// input in a dozen, at ten times the cost of the input itself. The leaks of
// this target's own code are still found when it ends.
void SkipLeakChecksOfEachInput(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char skip[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, skip);
    args.push_back(nullptr);
    *argc = int(args.size() - 1);
    *argv = args.data();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SkipLeakChecksOfEachInput(argc, argv);
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, Quiet, nullptr);
    }
    file = memfd_create("font.sf2", 0);
    if (file < 0) {
        std::abort();
    }
    fileName = "/proc/self/fd/" + std::to_string(file);
    settings = new_fluid_settings();
    // The route reads a preset's samples when it is chosen; here every
    // sample of the cut-down font is read when it loads, through the same
    // reading of the file. That reaches more of the reading, and the
    // synthesiser's cache of samples read on demand, which keeps entries
    // of some damaged fonts, would slow each input down as the run goes on
    // (ten times over in 100,000 inputs).
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    synth = new_fluid_synth(settings);
    velmorine::audio::ReadSoundFontsThroughSubsets(synth, settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteInput(data, size)) {
        return 0;
    }
    const auto subset = velmorine::audio::AddSubset(fileName, Wanted());
    if (!subset.name) {
        return 0;
    }
    const int id = fluid_synth_sfload(synth, subset.name->c_str(), 0);
    if (id != FLUID_FAILED) {
        PlayEachFound(subset.found);
        fluid_synth_sfunload(synth, id, 1);
    }
    velmorine::audio::RemoveSubset(*subset.name);
    return 0;
}

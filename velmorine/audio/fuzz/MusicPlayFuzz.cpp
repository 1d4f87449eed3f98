// Arbitrary bytes as a tune, the way PlayMusic treats a file: the structure
// check first, and whatever it lets through is played by the synthesiser,
// looping as the game's music does, for one second of sound. A tune that
// the check accepts must play without locking up (the fuzzer's time limit on
// one input reports that as a hang) and without a memory fault. The
// synthesiser has no soundfont here: its voices stay silent, but it reads
// and schedules every event of the file as it would with one.
#include <fluidsynth.h>

#include <cstdint>
#include <vector>

#include "velmorine/audio/MidiCheck.h"
#include "velmorine/audio/TunePrograms.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 1024;

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;

void Quiet(int, const char*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, Quiet, nullptr);
    }
    settings = new_fluid_settings();
    // The player's clock follows the sound rendered, not the wall clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    // As the music route loops: without resetting the synthesiser.
    fluid_settings_setint(settings, "player.reset-synth", 0);
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    synth = new_fluid_synth(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!velmorine::audio::CheckMidiFile({data, size}, nullptr)) {
        return 0;
    }
    // The route reads the tune's instruments before it plays it.
    for (const auto& program : velmorine::audio::ProgramsOfTune({data, size})) {
        fluid_synth_bank_select(synth, program.channel, program.bank >> 7);
        fluid_synth_program_change(synth, program.channel, program.program);
    }
    fluid_player_t* player = new_fluid_player(synth);
    std::vector<int16_t> block(2 * kBlockFrames);
    if (fluid_player_add_mem(player, data, size) == FLUID_OK) {
        fluid_player_set_loop(player, -1);
        fluid_player_play(player);
        for (int rendered = 0; rendered < kRate; rendered += kBlockFrames) {
            fluid_synth_write_s16(synth, kBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
        }
        fluid_player_stop(player);
    }
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return 0;
}

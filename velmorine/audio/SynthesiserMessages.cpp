/*
 * Installs a FluidSynth log handler for each level, and lets a thread-local pointer divert errors
 * from standard error into the innermost living SynthesiserErrors.
 */
#include "velmorine/audio/SynthesiserMessages.h"

#include <fluidsynth.h>

#include <cstdio>

namespace velmorine::audio {
namespace {

// Where the innermost SynthesiserErrors of this thread keeps the first
// error, or null when none lives.
thread_local std::string* firstCaught = nullptr;

void Error(int, const char* message, void*) {
    if (firstCaught != nullptr) {
        // Only the first message stays: with two errors in a row, the second finds the string
        // filled and is dropped, unprinted.
        if (firstCaught->empty()) {
            *firstCaught = message;
        }
        return;
    }
    std::fprintf(stderr, "Velmorine: the synthesiser: %s\n", message);
}

void Drop(int, const char*, void*) {}

}  // namespace

void RouteSynthesiserMessages() {
    fluid_set_log_function(FLUID_PANIC, Error, nullptr);
    fluid_set_log_function(FLUID_ERR, Error, nullptr);
    fluid_set_log_function(FLUID_WARN, Drop, nullptr);
    fluid_set_log_function(FLUID_INFO, Drop, nullptr);
    fluid_set_log_function(FLUID_DBG, Drop, nullptr);
}

SynthesiserErrors::SynthesiserErrors() : outer_(firstCaught) {
    firstCaught = &first_;
}

SynthesiserErrors::~SynthesiserErrors() {
    // Objects must end in reverse order on their own thread, or firstCaught would point at a dead
    // string.
    firstCaught = outer_;
}

std::string SynthesiserErrors::First(const std::string& otherwise) const {
    return first_.empty() ? otherwise : first_;
}

}  // namespace velmorine::audio

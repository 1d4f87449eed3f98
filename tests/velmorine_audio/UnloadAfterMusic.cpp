// Releasing the engine after its music has played must leave the process
// able to go on and end normally: the game does exactly that when it runs
// under another name. Run as a program so that a crash on the way out is a
// failure of the test.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/velmorine_audio/SoundFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Velmorine.dll>\n", argv[0]);
        return 2;
    }
    setenv("VELMORINE_HEADLESS", "1", 1);
    const std::string tune = "/tmp/velmorine-unload-" + std::to_string(getpid()) + ".mid";
    velmorine::testing::WriteFile(tune, velmorine::testing::MidiBytes(80, {60, 64, 67, 72}, 2));

    void* engine = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], dlerror());
        return 1;
    }
    auto init = reinterpret_cast<uint8_t (*)()>(dlsym(engine, "DirectSoundInit"));
    auto play = reinterpret_cast<void (*)(const char*, int32_t)>(dlsym(engine, "PlayMusic"));
    if (init == nullptr || play == nullptr || init() == 0) {
        std::fprintf(stderr, "the engine's sound did not start\n");
        return 1;
    }
    play(tune.c_str(), 1);
    usleep(300 * 1000);
    if (dlclose(engine) != 0) {
        std::fprintf(stderr, "the engine was not released: %s\n", dlerror());
        return 1;
    }
    // Whatever the synthesiser left running must survive the release.
    usleep(300 * 1000);
    std::remove(tune.c_str());
    std::puts("released after music and still running");
    return 0;
}

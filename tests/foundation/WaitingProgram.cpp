// A program that only waits: the termination tests start copies of it under
// the names they test, as copies of the game or as strangers that merely
// carry the game's name. Started as
//
//   waiting-program <folder> [library]
//
// it loads the library when one is given (a copy of the game has its engine
// loaded; a stranger has none), notes "ready" in the folder, and waits until
// a file "finish" appears there. Then it saves its work, the file "work", and
// ends with exit code 0: a process that was terminated has no work saved.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Platform.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (argc > 2 && LoadLibraryA(argv[2]) == nullptr) {
        return 3;
    }
    std::ofstream(folder / "ready", std::ios::binary) << "ready\n";
    // Ten minutes at the most.
    for (int i = 0; i < 60000 && !std::filesystem::exists(folder / "finish"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(folder / "work", std::ios::binary) << "saved\n";
    return 0;
}

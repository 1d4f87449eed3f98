/*
 * Starts a copy of the waiting program under a chosen name and talks to it through files in its
 * folder. The constructor returns once "ready" exists; FinishesItsWork then writes "finish" and
 * expects a clean exit with "saved" in "work".
 */
#include "tests/windows/WaitingProcess.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

WaitingProcess::WaitingProcess(const std::string& folder, const std::string& name,
                               const Options& options)
    : folder_(folder) {
    const std::string& library = options.library;
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/" + name;
    CopyFile(WAITING_PROGRAM_PATH, program);
    std::string arguments = "\"" + WithBackslashes(folder) + "\"";
    if (!library.empty()) {
        const std::string libraryPath = WithBackslashes(folder + "/" + library);
        // The library name may hold a folder of its own, as in "Velmorine.dll/engine.dll", which
        // must exist before the copy.
        std::filesystem::create_directories(std::filesystem::path(libraryPath).parent_path());
        CopyFile(TestEnginePath("complete.dll"), libraryPath);
        arguments += " \"" + libraryPath + "\"";
    }
    process_ = std::make_unique<StartedProcess>(WithBackslashes(program), arguments);
    // Waits up to 3000 times 10 ms, about 30 seconds, but gives up at once if the process ends
    // early.
    for (int i = 0; i < 3000 && process_->Running(); ++i) {
        if (std::filesystem::exists(folder + "/ready")) {
            return;
        }
        Sleep(10);
    }
    throw std::runtime_error("the waiting program did not get ready in " + folder);
}

bool WaitingProcess::FinishesItsWork() const {
    if (!process_->Running()) {
        return false;
    }
    WriteFile(folder_ + "/finish", "");
    return process_->Ended(30000) && process_->ExitCode() == 0 &&
           ReadFile(folder_ + "/work") == "saved\n";
}

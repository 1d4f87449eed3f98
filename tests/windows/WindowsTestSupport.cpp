/*
 * Redirects this process's standard error into a file, and starts other programs either to their
 * end or in the background. A StderrCapture swaps the handle when it is built and puts it back
 * when it goes, while its text is read from the file in between. RunProgram gives a child its own
 * error file, waits up to the time limit and returns the exit code and text. A StartedProcess
 * keeps the process handle instead, so callers can poll it, wait for it or let the destructor end
 * it.
 */
#include "tests/windows/WindowsTestSupport.h"

#include <stdexcept>

StderrCapture::StderrCapture() {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::string path = dir_ / "stderr.txt";
    // Sharing for reading and writing lets Text() open the file while this handle still holds it
    // open for writing.
    file_ = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create " + path);
    }
    saved_ = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, file_);
}

StderrCapture::~StderrCapture() {
    // The old handle goes back first, so standard error does not refer to a closed file in
    // between.
    SetStdHandle(STD_ERROR_HANDLE, saved_);
    CloseHandle(file_);
}

std::string StderrCapture::Text() const {
    return ReadFile(dir_ / "stderr.txt");
}

ProgramRun RunProgram(const ProgramStart& start) {
    TempDir dir;
    std::string errorPath = dir / "stderr.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE errors =
        CreateFileA(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0, &inheritable,
                                 OPEN_EXISTING, 0, nullptr);
    // The child is started with a null environment block and so inherits ours, which is why the
    // variables are set in this process just before the start and removed right after it.
    for (const auto& [name, value] : start.environment) {
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = errors;
    PROCESS_INFORMATION info{};
    // The quotes keep a path with spaces together as the child's first argument.
    std::string commandLine = "\"" + start.program + "\"";
    BOOL started = CreateProcessA(
        start.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
        start.workingDirectory.empty() ? nullptr : start.workingDirectory.c_str(), &startup, &info);
    for (const auto& [name, value] : start.environment) {
        SetEnvironmentVariableA(name.c_str(), nullptr);
    }
    CloseHandle(errors);
    CloseHandle(nothing);
    if (!started) {
        throw std::runtime_error("cannot start " + start.program + ", error " +
                                 std::to_string(GetLastError()));
    }
    ProgramRun run;
    if (WaitForSingleObject(info.hProcess, start.timeoutMilliseconds) != WAIT_OBJECT_0) {
        run.timedOut = true;
        // TerminateProcess returns before the process is gone, so the second wait is needed before
        // the exit code and the error file are read.
        TerminateProcess(info.hProcess, 255);
        WaitForSingleObject(info.hProcess, INFINITE);
    }
    GetExitCodeProcess(info.hProcess, &run.exitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    run.errorText = ReadFile(errorPath);
    return run;
}

StartedProcess::StartedProcess(const std::string& program, const std::string& arguments) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) {
        commandLine += " " + arguments;
    }
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info_)) {
        throw std::runtime_error("cannot start " + program + ", error " +
                                 std::to_string(GetLastError()));
    }
    // Gives a program with a message queue up to two seconds to become ready for input; the result
    // is ignored, so a program without one is accepted too.
    WaitForInputIdle(info_.hProcess, 2000);
}

StartedProcess::~StartedProcess() {
    if (Running()) {
        TerminateProcess(info_.hProcess, 255);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

bool StartedProcess::Running() const {
    // A zero timeout asks for the state without waiting.
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool StartedProcess::Ended(DWORD milliseconds) const {
    return WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD StartedProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

std::string TestEnginePath(const std::string& fileName) {
    return std::string(TEST_ENGINES_DIR) + "/" + fileName;
}

// The process list and process termination on Linux, read from /proc.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

struct ProcessInfo {
    DWORD id;
    std::string exeFile;
};

// Every handle of this file is one of these; CloseHandle deletes it.
struct HandleObject {
    virtual ~HandleObject() = default;
};

// What CreateToolhelp32Snapshot hands out: the list, and where the walk is.
struct ProcessSnapshot : HandleObject {
    std::vector<ProcessInfo> processes;
    size_t next = 0;
};

// What OpenProcess hands out.
struct OpenedProcess : HandleObject {
    explicit OpenedProcess(pid_t processId) : id(processId) {}
    pid_t id;
};

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name of the process's executable; where the link cannot be read
// (kernel threads, processes of other users, zombies), the process name.
std::string ExecutableFileOf(DWORD id) {
    std::string dir = "/proc/" + std::to_string(id);
    char target[4096];
    ssize_t length = readlink((dir + "/exe").c_str(), target, sizeof target);
    if (length > 0 && static_cast<size_t>(length) < sizeof target) {
        std::string path(target, static_cast<size_t>(length));
        // An executable replaced or removed while it runs is reported with
        // this mark; the file name is what came before it.
        const std::string deletedMark = " (deleted)";
        struct stat info;
        if (path.size() > deletedMark.size() &&
            path.compare(path.size() - deletedMark.size(), deletedMark.size(), deletedMark) == 0 &&
            stat(path.c_str(), &info) != 0) {
            path.resize(path.size() - deletedMark.size());
        }
        return BaseName(path);
    }
    std::string name;
    if (FILE* comm = std::fopen((dir + "/comm").c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, comm) != nullptr) {
            name = buffer;
        }
        std::fclose(comm);
    }
    if (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

bool IsProcessId(const char* text, DWORD& id) {
    if (*text == '\0') {
        return false;
    }
    unsigned long value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || value > 0xFFFFFFFFul / 10) {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    id = static_cast<DWORD>(value);
    return value != 0 && value <= 0xFFFFFFFFul;
}

ProcessSnapshot* SnapshotOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return dynamic_cast<ProcessSnapshot*>(static_cast<HandleObject*>(handle));
}

BOOL FillEntry(ProcessSnapshot* snapshot, PROCESSENTRY32* entry) {
    if (snapshot == nullptr || entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32) ||
        snapshot->next >= snapshot->processes.size()) {
        return FALSE;
    }
    const ProcessInfo& process = snapshot->processes[snapshot->next++];
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(PROCESSENTRY32));
    entry->dwSize = size;
    entry->th32ProcessID = process.id;
    size_t length = std::min<size_t>(process.exeFile.size(), MAX_PATH - 1);
    std::memcpy(entry->szExeFile, process.exeFile.data(), length);
    entry->szExeFile[length] = '\0';
    return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    auto* snapshot = new ProcessSnapshot;
    while (dirent* item = readdir(proc)) {
        DWORD id = 0;
        if (IsProcessId(item->d_name, id)) {
            snapshot->processes.push_back({id, {}});
        }
    }
    closedir(proc);
    std::sort(snapshot->processes.begin(), snapshot->processes.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.id < b.id; });
    for (ProcessInfo& process : snapshot->processes) {
        process.exeFile = ExecutableFileOf(process.id);
    }
    return static_cast<HandleObject*>(snapshot);
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
    ProcessSnapshot* list = SnapshotOf(snapshot);
    if (list == nullptr) {
        return FALSE;
    }
    list->next = 0;
    return FillEntry(list, entry);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
    return FillEntry(SnapshotOf(snapshot), entry);
}

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
    pid_t id = static_cast<pid_t>(processId);
    if ((access & PROCESS_TERMINATE) == 0 || id <= 0 || kill(id, 0) != 0) {
        return nullptr;
    }
    return static_cast<HandleObject*>(new OpenedProcess(id));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto* opened = process == nullptr || process == INVALID_HANDLE_VALUE
                       ? nullptr
                       : dynamic_cast<OpenedProcess*>(static_cast<HandleObject*>(process));
    if (opened == nullptr) {
        return FALSE;
    }
    pid_t id = opened->id;
    if (id == getpid()) {
        _exit(static_cast<int>(exitCode));
    }
    return kill(id, SIGKILL) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    delete static_cast<HandleObject*>(handle);
    return TRUE;
}

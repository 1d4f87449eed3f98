// The process list, the modules of a process and process termination on
// Linux, read from /proc.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/HandleObject.h"
#include "platform/Platform.h"

namespace {

// Filled in two stages: CreateToolhelp32Snapshot stores the id while it reads /proc and looks up
// exeFile only after sorting. exeFile is empty when neither the link nor the process name can be
// read.
struct ProcessInfo {
    DWORD id;
    std::string exeFile;
};

using platform::HandleObject;
using platform::ObjectOf;

// What CreateToolhelp32Snapshot hands out: the list, and where the walk is.
struct ProcessSnapshot : HandleObject {
    std::vector<ProcessInfo> processes;
    // Index of the entry handed out next. It equals the list's size once the walk is over, and
    // Process32First sets it back to 0.
    size_t next = 0;
};

// A file mapped into a process's memory, and the span of its mappings.
struct ModuleInfo {
    std::string path;
    // The lowest mapped address; end lies one past the highest, so end minus start also counts
    // gaps between the file's mappings.
    uintptr_t start;
    uintptr_t end;
};

// What CreateToolhelp32Snapshot hands out for the modules of a process.
struct ModuleSnapshot : HandleObject {
    DWORD processId = 0;
    std::vector<ModuleInfo> modules;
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

// A file replaced or removed while it is mapped is reported with a mark
// after its path; the path is what came before it.
std::string WithoutDeletedMark(std::string path) {
    const std::string deletedMark = " (deleted)";
    struct stat info;
    // The stat call spares a file whose real name ends in the mark: "/opt/game (deleted)" becomes
    // "/opt/game" only when the longer path cannot be found.
    if (path.size() > deletedMark.size() &&
        path.compare(path.size() - deletedMark.size(), deletedMark.size(), deletedMark) == 0 &&
        stat(path.c_str(), &info) != 0) {
        path.resize(path.size() - deletedMark.size());
    }
    return path;
}

// The file name of the process's executable; where the link cannot be read
// (kernel threads, processes of other users, zombies), the process name.
std::string ExecutableFileOf(DWORD id) {
    std::string dir = "/proc/" + std::to_string(id);
    char target[4096];
    ssize_t length = readlink((dir + "/exe").c_str(), target, sizeof target);
    // readlink adds no terminating zero, so the length bounds the text. A result that fills the
    // whole buffer may be cut short, and the process name is used instead.
    if (length > 0 && static_cast<size_t>(length) < sizeof target) {
        return BaseName(WithoutDeletedMark(std::string(target, static_cast<size_t>(length))));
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

// Tells the numbered process directories from the other entries of /proc. The test before each
// multiplication keeps a long row of digits from overflowing. With a 64-bit unsigned long,
// 4294967299 still passes it, as 429496729 is not above the limit, and the final comparison
// refuses it. Use id only when the result is true.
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
    return ObjectOf<ProcessSnapshot>(handle);
}

// Hands out the entry at next and moves on by one. Every refusal comes before the increment, so a
// call with too small a dwSize skips no entry.
BOOL FillEntry(ProcessSnapshot* snapshot, PROCESSENTRY32* entry) {
    if (snapshot == nullptr || entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32) ||
        snapshot->next >= snapshot->processes.size()) {
        return FALSE;
    }
    const ProcessInfo& process = snapshot->processes[snapshot->next++];
    // The caller's dwSize survives the clearing, so the same structure passes the size check again
    // on the next call.
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(PROCESSENTRY32));
    entry->dwSize = size;
    entry->th32ProcessID = process.id;
    // A longer name is cut to leave room for the terminating zero.
    size_t length = std::min<size_t>(process.exeFile.size(), MAX_PATH - 1);
    std::memcpy(entry->szExeFile, process.exeFile.data(), length);
    entry->szExeFile[length] = '\0';
    return TRUE;
}

// Adds the mapping of one line of a memory map to the module of its file,
// new at the end of the list. Lines read "start-end perms offset device
// inode path", the path (which may hold spaces) missing for anonymous
// memory and in brackets for the kernel's own areas.
void AddMapping(const std::string& line, std::vector<ModuleInfo>& modules) {
    uintmax_t start = 0;
    uintmax_t end = 0;
    int pathStart = 0;
    // sscanf does not count %n in its result, so a pathStart still at 0 shows that a field was
    // missing. On a line without a path it is the line's length, where compare sees an empty text
    // and the line is skipped.
    if (std::sscanf(line.c_str(), "%jx-%jx %*s %*s %*s %*s %n", &start, &end, &pathStart) < 2 ||
        pathStart == 0 || line.compare(static_cast<size_t>(pathStart), 1, "/") != 0) {
        return;
    }
    std::string path = WithoutDeletedMark(line.substr(static_cast<size_t>(pathStart)));
    auto known = std::find_if(modules.begin(), modules.end(),
                              [&](const ModuleInfo& module) { return module.path == path; });
    if (known == modules.end()) {
        modules.push_back({path, static_cast<uintptr_t>(start), static_cast<uintptr_t>(end)});
    } else {
        // Mappings of one file at 1000-2000 and 3000-5000 become one module from 1000 to 5000.
        known->start = std::min(known->start, static_cast<uintptr_t>(start));
        known->end = std::max(known->end, static_cast<uintptr_t>(end));
    }
}

HANDLE SnapshotModules(DWORD processId) {
    std::string id = processId == 0 ? "self" : std::to_string(processId);
    std::ifstream maps("/proc/" + id + "/maps");
    if (!maps) {
        return INVALID_HANDLE_VALUE;
    }
    auto* snapshot = new ModuleSnapshot;
    // Id 0 asks for the calling process; the entries then carry its real id, not 0.
    snapshot->processId = processId == 0 ? static_cast<DWORD>(getpid()) : processId;
    for (std::string line; std::getline(maps, line);) {
        AddMapping(line, snapshot->modules);
    }
    // The handle has to hold the HandleObject address, because CloseHandle casts it straight back
    // to that type before deleting it.
    return static_cast<HandleObject*>(snapshot);
}

BOOL FillModuleEntry(ModuleSnapshot* snapshot, MODULEENTRY32* entry) {
    if (snapshot == nullptr || entry == nullptr || entry->dwSize < sizeof(MODULEENTRY32) ||
        snapshot->next >= snapshot->modules.size()) {
        return FALSE;
    }
    const ModuleInfo& module = snapshot->modules[snapshot->next++];
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(MODULEENTRY32));
    entry->dwSize = size;
    entry->th32ProcessID = snapshot->processId;
    entry->modBaseAddr = reinterpret_cast<uint8_t*>(module.start);
    // A span too large for a DWORD is reported as 0xFFFFFFFF instead of losing its upper bits.
    entry->modBaseSize =
        static_cast<DWORD>(std::min<uintptr_t>(module.end - module.start, 0xFFFFFFFFu));
    std::snprintf(entry->szModule, sizeof entry->szModule, "%s", BaseName(module.path).c_str());
    std::snprintf(entry->szExePath, sizeof entry->szExePath, "%s", module.path.c_str());
    return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    // The process list wins when the flags ask for both kinds, and processId is then ignored.
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        return (flags & (TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32)) != 0 ? SnapshotModules(processId)
                                                                        : INVALID_HANDLE_VALUE;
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
    // readdir promises no order, so sorting by id gives the walk a fixed one.
    std::sort(snapshot->processes.begin(), snapshot->processes.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.id < b.id; });
    // A process that ended since the directory was read keeps its entry, possibly with an empty
    // name.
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
    // Rewinding lets one snapshot be walked again. The null check above has to come first, since
    // this writes to the list before FillEntry checks it.
    list->next = 0;
    return FillEntry(list, entry);
}

// On a new snapshot next is 0, so this gives the first entry even without a call to
// Process32First.
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
    return FillEntry(SnapshotOf(snapshot), entry);
}

BOOL Module32First(HANDLE snapshot, MODULEENTRY32* entry) {
    auto* list = ObjectOf<ModuleSnapshot>(snapshot);
    if (list == nullptr) {
        return FALSE;
    }
    list->next = 0;
    return FillModuleEntry(list, entry);
}

BOOL Module32Next(HANDLE snapshot, MODULEENTRY32* entry) {
    return FillModuleEntry(ObjectOf<ModuleSnapshot>(snapshot), entry);
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
    pid_t id = static_cast<pid_t>(processId);
    // Signal 0 sends nothing and only tests that the process exists and may be signalled. Ids of 0
    // or below are refused because kill reads them as groups: 0xFFFFFFFF would become -1, which
    // addresses every process the caller may signal.
    if ((access & PROCESS_TERMINATE) == 0 || id <= 0 || kill(id, 0) != 0) {
        return nullptr;
    }
    return static_cast<HandleObject*>(new OpenedProcess(id));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto* opened = ObjectOf<OpenedProcess>(process);
    if (opened == nullptr) {
        return FALSE;
    }
    pid_t id = opened->id;
    if (id == getpid()) {
        // Only the process itself can pass on exitCode, of which its parent normally sees the low
        // 8 bits. _exit skips exit handlers and static destructors. Another process gets SIGKILL
        // below, and exitCode is dropped.
        _exit(static_cast<int>(exitCode));
    }
    return kill(id, SIGKILL) == 0 ? TRUE : FALSE;
}

namespace platform {

// These flags lack TH32CS_SNAPPROCESS, so the call goes to SnapshotModules. It tries once and
// gives INVALID_HANDLE_VALUE when the memory map cannot be opened.
HANDLE SnapshotModulesOf(DWORD processId) {
    return CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
}

}  // namespace platform

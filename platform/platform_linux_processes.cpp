// The process list, the modules of a process and process termination on
// Linux, read from /proc.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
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
template <typename Item>
struct ListSnapshot : HandleObject {
    std::vector<Item> items;
    size_t next = 0;
};

using ProcessSnapshot = ListSnapshot<ProcessInfo>;

// The modules of a process: the whole path of each file mapped into its
// memory.
struct ModuleSnapshot : ListSnapshot<std::string> {
    DWORD processId = 0;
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

// One step of Process32First/Next and Module32First/Next: the snapshot's
// next item (its first when starting) written into the record by `fill`,
// over a record cleared but for its size. FALSE for a handle of another
// kind, a record too small, or the end of the list.
template <typename Snapshot, typename Entry, typename Fill>
BOOL WalkStep(HANDLE handle, Entry* entry, bool first, Fill fill) {
    auto* snapshot = ObjectOf<Snapshot>(handle);
    if (snapshot == nullptr) {
        return FALSE;
    }
    if (first) {
        snapshot->next = 0;
    }
    if (entry == nullptr || entry->dwSize < sizeof(Entry) ||
        snapshot->next >= snapshot->items.size()) {
        return FALSE;
    }
    const auto& item = snapshot->items[snapshot->next++];
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(Entry));
    entry->dwSize = size;
    fill(*snapshot, item, *entry);
    return TRUE;
}

void FillProcessEntry(const ProcessSnapshot&, const ProcessInfo& process, PROCESSENTRY32& entry) {
    entry.th32ProcessID = process.id;
    size_t length = std::min<size_t>(process.exeFile.size(), MAX_PATH - 1);
    std::memcpy(entry.szExeFile, process.exeFile.data(), length);
    entry.szExeFile[length] = '\0';
}

void FillModuleEntry(const ModuleSnapshot& snapshot, const std::string& path,
                     MODULEENTRY32& entry) {
    entry.th32ProcessID = snapshot.processId;
    std::snprintf(entry.szModule, sizeof entry.szModule, "%s", BaseName(path).c_str());
    std::snprintf(entry.szExePath, sizeof entry.szExePath, "%s", path.c_str());
}

// Adds the file of one line of a memory map to the list, unless it is
// listed already. Lines read "start-end perms offset device inode path", the
// path (which may hold spaces) missing for anonymous memory and in brackets
// for the kernel's own areas.
void AddMappedFile(const std::string& line, std::vector<std::string>& paths) {
    int pathStart = 0;
    std::sscanf(line.c_str(), "%*x-%*x %*s %*s %*s %*s %n", &pathStart);
    if (pathStart == 0 || line.compare(static_cast<size_t>(pathStart), 1, "/") != 0) {
        return;
    }
    std::string path = WithoutDeletedMark(line.substr(static_cast<size_t>(pathStart)));
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(std::move(path));
    }
}

HANDLE SnapshotModules(DWORD processId) {
    std::string id = processId == 0 ? "self" : std::to_string(processId);
    std::ifstream maps("/proc/" + id + "/maps");
    if (!maps) {
        return INVALID_HANDLE_VALUE;
    }
    auto* snapshot = new ModuleSnapshot;
    snapshot->processId = processId == 0 ? static_cast<DWORD>(getpid()) : processId;
    for (std::string line; std::getline(maps, line);) {
        AddMappedFile(line, snapshot->items);
    }
    return static_cast<HandleObject*>(snapshot);
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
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
            snapshot->items.push_back({id, {}});
        }
    }
    closedir(proc);
    std::sort(snapshot->items.begin(), snapshot->items.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.id < b.id; });
    for (ProcessInfo& process : snapshot->items) {
        process.exeFile = ExecutableFileOf(process.id);
    }
    return static_cast<HandleObject*>(snapshot);
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
    return WalkStep<ProcessSnapshot>(snapshot, entry, true, FillProcessEntry);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
    return WalkStep<ProcessSnapshot>(snapshot, entry, false, FillProcessEntry);
}

BOOL Module32First(HANDLE snapshot, MODULEENTRY32* entry) {
    return WalkStep<ModuleSnapshot>(snapshot, entry, true, FillModuleEntry);
}

BOOL Module32Next(HANDLE snapshot, MODULEENTRY32* entry) {
    return WalkStep<ModuleSnapshot>(snapshot, entry, false, FillModuleEntry);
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

// The game's files that the engine could not use: every loader notes the
// file it gave up on here, with a short reason a player understands, and the
// frame loop tells the player once, in one message.
#pragma once

#include <string>
#include <vector>

namespace velmorine {

struct DamagedFile {
    std::string name;    // as the game named it
    std::string reason;  // "missing", "cut short", ...
};

// In the order the files were met; a file loaded twice is listed once, with
// the first reason found for it.
class DamagedFileList {
  public:
    void Note(const std::string& name, const std::string& reason);
    const std::vector<DamagedFile>& Files() const { return files_; }
    bool Empty() const { return files_.empty(); }
    void Clear() { files_.clear(); }

  private:
    std::vector<DamagedFile> files_;
};

// The engine's one list, shared by the picture, font and sound loaders.
DamagedFileList& DamagedFiles();

// The message shown to the player: up to kListedDamagedFiles files by name
// with their reasons, a line for how many more there are, and that the game
// goes on without them.
inline constexpr size_t kListedDamagedFiles = 10;
std::string DamagedFilesMessage(const std::vector<DamagedFile>& files);

// Appends a message to a file instead of showing it: a line "--- <title>",
// then the text and a line break. The tests' way of seeing what a player
// would be shown. False when the file cannot be written.
bool AppendMessageToFile(const std::string& path, const std::string& title,
                         const std::string& text);

}  // namespace velmorine

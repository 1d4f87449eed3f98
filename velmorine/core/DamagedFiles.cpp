/*
 * Keeps the list of unusable files and words it for the player. Note adds entries to the shared
 * list, and DamagedFilesMessage builds the text from whatever entries it is given.
 */
#include "velmorine/core/DamagedFiles.h"

#include <algorithm>
#include <fstream>

#include "velmorine/core/FileAccess.h"

namespace velmorine {

void DamagedFileList::Note(const std::string& name, const std::string& reason) {
    // Names are compared exactly, so two spellings of one path make two entries.
    const bool known = std::any_of(files_.begin(), files_.end(),
                                   [&](const DamagedFile& file) { return file.name == name; });
    if (!known) {
        files_.push_back(DamagedFile{name, reason});
    }
}

DamagedFileList& DamagedFiles() {
    // Built on the first call, so it can be used even while other globals are being initialised.
    static DamagedFileList list;
    return list;
}

std::string DamagedFilesMessage(const std::vector<DamagedFile>& files) {
    std::string text = files.size() == 1 ? "One of the game's files could not be used:\n\n"
                                         : "Some of the game's files could not be used:\n\n";
    // With 12 files, 10 are named and the last line reads "and 2 more files".
    const size_t listed = std::min(files.size(), kListedDamagedFiles);
    for (size_t i = 0; i < listed; ++i) {
        text += files[i].name + ": " + files[i].reason + "\n";
    }
    if (const size_t more = files.size() - listed; more > 0) {
        text += "and " + std::to_string(more) + (more == 1 ? " more file\n" : " more files\n");
    }
    text +=
        files.size() == 1 ? "\nThe game goes on without it." : "\nThe game goes on without them.";
    return text;
}

bool AppendMessageToFile(const std::string& path, const std::string& title,
                         const std::string& text) {
    std::ofstream out(FilePath(path), std::ios::binary | std::ios::app);
    out << "--- " << title << "\n" << text << "\n";
    return bool(out);
}

}  // namespace velmorine

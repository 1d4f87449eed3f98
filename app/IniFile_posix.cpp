// Opening a settings file where the system has no private-profile reader of
// its own: the file's text is read once, up to ReadLimit bytes, and every
// value is looked up in it with the reader's conventions.
#include "app/IniFile.h"

#include <algorithm>
#include <fstream>
#include <vector>

IniFile::IniFile(const std::string& fileName) {
    if (fileName.empty()) {
        return;
    }
    std::ifstream file(fileName, std::ios::binary);
    std::vector<char> chunk(64 * 1024);
    while (file && text_.size() < ReadLimit) {
        size_t wanted = std::min(chunk.size(), ReadLimit - text_.size());
        file.read(chunk.data(), static_cast<std::streamsize>(wanted));
        std::streamsize got = file.gcount();
        if (got <= 0) {
            break;
        }
        text_.append(chunk.data(), static_cast<size_t>(got));
    }
    DropByteOrderMark(text_);
}

std::string IniFile::ReadFileValue(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    return ReadTextValue(section, key, defaultValue);
}

// Opening a settings file on Windows: every value is read through the
// system's own private-profile reader.
#include "app/IniFile.h"

#include "platform/Platform.h"

IniFile::IniFile(const std::string& fileName) : fileName_(fileName) {}

std::string IniFile::ReadFileValue(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    return platform::ReadPrivateProfileString(fileName_, std::string(section), std::string(key),
                                              std::string(defaultValue), ValueCapacity + 1);
}

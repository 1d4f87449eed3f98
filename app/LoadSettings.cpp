#include "app/SettingsReader.h"
#include "platform/Platform.h"

void LoadSettings() {
    std::string directory = platform::CurrentDirectory();
    // Without a working directory there is no file to read: the defaults hold.
    std::string fileName =
        directory.empty() ? std::string() : directory + platform::PathSeparator + "setup.ini";
    Settings = ReadSettings(IniFile(fileName));
}

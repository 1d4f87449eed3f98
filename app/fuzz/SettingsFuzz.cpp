// Feeds arbitrary bytes to the INI reader, as a whole setup.ini, and to the
// integer conversion, as one value text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/IniFile.h"
#include "app/IntegerText.h"
#include "app/SettingsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    int32_t value = 0;
    if (ConvertToInt32(text, value)) {
        // Whatever converts converts the same with blanks in front.
        int32_t again = 0;
        if (!ConvertToInt32("  " + text, again) || again != value) {
            std::abort();
        }
    }

    IniFile ini = IniFile::FromText(text);
    SettingsRecord settings = ReadSettings(ini);
    (void)settings;
    if (ini.ReadString("main", "sound", "").size() > IniFile::ValueCapacity) {
        std::abort();
    }
    return 0;
}

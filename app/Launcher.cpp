// The program entry. It reads no command line: all tuning is in setup.ini.
#include "app/EngineRun.h"
#include "app/SettingsReader.h"
#include "engine/Velmorine_header.h"

int main() {
    LoadSettings();
    if (LoadEngineLibrary(EngineLibraryFileName)) {
        ConfigureAndRunEngine();
        // Under its own name the program ends inside this call, exit code 0.
        FreeEngineLibrary(ProgramExecutableName);
    }
    return 0;
}

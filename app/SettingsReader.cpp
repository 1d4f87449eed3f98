/*
 * Fills a settings record by expanding the settings list with two macros, so one name serves as
 * both record field and INI key.
 */
#include "app/SettingsReader.h"

SettingsRecord ReadSettings(const IniFile& ini) {
    SettingsRecord read;
#define GALLERY_READ_NUMBER(key, fallback) \
    read.key = ini.ReadInteger(SettingsSection, #key, fallback);
#define GALLERY_READ_SWITCH(key, fallback) read.key = ini.ReadBool(SettingsSection, #key, fallback);
    GALLERY_SETTINGS(GALLERY_READ_NUMBER, GALLERY_READ_SWITCH)
#undef GALLERY_READ_NUMBER
#undef GALLERY_READ_SWITCH
    return read;
}

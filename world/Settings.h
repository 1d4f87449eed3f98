// The tuning read from setup.ini at start, one field per key, named exactly
// as the key is spelled in the file (world/SettingsList.h), holding the key's
// default until it is read. Read-only for the rest of the run.
#pragma once

#include <cstdint>

#include "world/SettingsList.h"

struct SettingsRecord {
#define GALLERY_NUMBER_FIELD(key, fallback) int32_t key = fallback;
#define GALLERY_SWITCH_FIELD(key, fallback) bool key = fallback;
    GALLERY_SETTINGS(GALLERY_NUMBER_FIELD, GALLERY_SWITCH_FIELD)
#undef GALLERY_NUMBER_FIELD
#undef GALLERY_SWITCH_FIELD
};

extern SettingsRecord Settings;

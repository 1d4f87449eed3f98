// The keys of setup.ini as text, in the order the game reads them, expanded
// from the game's one list of its settings.
#pragma once

#include <array>
#include <string_view>

#include "world/SettingsList.h"

#define GALLERY_SETTING_KEY(key, fallback) std::string_view(#key),
inline constexpr std::array SettingKeys = {
    GALLERY_SETTINGS(GALLERY_SETTING_KEY, GALLERY_SETTING_KEY)};
#undef GALLERY_SETTING_KEY

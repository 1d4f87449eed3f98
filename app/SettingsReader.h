// Reading the game's settings from setup.ini.
#pragma once

#include "app/IniFile.h"
#include "world/Settings.h"

// The section of setup.ini that holds the settings.
inline constexpr const char* SettingsSection = "main";

// The settings of world/SettingsList.h, each key read once and in the
// list's order. A missing key or a value that does not convert gives the
// key's default.
SettingsRecord ReadSettings(const IniFile& ini);

// Fills Settings from setup.ini in the current working directory (never the
// one beside the executable).
void LoadSettings();

// Reading the game's settings from setup.ini.
#pragma once

#include "app/IniFile.h"
#include "world/Settings.h"

// The section of setup.ini that holds the settings.
inline constexpr const char* SettingsSection = "main";

// The 22 settings, each key read once and in this order: sound, pause,
// CacoTimerSpeed, speed, ShootSpeed, ShootPause, SkullAnimtaionSpeed,
// SkullNewAtackSpeed, SkullAtackSpeed, CacoNewAtackSpeed, CacoAtackSpeed,
// FireMoveSpeed, FireAnimSpeed, DethTime, DethTimeMove, CacoScore, FireScore,
// LostScore, CacoTime, LostTime, Music, GameOverTime. A missing key or a
// value that does not convert gives the default: 300, and on for the two
// switches.
SettingsRecord ReadSettings(const IniFile& ini);

// Fills Settings from setup.ini in the current working directory (never the
// one beside the executable).
void LoadSettings();

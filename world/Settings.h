// The tuning read from setup.ini at start, one field per key, named exactly
// as the key is spelled in the file. Read-only for the rest of the run.
#pragma once

#include <cstdint>

struct SettingsRecord {
    bool sound = true;
    int32_t pause = 300;
    int32_t CacoTimerSpeed = 300;
    int32_t speed = 300;
    int32_t ShootSpeed = 300;
    int32_t ShootPause = 300;
    int32_t SkullAnimtaionSpeed = 300;
    int32_t SkullNewAtackSpeed = 300;
    int32_t SkullAtackSpeed = 300;
    int32_t CacoNewAtackSpeed = 300;
    int32_t CacoAtackSpeed = 300;
    int32_t FireMoveSpeed = 300;
    int32_t FireAnimSpeed = 300;
    int32_t DethTime = 300;
    int32_t DethTimeMove = 300;
    int32_t CacoScore = 300;
    int32_t FireScore = 300;
    int32_t LostScore = 300;
    int32_t CacoTime = 300;
    int32_t LostTime = 300;
    bool Music = true;
    int32_t GameOverTime = 300;
};

extern SettingsRecord Settings;

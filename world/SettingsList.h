// The settings of setup.ini, written once: each key with its default, in the
// order the keys are read. The key is also the name of its field of
// SettingsRecord. SETTING_NUMBER is an integer (an interval in milliseconds,
// pixels or points), SETTING_SWITCH a switch (0 off, any other number on).
// The record, the reader and the tests are expanded from this list, and the
// README's table is checked against it.
#pragma once

// clang-format off
#define GALLERY_SETTINGS(SETTING_NUMBER, SETTING_SWITCH) \
    SETTING_SWITCH(sound, true) \
    SETTING_NUMBER(pause, 300) \
    SETTING_NUMBER(CacoTimerSpeed, 300) \
    SETTING_NUMBER(speed, 300) \
    SETTING_NUMBER(ShootSpeed, 300) \
    SETTING_NUMBER(ShootPause, 300) \
    SETTING_NUMBER(SkullAnimtaionSpeed, 300) \
    SETTING_NUMBER(SkullNewAtackSpeed, 300) \
    SETTING_NUMBER(SkullAtackSpeed, 300) \
    SETTING_NUMBER(CacoNewAtackSpeed, 300) \
    SETTING_NUMBER(CacoAtackSpeed, 300) \
    SETTING_NUMBER(FireMoveSpeed, 300) \
    SETTING_NUMBER(FireAnimSpeed, 300) \
    SETTING_NUMBER(DethTime, 300) \
    SETTING_NUMBER(DethTimeMove, 300) \
    SETTING_NUMBER(CacoScore, 300) \
    SETTING_NUMBER(FireScore, 300) \
    SETTING_NUMBER(LostScore, 300) \
    SETTING_NUMBER(CacoTime, 300) \
    SETTING_NUMBER(LostTime, 300) \
    SETTING_SWITCH(Music, true) \
    SETTING_NUMBER(GameOverTime, 300)
// clang-format on

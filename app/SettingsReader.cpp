#include "app/SettingsReader.h"

namespace {

constexpr int32_t DefaultNumber = 300;
constexpr bool DefaultSwitch = true;

}  // namespace

SettingsRecord ReadSettings(const IniFile& ini) {
    auto number = [&ini](const char* key) {
        return ini.ReadInteger(SettingsSection, key, DefaultNumber);
    };
    auto flag = [&ini](const char* key) {
        return ini.ReadBool(SettingsSection, key, DefaultSwitch);
    };
    SettingsRecord read;
    read.sound = flag("sound");
    read.pause = number("pause");
    read.CacoTimerSpeed = number("CacoTimerSpeed");
    read.speed = number("speed");
    read.ShootSpeed = number("ShootSpeed");
    read.ShootPause = number("ShootPause");
    read.SkullAnimtaionSpeed = number("SkullAnimtaionSpeed");
    read.SkullNewAtackSpeed = number("SkullNewAtackSpeed");
    read.SkullAtackSpeed = number("SkullAtackSpeed");
    read.CacoNewAtackSpeed = number("CacoNewAtackSpeed");
    read.CacoAtackSpeed = number("CacoAtackSpeed");
    read.FireMoveSpeed = number("FireMoveSpeed");
    read.FireAnimSpeed = number("FireAnimSpeed");
    read.DethTime = number("DethTime");
    read.DethTimeMove = number("DethTimeMove");
    read.CacoScore = number("CacoScore");
    read.FireScore = number("FireScore");
    read.LostScore = number("LostScore");
    read.CacoTime = number("CacoTime");
    read.LostTime = number("LostTime");
    read.Music = flag("Music");
    read.GameOverTime = number("GameOverTime");
    return read;
}

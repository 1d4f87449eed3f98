// The single instances of the game's global state.
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"

GameStateRecord GameState;
SettingsRecord Settings;
TextureSetRecord TextureSet;
SampleSetRecord SampleSet;
uint32_t HudFont = 0;
uint32_t BehaviourTimers[BehaviourTimerCount] = {};
uint32_t ShotTimer = 0;
uint32_t GameOverTimer = 0;

// Empty stand-ins for the game's procedures until the world and the player
// code provide them. Delete this file (and its line in CMakeLists.txt) when
// they land.
#include "play/Drawing.h"
#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "world/GameStart.h"

void InitHook() {}
void RestartGame() {}
void DrawHook() {}
void ProcessHook() {}
void StepShotCycle() {}
EngineProcedure ShotCycleHandler = nullptr;

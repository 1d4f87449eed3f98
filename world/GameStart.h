// Putting the world into its starting state: the engine's start-up procedure
// and the restart after a lost game.
#pragma once

#include "engine/Velmorine_header.h"

// The start-up procedure (registered in slot 2): state, sound, music, font,
// pictures, tables, timers and the random seed.
void InitHook();

// Loads the nine samples; only when sound is on.
void LoadSamples();

// A new game after game over: state, tables, music and behaviour timers.
void RestartGame();

// The handler that InitHook gives ShotTimer. The shooting code lives above
// the world, so the program entry hands it in (StepShotCycle) before the
// engine starts.
extern EngineProcedure ShotCycleHandler;

// The game-over sequence: its start when the player has no health left, and
// the restart that ends it.
#pragma once

// Stops the world, the music, plays the game-over sample and starts a new
// GameOverTimer; called once per lost game, while GameOverStep is still 0.
void StartGameOver();

// Handler of each GameOverTimer: one step of the sequence.
void StepGameOver();

// A new game from the game-over state. A restart before the sequence has
// reached its last step also stops the GameOverTimer still running, so the
// new game never sees a game-over step.
void RestartFromGameOver();

// True while the frame shows the restart prompt: the sequence has reached
// its last step.
bool RestartPromptShown();

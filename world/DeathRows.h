// The rows of DeathTable: what a death row stands for, the frame at which
// each kind's animation is over (a caco's is never reached: its animation
// holds at frame 6 and it falls off the screen instead), and the one way a
// death row is added.
#pragma once

#include <cstdint>

namespace DeathKind {
inline constexpr int32_t Caco = 1;
inline constexpr int32_t Skull = 2;
inline constexpr int32_t Fire = 3;
}  // namespace DeathKind

namespace DeathLastFrame {
inline constexpr int32_t Caco = 7;
inline constexpr int32_t Skull = 6;
inline constexpr int32_t Fire = 4;
}  // namespace DeathLastFrame

// Every animation starts on its first frame.
inline constexpr int32_t FirstDeathFrame = 1;

// The frame a dead caco holds while it falls.
inline constexpr int32_t FallingCacoFrame = 6;

// The last frame of a kind's animation.
int32_t LastDeathFrame(int32_t kind);

// Appends a death row of that kind where the enemy was, on its first frame;
// extra is the enemy's Mode or size, kept with the row.
void AppendDeath(int32_t x, int32_t y, int32_t kind, int32_t extra);

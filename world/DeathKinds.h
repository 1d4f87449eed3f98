// What a death row stands for, and the frame at which each kind's animation
// is over (a caco's is never reached: its animation holds at frame 6 and it
// falls off the screen instead).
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

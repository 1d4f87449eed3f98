// The numbers the game and the engine hand each other through the entry
// points of EngineInterface.h, named once for both sides: the slots of
// RegProcedure and the virtual-key codes of IsKeyPressed.
#pragma once

#include <cstdint>

// RegProcedure's slots: the procedure drawn each frame, the one called
// before the timers each frame, and the one called once at start-up.
namespace ProcedureSlot {
inline constexpr int32_t Draw = 0;
inline constexpr int32_t Process = 1;
inline constexpr int32_t StartUp = 2;
inline constexpr int32_t Count = 3;
}  // namespace ProcedureSlot

// Windows virtual-key codes, as IsKeyPressed takes them and the input
// script's key names stand for them. A letter or digit is the code of its
// upper-case character ('A' to 'Z', '0' to '9'), from LetterA and Digit0 on;
// the punctuation keys are named as they lie on a US keyboard.
namespace VirtualKey {
inline constexpr int32_t LeftButton = 0x01;  // the mouse's buttons
inline constexpr int32_t RightButton = 0x02;
inline constexpr int32_t MiddleButton = 0x04;
inline constexpr int32_t Backspace = 0x08;
inline constexpr int32_t Tab = 0x09;
inline constexpr int32_t Enter = 0x0D;
inline constexpr int32_t Shift = 0x10;  // either Shift key
inline constexpr int32_t Control = 0x11;
inline constexpr int32_t Alt = 0x12;
inline constexpr int32_t Pause = 0x13;
inline constexpr int32_t CapsLock = 0x14;
inline constexpr int32_t Escape = 0x1B;
inline constexpr int32_t Space = 0x20;
inline constexpr int32_t PageUp = 0x21;
inline constexpr int32_t PageDown = 0x22;
inline constexpr int32_t End = 0x23;
inline constexpr int32_t Home = 0x24;
inline constexpr int32_t Left = 0x25;
inline constexpr int32_t Up = 0x26;
inline constexpr int32_t Right = 0x27;
inline constexpr int32_t Down = 0x28;
inline constexpr int32_t PrintScreen = 0x2C;
inline constexpr int32_t Insert = 0x2D;
inline constexpr int32_t Delete = 0x2E;
inline constexpr int32_t Digit0 = '0';   // to Digit0 + 9
inline constexpr int32_t LetterA = 'A';  // to LetterA + 25
inline constexpr int32_t N = 'N';
inline constexpr int32_t Y = 'Y';
inline constexpr int32_t LeftWindows = 0x5B;
inline constexpr int32_t RightWindows = 0x5C;
inline constexpr int32_t Pad0 = 0x60;  // to Pad0 + 9
inline constexpr int32_t PadMultiply = 0x6A;
inline constexpr int32_t PadPlus = 0x6B;
inline constexpr int32_t PadMinus = 0x6D;
inline constexpr int32_t PadPeriod = 0x6E;
inline constexpr int32_t PadDivide = 0x6F;
inline constexpr int32_t F1 = 0x70;   // to F1 + 11 (F12)
inline constexpr int32_t F13 = 0x7C;  // to F13 + 11 (F24)
inline constexpr int32_t NumLock = 0x90;
inline constexpr int32_t ScrollLock = 0x91;
inline constexpr int32_t LeftShift = 0xA0;
inline constexpr int32_t RightShift = 0xA1;
inline constexpr int32_t LeftControl = 0xA2;
inline constexpr int32_t RightControl = 0xA3;
inline constexpr int32_t LeftAlt = 0xA4;
inline constexpr int32_t RightAlt = 0xA5;
inline constexpr int32_t Semicolon = 0xBA;
inline constexpr int32_t Equals = 0xBB;
inline constexpr int32_t Comma = 0xBC;
inline constexpr int32_t Minus = 0xBD;
inline constexpr int32_t Period = 0xBE;
inline constexpr int32_t Slash = 0xBF;
inline constexpr int32_t Grave = 0xC0;
inline constexpr int32_t LeftBracket = 0xDB;
inline constexpr int32_t Backslash = 0xDC;
inline constexpr int32_t RightBracket = 0xDD;
inline constexpr int32_t Apostrophe = 0xDE;
// Codes run from 0 to Last.
inline constexpr int32_t Last = 0xFF;
}  // namespace VirtualKey

// Code page 1251: the Unicode code point of each byte the game's texts use.
#pragma once

namespace assetgen {

// 0 for the control codes 0..31 and 127 and for the one unassigned byte, 0x98.
char32_t Cp1251ToUnicode(unsigned char code);

}  // namespace assetgen

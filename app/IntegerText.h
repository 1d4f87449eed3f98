// Turning the text of a setting into a signed 32-bit integer.
#pragma once

#include <cstdint>
#include <string_view>

// Converts the whole text, or fails (false, value untouched):
//   - leading spaces are skipped, then an optional + or -;
//   - then hexadecimal digits (either case) after $, x, X, 0x or 0X, whose
//     value fits in 32 bits and is taken as two's complement (FFFFFFFF is
//     -1; a minus sign negates it),
//   - or decimal digits whose signed value lies in -2147483648..2147483647;
//   - nothing may follow the last digit.
bool ConvertToInt32(std::string_view text, int32_t& value);

// The converted text, or the default when it does not convert.
int32_t ConvertToInt32Or(std::string_view text, int32_t defaultValue);

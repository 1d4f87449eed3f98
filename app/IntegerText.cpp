/*
 * Converts text to a signed 32-bit integer in one pass: spaces, sign, hexadecimal prefix, then
 * digits gathered into a 64-bit magnitude, with the sign applied last. The result is stored only
 * after the whole text is accepted.
 */
#include "app/IntegerText.h"

namespace {

int DigitValue(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hexadecimal && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hexadecimal && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool ConvertToInt32(std::string_view text, int32_t& value) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    bool hexadecimal = false;
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        hexadecimal = true;
        at += 1;
    } else if (at + 1 < text.size() && text[at] == '0' &&
               (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        hexadecimal = true;
        at += 2;
    }
    // A sign or prefix with no digits after it, such as - or $, fails here instead of reading as
    // 0.
    if (at == text.size()) {
        return false;
    }
    // The largest magnitude either form may reach before its sign is applied.
    const uint64_t limit = hexadecimal ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    const uint64_t base = hexadecimal ? 16 : 10;
    uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at], hexadecimal);
        if (digit < 0) {
            return false;
        }
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
        // Checking after each digit keeps the magnitude within 32 bits before the next
        // multiplication, so no length of text can overflow the 64-bit sum.
        if (magnitude > limit) {
            return false;
        }
    }
    // Two's complement throughout: the bit pattern, negated when the sign
    // asks for it, read as a signed value.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) {
        // Unsigned negation is defined for every pattern: 2147483648 maps to itself and reads as
        // -2147483648, and -$FFFFFFFF gives 1.
        bits = 0u - bits;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

int32_t ConvertToInt32Or(std::string_view text, int32_t defaultValue) {
    int32_t value = 0;
    return ConvertToInt32(text, value) ? value : defaultValue;
}

/*
 * Checks the conversion of setting texts to 32-bit integers, first directly and then through the
 * ini reader. ConversionCases pairs each text with its value, or with nothing where the conversion
 * must fail, and the first test runs both conversion functions over it. The second wraps each
 * shared SettingCase in a [main] section and reads it as an integer and as a flag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/IniFile.h"
#include "app/IntegerText.h"
#include "tests/foundation/SettingsCases.h"

namespace {

struct ConversionCase {
    std::string text;
    std::optional<int32_t> value;  // empty: the conversion fails
};

// Decimal texts must fit the signed range, while hexadecimal ones may use all 32 bits as a
// pattern: $FFFFFFFF is -1, and with a minus sign it becomes 1. -$80000000 stays INT32_MIN, since
// its negation wraps around to itself. $100000000 needs a 33rd bit and fails, but leading zeros do
// not count.
const ConversionCase ConversionCases[] = {
    // decimal, signs and blanks
    {"0", 0},
    {"300", 300},
    {"+42", 42},
    {"-42", -42},
    {"-0", 0},
    {"   17", 17},
    {"  -17", -17},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"0000000000002147483647", 2147483647},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    // each hexadecimal prefix, either letter case of digits
    {"$1F", 31},
    {"$1f", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1F", 31},
    {"-$1F", -31},
    {"+$1F", 31},
    {"-0x1F", -31},
    {"  $10", 16},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$7FFFFFFF", 2147483647},
    {"-$80000000", INT32_MIN},
    {"-$FFFFFFFF", 1},
    {"$00000000FF", 255},
    {"$100000000", std::nullopt},
    // nothing may follow the digits, and digits must be there
    {"300ms", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"$1G", std::nullopt},
    {"1F", std::nullopt},
    {"1.5", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"-$", std::nullopt},
    {"x", std::nullopt},
    {"0x", std::nullopt},
    {"- 1", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"$-1", std::nullopt},
    {"$$1", std::nullopt},
    {"0x$1", std::nullopt},
    {"\t5", std::nullopt},
    {std::string("5\0", 2), std::nullopt},
    // words are not numbers
    {"true", std::nullopt},
    {"false", std::nullopt},
    {"on", std::nullopt},
    {"off", std::nullopt},
};

TEST(IntegerText, ConvertsByTheRulesOfSettings) {
    for (const ConversionCase& c : ConversionCases) {
        // A marker that is no expected value in the table, so a failed conversion that writes to
        // its output is noticed.
        int32_t value = 12345;
        bool converted = ConvertToInt32(c.text, value);
        EXPECT_EQ(converted, c.value.has_value()) << "text \"" << c.text << "\"";
        if (c.value && converted) {
            EXPECT_EQ(value, *c.value) << "text \"" << c.text << "\"";
        }
        if (!c.value) {
            EXPECT_EQ(value, 12345) << "a failed conversion leaves the value: \"" << c.text << "\"";
            EXPECT_EQ(ConvertToInt32Or(c.text, -7), -7) << "text \"" << c.text << "\"";
        }
    }
}

TEST(IntegerText, SettingValuesReadThroughTheIniReader) {
    for (const SettingCase& c : SettingCases) {
        IniFile ini = IniFile::FromText("[main]\n" + c.line + "\n");
        EXPECT_EQ(ini.ReadInteger("main", "k", 300), c.integer) << c.line;
        EXPECT_EQ(ini.ReadBool("main", "k", true), c.flag) << c.line;
    }
}

}  // namespace

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The whole-number syntax of the delay entry, case by case.
#include "motor/whole_number.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct syntax_case {
    std::string text;
    std::optional<std::int64_t> value; // nothing: not a whole number
};

std::ostream& operator<<(std::ostream& out, const syntax_case& c)
{
    // Escaped, so that a failure names the exact bytes tried.
    out << '"';
    for (const char character : c.text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte < 0x7F)
            out << character;
        else
            out << "\\x" << std::hex << std::uppercase << int(byte) << std::dec;
    }
    return out << '"';
}

constexpr auto no = std::nullopt;

const syntax_case syntax_table[] = {
    // plain numbers, signs and zeros
    { "10", 10 },
    { " 007 ", 7 },
    { "+5", 5 },
    { "-5", -5 },
    { "-0", 0 },
    { "0", 0 },
    { "000000000000000000000000000000000042", 42 },
    // underscores between digits only, one at a time
    { "1_000", 1000 },
    { "0_1_000", 1000 },
    { "1__000", no },
    { "_1", no },
    { "1_", no },
    { "+_1", no },
    { "-_1", no },
    { "_", no },
    // not whole numbers
    { "", no },
    { "   ", no },
    { "2.5", no },
    { "1e3", no },
    { "0x10", no },
    { "5s", no },
    { "1 000", no },
    { "+", no },
    { "-", no },
    { "+-5", no },
    { "- 5", no },
    { "++5", no },
    { "5-", no },
    { "\xE2\x88\x92"
      "5",
        no }, // U+2212 MINUS SIGN is not "-"
    { "\xEF\xBC\x8B"
      "5",
        no }, // U+FF0B FULLWIDTH PLUS SIGN is not "+"
    // Unicode white space around the number
    { "\t12\n", 12 },
    { "\xC2\xA0"
      "12"
      "\xC2\xA0",
        12 }, // U+00A0 NO-BREAK SPACE
    { "\xE2\x80\x83"
      "12",
        12 }, // U+2003 EM SPACE
    { "12"
      "\xE3\x80\x80",
        12 }, // U+3000 IDEOGRAPHIC SPACE
    { "\r\v\f12 ", 12 },
    { "1"
      "\xC2\xA0"
      "2",
        no }, // white space inside
    // characters that look blank but are not white space
    { "\xE2\x80\x8B"
      "12",
        no }, // U+200B ZERO WIDTH SPACE
    { "\xEF\xBB\xBF"
      "12",
        no }, // U+FEFF BYTE ORDER MARK
    { "\x1C"
      "12",
        no }, // U+001C FILE SEPARATOR
    // digits of other scripts, mixed freely
    { "\xD9\xA3", 3 }, // ARABIC-INDIC DIGIT THREE
    { "1"
      "\xD9\xA3",
        13 },
    { "\xE0\xA5\xA8\xE0\xA5\xA6", 20 }, // DEVANAGARI 2 0
    { "\xEF\xBC\x91\xEF\xBC\x95", 15 }, // FULLWIDTH 1 5
    { "-\xEF\xBC\x91_\xEF\xBC\x90", -10 },
    // look like digits but are not decimal digits
    { "\xC2\xB2", no }, // SUPERSCRIPT TWO
    { "\xE2\x91\xA0", no }, // CIRCLED DIGIT ONE
    { "\xE2\x85\xA0", no }, // ROMAN NUMERAL ONE
    // the signed 64-bit range and one past each end
    { "9223372036854775807", INT64_MAX },
    { "9223372036854775808", no },
    { "-9223372036854775808", INT64_MIN },
    { "-9223372036854775809", no },
    { "+0009_223_372_036_854_775_807", INT64_MAX },
    { "18446744073709551616", no }, // would wrap an unsigned 64-bit accumulator to 0
    { "99999999999999999999999999", no },
    // bytes that are not valid UTF-8, and NUL
    { "1\xFF", no },
    { "\xC3", no },
    { "\xED\xA0\x80"
      "1",
        no }, // an encoded surrogate
    { "\xC0\xB1", no }, // overlong "1"
    { std::string("1\0"
                  "2",
          3),
        no },
    { std::string("12\0", 3), no },
};

class whole_number_test : public testing::TestWithParam<syntax_case> {};

TEST_P(whole_number_test, reads_as_expected)
{
    EXPECT_EQ(motor::read_whole_number(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(syntax, whole_number_test, testing::ValuesIn(syntax_table));

} // namespace

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The whole-number syntax of the delay entry, with ICU for white space and digits.
#include "motor/whole_number.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace motor {

namespace {

    // Decodes the whole text first, so that invalid UTF-8 anywhere rejects it.
    std::optional<std::vector<UChar32>> decode(std::string_view utf8)
    {
        std::vector<UChar32> code_points;
        code_points.reserve(utf8.size());
        const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
        const auto length = static_cast<int32_t>(utf8.size());
        if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            U8_NEXT(bytes, i, length, c); // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro
            if (c <= 0) // negative: ill-formed; zero: an embedded NUL
                return std::nullopt;
            code_points.push_back(c);
        }
        return code_points;
    }

    bool is_digit(UChar32 c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

} // namespace

std::optional<std::int64_t> read_whole_number(std::string_view utf8)
{
    const auto decoded = decode(utf8);
    if (!decoded)
        return std::nullopt;
    const std::vector<UChar32>& text = *decoded;

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && u_isUWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && u_isUWhiteSpace(text[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (text[begin] == U'+' || text[begin] == U'-')) {
        negative = text[begin] == U'-';
        ++begin;
    }
    if (begin == end || !is_digit(text[begin]) || !is_digit(text[end - 1]))
        return std::nullopt;

    // The magnitude of INT64_MIN is one more than INT64_MAX; unsigned holds both.
    const std::uint64_t limit = negative
        ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
        : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const UChar32 c = text[i];
        if (c == U'_') {
            // Digits stand on both sides: the first and last characters are digits, so only a
            // second underscore in a row can break the rule here.
            if (text[i + 1] == U'_')
                return std::nullopt;
            continue;
        }
        if (!is_digit(c))
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(u_charDigitValue(c));
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    // Negate in unsigned arithmetic: well defined, and exact for INT64_MIN.
    return static_cast<std::int64_t>(0 - magnitude);
}

} // namespace motor

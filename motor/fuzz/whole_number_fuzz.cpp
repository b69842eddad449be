// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// libFuzzer target for the reader of the delay entry. Checks properties, not only "no crash":
// the reader agrees with an independent reading of the syntax, a rejected text leaves the delay
// and the entry alone, and any int64 written with every allowed dressing reads back unchanged.
#include "motor/delay_setting.hpp"
#include "motor/display.hpp"
#include "motor/state.hpp"
#include "motor/whole_number.hpp"

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Prints the text as hex bytes, since it may hold control characters or malformed UTF-8, then
// aborts, which libFuzzer reports as a crash with the input that caused it.
[[noreturn]] void fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "property broken: %s; text (%zu bytes):", what, text.size());
    for (const char byte : text)
        std::fprintf(stderr, " %02X", static_cast<unsigned char>(byte));
    std::fprintf(stderr, "\n");
    std::abort();
}

// The syntax read a second way: decode with a different ICU path, spell every character as
// one ASCII stand-in, match a regular expression and let from_chars find the value and range.
std::optional<std::int64_t> independent_reading(std::string_view text)
{
    // UTF-16 never needs more units than UTF-8 has bytes; the extra unit leaves room for the
    // terminator and keeps the buffer non-empty for empty text.
    std::vector<UChar> utf16(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &length, text.data(),
        static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string spelled;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Advances i itself, by two units for a surrogate pair, so the loop header has no step.
        U16_NEXT(utf16.data(), i, length, c);
        if (c == 0)
            return std::nullopt;
        if (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE))
            spelled += ' ';
        else if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER)
            spelled += static_cast<char>('0' + u_charDigitValue(c));
        else if (c == '+' || c == '-' || c == '_')
            spelled += static_cast<char>(c);
        else
            spelled += '?';
    }
    static const std::regex whole_number(R"(^ *([+-]?)([0-9]+(_[0-9]+)*) *$)");
    std::smatch parts;
    if (!std::regex_match(spelled, parts, whole_number))
        return std::nullopt;
    // from_chars takes a minus but no plus, so only the minus is carried over.
    std::string digits = parts[1].str() == "-" ? "-" : "";
    for (const char c : parts[2].str())
        if (c != '_')
            digits += c;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value outside int64, such as 9223372036854775808, is rejected here although its syntax
    // matched.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

struct fake_entry {
    std::string text;
    bool cleared = false;
};
fake_entry entry;

// The lambdas capture nothing and share the global entry, so one installation serves every run.
void install_fake_window()
{
    motor::display = {
        .set_message_color = [](const std::string&) {},
        .set_message_text = [](const std::string&) {},
        .update_image = [] {},
        .read_timer_input = [] { return entry.text; },
        .clear_timer_input =
            [] {
                entry.cleared = true;
                entry.text.clear();
            },
        .wait = [](std::int64_t) {},
    };
}

// Runs the whole command on the text; value must be what read_whole_number returned for that same
// text, as it decides which outcome is expected.
void check_set_time(std::string_view text, std::optional<std::int64_t> value)
{
    if (text.empty())
        return; // only prints "Input is empty"
    // A known delay set beforehand, so that a rejected text that overwrote it would show.
    constexpr std::int64_t earlier = 4242;
    motor::timer = earlier;
    entry = { std::string(text), false };
    motor::set_time();
    if (value) {
        if (motor::timer != *value || !entry.cleared)
            fail("an accepted text did not set the delay and clear the entry", text);
        if (motor::message != "Timer was set in " + std::to_string(*value) + " seconds")
            fail("wrong confirmation", text);
    } else if (motor::timer != earlier || entry.cleared || entry.text != text) {
        fail("a rejected text changed the delay or the entry", text);
    }
}

// The unsafe macro does not check its argument, so c must be a valid code point, as the sums built
// from the tables are.
void append_utf8(std::string& out, UChar32 c)
{
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<std::size_t>(length));
}

// Zeros of decimal digit sets in several scripts; digit d of a set is zero + d.
constexpr UChar32 script_zeros[]
    = { U'0', 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0E50, 0xFF10, 0x104A0, 0x1D7CE };
constexpr UChar32 white_space[] = { 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
    0x2007, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000 };

template <std::size_t n> UChar32 pick(FuzzedDataProvider& input, const UChar32 (&from)[n])
{
    return from[input.ConsumeIntegralInRange<std::size_t>(0, n - 1)];
}

void check_dressed_number(FuzzedDataProvider& input)
{
    const auto value = input.ConsumeIntegral<std::int64_t>();
    std::string text;
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i)
        append_utf8(text, pick(input, white_space));
    if (value < 0)
        text += '-';
    else if (input.ConsumeBool())
        text += '+';
    // Negated as unsigned because the lowest int64 has no positive counterpart: it yields
    // 9223372036854775808 without signed overflow.
    const std::uint64_t magnitude
        = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::string(input.ConsumeIntegralInRange<std::size_t>(0, 4), '0')
        + std::to_string(magnitude);
    // An underscore goes only before a later digit, so it never comes first or last.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && input.ConsumeBool())
            text += '_';
        // Each digit picks its own script, so one number may mix several: 7 with zero 0x0660
        // becomes 0x0667.
        append_utf8(text, pick(input, script_zeros) + (digits[i] - '0'));
    }
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i)
        append_utf8(text, pick(input, white_space));
    // An empty optional also differs from value, so a refusal fails as well.
    if (motor::read_whole_number(text) != value)
        fail("a dressed number did not read back as itself", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once, so the fake window is installed on the first input only.
    static const bool ready = (install_fake_window(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = motor::read_whole_number(text);
    if (value != independent_reading(text))
        fail("the reader and the independent reading disagree", text);
    check_set_time(text, value);
    // The same bytes are used again, now as choices for building a valid number.
    FuzzedDataProvider input(data, size);
    check_dressed_number(input);
    return 0;
}

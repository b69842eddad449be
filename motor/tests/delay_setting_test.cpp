// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The "Set timer" command: what it confirms, refuses and leaves alone.
#include "motor/delay_setting.hpp"
#include "motor/direction_commands.hpp"
#include "motor/tests/recording_display.hpp"
#include "motor/tests/state_table.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using calls = std::vector<std::string>;

// The expected number stands twice, as a value and as text, because padding must be gone from
// both: " 007 " has to set the timer to 7 and show "7".
struct accepted_case {
    std::string entry;
    std::int64_t value;
    std::string shown; // the number as the confirmation shows it
};

// GoogleTest prints a failing parameter with this operator; the quotes keep leading and trailing
// spaces of the entry visible.
std::ostream& operator<<(std::ostream& out, const accepted_case& c)
{
    return out << '"' << c.entry << '"';
}

// The last row is the smallest 64-bit value; the same digits without the sign are one too large
// and stand among the refusals below.
const accepted_case accepted[] = {
    { "10", 10, "10" },
    { " 007 ", 7, "7" },
    { "1_000", 1000, "1000" },
    { "0_1_000", 1000, "1000" },
    { "+5", 5, "5" },
    { "-0", 0, "0" },
    { "1", 1, "1" },
    { "-1", -1, "-1" },
    { "-5", -5, "-5" },
    { "\xD9\xA3", 3, "3" },
    { "-9223372036854775808", INT64_MIN, "-9223372036854775808" },
};

class set_time_accepts : public testing::TestWithParam<accepted_case> {};

TEST_P(set_time_accepts, sets_timer_confirms_and_clears_the_entry)
{
    recording_display window;
    window.entry = GetParam().entry;
    motor::set_time();
    EXPECT_EQ(motor::timer, GetParam().value);
    const std::string confirmation = expected::confirmation_of(GetParam().shown);
    EXPECT_EQ(motor::message, confirmation);
    // The whole list is compared, so an extra or missing call fails too. Here the text comes
    // before the colour; a refusal sets the colour first.
    EXPECT_EQ(window.calls, (calls { "read", text(confirmation), "color skyblue", "clear" }));
    EXPECT_EQ(window.entry, "");
}

INSTANTIATE_TEST_SUITE_P(entries, set_time_accepts, testing::ValuesIn(accepted));

class set_time_refuses : public testing::TestWithParam<std::string> {};

TEST_P(set_time_refuses, warns_and_keeps_timer_and_entry)
{
    recording_display window;
    // 42 differs from the start-up delay of 0, so a refusal that reset the timer would show.
    motor::timer = 42;
    window.entry = GetParam();
    motor::set_time();
    EXPECT_EQ(motor::timer, 42);
    EXPECT_EQ(motor::message, expected::not_an_integer);
    EXPECT_EQ(window.calls, (calls { "read", "color yellow", text(expected::not_an_integer) }));
    EXPECT_EQ(window.entry, GetParam());
}

// Three spaces count as wrong text, not as an empty entry, and 9223372036854775808 is one above
// the largest signed 64-bit value.
INSTANTIATE_TEST_SUITE_P(entries, set_time_refuses,
    testing::Values("2.5", "   ", "1__000", "abc", "9223372036854775808", "1\xFF"));

TEST(set_time_empty, prints_one_line_and_changes_nothing_else)
{
    recording_display window;
    motor::timer = 42;
    motor::message = "earlier text";
    testing::internal::CaptureStdout();
    motor::set_time();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(expected::input_empty) + "\n");
    EXPECT_EQ(window.calls, calls { "read" });
    EXPECT_EQ(motor::timer, 42);
    EXPECT_EQ(motor::message, "earlier text");
}

// A full disk (or a closed pipe) is a failure of the command, reported by the caller; nothing
// else changes and the next press tries again.
TEST(set_time_empty, a_failed_write_is_a_failure_that_changes_nothing)
{
    recording_display window;
    motor::timer = 42;
    motor::message = "earlier text";
    const int saved = dup(STDOUT_FILENO);
    // Every write to /dev/full fails with ENOSPC, whose text ends the expected message.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, STDOUT_FILENO);
    close(full);
    // The error text is kept and compared once standard output is back: a failed check reports
    // there, and its report would be lost in /dev/full.
    std::string failure;
    try {
        motor::set_time();
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(failure,
        std::string("cannot write \"") + expected::input_empty
            + "\" to standard output: No space left on device");
    EXPECT_EQ(window.calls, calls { "read" });
    EXPECT_EQ(motor::timer, 42);
    EXPECT_EQ(motor::message, "earlier text");
}

TEST(set_time_then_start, next_start_waits_the_new_delay)
{
    recording_display window;
    window.entry = "10";
    motor::set_time();
    // Drops what set_time() recorded, so that front() below is the first call of forward().
    window.calls.clear();
    motor::forward();
    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front(), "wait 10");
}

} // namespace

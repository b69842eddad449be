// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The direction commands against the motor's state table, and what a failure leaves behind.
#include "motor/direction_commands.hpp"
#include "motor/tests/recording_display.hpp"
#include "motor/tests/state_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using calls = std::vector<std::string>;

struct table_case {
    std::string name;
    expected::state_row row;
    std::int64_t delay;
    calls seen; // every display operation and wait, in order
};

std::ostream& operator<<(std::ostream& out, const table_case& c) { return out << c.name; }

// Every row of the table, with no delay and with one: only a start waits, and before all else.
std::vector<table_case> table_cases()
{
    // Builds the calls in the order the commands make them: wait, colour, text, picture. A start
    // with delay 3 gives four entries, the same start with delay 0 gives three, and an answer that
    // changes nothing gives two.
    std::vector<table_case> cases;
    for (const expected::state_row& row : expected::state_table)
        for (const std::int64_t delay : { 0, 3 }) {
            calls seen;
            if (row.starts && delay > 0)
                seen.push_back("wait " + std::to_string(delay));
            seen.push_back(std::string("color ") + row.tone);
            seen.push_back(text(row.message));
            // A row without a picture is one that must leave the picture alone.
            if (row.picture != nullptr)
                seen.push_back(update_image(row.picture));
            // The name becomes part of the GoogleTest name, so it has to be unique and made of
            // letters, digits and underscores; the delay at its end tells the two cases of a row
            // apart.
            cases.push_back({ std::string(expected::name_of(row.pressed)) + "_while_"
                    + expected::name_of(row.found) + "_delay_" + std::to_string(delay),
                row, delay, seen });
        }
    return cases;
}

void run(expected::command pressed)
{
    switch (pressed) {
    case expected::command::forward:
        return motor::forward();
    case expected::command::stop:
        return motor::stop();
    case expected::command::reverse:
        return motor::reverse();
    }
}

class state_table_test : public testing::TestWithParam<table_case> {};

TEST_P(state_table_test, acts_as_the_table_says)
{
    const table_case& c = GetParam();
    recording_display window;
    // The flags are set directly instead of by an earlier command, so the display records nothing
    // but the command under test. At most one of them becomes true; both stay false for a motor at
    // rest.
    motor::Q1 = c.row.found == expected::motion::forward;
    motor::Q2 = c.row.found == expected::motion::reverse;
    motor::timer = c.delay;
    // No picture has this path, so both a wrong assignment and a missing one show in the check
    // below.
    motor::image_motor = "unchanged";

    run(c.row.pressed);

    EXPECT_EQ(window.calls, c.seen);
    EXPECT_EQ(motor::Q1, c.row.after == expected::motion::forward);
    EXPECT_EQ(motor::Q2, c.row.after == expected::motion::reverse);
    // The search cannot come back empty, since table_cases() puts a text entry in every list.
    const auto shown = std::find_if(
        c.seen.begin(), c.seen.end(), [](const std::string& s) { return s.starts_with("text "); });
    EXPECT_EQ("text " + motor::message, *shown) << "message holds what the line shows";
    // The picture is the last call of a command that changes it, so looking at the last entry is
    // enough; cutting the prefix off leaves the path that image_motor must hold.
    const bool picture_changed = c.seen.back().starts_with("update_image ");
    EXPECT_EQ(motor::image_motor,
        picture_changed ? c.seen.back().substr(std::string("update_image ").size()) : "unchanged");
    EXPECT_EQ(motor::timer, c.delay);
}

INSTANTIATE_TEST_SUITE_P(every_row, state_table_test, testing::ValuesIn(table_cases()),
    [](const auto& row) { return row.param.name; });

struct start_case {
    const char* name;
    void (*command)();
};
const start_case starts[] = { { "forward", motor::forward }, { "reverse", motor::reverse } };

// Runs each failure for both directions. The fixture is built anew for every test, so calls
// recorded by one do not reach the next.
class start_failure_test : public testing::TestWithParam<start_case> {
protected:
    recording_display window;
    // Text that no command writes, so that clearing the message would be noticed as well as
    // replacing it.
    void SetUp() override { motor::message = "earlier text"; }
    void expect_nothing_changed() const
    {
        EXPECT_FALSE(motor::Q1);
        EXPECT_FALSE(motor::Q2);
        EXPECT_EQ(motor::message, "earlier text");
        EXPECT_EQ(motor::image_motor, expected::idle_picture);
    }
};

TEST_P(start_failure_test, negative_delay_fails_before_anything_is_shown)
{
    motor::timer = -5;
    try {
        GetParam().command();
        // Reached only when the command returns without throwing.
        FAIL() << "a negative delay was waited";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("-5"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(window.calls.empty());
    expect_nothing_changed();
}

TEST_P(start_failure_test, failing_wait_changes_nothing)
{
    // Larger than a signed 32-bit integer can hold (2,147,483,647), so a delay narrowed on its way
    // to the wait would show in the recorded call.
    motor::timer = 4'000'000'000;
    window.wait_fails = true;
    EXPECT_THROW(GetParam().command(), std::runtime_error);
    EXPECT_EQ(window.calls, calls { "wait 4000000000" });
    expect_nothing_changed();
}

// A start sets its flag, message and picture path before it loads the picture, so this failure
// comes too late to undo them: the motor counts as running.
TEST_P(start_failure_test, failing_picture_leaves_new_state_and_message)
{
    window.picture_fails = true;
    EXPECT_THROW(GetParam().command(), std::runtime_error);
    // Colour, text and the failed picture; a delay of 0 adds no wait.
    EXPECT_EQ(window.calls.size(), 3u);
    EXPECT_TRUE(motor::Q1 != motor::Q2) << "exactly one direction is on";
    EXPECT_TRUE(motor::message.starts_with("Motor started moving"));
}

INSTANTIATE_TEST_SUITE_P(both_directions, start_failure_test, testing::ValuesIn(starts),
    [](const auto& row) { return std::string(row.param.name); });

TEST(stop_failure, failing_idle_picture_still_stops_the_motor)
{
    recording_display window;
    // With both flags off, stop() would answer "Motor already stopped" and not load a picture, so
    // nothing could fail.
    motor::Q1 = true;
    window.picture_fails = true;
    EXPECT_THROW(motor::stop(), std::runtime_error);
    EXPECT_FALSE(motor::Q1);
    EXPECT_FALSE(motor::Q2);
    EXPECT_EQ(motor::message, expected::motor_stopped);
    EXPECT_EQ(window.calls,
        (calls { "color skyblue", text(expected::motor_stopped),
            update_image(expected::idle_picture) }));
}

TEST(command_sequences, delay_applies_to_every_start_until_changed)
{
    recording_display window;
    motor::timer = 3;
    motor::forward();
    // The stop is needed: reverse() while the motor runs forward is refused without a wait.
    motor::stop();
    motor::reverse();
    EXPECT_EQ(window.calls,
        (calls { "wait 3", "color skyblue", text(expected::started_forward),
            update_image(expected::forward_picture), "color skyblue", text(expected::motor_stopped),
            update_image(expected::idle_picture), "wait 3", "color skyblue",
            text(expected::started_reverse), update_image(expected::reverse_picture) }));
    EXPECT_FALSE(motor::Q1);
    EXPECT_TRUE(motor::Q2);
}

TEST(command_sequences, negative_delay_blocks_starts_but_not_stop)
{
    recording_display window;
    motor::timer = -1;
    EXPECT_THROW(motor::forward(), std::runtime_error);
    EXPECT_THROW(motor::reverse(), std::runtime_error);
    // The refused starts left both flags off and recorded nothing, so the list holds just the
    // answer of a stop at rest, which does not look at the timer.
    motor::stop();
    EXPECT_EQ(window.calls, (calls { "color skyblue", text(expected::already_stopped) }));
}

TEST(initial_state, is_stopped_without_delay_or_message)
{
    // Every variable is spoiled first, so that one left out of init_state() keeps its wrong value
    // and fails its check.
    motor::Q1 = motor::Q2 = true;
    motor::timer = 9;
    motor::message = "x";
    motor::image_motor = "x";
    motor::message_color = motor::message_color2 = "x";
    motor::init_state();
    EXPECT_FALSE(motor::Q1);
    EXPECT_FALSE(motor::Q2);
    EXPECT_EQ(motor::timer, 0);
    EXPECT_EQ(motor::message, "");
    EXPECT_EQ(motor::image_motor, expected::idle_picture);
    EXPECT_EQ(motor::message_color, "skyblue");
    EXPECT_EQ(motor::message_color2, "yellow");
}

} // namespace

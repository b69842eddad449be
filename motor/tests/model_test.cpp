// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Model-based random testing: seeded random sequences of all four commands, with random entries,
// waits that fail and pictures that fail, checked after every step against a model of the state
// table written as data. MODEL_STEPS and MODEL_SEED (environment) set the length and the seed.
#include "motor/delay_setting.hpp"
#include "motor/direction_commands.hpp"
#include "motor/tests/recording_display.hpp"
#include "motor/tests/state_table.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using expected::motion;
// The first three values share their numbers with expected::command, so row_for can cast from one
// to the other; set_timer comes last, as 3, and has no counterpart there. The test draws a press
// as a number from 0 to 3.
enum class press { forward, stop, reverse, set_timer };
static_assert(int(press::forward) == int(expected::command::forward)
    && int(press::stop) == int(expected::command::stop)
    && int(press::reverse) == int(expected::command::reverse));

// Searches the table for the row with this press and this state; its nine rows cover each pairing
// of three presses with three states. The command must not be set_timer, which would match no row
// and abort: step_model deals with that press before it calls here.
const expected::state_row& row_for(press command, motion found)
{
    const auto pressed = static_cast<expected::command>(command);
    for (const expected::state_row& r : expected::state_table)
        if (r.pressed == pressed && r.found == found)
            return r;
    std::abort();
}

// Entries with the delay they stand for; nothing: not a whole number.
struct entry_case {
    const char* text;
    std::optional<std::int64_t> value;
};
// The values are written by hand, so the model does not lean on the program's own parser. Three
// blanks are a wrong entry, not an empty one: only a text of no characters takes the early return
// in step_model.
const entry_case entries[] = {
    { "0", 0 },
    { "3", 3 },
    { " 12 ", 12 },
    { "+7", 7 },
    { "-0", 0 },
    { "-2", -2 },
    { "1_0", 10 },
    { "\xD9\xA5", 5 },
    { "9223372036854775807", INT64_MAX },
    { "2.5", std::nullopt },
    { "abc", std::nullopt },
    { "   ", std::nullopt },
    { "1__0", std::nullopt },
    { "99999999999999999999", std::nullopt },
};

// What the program should hold; only the model's own rules change it.
struct model {
    motion state = motion::stopped;
    std::int64_t timer = 0;
    std::string message;
    // What is on screen, which falls behind the motor's state when a picture change fails.
    std::string picture = expected::idle_picture;
    std::string entry;
};

struct expectation {
    std::vector<std::string> calls;
    bool fails = false;
};

// Moves the model by one press and returns the calls the program must make, in order. A start that
// fails returns before the model is touched. Forward from stopped with a delay of 3 gives "wait
// 3", "color skyblue", the text and then the picture.
expectation step_model(model& m, press command, bool wait_fails, bool picture_fails)
{
    expectation e;
    if (command == press::set_timer) {
        e.calls.push_back("read");
        if (m.entry.empty())
            return e;
        std::optional<std::int64_t> value;
        for (const entry_case& c : entries)
            if (m.entry == c.text)
                value = c.value;
        // The order depends on the outcome: text before colour when the entry is accepted, colour
        // before text when it is refused. Only an accepted entry is cleared. "-2" is accepted here
        // and fails later, at the next start.
        if (value) {
            m.timer = *value;
            m.message = "Timer was set in " + std::to_string(*value) + " seconds";
            e.calls.insert(e.calls.end(), { "text " + m.message, "color skyblue", "clear" });
            m.entry.clear();
        } else {
            m.message = "Your input is not an integer";
            e.calls.insert(e.calls.end(), { "color yellow", "text " + m.message });
        }
        return e;
    }
    const expected::state_row& r = row_for(command, m.state);
    if (r.starts) {
        if (m.timer < 0) {
            e.fails = true;
            return e;
        }
        if (m.timer > 0) {
            e.calls.push_back("wait " + std::to_string(m.timer));
            if (wait_fails) {
                e.fails = true;
                return e;
            }
        }
    }
    // State and message change before the picture is tried, so a failed picture still leaves the
    // motor in its new state and only m.picture stays as it was.
    m.state = r.after;
    m.message = r.message;
    e.calls.push_back(std::string("color ") + r.tone);
    e.calls.push_back(text(r.message));
    if (r.picture) {
        e.calls.push_back(update_image(r.picture));
        e.fails = picture_fails;
        if (!picture_fails)
            m.picture = r.picture;
    }
    return e;
}

// An unset variable gives the fallback; a text that does not begin with a number gives 0, which
// for MODEL_STEPS means that no step runs.
std::uint64_t from_environment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(model_based, random_sequences_match_the_model)
{
    const std::uint64_t steps = from_environment("MODEL_STEPS", 20'000);
    const std::uint64_t seed = from_environment("MODEL_SEED", std::random_device {}());
    std::mt19937_64 random(seed);
    const auto chance
        = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };

    recording_display window;
    model m;
    // The picture on screen: it changes only when update_image succeeds.
    std::string shown = expected::idle_picture;
    // This hook runs before recording_display throws, so it has to look at picture_fails itself.
    window.on_update_image = [&] {
        if (!window.picture_fails)
            shown = motor::image_motor;
    };

    for (std::uint64_t step = 0; step < steps; ++step) {
        SCOPED_TRACE(
            "replay with MODEL_SEED=" + std::to_string(seed) + ", step " + std::to_string(step));
        const auto command = static_cast<press>(std::uniform_int_distribution<int>(0, 3)(random));
        if (command == press::set_timer) {
            const bool empty = chance(10);
            const auto& pick = entries[std::uniform_int_distribution<std::size_t>(
                0, std::size(entries) - 1)(random)];
            window.entry = m.entry = empty ? "" : pick.text;
        }
        // Keep delays small and mostly zero, so starts happen often.
        if (m.timer > 3 && chance(50)) {
            // This extra press runs on both sides, and its calls are not compared. It also
            // replaces an entry picked just above, so a set_timer press that follows finds the
            // entry empty.
            window.entry = m.entry = "0";
            window.calls.clear();
            motor::set_time();
            step_model(m, press::set_timer, false, false);
        }
        window.wait_fails = chance(10);
        window.picture_fails = chance(10);
        window.calls.clear();

        const expectation expected
            = step_model(m, command, window.wait_fails, window.picture_fails);
        bool failed = false;
        try {
            switch (command) {
            case press::forward:
                motor::forward();
                break;
            case press::stop:
                motor::stop();
                break;
            case press::reverse:
                motor::reverse();
                break;
            case press::set_timer:
                testing::internal::CaptureStdout();
                motor::set_time();
                testing::internal::GetCapturedStdout();
                break;
            }
        } catch (const std::runtime_error&) {
            failed = true;
        }

        // Stops at the first difference, since later steps would start from states that no longer
        // agree.
        ASSERT_EQ(window.calls, expected.calls);
        ASSERT_EQ(failed, expected.fails);
        ASSERT_EQ(motor::Q1, m.state == motion::forward);
        ASSERT_EQ(motor::Q2, m.state == motion::reverse);
        ASSERT_EQ(motor::timer, m.timer);
        ASSERT_EQ(motor::message, m.message);
        ASSERT_EQ(shown, m.picture);
        ASSERT_EQ(window.entry, m.entry);
    }
    std::printf("%llu steps, seed %llu\n", static_cast<unsigned long long>(steps),
        static_cast<unsigned long long>(seed));
}

} // namespace

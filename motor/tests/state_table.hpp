// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The motor's state table as the user must see it, for every suite that checks it; its texts
// and pictures are those of tests/expected/texts.json.
#pragma once

#include "tests/expected/texts.hpp"

#include <string>

namespace expected {

enum class command { forward, stop, reverse };
enum class motion { stopped, forward, reverse };

/// What a press does in a state: a start waits for the delay first; the message is shown in
/// its tone (colour first, then text), then the picture is changed, if the row changes it.
struct state_row {
    command pressed;
    motion found;
    bool starts;
    motion after;
    const char* message;
    const char* tone;
    const char* picture; // nullptr: left as it is
};

inline constexpr state_row state_table[] = {
    { command::forward, motion::stopped, true, motion::forward, started_forward, "skyblue",
        forward_picture },
    { command::forward, motion::reverse, false, motion::reverse, warning_a, "yellow", nullptr },
    { command::forward, motion::forward, false, motion::forward, already_forward, "skyblue",
        nullptr },
    { command::reverse, motion::stopped, true, motion::reverse, started_reverse, "skyblue",
        reverse_picture },
    { command::reverse, motion::forward, false, motion::forward, warning_b, "yellow", nullptr },
    { command::reverse, motion::reverse, false, motion::reverse, already_reverse, "skyblue",
        nullptr },
    { command::stop, motion::forward, false, motion::stopped, motor_stopped, "skyblue",
        idle_picture },
    { command::stop, motion::reverse, false, motion::stopped, motor_stopped, "skyblue",
        idle_picture },
    { command::stop, motion::stopped, false, motion::stopped, already_stopped, "skyblue", nullptr },
};

/// The delay's confirmation, its number shown as NUMBER.
inline std::string confirmation_of(const std::string& number)
{
    std::string text = timer_was_set;
    return text.replace(text.find("{}"), 2, number);
}

inline constexpr const char* pictures[] = { idle_picture, forward_picture, reverse_picture };

/// The picture shown in a state, and the button that brings the motor there from stopped.
inline constexpr const char* picture_of(motion state)
{
    return state == motion::forward ? forward_picture
        : state == motion::reverse  ? reverse_picture
                                    : idle_picture;
}

/// Names for test rows: "forward", "stop", "reverse"; "stopped", "forward", "reverse".
inline constexpr const char* name_of(command pressed)
{
    return pressed == command::forward ? "forward" : pressed == command::stop ? "stop" : "reverse";
}
inline constexpr const char* name_of(motion state)
{
    return state == motion::forward ? "forward" : state == motion::reverse ? "reverse" : "stopped";
}

} // namespace expected

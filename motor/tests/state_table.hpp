// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The motor's state table and its three-line warnings as the user must see them, written out
// once for every suite that checks them.
#pragma once

namespace expected {

/// "Move forward" refused while the motor runs in reverse.
inline constexpr const char* warning_a = "Motor already started moving reverse\n"
                                         "You have to stop it to change direction\n"
                                         "Otherwise, you can create a shortcut.";
/// "Reverse" refused while the motor runs forward.
inline constexpr const char* warning_b = "Motor already started moving forward\n"
                                         "You have to stop it to change direction\n"
                                         "Otherwise, you can create a shortcut.";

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
    { command::forward, motion::stopped, true, motion::forward, "Motor started moving forward",
        "skyblue", "Images/motorforward.png" },
    { command::forward, motion::reverse, false, motion::reverse, warning_a, "yellow", nullptr },
    { command::forward, motion::forward, false, motion::forward,
        "Motor already started moving forward", "skyblue", nullptr },
    { command::reverse, motion::stopped, true, motion::reverse, "Motor started moving in reverse",
        "skyblue", "Images/motorreverse.png" },
    { command::reverse, motion::forward, false, motion::forward, warning_b, "yellow", nullptr },
    { command::reverse, motion::reverse, false, motion::reverse,
        "Motor already started moving in reverse", "skyblue", nullptr },
    { command::stop, motion::forward, false, motion::stopped, "Motor stopped", "skyblue",
        "Images/motor.png" },
    { command::stop, motion::reverse, false, motion::stopped, "Motor stopped", "skyblue",
        "Images/motor.png" },
    { command::stop, motion::stopped, false, motion::stopped, "Motor already stopped", "skyblue",
        nullptr },
};

/// The picture shown in a state, and the button that brings the motor there from stopped.
inline constexpr const char* picture_of(motion state)
{
    return state == motion::forward ? "Images/motorforward.png"
        : state == motion::reverse  ? "Images/motorreverse.png"
                                    : "Images/motor.png";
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

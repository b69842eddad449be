// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The few operations through which the commands reach the window, and the blocking wait.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace motor {

/// Filled in by the window at start-up, or by a recording fake in tests. Any of them may throw;
/// the command then stops where it is and the exception goes on to the caller.
struct display_operations {
    std::function<void(const std::string& colour)> set_message_color;
    std::function<void(const std::string& text)> set_message_text;
    /// Loads the picture named by image_motor and shows it.
    std::function<void()> update_image;
    std::function<std::string()> read_timer_input;
    std::function<void()> clear_timer_input;
    /// Blocks for a positive number of seconds; throws if it cannot wait that long.
    std::function<void(std::int64_t seconds)> wait;
};

extern display_operations display;

} // namespace motor

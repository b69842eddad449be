// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The "Set timer" command.
#include "motor/delay_setting.hpp"

#include "motor/display.hpp"
#include "motor/line_output.hpp"
#include "motor/state.hpp"
#include "motor/whole_number.hpp"

#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace motor {

namespace {

    // Turns a nonzero error number from write_line into an exception, so a failed print reaches
    // the caller of set_time.
    void print_line(const std::string& line)
    {
        if (const int error = write_line(STDOUT_FILENO, line))
            throw std::runtime_error(
                "cannot write \"" + line + "\" to standard output: " + std::strerror(error));
    }

} // namespace

void set_time()
{
    const std::string text = display.read_timer_input();
    if (text.empty()) {
        print_line("Input is empty");
        return;
    }
    // The optional is tested, not the number, so a typed 0 is accepted and removes the delay.
    if (const auto seconds = read_whole_number(text)) {
        // Set before the display calls: if one of them throws, the new delay stays in force.
        timer = *seconds;
        message = "Timer was set in " + std::to_string(timer) + " seconds";
        display.set_message_text(message);
        display.set_message_color(message_color);
        // Cleared last, so the typed text survives when showing the confirmation throws.
        display.clear_timer_input();
    } else {
        message = "Your input is not an integer";
        display.set_message_color(message_color2);
        display.set_message_text(message);
    }
}

} // namespace motor

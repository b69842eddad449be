// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The "Set timer" command.
#include "delay_setting.hpp"

#include "display.hpp"
#include "state.hpp"
#include "whole_number.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace motor {

namespace {

    // One write of the whole line, unbuffered: it shows at once even when standard output is a
    // pipe, and a failed write leaves nothing behind to come out later.
    void print_line(const std::string& line)
    {
        const std::string text = line + "\n";
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::runtime_error("cannot write \"" + line
                    + "\" to standard output: " + std::strerror(n < 0 ? errno : EIO));
            written += static_cast<std::size_t>(n);
        }
    }

} // namespace

void set_time()
{
    const std::string text = display.read_timer_input();
    if (text.empty()) {
        print_line("Input is empty");
        return;
    }
    if (const auto seconds = read_whole_number(text)) {
        timer = *seconds;
        message = "Timer was set in " + std::to_string(timer) + " seconds";
        display.set_message_text(message);
        display.set_message_color(message_color);
        display.clear_timer_input();
    } else {
        message = "Your input is not an integer";
        display.set_message_color(message_color2);
        display.set_message_text(message);
    }
}

} // namespace motor

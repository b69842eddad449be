// The "Set timer" command.
#include "delay_setting.hpp"

#include "display.hpp"
#include "state.hpp"
#include "whole_number.hpp"

#include <cstdio>
#include <string>

namespace motor {

void set_time()
{
    const std::string text = display.read_timer_input();
    if (text.empty()) {
        // One write of the whole line, flushed now: it must show even when stdout is a pipe.
        std::fputs("Input is empty\n", stdout);
        std::fflush(stdout);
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

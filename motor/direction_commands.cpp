// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The direction commands: each reads the flags once and acts by the motor's state table.
#include "motor/direction_commands.hpp"

#include "motor/display.hpp"
#include "motor/state.hpp"

#include <stdexcept>
#include <string>

namespace motor {

namespace {

    const char* const refused_forward = "Motor already started moving reverse\n"
                                        "You have to stop it to change direction\n"
                                        "Otherwise, you can create a shortcut.";
    const char* const refused_reverse = "Motor already started moving forward\n"
                                        "You have to stop it to change direction\n"
                                        "Otherwise, you can create a shortcut.";

    // An answer that changes no state: it never waits and leaves the picture alone.
    void answer(const char* text, const std::string& tone)
    {
        message = text;
        display.set_message_color(tone);
        display.set_message_text(message);
    }

    // Fails before anything changes when the delay cannot be waited.
    void wait_for_delay()
    {
        if (timer < 0)
            throw std::runtime_error("cannot start the motor: the start-up delay of "
                + std::to_string(timer) + " seconds is negative");
        if (timer > 0)
            display.wait(timer);
    }

    void start(bool& flag, const char* started_text, const char* picture)
    {
        wait_for_delay();
        message = started_text;
        flag = true;
        display.set_message_color(message_color);
        display.set_message_text(message);
        image_motor = picture;
        display.update_image();
    }

} // namespace

void forward()
{
    if (Q2)
        answer(refused_forward, message_color2);
    else if (Q1)
        answer("Motor already started moving forward", message_color);
    else
        start(Q1, "Motor started moving forward", forward_picture);
}

void reverse()
{
    if (Q1)
        answer(refused_reverse, message_color2);
    else if (Q2)
        answer("Motor already started moving in reverse", message_color);
    else
        start(Q2, "Motor started moving in reverse", reverse_picture);
}

void stop()
{
    if (!Q1 && !Q2) {
        answer("Motor already stopped", message_color);
        return;
    }
    answer("Motor stopped", message_color);
    image_motor = idle_picture;
    try {
        display.update_image();
    } catch (...) {
        // The line already says "Motor stopped": the motor must not keep turning behind it.
        Q1 = Q2 = false;
        throw;
    }
    Q1 = Q2 = false;
}

} // namespace motor

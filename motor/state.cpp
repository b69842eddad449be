// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Storage and start-up values of the program-wide motor state.
#include "motor/state.hpp"

namespace motor {

bool Q1 = false;
bool Q2 = false;
std::int64_t timer = 0;
std::string message;
std::string image_motor = idle_picture;
std::string message_color = "skyblue";
std::string message_color2 = "yellow";

void init_state()
{
    Q1 = false;
    Q2 = false;
    message_color = "skyblue";
    message_color2 = "yellow";
    image_motor = idle_picture;
    timer = 0;
    message.clear();
}

} // namespace motor

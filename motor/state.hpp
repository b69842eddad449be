// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program-wide motor state shared by the commands and the window.
#pragma once

#include <cstdint>
#include <string>

namespace motor {

/// True while the motor runs forward.
extern bool Q1;
/// True while the motor runs in reverse.
extern bool Q2;
/// Seconds every start waits before the motor runs; may be negative until a start refuses it.
extern std::int64_t timer;
/// The text a command most recently put on the message line.
extern std::string message;
/// Relative path of the picture that belongs to the current state.
extern std::string image_motor;
/// The normal tone of the message line.
extern std::string message_color;
/// The warning tone of the message line.
extern std::string message_color2;

/// The pictures of the three states, relative to the program's folder.
inline constexpr const char* idle_picture = "Images/motor.png";
inline constexpr const char* forward_picture = "Images/motorforward.png";
inline constexpr const char* reverse_picture = "Images/motorreverse.png";

/// Gives every piece of state its start-up value: stopped, no delay, idle picture, no message.
void init_state();

} // namespace motor

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The three buttons that start, stop and reverse the motor, with the interlock between them.
#pragma once

namespace motor {

/// Starts the motor forward after the delay, unless it already turns (then only answers).
void forward();
/// Stops the motor; the flags are cleared even when the idle picture fails to load.
void stop();
/// Starts the motor in reverse after the delay, unless it already turns (then only answers).
void reverse();

} // namespace motor

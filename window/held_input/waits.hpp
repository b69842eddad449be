// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Waiting inside a command (a delayed start, a picture being read) while the window paints,
// with mouse, key and drop input held until the command is done.
#pragma once

#include <atomic>
#include <cstdint>

class QEventLoop;

/// Runs the event loop until done is set and loop quit, while the running command waits: the
/// window keeps painting, and mouse, key and drop input is held and carried out after the
/// command, in order with every other press. Throws program_ending if the program is told to
/// end first.
void hold_input_until(QEventLoop& loop, const std::atomic<bool>& done);

/// Blocks the running command for some seconds as hold_input_until does. Throws
/// std::runtime_error if the wait is longer than a timer allows.
void wait_seconds(std::int64_t seconds);

/// Blocks for some milliseconds as hold_input_until does.
void wait_milliseconds(int milliseconds);

/// Starts holding input during waits; closing the window during one ends the program at once.
/// Call once the application object exists; calling it again does nothing.
void install_input_holder();

/// Ends the program with status 0, also from inside a wait.
void end_program();

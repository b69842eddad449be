// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What the rest of the program uses of this folder: the buttons' commands run one at a time, in
// the order they were given, and a command that waits (a delayed start, a picture being read)
// lets the window paint while mouse, key and drop input is held until it is done.
#pragma once

#include <atomic>
#include <cstdint>

class QEventLoop;

/// Runs a command now or, while one is under way, after it and after every press made before
/// it. A failure is written to the error output as one line.
void run_command(void (*command)());

/// Blocks the running command for some seconds as hold_input_until does. Throws
/// std::runtime_error if the wait is longer than a timer allows.
void wait_seconds(std::int64_t seconds);

/// Runs the event loop until done is set and loop quit, while the running command waits: the
/// window keeps painting, and mouse, key and drop input is held and carried out after the
/// command, in order with every other press. Throws program_ending if the program is told to
/// end first.
void hold_input_until(QEventLoop& loop, const std::atomic<bool>& done);

/// Starts holding input during waits; closing the window during one ends the program at once.
/// Call once the application object exists; calling it again does nothing.
void install_input_holder();

/// Forgets every queued command and held press (closing, and the program's teardown).
void discard_pending_commands();

/// Ends the program with status 0, also from inside a wait.
void end_program();

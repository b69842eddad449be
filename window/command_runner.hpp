// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Runs the buttons' commands one at a time, in order, and keeps failures away from Qt.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

class QEventLoop;

/// Thrown out of a wait or a picture read when the window is closed or destroyed meanwhile:
/// the command stops where it is, nothing queued runs, and the program ends.
struct program_ending : std::exception {
    const char* what() const noexcept override { return "the program is ending"; }
};

/// Runs a command now or, while one is under way, after it and after every press made before
/// it. A failure is written to the error output as one line.
void run_command(void (*command)());

/// Runs the event loop until done is set and loop quit, while the running command waits: the
/// window keeps painting, and mouse and key input is held and carried out after the command,
/// in order with every other press. Throws program_ending if the program is told to end first.
void hold_input_until(QEventLoop& loop, const std::atomic<bool>& done);

/// Blocks the running command for some seconds as hold_input_until does. Throws
/// std::runtime_error if the wait is longer than a timer allows.
void wait_seconds(std::int64_t seconds);

/// Starts holding input during waits; closing the window during one ends the program at once.
/// Call once the application object exists; calling it again does nothing.
void install_input_holder();

/// Ends the program with status 0, also from inside a wait.
void end_program();

/// Forgets every held press and queued command (the program's teardown).
void discard_pending_commands();

/// Writes "motor-control: what" as one line on the error output, even after an earlier write
/// there failed.
void report_failure(const std::string& what);

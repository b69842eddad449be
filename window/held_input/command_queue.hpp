// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Runs the buttons' commands one at a time, in the order they were given, and keeps failures
// away from Qt.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

/// Thrown out of a wait or a picture read when the window is closed or destroyed meanwhile:
/// the command stops where it is, nothing queued runs, and the program ends.
struct program_ending : std::exception {
    const char* what() const noexcept override { return "the program is ending"; }
};

/// Queues something to be done after the running command, in turn with the commands queued
/// meanwhile (input held during a wait).
void run_after_command(std::function<void()> action);

/// How many actions have been queued so far: unchanged between two calls, nothing was queued
/// in between, and the last action queued is still the last one to run.
std::size_t actions_queued_so_far();

/// Whether what was queued is being carried out now (in a wait a command it started makes, too).
bool carrying_out_held_input();

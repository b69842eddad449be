// Runs the buttons' commands one at a time, in order, and keeps failures away from Qt.
#pragma once

#include <cstdint>

/// Runs a command now, or right after the one that is running if a command is under way (a
/// press that reaches us during a wait). A failure is written to the error output as one line.
void run_command(void (*command)());

/// Blocks the running command for some seconds while the window keeps painting; input is held
/// back until it is over. Throws std::runtime_error if the wait is longer than a timer allows.
void wait_seconds(std::int64_t seconds);

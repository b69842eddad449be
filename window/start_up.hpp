// The program's start-up, short of entering the event loop.
#pragma once

#include <QString>

/// Gives the state its start-up values, loads the idle picture from under program_folder, then
/// builds the dark window (not yet shown). Throws, before any window exists, if the idle
/// picture cannot be loaded.
void start_up(const QString& program_folder);

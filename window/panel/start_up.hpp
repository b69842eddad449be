// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's start-up, short of entering the event loop.
#pragma once

#include <string>

/// Gives the state its start-up values, loads the idle picture from under program_folder, then
/// builds the dark window (not yet shown). Throws, before any window exists, if the idle
/// picture cannot be loaded.
void start_up(const std::string& program_folder);

/// Shows the window. On Wayland, where Qt draws the title bar itself from the window's own title
/// only, it is given the title Qt already gives the compositor: the application's display name.
void show_window();

/// Deletes the window, forgets every widget, the display operations, queued presses and the
/// picture. Call while the application object still exists: by main, and after every test.
void tear_down();

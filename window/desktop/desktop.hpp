// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What the desktop is told, and what it is refused, where Qt leaves it out or gets it wrong:
// each function is defined in the file of this folder that its section names.
#pragma once

class QSize;
class QWidget;

// launch_feedback.cpp: the launcher's feedback (a spinner, a busy pointer) ended when the
// window shows.

/// Takes the launcher's startup id from Qt where Qt would end the feedback wrongly: an id
/// with spaces (GNOME's holds the menu entry's name), which Qt's X11 message leaves unquoted.
/// Call before the application object is made.
void take_launch_id_from_toolkit();

/// Shows the window and ends the launcher's feedback: on X11 for an id taken from Qt, on
/// Wayland for an X11-style id a launcher gave (GNOME 43 gives DESKTOP_STARTUP_ID, which Qt's
/// Wayland platform ignores; it takes XDG_ACTIVATION_TOKEN only).
void show_ending_launch_feedback(QWidget* window);

// title_bar.cpp: the title bar in the window's dark.

/// Asks the window manager for the dark variant of its title bar (on X11). Call before the
/// window is shown.
void ask_for_dark_title_bar(QWidget* window);

// full_screen.cpp: the fixed size kept in full screen too.

/// Takes the window out of full screen whenever the window manager puts it there.
void keep_out_of_full_screen(QWidget* window);

// screen_fit.cpp: the whole window on a small screen at a large scale.

/// Lowers the program's scale where a window of this size and its title bar would not fit the
/// screen at the desktop's scale, never below one screen pixel for each of the window's. Call
/// before any window is made.
void fit_scale_to_screen(QSize window);

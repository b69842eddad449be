// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Staying alive in whatever the program is started from and whatever happens to its window.
#pragma once

/// Opens /dev/null on any of the three standard descriptors that is closed, so that no file or
/// display connection opened later can take its number, and ignores SIGPIPE, so that writing
/// to a pipe nobody reads fails instead of killing the program. Call first thing in main.
void make_standard_streams_safe();

/// Ends the program (status 0) when another program destroys the window, as it does when the
/// window is closed. Call once the application object exists.
void end_when_window_destroyed();

/// Keeps the toolkit's own warnings and notes off the error output, which carries failure
/// reports only, unless QT_LOGGING_RULES asks for them.
void keep_toolkit_notes_off_error_output();

/// Whether the program runs as a Wayland client (Qt's wayland platform). Needs the application.
bool on_wayland();

/// Ends the process with STATUS once the program's own teardown is done, where the toolkit's
/// would not end or would not be safe: on Wayland, Qt 6.4's display teardown can wait forever
/// for its event thread when the window is closed soon after it appeared; and a picture reader
/// the program stopped waiting for may still post to the application object. Otherwise it
/// returns, and the toolkit tears down as usual. Call after tear_down(), while the
/// application object exists.
void end_before_toolkit_teardown(int status);

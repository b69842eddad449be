// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Staying alive in whatever the program is started from and whatever happens to its window.
#pragma once

#include <optional>
#include <string>

/// Opens /dev/null on any of the three standard descriptors that is closed, so that no file or
/// display connection opened later can take its number, and ignores SIGPIPE, so that writing
/// to a pipe nobody reads fails instead of killing the program. Call first thing in main.
void make_standard_streams_safe();

/// Ends the program (status 0) when another program destroys the window, as it does when the
/// window is closed. Call once the application object exists.
void end_when_window_destroyed();

struct xcb_connection_t;

/// Opens the X display as Qt will, before Qt, which aborts without one. Its connection stays
/// open until close(): an X server whose last client leaves resets and drops a connection
/// that arrives meanwhile, so Qt's own must open while this one still holds.
class display_check {
public:
    display_check();
    ~display_check();
    display_check(const display_check&) = delete;
    display_check& operator=(const display_check&) = delete;

    /// Why the display cannot be opened, or nothing when it can (or when another platform than
    /// X11 is to be used: Qt then says so itself).
    [[nodiscard]] const std::optional<std::string>& problem() const { return problem_; }

    /// Lets go of the connection; call once the application object has opened its own.
    void close();

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<std::string> problem_;
};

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

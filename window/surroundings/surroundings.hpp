// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What the program does when its surroundings misbehave, and the one log it keeps: each
// function is defined in the file of this folder that its section names.
#pragma once

#include <optional>
#include <string>

struct xcb_connection_t;

// failure_report.cpp: failures reported on the error output, the program's only log.

/// Writes "motor-control: what" as one line on the error output, even after an earlier write
/// there failed.
void report_failure(const std::string& what);

/// A file name as the bytes it is, made readable in a message: bytes that are not UTF-8 are
/// written as \xE9 and so on, instead of being dropped or replaced.
std::string readable(const std::string& file_name);

// standard_streams.cpp: standard streams a launcher closed, or a pipe nobody reads.

/// Opens /dev/null on any of the three standard descriptors that is closed, so that no file or
/// display connection opened later can take its number, and ignores SIGPIPE, so that writing
/// to a pipe nobody reads fails instead of killing the program. Call first thing in main.
void make_standard_streams_safe();

// open_files_limit.cpp: enough open files for the toolkit, asked for before it needs them.

/// Raises the limit on open files to what the program needs when the hard limit allows it;
/// otherwise says why the program cannot run. The toolkit aborts when it cannot open the pipes
/// and connections it needs; call first thing in main.
std::optional<std::string> open_files_problem();

// display_check.cpp: whether the display the toolkit will use can be reached.

/// Opens the display as Qt will, before Qt, which aborts without one: the X server, the
/// Wayland compositor, or either, as QT_QPA_PLATFORM and the session say. An X connection
/// stays open until close(): an X server whose last client leaves resets and drops a
/// connection that arrives meanwhile, so Qt's own must open while this one still holds.
class display_check {
public:
    display_check();
    ~display_check();
    display_check(const display_check&) = delete;
    display_check& operator=(const display_check&) = delete;

    /// Why no display can be opened or used (an X server of 256 colours, on which Qt's first
    /// paint crashes), or nothing when one can (or when a platform without a display server,
    /// such as offscreen, is asked for). When only Wayland serves, Qt is told to take it.
    [[nodiscard]] const std::optional<std::string>& problem() const { return problem_; }

    /// Lets go of the connection; call once the application object has opened its own.
    void close();

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<std::string> problem_;
};

// program_folder.cpp: where the program's own file lies, the folder its pictures are under.

/// The folder of the program's own file, links resolved, whatever bytes its name holds. Throws
/// std::runtime_error if it cannot be found.
std::string folder_of_program();

// toolkit_messages.cpp: the toolkit's own warnings and notes, kept off the error output.

/// Keeps the toolkit's own warnings and notes off the error output, which carries failure
/// reports only, unless QT_LOGGING_RULES asks for them. The warning after which Qt ends the
/// program because the display went away becomes one line saying so.
void keep_toolkit_notes_off_error_output();

// destroyed_window.cpp: the window destroyed by another program, behind the toolkit's back.

/// Ends the program (status 0) when another program destroys the window, as it does when the
/// window is closed. Call once the application object exists.
void end_when_window_destroyed();

// toolkit_teardown.cpp: ending where the toolkit's own teardown would not end, or not safely.

/// Whether the program runs as a Wayland client (Qt's wayland platform). Needs the application.
bool on_wayland();

/// Ends the process with STATUS once the program's own teardown is done, where the toolkit's
/// would not end or would not be safe: on Wayland, Qt 6.4's display teardown can wait forever
/// for its event thread when the window is closed soon after it appeared; and a picture reader
/// the program stopped waiting for may still post to the application object. Otherwise it
/// returns, and the toolkit tears down as usual. Call after tear_down(), while the
/// application object exists.
void end_before_toolkit_teardown(int status);

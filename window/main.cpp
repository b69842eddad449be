// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's entry: start up, show the window, run until it is closed.
#include "window/desktop/desktop.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"
#include "window/surroundings/surroundings.hpp"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <exception>

int main(int, char* argv[])
{
    // Before anything opens a file or the display connection.
    make_standard_streams_safe();
    if (const auto problem = open_files_problem()) {
        report_failure(*problem);
        return EXIT_FAILURE;
    }
    keep_toolkit_notes_off_error_output();
    display_check display;
    if (const auto& problem = display.problem()) {
        report_failure(*problem);
        return EXIT_FAILURE;
    }
    // The program takes no arguments: the toolkit sees only its name, so that no option
    // (-platform, -stylesheet, -reverse ...) changes it.
    int toolkit_argc = 1;
    char* toolkit_argv[] = { argv[0], nullptr };
    take_launch_id_from_toolkit();
    // Qt needs its application object before it can read a picture or find the program.
    QApplication app(toolkit_argc, toolkit_argv);
    display.close(); // Qt holds its own connection now
    try {
        start_up(folder_of_program());
    } catch (const std::exception& failure) {
        report_failure(failure.what());
        tear_down();
        return EXIT_FAILURE;
    }
    end_when_window_destroyed();
    show_window();
    const int status = app.exec();
    tear_down();
    end_before_toolkit_teardown(status);
    return status;
}

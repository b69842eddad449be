// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's entry: start up, show the window, run until it is closed.
#include "window/failure_report.hpp"
#include "window/start_up.hpp"
#include "window/surroundings.hpp"
#include "window/widgets.hpp"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <exception>

int main(int argc, char* argv[])
{
    // Before anything opens a file or the display connection.
    make_standard_streams_safe();
    // Qt needs its application object before it can read a picture or find the program.
    QApplication app(argc, argv);
    try {
        // applicationDirPath() resolves symbolic links to the executable on Linux.
        start_up(QCoreApplication::applicationDirPath());
    } catch (const std::exception& failure) {
        report_failure(failure.what());
        tear_down();
        return EXIT_FAILURE;
    }
    end_when_window_destroyed();
    root->show();
    const int status = app.exec();
    tear_down();
    return status;
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's entry: start up, show the window, run until it is closed.
#include "command_runner.hpp"
#include "pictures.hpp"
#include "start_up.hpp"
#include "state.hpp"
#include "surroundings.hpp"
#include "widgets.hpp"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The folder of the running program, links resolved, found before Qt is up; empty when the
// system does not tell.
QString executable_folder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(program.parent_path().string());
}

} // namespace

int main(int argc, char* argv[])
{
    // Before anything opens a file or the display connection.
    make_standard_streams_safe();
    // The idle picture is read on another thread while Qt connects to the display; start-up
    // takes the result if Qt finds the program in the same folder and the screen unscaled.
    const QString folder = executable_folder();
    early_read idle_read
        = folder.isEmpty() ? early_read {} : begin_early_read(folder, motor::idle_picture);
    QApplication app(argc, argv);
    try {
        // applicationDirPath() resolves symbolic links to the executable on Linux.
        start_up(QCoreApplication::applicationDirPath(), &idle_read);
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

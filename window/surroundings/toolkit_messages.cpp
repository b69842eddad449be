// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The toolkit's own warnings and notes, kept off the error output.
#include "window/surroundings/surroundings.hpp"

#include "window/surroundings/display_server.hpp"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Qt ends the program with status 1 after one of these warnings: the display server went away.
// The program ends at once, as Qt would, without running the toolkit's teardown against a
// connection that is gone.
void report_lost_display(const QString& text)
{
    std::string lost;
    if (text.startsWith(QLatin1String("The X11 connection broke")))
        lost = display_server_at("X server", "DISPLAY");
    else if (text.startsWith(QLatin1String("The Wayland connection")))
        lost = display_server_at("Wayland compositor", "WAYLAND_DISPLAY");
    else
        return;
    report_failure("lost the display: " + lost + " went away");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void keep_toolkit_notes_off_error_output()
{
    if (std::getenv("QT_LOGGING_RULES") != nullptr)
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) // Qt aborts after this: say why first
            report_failure(text.toStdString());
        else if (type == QtWarningMsg)
            report_lost_display(text);
    });
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Ending where the toolkit's own teardown would not end, or not safely.
#include "window/surroundings/surroundings.hpp"

#include "window/panel/pictures.hpp"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

bool on_wayland() { return QGuiApplication::platformName() == QStringLiteral("wayland"); }

void end_before_toolkit_teardown(int status)
{
    if (!on_wayland() && !picture_reads_under_way())
        return;
    // What the program wrote reaches its pipes. Only its own streams: flushing every stream
    // would wait for the lock of a picture file that a worker holds inside a stuck read.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

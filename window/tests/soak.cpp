// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Soak run: many state changes, each reading its picture from disk and painting the window, on
// the offscreen platform. Prints resident memory and time per change at checkpoints so that
// growth shows; under the asan preset LeakSanitizer checks for leaks at exit.
// Usage: soak [CHANGES]   (default 10000)
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long resident_kib()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    QTextStream lines(&status);
    for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine())
        if (line.startsWith("VmRSS:"))
            return line.section(' ', 1, -1, QString::SectionSkipEmpty).section(' ', 0, 0).toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long changes = argc > 1 ? std::atol(argv[1]) : 10000;
    start_up(SOURCE_FOLDER);
    root->show();
    QApplication::processEvents();

    using clock = std::chrono::steady_clock;
    auto since = clock::now();
    long since_change = 0;
    for (long change = 1; change <= changes; ++change) {
        (change % 2 ? forwardButton : stopButton)->click();
        root->repaint();
        if (change == 1000 || change % 10000 == 0 || change == changes) {
            const double micros
                = std::chrono::duration<double, std::micro>(clock::now() - since).count();
            std::printf("changes %7ld  resident %6ld KiB  %8.1f us per change\n", change,
                resident_kib(), micros / double(change - since_change));
            std::fflush(stdout);
            since = clock::now();
            since_change = change;
        }
    }
    tear_down();
    return 0;
}

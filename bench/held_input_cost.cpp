// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What input held during a wait costs: the heap bytes each held event takes, and the time to
// carry out 100,000 of them once the wait is over. Mouse presses and releases in the entry
// each take an entry of their own; one key pressed again and again shares one.
// Usage: held_input_cost [EVENTS]   (default 100000; the offscreen platform)
#include "window/held_input/held_input.hpp"
#include "window/panel/start_up.hpp"
#include "window/panel/widgets.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono;

long events = 100000;
bool same_key = false;
std::size_t heap_before_held = 0, heap_after_held = 0;
steady_clock::time_point wait_over;

std::size_t heap_in_use() { return mallinfo2().uordblks; }

// Sends the events while a wait holds input, then ends the wait.
void wait_holding_input()
{
    QTimer::singleShot(0, [] {
        QWindow* window = root->windowHandle();
        const QPoint left = timer_input->mapTo(root, QPoint(4, timer_input->height() / 2));
        heap_before_held = heap_in_use();
        for (long sent = 0; sent < events; sent += 2) {
            if (same_key) {
                QTest::keyClick(window, Qt::Key_X);
                continue;
            }
            const QPoint at = left + QPoint(static_cast<int>(sent % 50), 0);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        }
        heap_after_held = heap_in_use();
    });
    wait_seconds(1);
    wait_over = steady_clock::now();
}

void measure(const char* what)
{
    run_command(wait_holding_input); // returns once everything held has been carried out
    const double carried_out_ms
        = duration<double, std::milli>(steady_clock::now() - wait_over).count();
    const double bytes = static_cast<double>(heap_after_held - heap_before_held);
    std::printf("%s: %ld events held, heap %.0f bytes (%.1f an event), carried out in %.1f ms\n",
        what, events, bytes, bytes / static_cast<double>(events), carried_out_ms);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    events = argc > 1 ? std::atol(argv[1]) : events;
    start_up(SOURCE_FOLDER);
    root->show();
    if (!QTest::qWaitForWindowExposed(root))
        return EXIT_FAILURE;
    timer_input->setFocus();
    measure("mouse presses and releases in the entry");
    // On a button, which ignores the key: into the entry, each letter would lay out the whole
    // text again, which costs Qt's line edit the same held or not.
    stopButton->setFocus();
    same_key = true;
    measure("one key pressed again and again on a button");
    tear_down();
    return EXIT_SUCCESS;
}

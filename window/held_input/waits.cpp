// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// While a command waits the event loop runs, so that the window paints and can be closed, but a
// press must not act before the command is done. Mouse and key input for the window is queued
// with the commands that other routes (a screen reader's "press") start, and carried out
// afterwards in arrival order.
#include "window/held_input/waits.hpp"

#include "window/held_input/command_queue.hpp"
#include "window/held_input/held_input.hpp"
#include "window/held_input/input_holder.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QTimer>

#include <climits>
#include <stdexcept>
#include <string>

namespace {

QEventLoop* holding_loop = nullptr; // the loop of the wait under way, if any

// The input method asks whether the focus takes text when the focus changes, and when asked to
// ask again; in a wait while held input is carried out the answer is no
// (window/held_input/input_holder.cpp).
void input_method_asks_again()
{
    if (carrying_out_held_input())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

} // namespace

void hold_input_until(QEventLoop& loop, const std::atomic<bool>& done)
{
    QEventLoop* const outer = holding_loop;
    holding_loop = &loop;
    if (outer == nullptr)
        input_method_asks_again();
    loop.exec(); // returns at once if the program was already told to end
    holding_loop = outer;
    if (outer == nullptr)
        input_method_asks_again();
    if (!done)
        throw program_ending();
}

void wait_seconds(std::int64_t seconds)
{
    constexpr std::int64_t longest_wait = INT_MAX / 1000; // QTimer counts int milliseconds
    if (seconds < 0 || seconds > longest_wait)
        throw std::runtime_error("cannot start the motor: a start-up delay of "
            + std::to_string(seconds) + " seconds cannot be waited (the longest is "
            + std::to_string(longest_wait) + " seconds)");
    wait_milliseconds(static_cast<int>(seconds * 1000));
}

void wait_milliseconds(int milliseconds)
{
    QEventLoop loop;
    QTimer timer;
    std::atomic<bool> done { false };
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // the default coarse timer may be 5% off
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        done = true;
        loop.quit();
    });
    timer.start(milliseconds);
    hold_input_until(loop, done);
}

void install_input_holder()
{
    static QPointer<QObject> holder;
    if (holder)
        return;
    holder = new input_holder(qApp, [] { return holding_loop != nullptr; });
    qApp->installEventFilter(holder);
    // Outside a wait, Qt itself ends the event loop when the window closes.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, holder, [] {
        if (holding_loop != nullptr)
            end_program();
    });
}

void end_program()
{
    discard_pending_commands();
    if (holding_loop != nullptr)
        holding_loop->quit();
    QCoreApplication::exit(0);
}

// Serialised command execution and the wait of a delayed start.
#include "command_runner.hpp"

#include <QEventLoop>
#include <QTimer>

#include <climits>
#include <deque>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

std::deque<void (*)()> pending_commands;
bool command_running = false;

// An exception that reached Qt's event loop would abort the program.
void run_reporting_failure(void (*command)())
{
    try {
        command();
    } catch (const std::exception& failure) {
        std::cerr << "motor-control: " << failure.what() << std::endl;
    } catch (...) {
        std::cerr << "motor-control: a command failed for an unknown reason" << std::endl;
    }
}

} // namespace

void run_command(void (*command)())
{
    pending_commands.push_back(command);
    if (command_running)
        return;
    command_running = true;
    while (!pending_commands.empty()) {
        void (*next)() = pending_commands.front();
        pending_commands.pop_front();
        run_reporting_failure(next);
    }
    command_running = false;
}

void wait_seconds(std::int64_t seconds)
{
    constexpr std::int64_t longest_wait = INT_MAX / 1000; // QTimer counts int milliseconds
    if (seconds < 0 || seconds > longest_wait)
        throw std::runtime_error("cannot start the motor: a start-up delay of "
            + std::to_string(seconds) + " seconds cannot be waited (the longest is "
            + std::to_string(longest_wait) + " seconds)");
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // the default coarse timer may be 5% off
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(seconds * 1000));
    // Paint and other events go on; presses wait in Qt's queue and are run after the start.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// One command at a time: a press that comes while a command waits (for its delay, or for a
// picture being read) is queued with the input held meanwhile and carried out afterwards.
#include "window/held_input/command_queue.hpp"
#include "window/held_input/held_input.hpp"

#include "window/surroundings/surroundings.hpp"

#include <deque>

namespace {

// Commands and held input, in the order they came.
std::deque<std::function<void()>> pending;
std::size_t queued_so_far = 0;
bool command_running = false;
bool draining = false;

// An exception that reached Qt's event loop would abort the program.
void run_reporting_failure(void (*command)())
{
    command_running = true;
    try {
        command();
    } catch (const program_ending&) {
        pending.clear();
    } catch (const std::exception& failure) {
        report_failure(failure.what());
    } catch (...) {
        report_failure("a command failed for an unknown reason");
    }
    command_running = false;
}

// A held press that is carried out may start a command: it runs at once, before the next
// held press, since no command is running between two of them.
void drain_pending()
{
    draining = true;
    while (!pending.empty()) {
        const std::function<void()> next = std::move(pending.front());
        pending.pop_front();
        next();
    }
    draining = false;
}

} // namespace

void run_command(void (*command)())
{
    if (command_running) {
        run_after_command([command] { run_reporting_failure(command); });
        return;
    }
    run_reporting_failure(command);
    if (!draining)
        drain_pending();
}

// No limit: like input in a row shares one entry (window/held_input/input_holder.cpp), so what a
// wait holds grows with the presses a hand makes, at about 530 bytes each (bench/README.md).
void run_after_command(std::function<void()> action)
{
    pending.push_back(std::move(action));
    ++queued_so_far;
}

std::size_t actions_queued_so_far() { return queued_so_far; }

bool carrying_out_held_input() { return draining; }

void discard_pending_commands() { pending.clear(); }

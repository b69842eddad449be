// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A stand-in for the window that records every operation the commands make, in order.
#pragma once

#include "motor/display.hpp"
#include "motor/state.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

/// The records of a text shown on the message line and of a picture put up.
inline std::string text(const std::string& shown) { return "text " + shown; }
inline std::string update_image(const std::string& picture) { return "update_image " + picture; }

// Puts itself behind motor::display for its lifetime, so the commands under test reach these
// functions. A wait is only recorded, so even the longest delay takes no time. Keep one object
// alive at a time: a second would take over the display, and the end of either would empty it.
struct recording_display {
    std::vector<std::string> calls;
    std::string entry;
    bool wait_fails = false;
    bool picture_fails = false;
    std::function<void()> on_update_image = [] {};

    recording_display()
    {
        motor::init_state();
        motor::display = {
            .set_message_color = [this](const std::string& c) { calls.push_back("color " + c); },
            .set_message_text = [this](const std::string& t) { calls.push_back(text(t)); },
            .update_image =
                [this] {
                    // Recorded before the throw, so a failed picture still appears in calls. The
                    // name is read from motor::image_motor, which the command must have set by
                    // then.
                    calls.push_back(update_image(motor::image_motor));
                    on_update_image();
                    if (picture_fails)
                        throw std::runtime_error("cannot load /opt/motor/" + motor::image_motor);
                },
            .read_timer_input =
                [this] {
                    calls.push_back("read");
                    return entry;
                },
            .clear_timer_input =
                [this] {
                    calls.push_back("clear");
                    entry.clear();
                },
            .wait =
                [this](std::int64_t seconds) {
                    calls.push_back("wait " + std::to_string(seconds));
                    if (wait_fails)
                        throw std::runtime_error("cannot wait " + std::to_string(seconds));
                },
        };
    }
    // The functions in motor::display hold this object's address, so they must not outlive it.
    ~recording_display() { motor::display = {}; }
    // A copy's destructor would empty the display while the original was still in use.
    recording_display(const recording_display&) = delete;
    recording_display& operator=(const recording_display&) = delete;
};

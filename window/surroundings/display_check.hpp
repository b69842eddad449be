// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Whether the display the toolkit will use can be reached, asked before the toolkit asks.
#pragma once

#include <optional>
#include <string>

struct xcb_connection_t;

/// Opens the display as Qt will, before Qt, which aborts without one: the X server, the
/// Wayland compositor, or either, as QT_QPA_PLATFORM and the session say. An X connection
/// stays open until close(): an X server whose last client leaves resets and drops a
/// connection that arrives meanwhile, so Qt's own must open while this one still holds.
class display_check {
public:
    display_check();
    ~display_check();
    display_check(const display_check&) = delete;
    display_check& operator=(const display_check&) = delete;

    /// Why no display can be opened, or nothing when one can (or when a platform without a
    /// display server, such as offscreen, is asked for).
    [[nodiscard]] const std::optional<std::string>& problem() const { return problem_; }

    /// Lets go of the connection; call once the application object has opened its own.
    void close();

private:
    xcb_connection_t* connection_ = nullptr;
    std::optional<std::string> problem_;
};

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Whether the display the toolkit will use can be reached.
#include "window/surroundings/surroundings.hpp"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <cstdarg>
#include <cstdlib>
#include <string_view>

namespace {

std::string named(const char* variable, const char* what)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return std::string(variable) + " is not set";
    return std::string("the ") + what + " at " + variable + "=" + value + " cannot be reached";
}

bool wayland_reachable()
{
    // libwayland writes its own reasons on the error output, which carries ours only.
    wl_log_set_handler_client([](const char*, va_list) {});
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    wl_display_disconnect(display);
    return true;
}

} // namespace

display_check::display_check()
{
    // Qt takes the platforms QT_QPA_PLATFORM lists, in order; without it, X11, or Wayland
    // when WAYLAND_DISPLAY is set and no X display can be opened.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platforms = platform != nullptr ? platform : "";
    const bool x11 = platforms.empty() || platforms.find("xcb") != std::string_view::npos;
    const bool wayland = platforms.empty() ? std::getenv("WAYLAND_DISPLAY") != nullptr
                                           : platforms.find("wayland") != std::string_view::npos;
    if (!x11 && !wayland)
        return;
    std::string reasons;
    if (x11) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) == 0)
            return;
        close();
        reasons = named("DISPLAY", "X server");
    }
    if (wayland) {
        if (wayland_reachable())
            return;
        reasons += (reasons.empty() ? "" : "; ") + named("WAYLAND_DISPLAY", "Wayland compositor");
    }
    problem_ = "cannot open the display: " + reasons + " (is there a graphical session?)";
}

display_check::~display_check() { close(); }

void display_check::close()
{
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

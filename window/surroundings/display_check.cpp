// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Whether the display the toolkit will use can be reached.
#include "window/surroundings/surroundings.hpp"

#include "window/surroundings/display_server.hpp"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdlib>
#include <string_view>

namespace {

std::string named(const char* variable, const char* what, const std::string& why = {})
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return std::string(variable) + " is not set";
    return display_server_at(what, variable) + " cannot be reached"
        + (why.empty() ? "" : " (" + why + ")");
}

// libxcb writes the reason an X server refused the connection on the error output, which
// carries the program's own reports only; it is caught on a pipe and handed back instead.
xcb_connection_t* connect_quietly(int& screen_number, std::string& refusal)
{
    std::array<int, 2> ends {};
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return xcb_connect(nullptr, &screen_number);
    const int error_output = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    dup2(error_output, STDERR_FILENO);
    close(error_output);
    close(ends[1]);
    std::array<char, 512> said {};
    const ssize_t length = read(ends[0], said.data(), said.size());
    close(ends[0]);
    if (length > 0)
        refusal.assign(said.data(), std::size_t(length));
    while (!refusal.empty() && (refusal.back() == '\n' || refusal.back() == '\r'))
        refusal.pop_back();
    return connection;
}

// Qt's X11 backing store draws in the root visual's format, and crashes at the first paint
// where it has none: a display of 256 colours (8 bits, as some VNC servers give) has no such
// format.
std::optional<std::string> unusable_colours(xcb_connection_t* connection, int screen_number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screen_number && screens.rem > 0; ++skipped)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt; // Qt says so itself
    const xcb_screen_t& screen = *screens.data;
    xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&screen);
    for (; depths.rem > 0; xcb_depth_next(&depths)) {
        xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
        for (; visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id != screen.root_visual)
                continue;
            const bool true_colour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                || visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
            if (true_colour && depths.data->depth >= 15)
                return std::nullopt;
            return "cannot use the display: " + display_server_at("X server", "DISPLAY") + " shows "
                + std::to_string(depths.data->depth)
                + "-bit colour; the window needs 15-bit colour or more";
        }
    }
    return std::nullopt;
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
        int screen_number = 0;
        std::string refusal;
        connection_ = connect_quietly(screen_number, refusal);
        if (xcb_connection_has_error(connection_) == 0) {
            problem_ = unusable_colours(connection_, screen_number);
            return;
        }
        close();
        reasons = named("DISPLAY", "X server", refusal);
    }
    if (wayland) {
        if (wayland_reachable()) {
            // Qt would try the X server first too, and libxcb write why it refused.
            if (platforms.empty())
                setenv("QT_QPA_PLATFORM", "wayland", 1);
            return;
        }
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

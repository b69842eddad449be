// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Starts a program and reports, as seen from outside through the X server, when its first
// window is mapped and first painted, and its peak resident memory at that moment.
// Event-driven: it waits on CreateNotify, MapNotify and DAMAGE events, it never polls. Gives
// up after 20 seconds without a painted window; the program it started is ended on every path.
// Usage: first_frame PROGRAM [ARGUMENTS...]   prints "<milliseconds to first paint> <peak KiB>"
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Windows can go before DAMAGE watches them, and an InputOnly window (Qt makes some) cannot be
// watched at all: those errors are expected, and any other is said but not fatal.
int on_x_error(Display* display, XErrorEvent* error)
{
    if (error->error_code != BadMatch && error->error_code != BadWindow
        && error->error_code != BadDrawable) {
        char text[256];
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "first_frame: X error: %s\n", text);
    }
    return 0;
}

// Waits for the next X event until the deadline; false when it passes first.
bool next_event_before(
    Display* display, XEvent& event, std::chrono::steady_clock::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval timeout {};
        timeout.tv_sec = micros / 1000000;
        timeout.tv_usec = micros % 1000000;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
    }
    XNextEvent(display, &event);
    return true;
}

long peak_resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(on_x_error);
    const Window screen_root = DefaultRootWindow(display);
    XSelectInput(display, screen_root, SubstructureNotifyMask);
    XSync(display, False);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    // Damage is watched from the moment a window is created, so that no paint is missed.
    std::set<Window> mapped;
    const auto deadline = started + std::chrono::seconds(20);
    int status = 0;
    for (;;) {
        XEvent event;
        if (!next_event_before(display, event, deadline)) {
            std::fprintf(stderr, "first_frame: no window painted within 20 seconds\n");
            status = 1;
            break;
        }
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify) {
            mapped.insert(event.xmap.window);
        } else if (event.type == damage_event + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (mapped.count(damage->drawable) == 0)
                continue;
            const double ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - started)
                                  .count();
            std::printf("%.2f %ld\n", ms, peak_resident_kib(child));
            break;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return status;
}

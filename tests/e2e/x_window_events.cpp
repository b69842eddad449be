// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A small X client for the end-to-end tests, for what xdotool 3.2016 cannot do.
//   x_window_events close WINDOW_ID   asks the window to close, as a window manager's close
//                                     button does (WM_DELETE_WINDOW)
//   x_window_events watch-maps        prints "mapped 0x..." for every top-level window mapped
//                                     from now on, until it is killed, "startup MESSAGE" for
//                                     every startup notification message (the launcher's
//                                     feedback), and "mark" whenever the root's
//                                     X_WINDOW_EVENTS_MARK property is set: what it printed
//                                     before a mark came before the mark
//   x_window_events add-state WINDOW_ID STATE
//                                     asks the window manager to add a state to the window
//                                     (_NET_WM_STATE_FULLSCREEN ...), as wmctrl -b add does
//   x_window_events startup MESSAGE  sends a startup notification message, as a launcher that
//                                     shows feedback does ("new: ID=... NAME=...")
//   x_window_events key-presses WINDOW_ID KEYSYM COUNT
//                                     prints "watching", then ends once the window has had
//                                     COUNT presses of the key (a key held down: its repeats)
//   x_window_events buttons-up        ends once no pointer button is down as the server sees
//                                     it, or fails after 30 s (a click after 20,000 wheel
//                                     turns took 11 s under load). A window manager that focuses
//                                     on a click holds the pointer's events until it lets the
//                                     click through, while keys go on: keys typed before that
//                                     reach the program before the click, as they would from
//                                     a hand typing faster than the window manager.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A client message of 32-bit values about a window, sent to the window itself or to the root.
void send_about(Display* display, Window window, const char* type, long first, long second,
    long fourth, bool to_root)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[3] = fourth;
    XSendEvent(display, to_root ? DefaultRootWindow(display) : window, False,
        to_root ? SubstructureRedirectMask | SubstructureNotifyMask : NoEventMask, &event);
}

int close_window(Display* display, Window window)
{
    send_about(display, window, "WM_PROTOCOLS",
        static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime, 0, false);
    return 0;
}

// Adds the state (_NET_WM_STATE_FULLSCREEN, ...) as a pager or a script does (wmctrl -b add).
int add_state(Display* display, Window window, const char* state)
{
    constexpr long add = 1;
    constexpr long from_a_pager = 2;
    send_about(display, window, "_NET_WM_STATE", add,
        static_cast<long>(XInternAtom(display, state, False)), from_a_pager, true);
    return 0;
}

[[noreturn]] void watch_maps(Display* display)
{
    const Atom mark = XInternAtom(display, "X_WINDOW_EVENTS_MARK", False);
    // A startup notification message comes in pieces of 20 bytes, the first marked as such,
    // the last ending in a zero byte.
    const Atom message_begins = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom message_goes_on = XInternAtom(display, "_NET_STARTUP_INFO", False);
    std::string message;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            std::printf("mapped 0x%lx\n", event.xmap.window);
        else if (event.type == PropertyNotify && event.xproperty.atom == mark)
            std::printf("mark\n");
        else if (event.type == ClientMessage && event.xclient.format == 8
            && (event.xclient.message_type == message_begins
                || event.xclient.message_type == message_goes_on)) {
            if (event.xclient.message_type == message_begins)
                message.clear();
            const std::string piece(event.xclient.data.b, sizeof event.xclient.data.b);
            message += piece.substr(0, piece.find('\0'));
            if (piece.find('\0') != std::string::npos)
                std::printf("startup %s\n", message.c_str());
        }
        std::fflush(stdout);
    }
}

// In pieces of 20 bytes, the first marked as such, the last ending in a zero byte, from a window
// of the sender's.
int send_startup_message(Display* display, const std::string& text)
{
    const Window root = DefaultRootWindow(display);
    const Window from = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom message_begins = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom message_goes_on = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const std::string message = text + '\0';
    for (std::size_t at = 0; at < message.size(); at += 20) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = from;
        event.xclient.message_type = at == 0 ? message_begins : message_goes_on;
        event.xclient.format = 8;
        message.copy(event.xclient.data.b, 20, at);
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(display, from);
    return 0;
}

int await_key_presses(Display* display, Window window, const char* keysym, long count)
{
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysym));
    XSelectInput(display, window, KeyPressMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    while (count > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress && event.xkey.keycode == key)
            --count;
    }
    return 0;
}

int await_buttons_up(Display* display)
{
    constexpr unsigned any_button
        = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        unsigned buttons = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &buttons);
        if ((buttons & any_button) == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "x_window_events: a pointer button was still down after 30 s\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool watch = argc == 2 && std::strcmp(argv[1], "watch-maps") == 0;
    const bool presses = argc == 5 && std::strcmp(argv[1], "key-presses") == 0;
    const bool buttons_up = argc == 2 && std::strcmp(argv[1], "buttons-up") == 0;
    const bool startup = argc == 3 && std::strcmp(argv[1], "startup") == 0;
    const bool state = argc == 4 && std::strcmp(argv[1], "add-state") == 0;
    if (!close && !watch && !presses && !buttons_up && !startup && !state) {
        std::fprintf(stderr,
            "usage: x_window_events close WINDOW_ID | watch-maps | key-presses WINDOW_ID KEYSYM "
            "COUNT | buttons-up | startup MESSAGE | add-state WINDOW_ID STATE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x_window_events: cannot open the display\n");
        return 1;
    }
    if (watch)
        watch_maps(display);
    int status = 0;
    if (buttons_up)
        status = await_buttons_up(display);
    else if (startup)
        status = send_startup_message(display, argv[2]);
    else if (state)
        status = add_state(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
    else if (presses)
        status = await_key_presses(
            display, std::strtoul(argv[2], nullptr, 0), argv[3], std::strtol(argv[4], nullptr, 10));
    else
        status = close_window(display, std::strtoul(argv[2], nullptr, 0));
    XCloseDisplay(display); // also sends a close request on its way
    return status;
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The launcher's feedback ended when the window shows.
#include "window/desktop/desktop.hpp"

#include "window/desktop/x11_window.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray& taken_id()
{
    static QByteArray id;
    return id;
}

// The startup notification protocol reads a value up to the next space unless it is quoted;
// within quotes a backslash escapes the next character.
bool needs_quotes(const QByteArray& id)
{
    return id.contains(' ') || id.contains('"') || id.contains('\\');
}

QByteArray quoted(const QByteArray& value)
{
    QByteArray text = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

xcb_window_t root_of(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = reply != nullptr ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return root;
}

// Sent as the protocol asks: 20 bytes at a time, the first piece marked as a beginning, the
// message ending in a zero byte, from a window of the sender's.
void send_startup_message(xcb_connection_t* connection, xcb_window_t from, const QByteArray& text)
{
    const xcb_window_t root = root_of(connection, from);
    const xcb_atom_t begins = x11_atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t goes_on = x11_atom(connection, "_NET_STARTUP_INFO");
    const QByteArray message = text + '\0';
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? begins : goes_on;
        const qsizetype length = std::min<qsizetype>(20, message.size() - at);
        std::memcpy(event.data.data8, message.constData() + at, std::size_t(length));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
            reinterpret_cast<const char*>(&event));
    }
}

void end_on_x11(QWidget* window, const QByteArray& id)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) {
        window->show();
        return;
    }
    // Set before the window maps, as Qt does, for the window manager to tie the two together.
    set_x11_text_property(window, "_NET_STARTUP_ID", id);
    window->show();
    send_startup_message(connection, xcb_window_t(window->winId()), "remove: ID=" + quoted(id));
    xcb_flush(connection);
}

} // namespace

void take_launch_id_from_toolkit()
{
    const QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    if (!needs_quotes(id))
        return;
    taken_id() = id;
    qunsetenv("DESKTOP_STARTUP_ID");
}

void show_ending_launch_feedback(QWidget* window)
{
    const QByteArray id = taken_id().isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : taken_id();
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
        // Read when the window is made: a launcher's token, else its X11 id.
        if (qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN") && !id.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", id);
        qunsetenv("DESKTOP_STARTUP_ID");
        window->show();
        return;
    }
    if (taken_id().isEmpty()) { // Qt ends it itself
        window->show();
        return;
    }
    end_on_x11(window, taken_id());
}

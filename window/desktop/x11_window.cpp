// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/desktop/x11_window.hpp"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Changes window properties over the connection Qt already holds, looking up each name's atom with
// a blocking round trip, and does nothing where Qt runs without X11.
xcb_connection_t* x11_connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t x11_atom(xcb_connection_t* connection, const char* name)
{
    // The 0 (only_if_exists) has the server create an unknown name, so XCB_ATOM_NONE comes back
    // only when the request fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void set_x11_text_property(
    QWidget* window, const char* name, const QByteArray& value, const char* type)
{
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr)
        return;
    // Format 8 makes the length a count of bytes, sent without a terminating null; an error would
    // arrive later, through Qt's event queue.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
        x11_atom(connection, name), x11_atom(connection, type), 8, std::uint32_t(value.size()),
        value.constData());
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What this folder tells the X11 window manager about a window, through Qt's own connection.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

class QWidget;

/// Qt's connection to the X server, or null on another platform.
xcb_connection_t* x11_connection();

/// The atom of a name, or XCB_ATOM_NONE.
xcb_atom_t x11_atom(xcb_connection_t* connection, const char* name);

/// Sets a text property of the window's native window, which it makes if need be: of the type
/// named, UTF8_STRING unless told.
void set_x11_text_property(
    QWidget* window, const char* name, const QByteArray& value, const char* type = "UTF8_STRING");

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The colour scheme of the title bar a Wayland compositor draws, where it takes one from the
// window.
#pragma once

class QByteArray;
class QWindow;

/// Names to the compositor the colour scheme file to draw the window's title bar in, through KDE's
/// decoration palette protocol, once the compositor offers it (KWin does; others do not, and are
/// told nothing). Returns at once: the request goes out from Qt's event loop. Call once, on Qt's
/// wayland platform.
void name_decoration_palette(QWindow* window, const QByteArray& scheme_file);

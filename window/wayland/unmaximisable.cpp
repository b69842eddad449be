// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Qt 6.4's title bar on Wayland offers to maximise even a window of fixed size, and weston ends
// a client whose maximised window keeps its size; Qt would take the request back only after
// weston's next answer, so weston is told at once, in the same batch as the request.
#include "window/wayland/unmaximisable.hpp"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "wayland/xdg-shell-client-protocol.h"

void keep_from_maximising(QWindow* window)
{
    QObject::connect(window, &QWindow::windowStateChanged, window, [window] {
        if (!(window->windowStates() & Qt::WindowMaximized))
            return;
        auto* toplevel = static_cast<xdg_toplevel*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
                "xdg_toplevel", window));
        if (toplevel == nullptr) // not an xdg-shell window
            return;
        xdg_toplevel_unset_maximized(toplevel);
        window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
    });
}

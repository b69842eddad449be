// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Qt 6.4's title bar on Wayland offers to maximise any window, also one of fixed size, and
// a maximised window must fill the screen: weston ends a client whose window keeps its own
// size. Qt asks only for what differs from the compositor's last answer, so taking the request
// back through Qt would wait for that answer; the compositor is told directly instead, in the
// same batch as the request, and so never asks the window to fill the screen.
#include "window/unmaximisable.hpp"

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

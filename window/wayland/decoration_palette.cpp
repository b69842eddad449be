// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// KWin draws a Wayland window's title bar in the colours of the scheme file the window names
// through KDE's palette protocol, which Qt does not speak. The compositor's globals are read on
// Qt's own event queue, which Qt dispatches from its event loop: no round trip that a hung
// compositor could stop the program in.
#include "window/wayland/decoration_palette.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>
#include <cstring>

#include "wayland/server-decoration-palette-client-protocol.h"

namespace {

struct PaletteRequest {
    QPointer<QWindow> window; // gone if the window closes before the compositor answers
    QByteArray scheme_file;
};

PaletteRequest request;

void take_global(void* /*data*/, wl_registry* registry, std::uint32_t name, const char* interface,
    std::uint32_t /*version*/)
{
    if (std::strcmp(interface, org_kde_kwin_server_decoration_palette_manager_interface.name) != 0
        || request.window.isNull())
        return;
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
            "surface", request.window));
    if (surface == nullptr)
        return;
    auto* manager = static_cast<org_kde_kwin_server_decoration_palette_manager*>(wl_registry_bind(
        registry, name, &org_kde_kwin_server_decoration_palette_manager_interface, 1));
    // The palette is kept with the window: KWin goes back to the desktop's colours when it goes.
    org_kde_kwin_server_decoration_palette* palette
        = org_kde_kwin_server_decoration_palette_manager_create(manager, surface);
    org_kde_kwin_server_decoration_palette_set_palette(palette, request.scheme_file.constData());
    request.window.clear(); // named once
}

void forget_global(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener globals_listener { take_global, forget_global };

// Qt's connection to the compositor: public from Qt 6.5 on.
wl_display* compositor_connection()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
#endif
}

} // namespace

void name_decoration_palette(QWindow* window, const QByteArray& scheme_file)
{
    wl_display* display = compositor_connection();
    if (display == nullptr || window == nullptr)
        return;
    request = { window, scheme_file };
    wl_registry_add_listener(wl_display_get_registry(display), &globals_listener, nullptr);
}

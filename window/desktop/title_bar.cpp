// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A dark title bar over the dark window, where the window manager draws one on request.
#include "window/desktop/desktop.hpp"

#include "window/desktop/x11_window.hpp"
#include "window/surroundings/surroundings.hpp"
#include "window/wayland/decoration_palette.hpp"

#include <QFile>
#include <QStandardPaths>
#include <QWidget>

void ask_for_dark_title_bar(QWidget* window)
{
    // GTK's hint, which mutter (GNOME) and others follow with their theme's dark variant.
    set_x11_text_property(window, "_GTK_THEME_VARIANT", "dark");
    // KDE's: KWin draws the title bar in the colours of the scheme file the window names, on X11
    // as a STRING property. Breeze Dark is installed with KWin's own Breeze title bars.
    const QString dark_scheme = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("color-schemes/BreezeDark.colors"));
    if (dark_scheme.isEmpty())
        return;
    const QByteArray scheme_file = QFile::encodeName(dark_scheme);
    set_x11_text_property(window, "_KDE_NET_WM_COLOR_SCHEME", scheme_file, "STRING");
    if (on_wayland()) {
        window->winId(); // makes the window's native window, whose surface is named
        name_decoration_palette(window->windowHandle(), scheme_file);
    }
}

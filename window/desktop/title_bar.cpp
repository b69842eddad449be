// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A dark title bar over the dark window, where the window manager draws one on request.
#include "window/desktop/desktop.hpp"

#include "window/desktop/x11_window.hpp"

void ask_for_dark_title_bar(QWidget* window)
{
    // GTK's hint, which mutter (GNOME) and others follow with their theme's dark variant.
    set_x11_text_property(window, "_GTK_THEME_VARIANT", "dark");
}

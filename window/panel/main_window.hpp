// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Builds the control window and hands its display operations to the commands.
#pragma once

#include "motor/display.hpp"

#include <QSize>

/// The window's fixed size.
inline constexpr QSize window_size(650, 550);

/// Creates root and its widgets in their layout, with each button bound to its command.
/// The idle picture must already be in motor_img.
void create_window();

/// The display operations and the wait, acting on the widgets create_window made.
motor::display_operations window_display_operations();

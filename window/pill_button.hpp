// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Buttons with fully rounded ends, in a fill colour that darkens under the pointer.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

/// A button whose corner radius of 200 is drawn as half its height, whatever that becomes.
/// Colours are style sheet colours, such as "#1CB903" or "palette(button)".
QPushButton* make_pill_button(
    const QString& text, QWidget* parent, const QString& fill, const QString& hover_fill);

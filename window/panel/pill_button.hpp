// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Buttons with fully rounded ends, in a fill colour that darkens under the pointer.
#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

/// A button whose corner radius of 200 is drawn as half its height, whatever that becomes, in
/// fill (hover_fill under the pointer and while pressed), its label in a colour that reads on
/// each.
QPushButton* make_pill_button(
    const QString& text, QWidget* parent, const QColor& fill, const QColor& hover_fill);

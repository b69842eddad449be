// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Text colours chosen for their contrast with what lies behind them (WCAG 2 contrast ratio).
#pragma once

#include <QColor>

/// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& one, const QColor& other);

/// The theme's button text colour where it reads on fill at 4.5:1 or better (WCAG AA),
/// otherwise black or white, whichever reads better.
QColor readable_text_on(const QColor& fill);

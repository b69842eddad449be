// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's dark appearance.
#pragma once

#include <QFont>

/// Switches the whole application to the Fusion style with a dark palette.
void select_dark_appearance();

/// The font with its own family first, then stand-ins of its kind (sans-serif or serif) for a
/// system that lacks it: never a monospace face, whose wide letters would cut the lines.
QFont with_stand_ins(QFont font, QFont::StyleHint kind);

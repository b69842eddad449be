// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The program's dark appearance.
#pragma once

/// Switches the whole application to the Fusion style with a dark palette.
void select_dark_appearance();

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A window of fixed size that stays as it is when its Wayland title bar's maximise is pressed.
#pragma once

class QWindow;

/// Takes back at once every request to maximise the shown window. Call once it is shown on
/// Qt's wayland platform.
void keep_from_maximising(QWindow* window);

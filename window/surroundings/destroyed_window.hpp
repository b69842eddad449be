// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The window destroyed by another program, behind the toolkit's back.
#pragma once

/// Ends the program (status 0) when another program destroys the window, as it does when the
/// window is closed. Call once the application object exists.
void end_when_window_destroyed();

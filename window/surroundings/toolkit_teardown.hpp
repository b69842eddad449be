// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Ending where the toolkit's own teardown would not end, or would not be safe.
#pragma once

/// Whether the program runs as a Wayland client (Qt's wayland platform). Needs the application.
bool on_wayland();

/// Ends the process with STATUS once the program's own teardown is done, where the toolkit's
/// would not end or would not be safe: on Wayland, Qt 6.4's display teardown can wait forever
/// for its event thread when the window is closed soon after it appeared; and a picture reader
/// the program stopped waiting for may still post to the application object. Otherwise it
/// returns, and the toolkit tears down as usual. Call after tear_down(), while the
/// application object exists.
void end_before_toolkit_teardown(int status);

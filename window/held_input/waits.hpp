// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Waiting inside a command while the window paints, with input held until the command is done
// (the waits that held_input.hpp offers, and this one, which held input itself makes).
#pragma once

/// Blocks for some milliseconds as hold_input_until does.
void wait_milliseconds(int milliseconds);

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The "Set timer" command that takes the start-up delay from the entry.
#pragma once

namespace motor {

/// Makes a whole number typed in the entry the delay of every later start and clears the entry;
/// other text is refused in the warning tone; an empty entry only prints "Input is empty".
void set_time();

} // namespace motor

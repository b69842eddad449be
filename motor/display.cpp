// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Storage of the operations the window hands to the commands.
#include "motor/display.hpp"

namespace motor {

display_operations display;

} // namespace motor

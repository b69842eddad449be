// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The three-line warnings as the user must see them, written out once for all the tests.
#pragma once

namespace expected {

/// "Move forward" refused while the motor runs in reverse.
inline constexpr const char* warning_a = "Motor already started moving reverse\n"
                                         "You have to stop it to change direction\n"
                                         "Otherwise, you can create a shortcut.";
/// "Reverse" refused while the motor runs forward.
inline constexpr const char* warning_b = "Motor already started moving forward\n"
                                         "You have to stop it to change direction\n"
                                         "Otherwise, you can create a shortcut.";

} // namespace expected

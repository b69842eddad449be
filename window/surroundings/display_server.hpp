// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// How the program's reports name a display server: by the variable that points at it.
#pragma once

#include <cstdlib>
#include <string>

/// "the X server at DISPLAY=:1", for what ("X server") and the variable ("DISPLAY").
inline std::string display_server_at(const char* what, const char* variable)
{
    const char* value = std::getenv(variable);
    return std::string("the ") + what + " at " + variable + "=" + (value != nullptr ? value : "");
}

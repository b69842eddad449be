// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Enough open files for the toolkit, asked for before it needs them.
#include "window/surroundings/surroundings.hpp"

#include <sys/resource.h>

#include <algorithm>

std::optional<std::string> open_files_problem()
{
    // The window opens with 8 (the display, the toolkit's wake-up pipes, the standard streams);
    // a picture read, the accessibility bus and an input method each take more.
    constexpr rlim_t needed = 32;
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed)
        return std::nullopt;
    if (limit.rlim_max >= needed) {
        limit.rlim_cur = needed;
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return std::nullopt;
    }
    return "cannot start: at most " + std::to_string(std::max(limit.rlim_cur, limit.rlim_max))
        + " files may be open (ulimit -n), and the program needs " + std::to_string(needed);
}

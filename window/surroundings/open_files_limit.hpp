// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Enough open files for the toolkit, asked for before the toolkit needs them.
#pragma once

#include <optional>
#include <string>

/// Raises the limit on open files to what the program needs when the hard limit allows it;
/// otherwise says why the program cannot run. The toolkit aborts when it cannot open the pipes
/// and connections it needs; call first thing in main.
std::optional<std::string> open_files_problem();

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Writing a whole line to standard output or standard error without any buffering.
#pragma once

#include <string>

namespace motor {

/// Writes line and a newline to the descriptor at once, unbuffered, so that it shows even when
/// the descriptor is a pipe, and a failed write leaves nothing behind to come out later.
/// Returns 0, or the error number of the write that failed.
int write_line(int descriptor, const std::string& line);

} // namespace motor

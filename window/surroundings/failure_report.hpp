// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Failures reported on the error output, the program's only log.
#pragma once

#include <string>

/// Writes "motor-control: what" as one line on the error output, even after an earlier write
/// there failed.
void report_failure(const std::string& what);

/// A file name as the bytes it is, made readable in a message: bytes that are not UTF-8 are
/// written as \xE9 and so on, instead of being dropped or replaced.
std::string readable(const std::string& file_name);

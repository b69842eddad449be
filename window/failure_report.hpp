// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Failures reported on the error output, the program's only log.
#pragma once

#include <string>

/// Writes "motor-control: what" as one line on the error output, even after an earlier write
/// there failed.
void report_failure(const std::string& what);

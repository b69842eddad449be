// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "window/failure_report.hpp"

#include "motor/line_output.hpp"

#include <unistd.h>

void report_failure(const std::string& what)
{
    // Unbuffered, so that a failed write before (a closed pipe) cannot hold this one back;
    // when standard error itself fails there is nowhere left to say so.
    (void)motor::write_line(STDERR_FILENO, "motor-control: " + what);
}

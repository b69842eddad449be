// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Starting with standard streams a launcher closed, or writing to a pipe nobody reads.
#pragma once

/// Opens /dev/null on any of the three standard descriptors that is closed, so that no file or
/// display connection opened later can take its number, and ignores SIGPIPE, so that writing
/// to a pipe nobody reads fails instead of killing the program. Call first thing in main.
void make_standard_streams_safe();

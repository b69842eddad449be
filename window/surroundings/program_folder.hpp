// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Where the program's own file lies, the folder its pictures are found under.
#pragma once

#include <string>

/// The folder of the program's own file, links resolved, whatever bytes its name holds. Throws
/// std::runtime_error if it cannot be found.
std::string folder_of_program();

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Where the program's own file lies, the folder its pictures are under.
#include "window/surroundings/surroundings.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

std::string folder_of_program()
{
    // The kernel's link names the program's own file, links resolved, in the file system's
    // bytes: no conversion to text that could fail on a name that is not UTF-8.
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        throw std::runtime_error("cannot find the program's own folder: " + failure.message());
    if (!program.is_absolute() || !program.has_filename())
        throw std::runtime_error("cannot find the program's own folder: " + readable(program));
    return program.parent_path();
}

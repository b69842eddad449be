// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Standard streams a launcher closed, or a pipe nobody reads.
#include "window/surroundings/surroundings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

void make_standard_streams_safe()
{
    for (const int descriptor : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null",
                descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY); // takes the lowest free number
    std::signal(SIGPIPE, SIG_IGN);
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// What the program writes to its error output while a test looks.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

/// Sends the error output (descriptor 2, which the program writes to directly) to a temporary
/// file while it lives, and gives back what was written.
class captured_errors {
public:
    captured_errors()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    captured_errors(const captured_errors&) = delete;
    captured_errors& operator=(const captured_errors&) = delete;
    ~captured_errors()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::fclose(file_);
    }

    std::string text() const
    {
        std::string written;
        char buffer[4096];
        off_t at = 0;
        ssize_t got = 0;
        while ((got = pread(fileno(file_), buffer, sizeof buffer, at)) > 0) {
            written.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
        return written;
    }

private:
    std::FILE* file_ = std::tmpfile();
    int saved_ = -1;
};

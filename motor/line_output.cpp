// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "motor/line_output.hpp"

#include <unistd.h>

#include <cerrno>

namespace motor {

int write_line(int descriptor, const std::string& line)
{
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so each round resumes after the bytes already
        // written.
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero result sets no errno, so EIO stands in to end the loop.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace motor

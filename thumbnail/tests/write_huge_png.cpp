// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Writes a grey PNG of SIDE by SIDE pixels, white above and black below, for the end-to-end
// tests: a few megabytes of file that take seconds to read.
// Usage: write_huge_png PATH SIDE
#include "thumbnail/tests/png_writer.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: write_huge_png PATH SIDE\n";
        return 2;
    }
    const auto side = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    try {
        test_png::write_grey_rows(argv[1], side, side, [side](std::uint32_t y, unsigned char* row) {
            std::memset(row, y < side / 2 ? 255 : 0, side);
        });
    } catch (const std::exception& failure) {
        std::cerr << "write_huge_png: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

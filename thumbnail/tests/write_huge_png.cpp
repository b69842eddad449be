// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Writes huge PNG pictures for the end-to-end tests: a grey one of SIDE by SIDE pixels, white
// above and black below, a few megabytes of file that take seconds to read; or a black colour
// one of WIDTH by HEIGHT pixels, for one far wider than any screen.
// Usage: write_huge_png PATH SIDE
//        write_huge_png PATH WIDTH HEIGHT colour
#include "thumbnail/tests/png_writer.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const bool colour = argc == 5 && std::string(argv[4]) == "colour";
    if (argc != 3 && !colour) {
        std::cerr << "usage: write_huge_png PATH SIDE\n"
                     "       write_huge_png PATH WIDTH HEIGHT colour\n";
        return 2;
    }
    const auto number = [](const char* text) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    };
    const std::uint32_t side = number(argv[2]);
    try {
        if (colour)
            test_png::write(argv[1], side, number(argv[3]), { 2, 8 },
                [](std::uint32_t, std::uint32_t, std::uint16_t* s) { s[0] = s[1] = s[2] = 0; });
        else
            test_png::write_grey_rows(
                argv[1], side, side, [side](std::uint32_t y, unsigned char* row) {
                    std::memset(row, y < side / 2 ? 255 : 0, side);
                });
    } catch (const std::exception& failure) {
        std::cerr << "write_huge_png: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

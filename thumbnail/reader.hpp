// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Reading a PNG file of any size into a small square picture for display.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace thumbnail {

/// Why a picture could not be read, in plain words and without the path (the caller has it).
struct read_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Thrown when the read was cancelled before it was done.
struct read_cancelled : std::exception {
    const char* what() const noexcept override { return "the picture read was cancelled"; }
};

/// side by side pixels, row after row, each 0xAARRGGBB with premultiplied colour: the layout of
/// Qt's QImage::Format_ARGB32_Premultiplied, which a pixmap takes as it is.
using square_picture = std::vector<std::uint32_t>;

/// The most memory a read may take for a picture's rows, in bytes: one whose rows would take more
/// is refused before its first row is read (at 24 bytes a pixel, the most any kind takes, a
/// picture over 2,600,000 pixels wide).
inline constexpr std::uint64_t most_row_memory = 64'000'000;

/// Reads the PNG file at path averaged down (or up) to side by side pixels; a picture that is
/// not square is squashed to the square. Any colour type, bit depth and interlacing. Memory is
/// about one row of the file (at most twice it) plus the result, whatever the picture's height,
/// and at most most_row_memory for the rows. A
/// folder, named pipe, socket or device at path is refused without being opened for reading. Checks
/// cancelled between rows and chunks. Throws read_error or read_cancelled.
square_picture read_png(const std::string& path, int side, const std::atomic<bool>& cancelled);

/// The same from a stream open for reading, from where it stands.
square_picture read_png(std::FILE* file, int side, const std::atomic<bool>& cancelled);

} // namespace thumbnail

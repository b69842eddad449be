// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Reading a PNG file of any size row by row into a small square display picture.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

/// Why a picture could not be read, in plain words and without the path (the caller has it).
struct picture_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Thrown when the read was cancelled before it was done.
struct picture_read_cancelled : std::exception {
    const char* what() const noexcept override { return "the picture read was cancelled"; }
};

/// Opens the regular file at path for reading without ever blocking: a folder, named pipe,
/// socket or device is refused before it is opened. Returns the open descriptor.
/// Throws picture_error with the file system's reason.
int open_regular_file(const std::string& path);

/// Reads the PNG file at path and averages it into side by side pixels, premultiplied RGBA,
/// row after row (4 * side * side bytes). Any colour type, bit depth and interlacing; a picture
/// that is not square is squashed to the square. Memory is one row of the file plus the result,
/// whatever the picture's size. Checks cancelled between rows. Throws picture_error or
/// picture_read_cancelled.
std::vector<std::uint8_t> read_png_scaled(
    const std::string& path, int side, const std::atomic<bool>& cancelled);

/// The same for a PNG picture held in memory (size bytes at png), such as a built-in icon.
std::vector<std::uint8_t> read_png_in_memory_scaled(const void* png, std::size_t size, int side);

/// The same from a stream open for reading, from where it stands.
std::vector<std::uint8_t> read_png_stream_scaled(
    std::FILE* file, int side, const std::atomic<bool>& cancelled);

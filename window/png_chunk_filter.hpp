// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A stream for libspng that passes on only the chunks a picture needs for display.
#pragma once

#include <spng.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Hands libspng the file with every chunk it does not need for display left out: text,
// colour profiles, EXIF and unknown ancillary chunks are skipped with a seek, never read, so a
// picture carrying megabytes of them costs nothing. The signature is checked here, so that a
// file of another kind is named as such.
class chunk_filter {
public:
    explicit chunk_filter(std::FILE* file)
        : file_(file)
    {
    }

    /// Set when the stream itself found what is wrong; libspng's own reason otherwise.
    std::string failure;

    static int read(spng_ctx*, void* user, void* destination, std::size_t length)
    {
        return static_cast<chunk_filter*>(user)->fill(
            static_cast<std::uint8_t*>(destination), length);
    }

private:
    static constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

    std::FILE* file_;
    bool signature_checked_ = false;
    std::uint8_t pending_[8] {}; // a kept chunk's header, given out before its data
    std::size_t pending_size_ = 0;
    std::size_t pending_given_ = 0;
    std::uint64_t left_in_chunk_ = 0; // data and checksum of the kept chunk still to pass on

    static bool needed(const std::uint8_t* type);
    int fail(const std::string& reason);
    int read_exactly(std::uint8_t* destination, std::size_t length);
    int check_signature();
    // Reads chunk headers, seeking past unneeded chunks, until a needed one is pending.
    int next_needed_chunk();
    int fill(std::uint8_t* destination, std::size_t length);
};

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A stream for libspng that passes on only the chunks a picture needs for display.
#pragma once

#include <spng.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// Hands libspng the file with every chunk it does not need for display left out: text,
// colour profiles, EXIF and unknown ancillary chunks are skipped with a seek, never read, so a
// picture carrying megabytes of them costs nothing. The signature is checked here, so that a
// file of another kind is named as such, and so is each kept chunk's checksum, before libspng
// sees the chunk (libspng is told not to check them again). Reading stops once cancelled is set,
// also within a long run of chunks that are skipped.
namespace thumbnail {

class chunk_filter {
public:
    chunk_filter(std::FILE* file, const std::atomic<bool>& cancelled)
        : file_(file)
        , cancelled_(cancelled)
    {
    }

    /// Set when the stream itself found what is wrong; libspng's own reason otherwise.
    std::string failure;

    /// True once the stream stopped because the read was cancelled.
    [[nodiscard]] bool was_cancelled() const { return stopped_; }

    static int read(spng_ctx*, void* user, void* destination, std::size_t length)
    {
        return static_cast<chunk_filter*>(user)->fill(
            static_cast<std::uint8_t*>(destination), length);
    }

private:
    static constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

    std::FILE* file_;
    const std::atomic<bool>& cancelled_;
    bool stopped_ = false;
    bool signature_checked_ = false;
    bool first_chunk_passed_ = false;
    // Bytes read ahead and given out next: the signature, a kept chunk's header, or its
    // checksum once checked.
    std::uint8_t pending_[12] {};
    std::size_t pending_size_ = 0;
    std::size_t pending_given_ = 0;
    std::uint64_t data_left_ = 0; // data of the kept chunk still to pass on
    std::uint32_t crc_ = 0; // of the kept chunk's type and the data passed on so far

    static bool needed(const std::uint8_t* type);
    int fail(const std::string& reason);
    int read_exactly(std::uint8_t* destination, std::size_t length);
    void make_pending(const std::uint8_t* bytes, std::size_t size);
    int check_signature();
    // Reads chunk headers, seeking past unneeded chunks, until a needed one is pending.
    int next_needed_chunk();
    // Reads the kept chunk's stored checksum and compares it with the one worked out.
    int end_of_chunk_data();
    int fill(std::uint8_t* destination, std::size_t length);
};

} // namespace thumbnail

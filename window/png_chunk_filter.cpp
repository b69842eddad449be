// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "png_chunk_filter.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/types.h>

// Serves libspng's read requests as one continuous byte stream pieced together from the file.
// fill() hands out the pending signature or chunk header first, then that chunk's data and
// checksum, and looks for the next chunk only when both are used up. This keeps the bytes in file
// order however the requested lengths cut across chunks. Errors go back as libspng codes, with the
// reason kept in failure where fail() made them.
bool chunk_filter::needed(const std::uint8_t* type)
{
    // Bit 0x20 is the letter's case, and a capital marks a critical chunk: IDAT (0x49) is kept,
    // tEXt (0x74) is not. tRNS is ancillary but holds transparency.
    const bool critical = (type[0] & 0x20) == 0;
    return critical || std::memcmp(type, "tRNS", 4) == 0;
}

int chunk_filter::fail(const std::string& reason)
{
    failure = reason;
    return SPNG_IO_ERROR;
}

int chunk_filter::read_exactly(std::uint8_t* destination, std::size_t length)
{
    const std::size_t got = std::fread(destination, 1, length, file_);
    if (got == length)
        return 0;
    if (std::ferror(file_))
        return fail(std::strerror(errno));
    return SPNG_IO_EOF;
}

int chunk_filter::check_signature()
{
    std::uint8_t start[8];
    const std::size_t got = std::fread(start, 1, sizeof start, file_);
    if (got == 0 && std::feof(file_))
        return fail("the file is empty");
    // Only the bytes read are compared, so a file cut off inside the signature counts as ended
    // early, not as another kind.
    if (std::memcmp(start, signature, got) != 0)
        return fail("it is not a PNG picture");
    if (got < sizeof start)
        return SPNG_IO_EOF;
    std::memcpy(pending_, start, sizeof start);
    pending_size_ = sizeof start;
    pending_given_ = 0;
    signature_checked_ = true;
    return 0;
}

// Reads chunk headers, seeking past unneeded chunks, until a needed one is pending.
int chunk_filter::next_needed_chunk()
{
    for (;;) {
        std::uint8_t header[8];
        if (const int error = read_exactly(header, sizeof header))
            return error;
        const std::uint64_t length = std::uint64_t(header[0]) << 24 | std::uint64_t(header[1]) << 16
            | std::uint64_t(header[2]) << 8 | header[3];
        if (needed(header + 4)) {
            std::memcpy(pending_, header, sizeof header);
            pending_size_ = sizeof header;
            pending_given_ = 0;
            // The 4 is the checksum: a 13-byte IHDR leaves 17 bytes. In 64 bits the sum cannot
            // wrap.
            left_in_chunk_ = length + 4;
            return 0;
        }
        // Seeking beyond the end succeeds, so a cut-off chunk shows up at the next header read.
        if (fseeko(file_, static_cast<off_t>(length + 4), SEEK_CUR) != 0)
            return fail(std::strerror(errno));
    }
}

int chunk_filter::fill(std::uint8_t* destination, std::size_t length)
{
    if (!signature_checked_)
        if (const int error = check_signature())
            return error;
    while (length > 0) {
        if (pending_given_ < pending_size_) {
            const std::size_t n = std::min(length, pending_size_ - pending_given_);
            std::memcpy(destination, pending_ + pending_given_, n);
            pending_given_ += n;
            destination += n;
            length -= n;
        } else if (left_in_chunk_ > 0) {
            const std::size_t n
                = static_cast<std::size_t>(std::min<std::uint64_t>(length, left_in_chunk_));
            if (const int error = read_exactly(destination, n))
                return error;
            left_in_chunk_ -= n;
            destination += n;
            length -= n;
        } else if (const int error = next_needed_chunk()) {
            return error;
        }
    }
    return 0;
}

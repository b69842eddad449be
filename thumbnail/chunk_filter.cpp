// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "thumbnail/chunk_filter.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/types.h>

namespace {

// PNG stores its lengths and checksums as four bytes, most significant first.
std::uint32_t big_endian(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16
        | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

namespace thumbnail {

bool chunk_filter::needed(const std::uint8_t* type)
{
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
    // A short read without a stream error is a file cut off early; failure stays empty, so
    // libspng's own reason stands.
    if (std::ferror(file_))
        return fail(std::strerror(errno));
    return SPNG_IO_EOF;
}

// Replaces whatever was pending. Callers pass 8 bytes, which leaves room in the 12 for a checksum
// behind an empty chunk's header.
void chunk_filter::make_pending(const std::uint8_t* bytes, std::size_t size)
{
    std::memcpy(pending_, bytes, size);
    pending_size_ = size;
    pending_given_ = 0;
}

int chunk_filter::check_signature()
{
    std::uint8_t start[8];
    const std::size_t got = std::fread(start, 1, sizeof start, file_);
    if (got == 0 && std::feof(file_))
        return fail("the file is empty");
    // Compares only the bytes that came: a file of just the first three signature bytes passes
    // here and ends below as cut off, not as another kind.
    if (std::memcmp(start, signature, got) != 0)
        return fail("it is not a PNG picture");
    if (got < sizeof start)
        return SPNG_IO_EOF;
    make_pending(start, sizeof start);
    signature_checked_ = true;
    return 0;
}

// Reads chunk headers, seeking past unneeded chunks, until a needed one is pending.
int chunk_filter::next_needed_chunk()
{
    for (;;) {
        if (cancelled_.load(std::memory_order_relaxed)) {
            stopped_ = true;
            return SPNG_IO_ERROR;
        }
        std::uint8_t header[8];
        if (const int error = read_exactly(header, sizeof header))
            return error;
        const std::uint64_t length = big_endian(header);
        // The first chunk must be the header: passed on whatever it is, for libspng to judge,
        // so that the header is never taken from further on.
        if (needed(header + 4) || !first_chunk_passed_) {
            first_chunk_passed_ = true;
            make_pending(header, sizeof header);
            data_left_ = length;
            crc_ = static_cast<std::uint32_t>(crc32(0, header + 4, 4));
            return length == 0 ? end_of_chunk_data() : 0;
        }
        // A chunk may claim up to 2^31 - 1 bytes, past any file's end: a seek there succeeds,
        // and the next read finds the end.
        static_assert(sizeof(off_t) >= 8, "the build asks for 64-bit file offsets");
        if (fseeko(file_, static_cast<off_t>(length + 4), SEEK_CUR) != 0)
            return fail(std::strerror(errno));
    }
}

int chunk_filter::end_of_chunk_data()
{
    std::uint8_t stored[4];
    if (const int error = read_exactly(stored, sizeof stored))
        return error;
    if (big_endian(stored) != crc_)
        return fail("the file is damaged (a checksum does not match)");
    // After the header when the chunk has no data, otherwise alone.
    if (pending_given_ == pending_size_)
        pending_size_ = pending_given_ = 0;
    std::memcpy(pending_ + pending_size_, stored, sizeof stored);
    pending_size_ += sizeof stored;
    return 0;
}

// Serves pending bytes first, then chunk data, then looks for another chunk. A 13-byte IHDR goes
// out as 8, 13 and 4 bytes, however the calls divide them.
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
        } else if (data_left_ > 0) {
            const std::size_t n
                = static_cast<std::size_t>(std::min<std::uint64_t>(length, data_left_));
            if (const int error = read_exactly(destination, n))
                return error;
            crc_ = static_cast<std::uint32_t>(crc32(crc_, destination, static_cast<uInt>(n)));
            data_left_ -= n;
            destination += n;
            length -= n;
            // Checked along with the last data byte, so a mismatch fails the very call that asked
            // for it.
            if (data_left_ == 0)
                if (const int error = end_of_chunk_data())
                    return error;
        } else if (const int error = next_needed_chunk()) {
            return error;
        }
    }
    return 0;
}

} // namespace thumbnail

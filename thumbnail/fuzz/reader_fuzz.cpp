// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// libFuzzer target for the PNG reader, the one part of the program that reads files anybody can
// put in its way. Checks properties, not only "no crash": a read either fails with a reason in
// words or gives side by side premultiplied pixels, no colour above its alpha.
#include "thumbnail/reader.hpp"
#include "thumbnail/tests/png_writer.hpp"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// Every chunk's checksum made right, so that the fuzzer's changes reach the picture data instead
// of stopping at the first checksum (damaged checksums have their own tests).
std::vector<std::uint8_t> with_checksums_made_right(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> png(data, data + size);
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint64_t length = test_png::big_endian_at(&png[at]);
        if (at + 12 + length > png.size())
            break;
        const std::uint32_t crc = test_png::chunk_crc(&png[at + 4], length + 4);
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader holds a row of the picture, so a header claiming a row of gigabytes makes it
    // ask for gigabytes, rightly; such pictures are left out here, where memory is short.
    constexpr std::uint32_t largest_side = 1024;
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0
        && (test_png::big_endian_at(data + 16) > largest_side
            || test_png::big_endian_at(data + 20) > largest_side))
        return 0;
    constexpr int side = 7; // not a divisor of most sizes: rows and columns are shared out
    try {
        const std::vector<std::uint8_t> png = with_checksums_made_right(data, size);
        // The stream only reads; fmemopen's buffer is not const only because it could write.
        std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(png.data()), png.size(), "rb");
        if (stream == nullptr)
            fail("fmemopen failed");
        const std::atomic<bool> never { false };
        thumbnail::square_picture pixels;
        try {
            pixels = thumbnail::read_png(stream, side, never);
        } catch (...) {
            std::fclose(stream);
            throw;
        }
        std::fclose(stream);
        if (pixels.size() != std::size_t(side) * side)
            fail("the result is not side by side pixels");
        for (const std::uint32_t pixel : pixels) {
            const std::uint32_t alpha = pixel >> 24;
            for (const int shift : { 0, 8, 16 })
                if ((pixel >> shift & 0xFF) > alpha)
                    fail("a premultiplied colour exceeds its alpha");
        }
    } catch (const thumbnail::read_error& failure) {
        if (std::strlen(failure.what()) == 0)
            fail("a failure without a reason");
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Writes PNG files for tests, of any colour type, bit depth and size, interlaced or not,
// streaming row by row so that even a 40000 by 40000 picture costs only a row of memory.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_png {

struct format {
    int colour_type = 2; // 0 grey, 2 colour, 3 palette, 4 grey + alpha, 6 colour + alpha
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette = {};
    std::vector<std::uint8_t> transparency = {}; // the tRNS chunk's bytes, if any
    std::string text_bytes = {}; // a tEXt chunk of this content before the pixels, if any
};

/// Fills samples (as many as the colour type has channels, each in the bit depth's range) for
/// the pixel at x, y.
using pixel_source = std::function<void(std::uint32_t x, std::uint32_t y, std::uint16_t* samples)>;

inline int channels_of(int colour_type)
{
    switch (colour_type) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

inline std::string big_endian_text(std::uint32_t value)
{
    return { static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value) };
}

/// The four bytes at bytes as PNG stores a length or a checksum, most significant first.
inline std::uint32_t big_endian_at(const void* bytes)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

/// The checksum that follows a chunk's type and data (size bytes at type_and_data).
inline std::uint32_t chunk_crc(const void* type_and_data, std::size_t size)
{
    return static_cast<std::uint32_t>(
        crc32(0, static_cast<const Bytef*>(type_and_data), static_cast<uInt>(size)));
}

/// A whole chunk as it stands in a file: length, type, data and checksum.
inline std::string chunk_bytes(const char* type, const std::string& data)
{
    const std::string typed = std::string(type, 4) + data;
    return big_endian_text(static_cast<std::uint32_t>(data.size())) + typed
        + big_endian_text(chunk_crc(typed.data(), typed.size()));
}

class writer {
public:
    explicit writer(const std::string& path)
        : file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_)
            throw std::runtime_error("cannot write " + path);
    }
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;
    ~writer() { std::fclose(file_); }

    void bytes(const void* data, std::size_t size) { std::fwrite(data, 1, size, file_); }

    void chunk(const char* type, const std::string& data)
    {
        const std::string whole = chunk_bytes(type, data);
        bytes(whole.data(), whole.size());
    }

private:
    std::FILE* file_;
};

/// Compresses the rows that rows() feeds, as the picture's IDAT chunks.
class pixel_data {
public:
    explicit pixel_data(writer& out)
        : out_(out)
    {
        deflateInit(&stream_, 1);
    }
    pixel_data(const pixel_data&) = delete;
    pixel_data& operator=(const pixel_data&) = delete;
    ~pixel_data()
    {
        feed(nullptr, 0, true);
        deflateEnd(&stream_);
    }

    void feed(const unsigned char* data, std::size_t size, bool last = false)
    {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        do {
            stream_.next_out = compressed_.data();
            stream_.avail_out = static_cast<uInt>(compressed_.size());
            deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
            const std::size_t produced = compressed_.size() - stream_.avail_out;
            if (produced > 0)
                out_.chunk("IDAT",
                    std::string(reinterpret_cast<const char*>(compressed_.data()), produced));
        } while (stream_.avail_out == 0);
    }

private:
    writer& out_;
    z_stream stream_ {};
    std::vector<unsigned char> compressed_ = std::vector<unsigned char>(1 << 16);
};

inline void write_header(writer& out, std::uint32_t width, std::uint32_t height, const format& form)
{
    out.bytes("\x89PNG\r\n\x1a\n", 8);
    out.chunk("IHDR",
        big_endian_text(width) + big_endian_text(height)
            + std::string { static_cast<char>(form.bit_depth), static_cast<char>(form.colour_type),
                0, 0, static_cast<char>(form.interlaced ? 1 : 0) });
    if (!form.text_bytes.empty())
        out.chunk("tEXt", std::string("Comment") + '\0' + form.text_bytes);
    if (!form.palette.empty()) {
        std::string plte;
        for (const auto& entry : form.palette)
            plte.append(reinterpret_cast<const char*>(entry.data()), 3);
        out.chunk("PLTE", plte);
    }
    if (!form.transparency.empty())
        out.chunk("tRNS", std::string(form.transparency.begin(), form.transparency.end()));
}

/// Writes a width by height 8-bit grey PNG, not interlaced, a row at a time: fill(y, row)
/// sets the row's width bytes. Fast enough for pictures of billions of pixels.
inline void write_grey_rows(const std::string& path, std::uint32_t width, std::uint32_t height,
    const std::function<void(std::uint32_t y, unsigned char* row)>& fill)
{
    writer out(path);
    write_header(out, width, height, { 0, 8 });
    {
        pixel_data pixels(out);
        std::vector<unsigned char> row(std::size_t(width) + 1, 0); // filter byte, then pixels
        for (std::uint32_t y = 0; y < height; ++y) {
            fill(y, row.data() + 1);
            pixels.feed(row.data(), row.size());
        }
    }
    out.chunk("IEND", {});
}

/// Writes a width by height PNG whose pixels come from source.
inline void write(const std::string& path, std::uint32_t width, std::uint32_t height,
    const format& form, const pixel_source& source)
{
    writer out(path);
    write_header(out, width, height, form);

    const int channels = channels_of(form.colour_type);
    struct pass {
        std::uint32_t x0, dx, y0, dy;
    };
    const std::vector<pass> passes = form.interlaced
        ? std::vector<pass> { { 0, 8, 0, 8 }, { 4, 8, 0, 8 }, { 0, 4, 4, 8 }, { 2, 4, 0, 4 },
              { 0, 2, 2, 4 }, { 1, 2, 0, 2 }, { 0, 1, 1, 2 } }
        : std::vector<pass> { { 0, 1, 0, 1 } };
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(channels));
    std::vector<unsigned char> row;
    {
        pixel_data pixels(out);
        for (const pass& p : passes) {
            for (std::uint32_t y = p.y0; y < height; y += p.dy) {
                row.assign(1, 0); // filter: none
                std::uint32_t bit = 0;
                for (std::uint32_t x = p.x0; x < width; x += p.dx) {
                    source(x, y, samples.data());
                    for (int c = 0; c < channels; ++c) {
                        const std::uint16_t value = samples[static_cast<std::size_t>(c)];
                        if (form.bit_depth == 16) {
                            row.push_back(static_cast<unsigned char>(value >> 8));
                            row.push_back(static_cast<unsigned char>(value));
                        } else if (form.bit_depth == 8) {
                            row.push_back(static_cast<unsigned char>(value));
                        } else {
                            if (bit % 8 == 0)
                                row.push_back(0);
                            const unsigned shift = 8 - unsigned(form.bit_depth) - bit % 8;
                            row.back() = static_cast<unsigned char>(row.back() | (value << shift));
                            bit += static_cast<std::uint32_t>(form.bit_depth);
                        }
                    }
                }
                if (row.size() > 1) // a pass with no pixels in this row has no row at all
                    pixels.feed(row.data(), row.size());
            }
        }
    } // the compressed data ends before IEND
    out.chunk("IEND", {});
}

} // namespace test_png

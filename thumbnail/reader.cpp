// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A PNG reader that holds one row at a time: libspng decodes each row and its pixels are
// averaged at once into the square display picture.
#include "thumbnail/reader.hpp"

#include "thumbnail/area_average.hpp"
#include "thumbnail/chunk_filter.hpp"

#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace {

using thumbnail::area_average;
using thumbnail::chunk_filter;
using thumbnail::premultiplied;
using thumbnail::premultiply;
using thumbnail::read_cancelled;
using thumbnail::read_error;
using thumbnail::square_picture;

std::string system_reason(int error) { return std::strerror(error); }

// What stands at a path that is not a plain file, in the words a user knows.
const char* kind_of_non_file(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    if (S_ISCHR(mode))
        return "it is a character device, not a file";
    if (S_ISBLK(mode))
        return "it is a block device, not a file";
    return "it is not a regular file";
}

std::string decoder_reason(int error)
{
    switch (error) {
    case SPNG_ESIGNATURE:
        return "it is not a PNG picture";
    case SPNG_IO_EOF:
    case SPNG_EIDAT_TOO_SHORT:
        return "the file ends before the picture does (it is truncated)";
    case SPNG_IO_ERROR:
        return "the file could not be read";
    case SPNG_ECHUNK_CRC:
        return "the file is damaged (a checksum does not match)";
    case SPNG_EIDAT_STREAM:
    case SPNG_EZLIB:
        return "the file is damaged (its picture data cannot be unpacked)";
    case SPNG_EMEM:
        return "there is not enough memory to read it";
    default:
        return std::string("it is not a readable PNG picture (") + spng_strerror(error) + ")";
    }
}

// Opens the regular file at path without ever blocking: a folder, named pipe, socket or device
// is refused before it is opened for reading.
int open_regular_file(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        throw read_error(system_reason(errno));
    if (!S_ISREG(status.st_mode))
        throw read_error(kind_of_non_file(status.st_mode));
    // Non-blocking, so that a pipe put in the file's place after the check cannot hang us.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        throw read_error(system_reason(errno));
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        close(descriptor);
        throw read_error(
            S_ISREG(status.st_mode) ? system_reason(error) : kind_of_non_file(status.st_mode));
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

struct context_deleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The premultiplied colour of each value of a grey picture of up to 8 bits, or of each index
// of a palette picture, transparency applied.
using colour_table = std::array<premultiplied, 256>;

colour_table colour_table_of(spng_ctx* context, const spng_ihdr& header)
{
    colour_table table {};
    spng_trns transparency {};
    const bool has_transparency = spng_get_trns(context, &transparency) == 0;
    if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE) {
        const std::uint32_t most = (1U << header.bit_depth) - 1;
        for (std::uint32_t v = 0; v <= most; ++v) {
            const std::uint32_t grey = (v * 255 + most / 2) / most;
            const bool clear = has_transparency && transparency.gray == v;
            table[v] = premultiply(grey, grey, grey, clear ? 0 : 255);
        }
        return table;
    }
    spng_plte palette {};
    if (spng_get_plte(context, &palette) != 0)
        throw read_error("it is not a readable PNG picture (the palette is missing)");
    table.fill(premultiply(0, 0, 0, 255)); // an index past the palette shows black
    for (std::uint32_t i = 0; i < palette.n_entries && i < table.size(); ++i) {
        const spng_plte_entry& entry = palette.entries[i];
        const bool listed = has_transparency && i < transparency.n_type3_entries;
        table[i] = premultiply(
            entry.red, entry.green, entry.blue, listed ? transparency.type3_alpha[i] : 255U);
    }
    return table;
}

// Pixel x's value in a row of depth-bit values, the first in the top bits of a byte.
template <unsigned depth> std::uint32_t packed(const std::uint8_t* bytes, std::uint32_t x)
{
    const std::size_t bit = std::size_t(x) * depth;
    return (bytes[bit / 8] >> (8 - depth - bit % 8)) & ((1U << depth) - 1);
}

// Palette pictures and grey ones of up to 8 bits come in the file's own format, a value a pixel
// looked up in a table: libspng's RGBA would make a 1-bit row 32 times its size, and the shipped
// idle picture reads in 46% less time (bench/optimisations.md). Every other kind comes as libspng's
// RGBA.
bool looked_up(const spng_ihdr& header)
{
    return header.color_type == SPNG_COLOR_TYPE_INDEXED
        || (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE && header.bit_depth <= 8);
}

// The memory a read takes for the rows of a picture of this kind and width: the row as the
// reader takes it, and libspng's two rows of the file (the one before is kept to undo the
// filter), with an interlaced picture's whole row besides. In 64 bits, which a picture 2^31
// pixels wide needs.
std::uint64_t row_memory(const spng_ihdr& header)
{
    const std::uint64_t width = header.width;
    const std::uint64_t taken_row
        = looked_up(header) ? (width * header.bit_depth + 7) / 8 : width * 4;
    std::uint64_t channels = 1;
    if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR)
        channels = 3;
    else if (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA)
        channels = 2;
    else if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)
        channels = 4;
    const std::uint64_t file_row = (width * channels * header.bit_depth + 7) / 8 + 1;
    return taken_row * (header.interlace_method != 0 ? 2 : 1) + 2 * file_row;
}

// Calls average.add_row for a decoded row; an interlaced pass's row holds its pixels where they
// stand in the picture.
class row_adder {
public:
    row_adder(spng_ctx* context, const spng_ihdr& header, area_average& average)
        : header_(header)
        , average_(average)
    {
        spng_trns transparency {};
        opaque_grey_ = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE && header.bit_depth == 8
            && spng_get_trns(context, &transparency) != 0;
        if (looked_up_)
            table_ = colour_table_of(context, header);
    }

    void add(const spng_row_info& info, const std::uint8_t* bytes)
    {
        static constexpr std::array<std::array<std::uint32_t, 2>, 7> adam7_columns
            = { { { 0, 8 }, { 4, 8 }, { 0, 4 }, { 2, 4 }, { 0, 2 }, { 1, 2 }, { 0, 1 } } };
        const std::array<std::uint32_t, 2> columns = header_.interlace_method != 0
            ? adam7_columns[static_cast<std::size_t>(info.pass)]
            : std::array<std::uint32_t, 2> { 0, 1 };
        const auto add_pixels = [&](const auto& pixel) {
            average_.add_row(info.row_num, columns[0], columns[1], pixel);
        };
        const auto look_up = [&](auto value_of) {
            add_pixels([&](std::uint32_t x) { return table_[value_of(x)]; });
        };
        if (opaque_grey_)
            return add_pixels(
                [bytes](std::uint32_t x) { return thumbnail::opaque_grey { bytes[x] }; });
        if (!looked_up_)
            return add_pixels([bytes](std::uint32_t x) {
                const std::uint8_t* rgba = bytes + std::size_t(x) * 4;
                return premultiply(rgba[0], rgba[1], rgba[2], rgba[3]);
            });
        switch (header_.bit_depth) {
        case 1:
            return look_up([bytes](std::uint32_t x) { return packed<1>(bytes, x); });
        case 2:
            return look_up([bytes](std::uint32_t x) { return packed<2>(bytes, x); });
        case 4:
            return look_up([bytes](std::uint32_t x) { return packed<4>(bytes, x); });
        default:
            return look_up([bytes](std::uint32_t x) { return std::uint32_t { bytes[x] }; });
        }
    }

private:
    spng_ihdr header_;
    area_average& average_;
    bool looked_up_ = looked_up(header_);
    bool opaque_grey_ = false;
    colour_table table_ {};
};

square_picture read_stream(std::FILE* file, int side, const std::atomic<bool>& cancelled)
{
    chunk_filter stream(file, cancelled);
    const std::unique_ptr<spng_ctx, context_deleter> context(spng_ctx_new(0));
    if (!context)
        throw std::bad_alloc();
    const auto check = [&stream](int error) {
        if (stream.was_cancelled())
            throw read_cancelled();
        if (error != 0)
            throw read_error(stream.failure.empty() ? decoder_reason(error) : stream.failure);
    };
    check(spng_set_png_stream(context.get(), chunk_filter::read, &stream));
    // The stream has checked every chunk's checksum already. Told so for ancillary chunks,
    // libspng 0.7 skips its own check for every chunk, yet still checks the picture data's
    // Adler-32, which it would not if told so for critical ones.
    check(spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_USE));

    spng_ihdr header {};
    check(spng_get_ihdr(context.get(), &header));
    // Known before a row is read: a picture that would take more is refused, not begun.
    const std::uint64_t needed = row_memory(header);
    if (needed > thumbnail::most_row_memory)
        throw read_error("it is too wide: its rows would take "
            + std::to_string((needed + 999'999) / 1'000'000)
            + " MB of memory to read, and a picture may take "
            + std::to_string(thumbnail::most_row_memory / 1'000'000) + " MB");
    const auto display_side = static_cast<std::uint32_t>(side);
    area_average average(header.width, header.height, display_side, header.interlace_method == 0);
    const bool own_format = looked_up(header);
    check(spng_decode_image(context.get(), nullptr, 0, own_format ? SPNG_FMT_PNG : SPNG_FMT_RGBA8,
        SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE));
    row_adder rows(context.get(), header, average);
    std::vector<std::uint8_t> row(own_format
            ? (std::size_t(header.width) * header.bit_depth + 7) / 8
            : std::size_t(header.width) * 4);
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            throw read_cancelled();
        // The last row comes with the end, unless the passes after it are empty (an interlaced
        // picture one row high): then the end comes alone, with no row to add.
        spng_row_info info {};
        const int info_error = spng_get_row_info(context.get(), &info);
        if (info_error == SPNG_EOI)
            return average.result();
        check(info_error);
        const int error = spng_decode_row(context.get(), row.data(), row.size());
        if (error != SPNG_EOI)
            check(error);
        rows.add(info, row.data());
        if (error == SPNG_EOI)
            return average.result();
    }
}

} // namespace

namespace thumbnail {

square_picture read_png(std::FILE* file, int side, const std::atomic<bool>& cancelled)
{
    try {
        return read_stream(file, side, cancelled);
    } catch (const std::bad_alloc&) {
        throw read_error("there is not enough memory to read it");
    }
}

square_picture read_png(const std::string& path, int side, const std::atomic<bool>& cancelled)
{
    const int descriptor = open_regular_file(path);
    const std::unique_ptr<std::FILE, file_closer> file(fdopen(descriptor, "rb"));
    if (!file) {
        const int error = errno;
        close(descriptor);
        throw read_error(system_reason(error));
    }
    return read_png(file.get(), side, cancelled);
}

} // namespace thumbnail

// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A PNG reader that never holds more than one row of the file: libspng decodes each row (to
// RGBA8, or a byte a pixel for 8-bit grey and palette pictures) and the row is averaged at once
// into the square display picture.
#include "picture_reader.hpp"
#include "area_average.hpp"
#include "decoded_rows.hpp"
#include "png_chunk_filter.hpp"

#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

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
    default:
        return std::string("it is not a readable PNG picture (") + spng_strerror(error) + ")";
    }
}

struct spng_ctx_free_deleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

colour_table colour_table_of(spng_ctx* ctx, const spng_ihdr& header)
{
    colour_table table {};
    spng_trns transparency {};
    const bool has_transparency = spng_get_trns(ctx, &transparency) == 0;
    if (header.color_type == 0) {
        for (std::size_t v = 0; v < table.size(); ++v) {
            const auto grey = static_cast<std::uint8_t>(v);
            const bool clear = has_transparency && transparency.gray == v;
            table[v] = { grey, grey, grey, static_cast<std::uint8_t>(clear ? 0 : 255) };
        }
        return table;
    }
    spng_plte palette {};
    if (spng_get_plte(ctx, &palette) != 0)
        throw picture_error("it is not a readable PNG picture (the palette is missing)");
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i >= palette.n_entries) {
            table[i] = { 0, 0, 0, 255 }; // an index past the palette shows black
            continue;
        }
        const spng_plte_entry& entry = palette.entries[i];
        const bool listed = has_transparency && i < transparency.n_type3_entries;
        table[i] = { entry.red, entry.green, entry.blue,
            listed ? transparency.type3_alpha[i] : std::uint8_t(255) };
    }
    return table;
}

} // namespace

int open_regular_file(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        throw picture_error(system_reason(errno));
    if (!S_ISREG(status.st_mode))
        throw picture_error(kind_of_non_file(status.st_mode));
    // Non-blocking, so that a pipe put in the file's place after the check cannot hang us.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        throw picture_error(system_reason(errno));
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        close(descriptor);
        throw picture_error(
            S_ISREG(status.st_mode) ? system_reason(error) : kind_of_non_file(status.st_mode));
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

std::vector<std::uint8_t> read_png_scaled(
    const std::string& path, int side, const std::atomic<bool>& cancelled)
{
    const int descriptor = open_regular_file(path);
    std::unique_ptr<std::FILE, file_closer> file(fdopen(descriptor, "rb"));
    if (!file) {
        const int error = errno;
        close(descriptor);
        throw picture_error(system_reason(error));
    }
    // Larger reads than stdio's default: fewer system calls for a large file.
    constexpr std::size_t read_size = std::size_t { 256 } * 1024;
    std::setvbuf(file.get(), nullptr, _IOFBF, read_size);
    return read_png_stream_scaled(file.get(), side, cancelled);
}

std::vector<std::uint8_t> read_png_in_memory_scaled(const void* png, std::size_t size, int side)
{
    // The stream only reads; fmemopen's buffer is not const only because it could write.
    std::unique_ptr<std::FILE, file_closer> file(fmemopen(const_cast<void*>(png), size, "rb"));
    if (!file)
        throw picture_error(system_reason(errno));
    const std::atomic<bool> never { false };
    return read_png_stream_scaled(file.get(), side, never);
}

std::vector<std::uint8_t> read_png_stream_scaled(
    std::FILE* file, int side, const std::atomic<bool>& cancelled)
{
    chunk_filter stream(file);

    std::unique_ptr<spng_ctx, spng_ctx_free_deleter> ctx(spng_ctx_new(0));
    if (!ctx)
        throw picture_error("out of memory");
    const auto check = [&stream](int error) {
        if (error != 0)
            throw picture_error(stream.failure.empty() ? decoder_reason(error) : stream.failure);
    };
    check(spng_set_png_stream(ctx.get(), chunk_filter::read, &stream));
    // The stream has checked every chunk's checksum already. Told so for ancillary chunks,
    // libspng 0.7 skips its own check for every chunk, yet still checks the picture data's
    // Adler-32, which it would not if told so for critical ones.
    check(spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_USE));

    spng_ihdr header {};
    check(spng_get_ihdr(ctx.get(), &header));
    // 8-bit grey and palette pictures are read as they are stored, a byte a pixel, and looked
    // up in a table: a quarter of the bytes of RGBA to move.
    const bool looked_up
        = header.bit_depth == 8 && (header.color_type == 0 || header.color_type == 3);
    check(spng_decode_image(ctx.get(), nullptr, 0, looked_up ? SPNG_FMT_PNG : SPNG_FMT_RGBA8,
        looked_up ? SPNG_DECODE_PROGRESSIVE : SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE));
    const colour_table table = looked_up ? colour_table_of(ctx.get(), header) : colour_table {};

    const bool interlaced = header.interlace_method != 0;
    const auto display_side = static_cast<std::uint32_t>(side);
    const std::size_t row_bytes = std::size_t(header.width) * (looked_up ? 1 : 4);
    const bool opaque = looked_up && is_opaque(table);
    const bool opaque_grey = opaque && header.color_type == 0;
    const packed_colours packed = opaque ? packed_colours_of(table) : packed_colours {};
    std::unique_ptr<column_sums> columns;
    if (opaque_grey)
        columns = std::make_unique<opaque_grey_columns>(header.width);
    else if (opaque)
        columns = std::make_unique<opaque_packed_columns>(header.width, packed);
    area_average picture(
        header.width, header.height, display_side, !interlaced, std::move(columns));
    const auto add_row = [&](const spng_row_info& info, const std::uint8_t* row) {
        const pass_columns pass = columns_of_pass(interlaced, info.pass);
        if (opaque_grey)
            picture.add_row(opaque_grey_row { { row, &table } }, info.row_num, pass, header.width);
        else if (opaque)
            picture.add_row(opaque_looked_up_row { { row, &table }, &packed }, info.row_num, pass,
                header.width);
        else if (looked_up)
            picture.add_row(looked_up_row { row, &table }, info.row_num, pass, header.width);
        else
            picture.add_row(rgba_row { row }, info.row_num, pass, header.width);
    };

    std::vector<std::uint8_t> row(row_bytes);
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            throw picture_read_cancelled();
        spng_row_info info {};
        int error = spng_get_row_info(ctx.get(), &info);
        if (error == 0)
            error = spng_decode_row(ctx.get(), row.data(), row.size());
        if (error == SPNG_EOI) {
            add_row(info, row.data());
            break;
        }
        check(error);
        add_row(info, row.data());
    }
    return picture.result();
}

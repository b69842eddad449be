// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// A PNG reader that never holds more than one row of the file: libspng decodes each row to
// RGBA8 and the row is averaged at once into the square display picture.
#include "picture_reader.hpp"

#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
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

// Where one source pixel (or row) lands along an axis: the output pixel and the share of that
// output pixel's width it covers. Shares of all the sources of an output pixel add up to 1.
struct share {
    std::uint32_t out;
    float weight;
};

// Source pixel k spans [k*side, (k+1)*side) and output pixel i spans [i*n, (i+1)*n) in the
// same units, so overlaps are exact integers; calls found(out, weight) for each overlap.
template <typename Found>
void for_each_share(std::uint64_t k, std::uint64_t n, std::uint64_t side, Found&& found)
{
    const std::uint64_t begin = k * side;
    const std::uint64_t end = begin + side;
    for (std::uint64_t i = begin / n; i < side && i * n < end; ++i) {
        const std::uint64_t overlap = std::min(end, (i + 1) * n) - std::max(begin, i * n);
        found(static_cast<std::uint32_t>(i), static_cast<float>(double(overlap) / double(n)));
    }
}

// The shares of every source column, with where each column's shares begin.
struct column_shares {
    std::vector<share> shares;
    std::vector<std::uint32_t> first; // first[x] .. first[x + 1] are column x's shares
};

column_shares shares_of_columns(std::uint32_t width, std::uint32_t side)
{
    column_shares columns;
    columns.first.reserve(std::size_t(width) + 1);
    columns.shares.reserve(std::size_t(width) + side);
    for (std::uint32_t x = 0; x < width; ++x) {
        columns.first.push_back(static_cast<std::uint32_t>(columns.shares.size()));
        for_each_share(x, width, side, [&](std::uint32_t out, float weight) {
            columns.shares.push_back({ out, weight });
        });
    }
    columns.first.push_back(static_cast<std::uint32_t>(columns.shares.size()));
    return columns;
}

// The columns of one Adam7 pass (or every column when the picture is not interlaced).
struct pass_columns {
    std::uint32_t start;
    std::uint32_t step;
};

pass_columns columns_of_pass(bool interlaced, int pass)
{
    static constexpr pass_columns adam7[7]
        = { { 0, 8 }, { 4, 8 }, { 0, 4 }, { 2, 4 }, { 0, 2 }, { 1, 2 }, { 0, 1 } };
    return interlaced ? adam7[pass] : pass_columns { 0, 1 };
}

/// Red, green and blue each times alpha, and alpha, summed over some pixels.
using premultiplied_sums = std::array<std::uint64_t, 4>;

// Averages decoded rows into the display picture with premultiplied alpha, so that colour
// under transparent pixels does not bleed into the result.
class area_average {
public:
    /// rows_in_order: every row comes once, top to bottom (a picture that is not interlaced), so
    /// output rows are finished, and their sums let go, as the rows pass.
    area_average(std::uint32_t width, std::uint32_t height, std::uint32_t side, bool rows_in_order)
        : height_(height)
        , side_(side)
        , columns_(shares_of_columns(width, side))
        , row_sums_(std::size_t(side) * 4)
        , rows_in_order_(rows_in_order)
        , pixels_(std::size_t(side) * side * 4)
    {
        if (width >= side)
            find_whole_runs(width);
    }

    /// row.pixel(x) gives the RGBA bytes of the row's pixel x; row.sum_run(begin, end) the
    /// premultiplied sums of pixels begin..end-1 (see the rows below).
    template <typename Row>
    void add_row(const Row& row, std::uint32_t y, pass_columns pass, std::uint32_t width)
    {
        std::fill(row_sums_.begin(), row_sums_.end(), 0.0f);
        if (pass.step == 1 && !runs_.empty())
            add_row_in_runs(row);
        else
            add_columns(row, pass, width);
        for_each_share(y, height_, side_, [&](std::uint32_t out, float weight) {
            std::vector<double>& sums = open_row(out);
            for (std::size_t i = 0; i < row_sums_.size(); ++i)
                sums[i] += double(weight) * double(row_sums_[i]);
        });
        if (rows_in_order_) // output rows that lie wholly above the next row are done
            while (first_open_ < side_
                && std::uint64_t(first_open_ + 1) * height_ <= std::uint64_t(y + 1) * side_)
                finish_first_open_row();
    }

    std::vector<std::uint8_t> result()
    {
        while (first_open_ < side_)
            finish_first_open_row();
        return std::move(pixels_);
    }

private:
    struct run {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    // Any scale, any pass: each pixel goes to its output columns by their shares.
    template <typename Row> void add_columns(const Row& row, pass_columns pass, std::uint32_t width)
    {
        for (std::uint32_t x = pass.start; x < width; x += pass.step)
            add_pixel(row.pixel(x), x);
    }

    // Shrinking a whole row: most pixels lie wholly in one output column, all with the same
    // share, so they are summed as integers and weighted once; only the pixels on an edge
    // between two columns are shared out. This is where a large picture spends its time.
    template <typename Row> void add_row_in_runs(const Row& row)
    {
        for (std::size_t out = 0; out < runs_.size(); ++out) {
            const premultiplied_sums run_sums = row.sum_run(runs_[out].begin, runs_[out].end);
            float* sum = &row_sums_[out * 4];
            for (std::size_t c = 0; c < 4; ++c)
                sum[c] += whole_share_ * float(run_sums[c]);
        }
        for (const std::uint32_t x : edge_pixels_)
            add_pixel(row.pixel(x), x);
    }

    void add_pixel(const std::uint8_t* pixel, std::uint32_t x)
    {
        const float alpha = pixel[3];
        const float red = float(pixel[0]) * alpha;
        const float green = float(pixel[1]) * alpha;
        const float blue = float(pixel[2]) * alpha;
        for (std::uint32_t s = columns_.first[x]; s < columns_.first[x + 1]; ++s) {
            const share& column = columns_.shares[s];
            float* sum = &row_sums_[std::size_t(column.out) * 4];
            sum[0] += column.weight * red;
            sum[1] += column.weight * green;
            sum[2] += column.weight * blue;
            sum[3] += column.weight * alpha;
        }
    }

    // A pixel with one share lies wholly in its column, and its share is then side / width.
    void find_whole_runs(std::uint32_t width)
    {
        runs_.assign(side_, run {});
        for (std::uint32_t x = 0; x < width; ++x) {
            if (columns_.first[x + 1] - columns_.first[x] != 1) {
                edge_pixels_.push_back(x);
                continue;
            }
            const share& only = columns_.shares[columns_.first[x]];
            run& column = runs_[only.out];
            if (column.begin == column.end)
                column.begin = x;
            column.end = x + 1;
            whole_share_ = only.weight;
        }
    }

    std::uint32_t height_;
    std::uint32_t side_;
    column_shares columns_;
    std::vector<run> runs_; // per output column, the pixels wholly inside it
    std::vector<std::uint32_t> edge_pixels_; // pixels shared between two output columns
    float whole_share_ = 0.0f;
    std::vector<float> row_sums_;
    bool rows_in_order_;
    // The sums of output rows first_open_, first_open_ + 1 ... not yet turned into pixels.
    std::deque<std::vector<double>> open_rows_;
    std::uint32_t first_open_ = 0;
    std::vector<std::uint8_t> pixels_;

    std::vector<double>& open_row(std::uint32_t out)
    {
        if (out < first_open_) // libspng promises rows in order; never trust it with memory
            throw picture_error("it is not a readable PNG picture (its rows came out of order)");
        while (open_rows_.size() <= out - first_open_)
            open_rows_.emplace_back(row_sums_.size());
        return open_rows_[out - first_open_];
    }

    void finish_first_open_row()
    {
        const std::vector<double>& sums = open_row(first_open_);
        std::uint8_t* out = &pixels_[std::size_t(first_open_) * side_ * 4];
        const auto to_byte = [](double value) {
            return static_cast<std::uint8_t>(std::lrint(std::clamp(value, 0.0, 255.0)));
        };
        for (std::size_t i = 0; i < sums.size(); i += 4) {
            const double alpha = sums[i + 3];
            // Colour sums carry alpha in 0..255; a premultiplied channel never exceeds alpha.
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = to_byte(std::min(sums[i + c] / 255.0, alpha));
            out[i + 3] = to_byte(alpha);
        }
        open_rows_.pop_front();
        ++first_open_;
    }
};

// The RGBA colour of each byte value of an 8-bit grey or palette picture, tRNS applied.
using colour_table = std::array<std::array<std::uint8_t, 4>, 256>;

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

// Sums a run of any row pixel by pixel, alpha as it comes.
template <typename Row>
premultiplied_sums sum_each_pixel(const Row& row, std::uint32_t begin, std::uint32_t end)
{
    premultiplied_sums sums {};
    for (std::uint32_t x = begin; x < end; ++x) {
        const std::uint8_t* colour = row.pixel(x);
        const std::uint64_t alpha = colour[3];
        sums[0] += colour[0] * alpha;
        sums[1] += colour[1] * alpha;
        sums[2] += colour[2] * alpha;
        sums[3] += alpha;
    }
    return sums;
}

// A decoded RGBA row.
struct rgba_row {
    const std::uint8_t* bytes;

    const std::uint8_t* pixel(std::uint32_t x) const { return bytes + std::size_t(x) * 4; }

    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        return sum_each_pixel(*this, begin, end);
    }
};

// A row of 8-bit grey values or palette indices, a byte a pixel, and their colours.
struct looked_up_row {
    const std::uint8_t* bytes;
    const colour_table* table;

    const std::uint8_t* pixel(std::uint32_t x) const { return (*table)[bytes[x]].data(); }

    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        return sum_each_pixel(*this, begin, end);
    }
};

// The colours of a table with no transparent entry, red, green and blue packed 21 bits apart
// into one integer, so that a run of pixels is summed with one addition a pixel.
using packed_colours = std::array<std::uint64_t, 256>;
constexpr int packed_field_bits = 21;
constexpr std::uint64_t packed_field_mask = (std::uint64_t { 1 } << packed_field_bits) - 1;

packed_colours packed_colours_of(const colour_table& table)
{
    packed_colours packed {};
    for (std::size_t i = 0; i < table.size(); ++i)
        packed[i] = table[i][0] | std::uint64_t(table[i][1]) << packed_field_bits
            | std::uint64_t(table[i][2]) << (2 * packed_field_bits);
    return packed;
}

bool is_opaque(const colour_table& table)
{
    return std::all_of(
        table.begin(), table.end(), [](const auto& colour) { return colour[3] == 255; });
}

// A looked-up row whose colours are all opaque: alpha is 255 for every pixel.
struct opaque_looked_up_row {
    const std::uint8_t* bytes;
    const colour_table* table;
    const packed_colours* packed;

    const std::uint8_t* pixel(std::uint32_t x) const { return (*table)[bytes[x]].data(); }

    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        // 8192 values of at most 255 stay below 2^21: no field carries into the next.
        constexpr std::uint32_t block = 8192;
        std::uint64_t red = 0, green = 0, blue = 0;
        for (std::uint32_t start = begin; start < end;) {
            const std::uint32_t stop = end - start > block ? start + block : end;
            std::uint64_t fields = 0;
            for (std::uint32_t x = start; x < stop; ++x)
                fields += (*packed)[bytes[x]];
            red += fields & packed_field_mask;
            green += (fields >> packed_field_bits) & packed_field_mask;
            blue += fields >> (2 * packed_field_bits);
            start = stop;
        }
        return { red * 255, green * 255, blue * 255, std::uint64_t { end - begin } * 255 };
    }
};

// A row of 8-bit grey values with no transparent value: the grey is every channel.
struct opaque_grey_row {
    const std::uint8_t* bytes;
    const colour_table* table;

    const std::uint8_t* pixel(std::uint32_t x) const { return (*table)[bytes[x]].data(); }

    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        std::uint64_t grey = 0;
        for (std::uint32_t x = begin; x < end; ++x)
            grey += bytes[x];
        return { grey * 255, grey * 255, grey * 255, std::uint64_t { end - begin } * 255 };
    }
};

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

    static bool needed(const std::uint8_t* type)
    {
        const bool critical = (type[0] & 0x20) == 0;
        return critical || std::memcmp(type, "tRNS", 4) == 0;
    }

    int fail(const std::string& reason)
    {
        failure = reason;
        return SPNG_IO_ERROR;
    }

    int read_exactly(std::uint8_t* destination, std::size_t length)
    {
        const std::size_t got = std::fread(destination, 1, length, file_);
        if (got == length)
            return 0;
        if (std::ferror(file_))
            return fail(system_reason(errno));
        return SPNG_IO_EOF;
    }

    int check_signature()
    {
        std::uint8_t start[8];
        const std::size_t got = std::fread(start, 1, sizeof start, file_);
        if (got == 0 && std::feof(file_))
            return fail("the file is empty");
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
    int next_needed_chunk()
    {
        for (;;) {
            std::uint8_t header[8];
            if (const int error = read_exactly(header, sizeof header))
                return error;
            const std::uint64_t length = std::uint64_t(header[0]) << 24
                | std::uint64_t(header[1]) << 16 | std::uint64_t(header[2]) << 8 | header[3];
            if (needed(header + 4)) {
                std::memcpy(pending_, header, sizeof header);
                pending_size_ = sizeof header;
                pending_given_ = 0;
                left_in_chunk_ = length + 4;
                return 0;
            }
            if (fseeko(file_, static_cast<off_t>(length + 4), SEEK_CUR) != 0)
                return fail(system_reason(errno));
        }
    }

    int fill(std::uint8_t* destination, std::size_t length)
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
};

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
    chunk_filter stream(file.get());

    std::unique_ptr<spng_ctx, spng_ctx_free_deleter> ctx(spng_ctx_new(0));
    if (!ctx)
        throw picture_error("out of memory");
    const auto check = [&stream](int error) {
        if (error != 0)
            throw picture_error(stream.failure.empty() ? decoder_reason(error) : stream.failure);
    };
    check(spng_set_png_stream(ctx.get(), chunk_filter::read, &stream));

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
    area_average picture(header.width, header.height, display_side, !interlaced);
    const std::size_t row_bytes = std::size_t(header.width) * (looked_up ? 1 : 4);
    const bool opaque = looked_up && is_opaque(table);
    const packed_colours packed = opaque ? packed_colours_of(table) : packed_colours {};
    const auto add_row = [&](const spng_row_info& info, const std::uint8_t* row) {
        const pass_columns pass = columns_of_pass(interlaced, info.pass);
        if (opaque && header.color_type == 0)
            picture.add_row(opaque_grey_row { row, &table }, info.row_num, pass, header.width);
        else if (opaque)
            picture.add_row(
                opaque_looked_up_row { row, &table, &packed }, info.row_num, pass, header.width);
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

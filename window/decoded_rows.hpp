// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The kinds of decoded row the reader averages, each summing a run of its pixels in the
// cheapest way its kind allows.
#pragma once

#include "area_average.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The RGBA colour of each byte value of an 8-bit grey or palette picture, tRNS applied.
using colour_table = std::array<std::array<std::uint8_t, 4>, 256>;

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

// Sums of this many packed colours, each channel at most 255, stay below 2^21: no field carries
// into the next.
constexpr std::uint32_t packed_sums_at_most = 8192;

inline std::array<std::uint64_t, 3> unpacked(std::uint64_t fields)
{
    return { fields & packed_field_mask, (fields >> packed_field_bits) & packed_field_mask,
        fields >> (2 * packed_field_bits) };
}

inline packed_colours packed_colours_of(const colour_table& table)
{
    packed_colours packed {};
    for (std::size_t i = 0; i < table.size(); ++i)
        packed[i] = table[i][0] | std::uint64_t(table[i][1]) << packed_field_bits
            | std::uint64_t(table[i][2]) << (2 * packed_field_bits);
    return packed;
}

inline bool is_opaque(const colour_table& table)
{
    return std::all_of(
        table.begin(), table.end(), [](const auto& colour) { return colour[3] == 255; });
}

// Sums of pixels that are all opaque: each colour times 255, and 255 for each pixel's alpha.
inline premultiplied_sums opaque_sums(
    std::uint64_t red, std::uint64_t green, std::uint64_t blue, std::uint64_t pixels)
{
    return { red * 255, green * 255, blue * 255, pixels * 255 };
}

// Adds to sums, four a run, the sums of each run of columns of whole opaque rows, unpack giving
// a column's red, green and blue.
template <typename Column, typename Unpack>
void add_opaque_runs(const std::vector<Column>& columns, std::uint32_t rows,
    const std::vector<pixel_run>& runs, std::vector<std::uint64_t>& sums, Unpack unpack)
{
    for (std::size_t run = 0; run < runs.size(); ++run) {
        std::array<std::uint64_t, 3> colour {};
        for (std::uint32_t x = runs[run].begin; x < runs[run].end; ++x) {
            const std::array<std::uint64_t, 3> column = unpack(columns[x]);
            for (std::size_t c = 0; c < 3; ++c)
                colour[c] += column[c];
        }
        const premultiplied_sums run_sums = opaque_sums(colour[0], colour[1], colour[2],
            std::uint64_t { rows } * (runs[run].end - runs[run].begin));
        for (std::size_t c = 0; c < 4; ++c)
            sums[run * 4 + c] += run_sums[c];
    }
}

// Rows of 8-bit grey with no transparent value, added up per column in 16 bits: eight
// columns to a vector instruction.
class opaque_grey_columns final : public column_sums {
public:
    explicit opaque_grey_columns(std::uint32_t width)
        : greys_(width)
    {
    }

    void add(const std::uint8_t* bytes) override
    {
        for (std::size_t x = 0; x < greys_.size(); ++x)
            greys_[x] = static_cast<std::uint16_t>(greys_[x] + bytes[x]);
        ++rows_;
    }

    // 257 rows of 255 is the most 16 bits hold.
    [[nodiscard]] bool full() const override { return rows_ == 257; }

    void move_into(const std::vector<pixel_run>& runs, std::vector<std::uint64_t>& sums) override
    {
        add_opaque_runs(greys_, rows_, runs, sums, [](std::uint16_t grey) {
            return std::array<std::uint64_t, 3> { grey, grey, grey };
        });
        std::fill(greys_.begin(), greys_.end(), std::uint16_t { 0 });
        rows_ = 0;
    }

private:
    std::vector<std::uint16_t> greys_;
    std::uint32_t rows_ = 0;
};

// Rows of palette indices whose colours are all opaque, added up per column with their colours
// packed: one addition a pixel.
class opaque_packed_columns final : public column_sums {
public:
    opaque_packed_columns(std::uint32_t width, const packed_colours& packed)
        : packed_(packed)
        , fields_(width)
    {
    }

    void add(const std::uint8_t* bytes) override
    {
        for (std::size_t x = 0; x < fields_.size(); ++x)
            fields_[x] += packed_[bytes[x]];
        ++rows_;
    }

    [[nodiscard]] bool full() const override { return rows_ == packed_sums_at_most; }

    void move_into(const std::vector<pixel_run>& runs, std::vector<std::uint64_t>& sums) override
    {
        add_opaque_runs(fields_, rows_, runs, sums, unpacked);
        std::fill(fields_.begin(), fields_.end(), std::uint64_t { 0 });
        rows_ = 0;
    }

private:
    packed_colours packed_;
    std::vector<std::uint64_t> fields_;
    std::uint32_t rows_ = 0;
};

// A looked-up row whose colours are all opaque: alpha is 255 for every pixel.
struct opaque_looked_up_row : looked_up_row {
    const packed_colours* packed;

    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        std::array<std::uint64_t, 3> colour {};
        for (std::uint32_t start = begin; start < end;) {
            const std::uint32_t stop
                = end - start > packed_sums_at_most ? start + packed_sums_at_most : end;
            std::uint64_t fields = 0;
            for (std::uint32_t x = start; x < stop; ++x)
                fields += (*packed)[bytes[x]];
            const std::array<std::uint64_t, 3> piece = unpacked(fields);
            for (std::size_t c = 0; c < 3; ++c)
                colour[c] += piece[c];
            start = stop;
        }
        return opaque_sums(colour[0], colour[1], colour[2], end - begin);
    }
};

// A row of 8-bit grey values with no transparent value: the grey is every channel.
struct opaque_grey_row : looked_up_row {
    premultiplied_sums sum_run(std::uint32_t begin, std::uint32_t end) const
    {
        std::uint64_t grey = 0;
        for (std::uint32_t x = begin; x < end; ++x)
            grey += bytes[x];
        return opaque_sums(grey, grey, grey, end - begin);
    }
};

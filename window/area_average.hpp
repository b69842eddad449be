// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Averaging the rows of a picture of any size into a small square one, by the area each
// source pixel covers, with premultiplied alpha.
#pragma once

#include "picture_reader.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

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

inline column_shares shares_of_columns(std::uint32_t width, std::uint32_t side)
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

inline pass_columns columns_of_pass(bool interlaced, int pass)
{
    static constexpr pass_columns adam7[7]
        = { { 0, 8 }, { 4, 8 }, { 0, 4 }, { 2, 4 }, { 0, 2 }, { 1, 2 }, { 0, 1 } };
    return interlaced ? adam7[pass] : pass_columns { 0, 1 };
}

/// Red, green and blue each times alpha, and alpha, summed over some pixels.
using premultiplied_sums = std::array<std::uint64_t, 4>;

/// The source pixels begin..end-1 of a row, lying wholly inside one output column.
struct pixel_run {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

/// Whole rows of a picture whose pixels are a byte each, added up per source column as they
/// come (a few vector instructions for many pixels) and summed run by run only once an output
/// row is done: far cheaper than summing every run of every row.
class column_sums {
public:
    column_sums() = default;
    column_sums(const column_sums&) = delete;
    column_sums& operator=(const column_sums&) = delete;
    virtual ~column_sums() = default;

    virtual void add(const std::uint8_t* bytes) = 0;
    /// True when one more row could overflow a column's sum.
    [[nodiscard]] virtual bool full() const = 0;
    /// Adds each run's premultiplied sums to sums, four a run, and starts again from zero.
    virtual void move_into(const std::vector<pixel_run>& runs, std::vector<std::uint64_t>& sums)
        = 0;
};

// Averages decoded rows into the display picture with premultiplied alpha, so that colour
// under transparent pixels does not bleed into the result.
class area_average {
public:
    /// rows_in_order: every row comes once, top to bottom (a picture that is not interlaced), so
    /// output rows are finished, and their sums let go, as the rows pass. columns, when given,
    /// sums the bytes of the rows that lie wholly inside one output row.
    area_average(std::uint32_t width, std::uint32_t height, std::uint32_t side, bool rows_in_order,
        std::unique_ptr<column_sums> columns = nullptr)
        : height_(height)
        , side_(side)
        , columns_(shares_of_columns(width, side))
        , row_sums_(std::size_t(side) * 4)
        , rows_in_order_(rows_in_order)
        , pixels_(std::size_t(side) * side * 4)
        , inside_weight_(double(side) / double(width) * (double(side) / double(height)))
        , inside_columns_(std::move(columns))
    {
        if (width >= side)
            find_whole_runs(width);
    }

    /// row.pixel(x) gives the RGBA bytes of the row's pixel x; row.sum_run(begin, end) the
    /// premultiplied sums of pixels begin..end-1 (see the rows below).
    template <typename Row>
    void add_row(const Row& row, std::uint32_t y, pass_columns pass, std::uint32_t width)
    {
        // Row y spans [y * side, (y + 1) * side) where output row i spans [i * height, ...).
        const std::uint64_t top = std::uint64_t(y) * side_;
        const auto out = static_cast<std::uint32_t>(top / height_);
        if (pass.step == 1 && !runs_.empty() && (top + side_ - 1) / height_ == out)
            add_row_inside(row, out);
        else
            add_row_anywhere(row, y, pass, width);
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
    static constexpr std::uint32_t no_row = UINT32_MAX;

    // A whole row lying inside one output row, as most rows do when shrinking: its runs are
    // summed as integers over all such rows (by the column sums when given, added up per column
    // first) and weighted once, when that output row is finished, so that most rows cost no
    // floating point at all.
    template <typename Row> void add_row_inside(const Row& row, std::uint32_t out)
    {
        if (inside_sums_row_ != out) {
            weigh_inside_sums();
            inside_sums_row_ = out;
        }
        if (inside_columns_) {
            if (inside_columns_->full())
                inside_columns_->move_into(runs_, inside_sums_);
            inside_columns_->add(row.bytes);
        } else {
            for (std::size_t column = 0; column < runs_.size(); ++column) {
                const premultiplied_sums run_sums
                    = row.sum_run(runs_[column].begin, runs_[column].end);
                for (std::size_t c = 0; c < 4; ++c)
                    inside_sums_[column * 4 + c] += run_sums[c];
            }
        }
        if (edge_pixels_.empty())
            return;
        std::fill(row_sums_.begin(), row_sums_.end(), 0.0f);
        for (const std::uint32_t x : edge_pixels_)
            add_pixel(row.pixel(x), x);
        add_row_sums(out, double(side_) / double(height_));
    }

    void weigh_inside_sums()
    {
        if (inside_sums_row_ == no_row)
            return;
        if (inside_columns_)
            inside_columns_->move_into(runs_, inside_sums_);
        std::vector<double>& sums = open_row(inside_sums_row_);
        // Sums stay far below 2^63: converting them signed is one instruction, unsigned many.
        for (std::size_t i = 0; i < sums.size(); ++i) {
            sums[i] += inside_weight_ * double(static_cast<std::int64_t>(inside_sums_[i]));
            inside_sums_[i] = 0;
        }
        inside_sums_row_ = no_row;
    }

    // Any row: its pixels are shared out to the output rows it overlaps.
    template <typename Row>
    void add_row_anywhere(const Row& row, std::uint32_t y, pass_columns pass, std::uint32_t width)
    {
        std::fill(row_sums_.begin(), row_sums_.end(), 0.0f);
        if (pass.step == 1 && !runs_.empty())
            add_row_in_runs(row);
        else
            add_columns(row, pass, width);
        for_each_share(y, height_, side_,
            [&](std::uint32_t out, float weight) { add_row_sums(out, double(weight)); });
    }

    void add_row_sums(std::uint32_t out, double weight)
    {
        std::vector<double>& sums = open_row(out);
        for (std::size_t i = 0; i < row_sums_.size(); ++i)
            sums[i] += weight * double(row_sums_[i]);
    }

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
                sum[c] += whole_share_ * float(static_cast<std::int64_t>(run_sums[c]));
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
        runs_.assign(side_, pixel_run {});
        for (std::uint32_t x = 0; x < width; ++x) {
            if (columns_.first[x + 1] - columns_.first[x] != 1) {
                edge_pixels_.push_back(x);
                continue;
            }
            const share& only = columns_.shares[columns_.first[x]];
            pixel_run& column = runs_[only.out];
            if (column.begin == column.end)
                column.begin = x;
            column.end = x + 1;
            whole_share_ = only.weight;
        }
    }

    std::uint32_t height_;
    std::uint32_t side_;
    column_shares columns_;
    std::vector<pixel_run> runs_; // per output column, the pixels wholly inside it
    std::vector<std::uint32_t> edge_pixels_; // pixels shared between two output columns
    float whole_share_ = 0.0f;
    std::vector<float> row_sums_;
    bool rows_in_order_;
    // The sums of output rows first_open_, first_open_ + 1 ... not yet turned into pixels.
    std::deque<std::vector<double>> open_rows_;
    std::uint32_t first_open_ = 0;
    std::vector<std::uint8_t> pixels_;
    // Integer sums of the whole rows inside output row inside_sums_row_, not yet weighted.
    std::vector<std::uint64_t> inside_sums_ = std::vector<std::uint64_t>(row_sums_.size());
    std::uint32_t inside_sums_row_ = no_row;
    double inside_weight_; // the share of an output pixel one whole pixel of a whole row has
    std::unique_ptr<column_sums> inside_columns_; // sums rows inside one output row, if given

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
        if (inside_sums_row_ == first_open_)
            weigh_inside_sums();
        const std::vector<double>& sums = open_row(first_open_);
        std::uint8_t* out = &pixels_[std::size_t(first_open_) * side_ * 4];
        // Rounded by adding a half and cutting: inline and branch-free, unlike a call to lrint,
        // and right here since the value is first clamped to 0..255, never negative.
        const auto to_byte = [](double value) {
            const double level = std::min(std::max(value, 0.0), 255.0);
            return static_cast<std::uint8_t>(level + 0.5); // NOLINT(bugprone-incorrect-roundings)
        };
        for (std::size_t i = 0; i < sums.size(); i += 4) {
            const double alpha = sums[i + 3];
            // Colour sums carry alpha in 0..255; a premultiplied channel never exceeds alpha.
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = to_byte(std::min(sums[i + c] * (1.0 / 255.0), alpha));
            out[i + 3] = to_byte(alpha);
        }
        open_rows_.pop_front();
        ++first_open_;
    }
};

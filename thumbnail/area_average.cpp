// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
#include "thumbnail/area_average.hpp"

#include <algorithm>

namespace thumbnail {

area_average::area_average(
    std::uint32_t width, std::uint32_t height, std::uint32_t side, bool rows_in_order)
    : width_(width)
    , height_(height)
    , side_(side)
{
    // Up to 2^16 pixels an output pixel, the sums fit their 32 bits, and the fixed-point
    // reciprocals below are exact to a few ten-thousandths of a level.
    if (rows_in_order && width % side == 0 && height % side == 0
        && std::uint64_t(width / side) * (height / side) <= std::uint64_t { 1 } << 16) {
        rows_per_row_ = height / side;
        row_under_way_.resize(side);
        picture_.resize(std::size_t(side) * side);
        return;
    }
    // Any other picture: every output pixel's sums, and where each output column's pixels lie.
    sums_.resize(std::size_t(side) * side * 4);
    row_sums_.resize(side);
    spans_.reserve(side);
    for (std::uint64_t column = 0; column < side; ++column) {
        const std::uint64_t begin = column * width; // pixel x spans [x * side, (x + 1) * side)
        const std::uint64_t end = begin + width;
        const std::uint64_t whole_begin = (begin + side - 1) / side;
        const std::uint64_t whole_end = end / side;
        const auto pixel = [](std::uint64_t x) { return static_cast<std::uint32_t>(x); };
        if (whole_end < whole_begin) // inside one pixel
            spans_.push_back(
                { pixel(whole_begin), pixel(whole_begin), pixel(begin / side), width, 0 });
        else
            spans_.push_back({ pixel(whole_begin), pixel(whole_end), pixel(whole_begin - 1),
                whole_begin * side - begin, end - whole_end * side });
    }
}

// Row y spans [y * side, (y + 1) * side) where output row i spans [i * height, (i + 1) * height).
void area_average::add_row_sums(std::uint32_t y)
{
    const std::uint64_t begin = std::uint64_t(y) * side_;
    const std::uint64_t end = begin + side_;
    const auto first_row = static_cast<std::uint32_t>(begin / height_);
    for (std::uint32_t row = first_row; row < side_ && std::uint64_t(row) * height_ < end; ++row) {
        const std::uint64_t overlap = std::min(end, (std::uint64_t(row) + 1) * height_)
            - std::max(begin, std::uint64_t(row) * height_);
        const auto weight = double(overlap);
        double* out = &sums_[std::size_t(row) * side_ * 4];
        for (const channel_sums& column : row_sums_) {
            out[0] += weight * double(column.red);
            out[1] += weight * double(column.green);
            out[2] += weight * double(column.blue);
            out[3] += weight * double(column.alpha);
            out += 4;
        }
    }
}

// Each sum holds the same number of pixels: divided by it through a multiplication by its
// reciprocal in fixed point with 40 bits after the point, rounded to the nearest level.
void area_average::finish_whole_row(std::uint32_t row)
{
    constexpr int point = 40;
    const std::uint64_t pixels = std::uint64_t(width_ / side_) * rows_per_row_;
    const auto reciprocal
        = [](std::uint64_t n) { return ((std::uint64_t { 1 } << point) + n / 2) / n; };
    const std::uint64_t alpha_scale = reciprocal(pixels);
    const std::uint64_t colour_scale = reciprocal(255 * pixels);
    const auto level = [](std::uint64_t sum, std::uint64_t scale) {
        return static_cast<std::uint32_t>(
            (sum * scale + (std::uint64_t { 1 } << (point - 1))) >> point);
    };
    std::uint32_t* out = &picture_[std::size_t(row) * side_];
    for (lane_sums& column : row_under_way_) {
        // Wholly clear, as most of each shipped picture is: its read takes 14% less, a change
        // 11% less (bench/optimisations.md).
        if (column[3] == 0) {
            *out++ = 0;
            continue;
        }
        const std::uint32_t alpha = level(column[3], alpha_scale);
        const auto colour
            = [&](std::uint64_t sum) { return std::min(level(sum, colour_scale), alpha); };
        *out++ = alpha << 24 | colour(column[0]) << 16 | colour(column[1]) << 8 | colour(column[2]);
        column = lane_sums {};
    }
}

square_picture area_average::result()
{
    if (rows_per_row_ != 0)
        return std::move(picture_);

    // Each output pixel's weights add up to width * height; colour carries alpha's 255 too. The
    // sums are whole numbers, exact in a double for pictures of up to 2^37 pixels: divided, not
    // multiplied by a reciprocal, a half-way average is exactly half-way on every processor (x87
    // too) and rounds up, where a reciprocal would round it down for some sizes.
    const double area = double(width_) * double(height_);
    const double colour_area = area * 255.0;
    // Rounded by adding a half and cutting, right here since the value is never negative.
    const auto to_level = [](double value, double most) {
        return static_cast<std::uint32_t>(
            std::clamp(value, 0.0, most) + 0.5); // NOLINT(bugprone-incorrect-roundings)
    };
    square_picture picture(std::size_t(side_) * side_);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const double* sums = &sums_[i * 4];
        const double alpha = std::min(sums[3] / area, 255.0);
        // Rounded alike, a premultiplied colour never exceeds its alpha.
        const std::uint32_t a = to_level(alpha, 255.0);
        const std::uint32_t r = std::min(to_level(sums[0] / colour_area, alpha), a);
        const std::uint32_t g = std::min(to_level(sums[1] / colour_area, alpha), a);
        const std::uint32_t b = std::min(to_level(sums[2] / colour_area, alpha), a);
        picture[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return picture;
}

} // namespace thumbnail

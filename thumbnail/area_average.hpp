// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Averaging the pixels of a picture of any size into a small square one, each source pixel
// weighted by the area of the output pixel it covers, with premultiplied alpha.
#pragma once

#include "thumbnail/reader.hpp"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace thumbnail {

/// One pixel with its colour times its alpha: red, green and blue in 0..255*255, alpha 0..255.
struct premultiplied {
    std::uint32_t red, green, blue, alpha;
};

/// Straight 8-bit RGBA made premultiplied.
inline premultiplied premultiply(
    std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
{
    return { red * alpha, green * alpha, blue * alpha, alpha };
}

/// A pixel of an 8-bit grey picture with no transparency: its level is every channel, so a run
/// of them is summed as one channel: a 4000 by 4000 grey read takes 7% less time
/// (bench/optimisations.md).
struct opaque_grey {
    std::uint32_t level;
};
inline premultiplied premultiply(opaque_grey pixel)
{
    return premultiply(pixel.level, pixel.level, pixel.level, 255);
}
inline premultiplied premultiply(const premultiplied& pixel) { return pixel; }

// Along each axis a source pixel is side units long and an output pixel as many units as the
// picture has pixels that way, so every overlap is a whole number and the sums are exact
// integers along a row. Holds the sums of the whole output picture, so rows may come in any
// order (as an interlaced picture's passes bring them); memory is 32 bytes an output pixel.
// When whole rows come in order and the picture is a whole number of times the side (as the
// shipped pictures are), each output row is summed in integers and finished once its rows
// are in: a change with the shipped pictures takes 38% less (bench/optimisations.md).
class area_average {
public:
    area_average(std::uint32_t width, std::uint32_t height, std::uint32_t side, bool rows_in_order);

    /// Adds row y's pixels first, first + step ... (every pixel when step is 1; an interlaced
    /// pass's columns otherwise), pixel(x) giving pixel x as premultiplied.
    template <typename Pixel>
    void add_row(std::uint32_t y, std::uint32_t first, std::uint32_t step, const Pixel& pixel)
    {
        if (rows_per_row_ != 0) {
            add_whole_multiple_row(y, pixel);
            return;
        }
        const auto in_row = [&](std::uint32_t x) { return x >= first && (x - first) % step == 0; };
        for (std::size_t column = 0; column < side_; ++column) {
            const column_span& span = spans_[column];
            std::uint32_t x = span.whole_begin;
            if (step != 1)
                x = x <= first ? first : x + (step - (x - first) % step) % step;
            channel_sums column_sums = sum_of(pixel, x, span.whole_end, step);
            column_sums.weigh(side_);
            if (span.left_weight != 0 && in_row(span.left_pixel))
                column_sums.add(span.left_weight, premultiply(pixel(span.left_pixel)));
            if (span.right_weight != 0 && in_row(span.whole_end))
                column_sums.add(span.right_weight, premultiply(pixel(span.whole_end)));
            row_sums_[column] = column_sums;
        }
        add_row_sums(y);
    }

    /// The averaged picture.
    [[nodiscard]] square_picture result();

private:
    struct channel_sums {
        std::uint64_t red, green, blue, alpha;
        void add(const premultiplied& p)
        {
            red += p.red;
            green += p.green;
            blue += p.blue;
            alpha += p.alpha;
        }
        void add(std::uint64_t weight, const premultiplied& p)
        {
            red += weight * p.red;
            green += weight * p.green;
            blue += weight * p.blue;
            alpha += weight * p.alpha;
        }
        void weigh(std::uint64_t weight)
        {
            red *= weight;
            green *= weight;
            blue *= weight;
            alpha *= weight;
        }
    };

    // The source pixels of an output column: whole_begin .. whole_end - 1 lie wholly inside it,
    // left_pixel and whole_end overlap it by their weights (0: no such pixel). Enlarging, a
    // column may lie inside one pixel, its left_pixel.
    struct column_span {
        std::uint32_t whole_begin, whole_end, left_pixel;
        std::uint64_t left_weight, right_weight;
    };

    void add_row_sums(std::uint32_t y);

    // The sums of pixels x, x + step ... before end, in registers (the row's bytes may alias
    // memory, so sums in memory would be stored again after every pixel).
    template <typename Pixel>
    static channel_sums sum_of(
        const Pixel& pixel, std::uint32_t x, std::uint32_t end, std::uint32_t step)
    {
        if constexpr (std::is_same_v<decltype(pixel(x)), opaque_grey>) {
            std::uint64_t grey = 0;
            std::uint64_t count = 0;
            for (; x < end; x += step, ++count)
                grey += pixel(x).level;
            return { grey * 255, grey * 255, grey * 255, count * 255 };
        } else {
            channel_sums sums {};
            for (; x < end; x += step)
                sums.add(pixel(x));
            return sums;
        }
    }

    // Red, green, blue and alpha sums of a whole multiple's output pixel, added four at once:
    // at most 2^16 pixels of up to 255 * 255 each fit 32 bits. Against a 64-bit sum a channel,
    // the shipped idle picture reads in 39% less time, a change takes 14% fewer instructions
    // (bench/optimisations.md).
    using lane_sums = std::uint32_t __attribute__((vector_size(16)));

    // A picture a whole number of times the side: each output pixel sums the same number of
    // whole pixels, unweighted.
    template <typename Pixel> void add_whole_multiple_row(std::uint32_t y, const Pixel& pixel)
    {
        const std::uint32_t pixels_per_column = width_ / side_;
        std::uint32_t x = 0;
        for (lane_sums& column : row_under_way_) {
            // Summed in a register: the row's bytes may alias the column's memory.
            const std::uint32_t end = x + pixels_per_column;
            if constexpr (std::is_same_v<decltype(pixel(x)), opaque_grey>) {
                std::uint32_t grey = 0;
                for (; x < end; ++x)
                    grey += pixel(x).level;
                column += lane_sums { grey, grey, grey, pixels_per_column } * 255;
            } else {
                lane_sums sums {};
                for (; x < end; ++x) {
                    const premultiplied p = premultiply(pixel(x));
                    sums += lane_sums { p.red, p.green, p.blue, p.alpha };
                }
                column += sums;
            }
        }
        if ((y + 1) % rows_per_row_ == 0)
            finish_whole_row(y / rows_per_row_);
    }
    void finish_whole_row(std::uint32_t row);

    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t side_;
    std::vector<column_span> spans_;
    std::vector<channel_sums> row_sums_; // of the row being added, an output column each
    std::vector<double> sums_; // four sums an output pixel, row after row
    // Whole multiples: source rows an output row, the sums of the output row under way, and the
    // picture, finished row by row. Zero rows when the picture is summed in sums_ instead.
    std::uint32_t rows_per_row_ = 0;
    std::vector<lane_sums> row_under_way_;
    square_picture picture_;
};

} // namespace thumbnail

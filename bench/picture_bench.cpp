// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The cost of reading one picture for display, by our row-by-row reader and by Qt's reader
// (what the program used before), on files this program writes: photo-like 4000 by 4000
// pictures (smooth gradients with noise) of several PNG kinds.
// Usage: picture_bench write FOLDER      writes the pictures
//        picture_bench time FILE RUNS    prints "ours_ms qt_ms", medians of RUNS reads
//        picture_bench ours FILE RUNS    prints "ours_ms" alone
//        picture_bench qt FILE RUNS      prints "qt_ms" alone
//        picture_bench peak FILE         reads once and prints the peak resident KiB
#include "thumbnail/reader.hpp"
#include "thumbnail/tests/png_writer.hpp"

#include <QGuiApplication>
#include <QImage>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int display_side = 200;
constexpr std::uint32_t photo_side = 4000;

// Smooth gradients plus noise, as a photograph has: hard for the compressor, like real files.
void write_photo(const std::string& path, const test_png::format& form)
{
    std::mt19937 noise(7);
    const int channels = test_png::channels_of(form.colour_type);
    const int top = (1 << form.bit_depth) - 1;
    test_png::write(path, photo_side, photo_side, form,
        [&](std::uint32_t x, std::uint32_t y, std::uint16_t* samples) {
            for (int c = 0; c < channels; ++c) {
                const double wave = 0.5 + 0.25 * std::sin(0.002 * (x + 1.7 * c * y))
                    + 0.2 * std::cos(0.003 * (y - 0.9 * x + 100.0 * c));
                const double value = wave + 0.05 * (double(noise() % 1000) / 1000.0 - 0.5);
                samples[c] = static_cast<std::uint16_t>(
                    std::clamp(std::lround(value * top), 0L, long(top)));
            }
            if (form.colour_type == 3)
                samples[0] = static_cast<std::uint16_t>(samples[0] % form.palette.size());
        });
}

std::vector<std::array<std::uint8_t, 3>> ramp_palette()
{
    std::vector<std::array<std::uint8_t, 3>> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({ std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2) });
    return palette;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Read> double median_ms(int runs, Read&& read)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        read();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr,
            "usage: picture_bench write FOLDER | write-wide FOLDER | time FILE RUNS | ours FILE "
            "RUNS | "
            "qt FILE RUNS | peak FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    const std::atomic<bool> never { false };
    if (mode == "write") {
        write_photo(path + "/rgb.png", { 2, 8 });
        write_photo(path + "/rgba.png", { 6, 8 });
        write_photo(path + "/rgb16.png", { 2, 16 });
        write_photo(path + "/grey.png", { 0, 8 });
        write_photo(path + "/palette.png", { 3, 8, false, ramp_palette() });
        write_photo(path + "/rgb_interlaced.png", { 2, 8, true });
        return 0;
    }
    if (mode == "write-wide") { // one-row 1-bit pictures 2^25, 2^26 and 2^27 pixels wide
        for (const int bits : { 25, 26, 27 })
            test_png::write(path + "/wide" + std::to_string(bits) + ".png", 1U << bits, 1, { 0, 1 },
                [](std::uint32_t x, std::uint32_t, std::uint16_t* s) { s[0] = x % 3 == 0; });
        return 0;
    }
    if (mode == "peak") {
        const auto pixels = thumbnail::read_png(path, display_side, never);
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        return pixels.empty() ? 1 : 0;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    // What a Qt program would write: read the file, scale it smoothly.
    const auto qt_read = [&] {
        (void)QImage(QString::fromStdString(path), "PNG")
            .scaled(display_side, display_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    if (mode == "qt") {
        std::printf("%.1f\n", median_ms(runs, qt_read));
        return 0;
    }
    const double ours
        = median_ms(runs, [&] { (void)thumbnail::read_png(path, display_side, never); });
    if (mode == "ours") {
        std::printf("%.1f\n", ours);
        return 0;
    }
    QGuiApplication app(argc, argv);
    const double qt = median_ms(runs, qt_read);
    std::printf("%.1f %.1f\n", ours, qt);
    return 0;
}

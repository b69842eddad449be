// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// The PNG reader: every colour type, bit depth and interlacing averaged to the display size,
// pictures of extreme shapes, and files that are not pictures at all.
#include "thumbnail/reader.hpp"
#include "thumbnail/tests/png_writer.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int side = 200;
using rgba = std::array<int, 4>;

thumbnail::square_picture read(const std::string& path, int shown_side = side)
{
    const std::atomic<bool> not_cancelled { false };
    return thumbnail::read_png(path, shown_side, not_cancelled);
}

rgba rgba_of(std::uint32_t argb)
{
    return { int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF), int(argb >> 24) };
}

rgba premultiplied(const rgba& straight)
{
    const auto times_alpha = [&](int c) { return straight[std::size_t(c)] * straight[3] / 255.0; };
    return { int(std::lround(times_alpha(0))), int(std::lround(times_alpha(1))),
        int(std::lround(times_alpha(2))), straight[3] };
}

rgba pixel_at(const thumbnail::square_picture& picture, int x, int y)
{
    return rgba_of(picture[std::size_t(y) * side + std::size_t(x)]);
}

// Every pixel within one step of the expected premultiplied value.
::testing::AssertionResult every_pixel_is(const thumbnail::square_picture& picture, rgba expected)
{
    if (picture.size() != std::size_t(side) * side)
        return ::testing::AssertionFailure() << "the picture has " << picture.size() << " pixels";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const rgba got = pixel_at(picture, x, y);
            for (std::size_t c = 0; c < 4; ++c)
                if (std::abs(got[c] - expected[c]) > 1)
                    return ::testing::AssertionFailure()
                        << "pixel " << x << "," << y << " is " << got[0] << " " << got[1] << " "
                        << got[2] << " " << got[3] << ", expected " << expected[0] << " "
                        << expected[1] << " " << expected[2] << " " << expected[3];
        }
    return ::testing::AssertionSuccess();
}

class temporary_folder {
public:
    temporary_folder()
    {
        char pattern[] = "/tmp/thumbnail_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
    ~temporary_folder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// One PNG kind: two pixel values in the file's own terms and what each is in straight RGBA8.
struct png_kind {
    const char* name;
    test_png::format form;
    std::vector<std::uint16_t> first, second;
    rgba first_rgba, second_rgba;
};

const std::vector<std::array<std::uint8_t, 3>> red_and_blue
    = { { { 255, 0, 0 } }, { { 0, 0, 255 } } };

std::vector<png_kind> png_kinds()
{
    std::vector<png_kind> kinds;
    for (const int depth : { 1, 2, 4, 8, 16 })
        kinds.push_back({ "grey", { 0, depth }, { 0 }, { std::uint16_t((1 << depth) - 1) },
            { 0, 0, 0, 255 }, { 255, 255, 255, 255 } });
    for (const int depth : { 4, 8, 16 }) // grey 0 marked transparent by a tRNS chunk
        kinds.push_back({ "grey with transparency", { 0, depth, false, {}, { 0, 0 } }, { 0 },
            { std::uint16_t((1 << depth) - 1) }, { 0, 0, 0, 0 }, { 255, 255, 255, 255 } });
    kinds.push_back({ "grey and alpha", { 4, 8 }, { 200, 255 }, { 100, 128 },
        { 200, 200, 200, 255 }, { 100, 100, 100, 128 } });
    kinds.push_back({ "grey and alpha", { 4, 16 }, { 0xC8C8, 0xFFFF }, { 0x6464, 0x8080 },
        { 200, 200, 200, 255 }, { 100, 100, 100, 128 } });
    for (const int depth : { 1, 2, 4, 8 }) {
        kinds.push_back({ "palette", { 3, depth, false, red_and_blue }, { 0 }, { 1 },
            { 255, 0, 0, 255 }, { 0, 0, 255, 255 } });
        kinds.push_back({ "palette with transparency", { 3, depth, false, red_and_blue, { 64 } },
            { 0 }, { 1 }, { 255, 0, 0, 64 }, { 0, 0, 255, 255 } });
    }
    kinds.push_back({ "colour", { 2, 8 }, { 255, 0, 0 }, { 0, 128, 255 }, { 255, 0, 0, 255 },
        { 0, 128, 255, 255 } });
    kinds.push_back({ "colour", { 2, 16 }, { 0xFFFF, 0, 0 }, { 0, 0x8080, 0xFFFF },
        { 255, 0, 0, 255 }, { 0, 128, 255, 255 } });
    // Red marked transparent by a tRNS chunk; a colour that differs from it in one sample only
    // stays opaque.
    kinds.push_back({ "colour with transparency", { 2, 8, false, {}, { 0, 255, 0, 0, 0, 0 } },
        { 255, 0, 0 }, { 255, 0, 1 }, { 255, 0, 0, 0 }, { 255, 0, 1, 255 } });
    kinds.push_back({ "colour with transparency", { 2, 16, false, {}, { 0xFF, 0xFF, 0, 0, 0, 0 } },
        { 0xFFFF, 0, 0 }, { 0xFFFF, 0, 0x0101 }, { 255, 0, 0, 0 }, { 255, 0, 1, 255 } });
    // Transparent green beside opaque red: only premultiplied averaging keeps green out.
    kinds.push_back({ "colour and alpha", { 6, 8 }, { 255, 0, 0, 255 }, { 0, 255, 0, 0 },
        { 255, 0, 0, 255 }, { 0, 255, 0, 0 } });
    kinds.push_back({ "colour and alpha", { 6, 16 }, { 0xFFFF, 0, 0, 0xFFFF }, { 0, 0xFFFF, 0, 0 },
        { 255, 0, 0, 255 }, { 0, 255, 0, 0 } });
    const std::size_t plain = kinds.size();
    for (std::size_t i = 0; i < plain; ++i) {
        png_kind interlaced = kinds[i];
        interlaced.form.interlaced = true;
        kinds.push_back(interlaced);
    }
    return kinds;
}

void PrintTo(const png_kind& kind, std::ostream* out)
{
    *out << kind.name << ", " << kind.form.bit_depth << " bit"
         << (kind.form.interlaced ? ", interlaced" : "");
}

class every_png_kind : public ::testing::TestWithParam<png_kind> {};

// A one-pixel checkerboard of the two values: every output pixel averages two of each.
TEST_P(every_png_kind, averages_a_checkerboard_to_the_mean_of_its_two_colours)
{
    const png_kind& kind = GetParam();
    temporary_folder folder;
    const std::string path = folder.file("checkerboard.png");
    test_png::write(
        path, 400, 400, kind.form, [&](std::uint32_t x, std::uint32_t y, std::uint16_t* s) {
            const auto& value = (x + y) % 2 ? kind.second : kind.first;
            std::copy(value.begin(), value.end(), s);
        });
    const rgba a = premultiplied(kind.first_rgba);
    const rgba b = premultiplied(kind.second_rgba);
    rgba mean {};
    for (std::size_t c = 0; c < 4; ++c)
        mean[c] = int(std::lround((a[c] + b[c]) / 2.0));
    EXPECT_TRUE(every_pixel_is(read(path), mean));
}

INSTANTIATE_TEST_SUITE_P(png, every_png_kind, ::testing::ValuesIn(png_kinds()),
    [](const ::testing::TestParamInfo<png_kind>& row) {
        std::string name = std::string(row.param.name) + "_"
            + std::to_string(row.param.form.bit_depth) + "_bit"
            + (row.param.form.interlaced ? "_interlaced" : "");
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct extreme_size {
    std::uint32_t width, height;
};

class extreme_sizes : public ::testing::TestWithParam<extreme_size> {};

// A half-transparent fill stays itself at any size, scaled up or down, in either direction.
TEST_P(extreme_sizes, a_fill_stays_the_same_fill)
{
    const auto [width, height] = GetParam();
    temporary_folder folder;
    const std::string path = folder.file("fill.png");
    test_png::write(
        path, width, height, { 6, 8 }, [](std::uint32_t, std::uint32_t, std::uint16_t* s) {
            s[0] = 200;
            s[1] = 100;
            s[2] = 50;
            s[3] = 128;
        });
    EXPECT_TRUE(every_pixel_is(read(path), premultiplied({ 200, 100, 50, 128 })));
}

INSTANTIATE_TEST_SUITE_P(png, extreme_sizes,
    ::testing::Values(extreme_size { 1, 1 }, extreme_size { 199, 201 }, extreme_size { 401, 301 },
        extreme_size { 1, 100000 }, extreme_size { 100000, 1 }),
    [](const ::testing::TestParamInfo<extreme_size>& row) {
        return std::to_string(row.param.width) + "x" + std::to_string(row.param.height);
    });

// Quarters of a picture that is neither square nor a multiple of the display size land in the
// display picture's quarters, not mirrored or turned; the seams average the two sides.
TEST(png_reader, keeps_each_quarter_in_its_place_when_squashing)
{
    temporary_folder folder;
    const std::string path = folder.file("quarters.png");
    const std::uint32_t width = 300, height = 1000;
    const rgba colours[4]
        = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 255, 255 } };
    test_png::write(
        path, width, height, { 2, 8 }, [&](std::uint32_t x, std::uint32_t y, std::uint16_t* s) {
            const rgba& c = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            for (std::size_t i = 0; i < 3; ++i)
                s[i] = std::uint16_t(c[i]);
        });
    const auto picture = read(path);
    EXPECT_EQ(pixel_at(picture, 0, 0), colours[0]);
    EXPECT_EQ(pixel_at(picture, 99, 99), colours[0]);
    EXPECT_EQ(pixel_at(picture, 100, 0), colours[1]);
    EXPECT_EQ(pixel_at(picture, 199, 99), colours[1]);
    EXPECT_EQ(pixel_at(picture, 0, 100), colours[2]);
    EXPECT_EQ(pixel_at(picture, 99, 199), colours[2]);
    EXPECT_EQ(pixel_at(picture, 100, 100), colours[3]);
    EXPECT_EQ(pixel_at(picture, 199, 199), colours[3]);
}

// Each output pixel averages 2x2 pixels of which three are 101 and one 100: 100.75 is shown as
// 101, not cut down to 100.
TEST(png_reader, rounds_averages_to_the_nearest_level)
{
    temporary_folder folder;
    const std::string path = folder.file("three_quarters.png");
    test_png::write(
        path, 400, 400, { 0, 8 }, [](std::uint32_t x, std::uint32_t y, std::uint16_t* s) {
            s[0] = (x % 2 == 0 && y % 2 == 0) ? 100 : 101;
        });
    const auto picture = read(path);
    for (std::size_t at = 0; at < picture.size(); ++at)
        ASSERT_EQ(rgba_of(picture[at]), (rgba { 101, 101, 101, 255 })) << "pixel " << at;
}

// An interlaced picture is summed in floating point: 98 pixels, half of them white at alpha 63,
// the others clear, average to 31.5 in every channel, which rounds up to 32 on every processor
// and at every optimisation (x87's wider arithmetic included), not down to 31. One row high, the
// picture's last passes are empty, and its last row is summed once, not twice.
TEST(png_reader, rounds_a_half_way_average_up)
{
    temporary_folder folder;
    test_png::format interlaced { 6, 8 };
    interlaced.interlaced = true;
    for (const auto& [width, height] : { std::array<std::uint32_t, 2> { 14, 7 }, { 98, 1 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::string path = folder.file("half_way.png");
        test_png::write(
            path, width, height, interlaced, [](std::uint32_t x, std::uint32_t, std::uint16_t* s) {
                s[0] = s[1] = s[2] = 255;
                s[3] = x % 2 == 0 ? 63 : 0;
            });
        const auto picture = read(path, 1);
        ASSERT_EQ(picture.size(), 1U);
        EXPECT_EQ(rgba_of(picture[0]), (rgba { 32, 32, 32, 32 }));
    }
}

// Most of the shipped pictures is wholly clear: clear stays clear, and the faintest colour
// beside it (alpha 1 of 255) keeps its colour rather than being taken for clear.
TEST(png_reader, keeps_clear_pixels_clear_and_faint_ones_coloured)
{
    temporary_folder folder;
    const std::string path = folder.file("clear_and_faint.png");
    test_png::write(path, 400, 400, { 6, 8 }, [](std::uint32_t x, std::uint32_t, std::uint16_t* s) {
        s[0] = 255;
        s[3] = x < 200 ? 0 : 1;
    });
    const auto picture = read(path);
    for (const int y : { 0, 199 }) {
        EXPECT_EQ(pixel_at(picture, 0, y), (rgba { 0, 0, 0, 0 }));
        EXPECT_EQ(pixel_at(picture, 99, y), (rgba { 0, 0, 0, 0 }));
        EXPECT_EQ(pixel_at(picture, 100, y), premultiplied({ 255, 0, 0, 1 }));
        EXPECT_EQ(pixel_at(picture, 199, y), premultiplied({ 255, 0, 0, 1 }));
    }
}

// Shrunk to 2x2, a 30000-pixel row gives 15000 pixels to one output column, and shrunk to
// 1x1, a 20000-row column gives all its rows to one output row: a byte-a-pixel picture sums
// such long runs and columns in several pieces, and no channel may spill into the next. Shrunk
// to 1x1, 512 by 256 white pixels sum to more than 32 bits hold in each channel.
TEST(png_reader, keeps_channels_apart_over_long_runs_and_columns)
{
    const struct {
        const char* name;
        test_png::format form;
        std::uint16_t value;
        rgba expected;
    } kinds[] = {
        { "grey", { 0, 8 }, 255, { 255, 255, 255, 255 } },
        { "palette", { 3, 8, false, { { 255, 0, 255 } } }, 0, { 255, 0, 255, 255 } },
    };
    const struct {
        std::uint32_t width, height;
        int shown_side;
    } shapes[] = { { 30000, 2, 2 }, { 2, 20000, 1 }, { 512, 256, 1 } };
    temporary_folder folder;
    for (const auto& kind : kinds)
        for (const auto& shape : shapes) {
            const std::string path = folder.file(std::string(kind.name) + ".png");
            test_png::write(path, shape.width, shape.height, kind.form,
                [&](std::uint32_t, std::uint32_t, std::uint16_t* s) { s[0] = kind.value; });
            const auto picture = read(path, shape.shown_side);
            for (std::size_t at = 0; at < picture.size(); ++at)
                EXPECT_EQ(rgba_of(picture[at]), kind.expected)
                    << kind.name << " " << shape.width << "x" << shape.height << ", pixel " << at;
        }
}

// Text chunks are skipped, not kept: a picture carrying a large comment is shown all the same.
TEST(png_reader, skips_a_large_text_chunk)
{
    temporary_folder folder;
    const std::string path = folder.file("commented.png");
    test_png::format form { 2, 8 };
    form.text_bytes = std::string(8 << 20, 'x');
    test_png::write(path, 10, 10, form, [](std::uint32_t, std::uint32_t, std::uint16_t* s) {
        s[0] = 10;
        s[1] = 20;
        s[2] = 30;
    });
    EXPECT_TRUE(every_pixel_is(read(path), { 10, 20, 30, 255 }));
}

TEST(png_reader, stops_when_cancelled)
{
    temporary_folder folder;
    const std::string path = folder.file("plain.png");
    test_png::write(
        path, 10, 10, { 0, 8 }, [](std::uint32_t, std::uint32_t, std::uint16_t* s) { s[0] = 1; });
    const std::atomic<bool> cancelled { true };
    EXPECT_THROW(thumbnail::read_png(path, side, cancelled), thumbnail::read_cancelled);
}

// Each broken file is refused with the reason a user can act on, and nothing ever blocks.
struct broken_file {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
};

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string small_png(const temporary_folder& folder)
{
    const std::string path = folder.file("small.png");
    test_png::write(path, 20, 20, { 2, 8 }, [](std::uint32_t x, std::uint32_t, std::uint16_t* s) {
        s[0] = s[1] = s[2] = std::uint16_t(x * 10);
    });
    return file_bytes(path);
}

// Where the first (or last) chunk of a type begins, at its length, in a PNG file's bytes.
std::size_t chunk_at(const std::string& png, const char* type, bool last = false)
{
    std::size_t found = std::string::npos;
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + test_png::big_endian_at(&png[at]))
        if (png.compare(at + 4, 4, type) == 0) {
            found = at;
            if (!last)
                break;
        }
    if (found == std::string::npos)
        throw std::runtime_error(std::string("no ") + type + " chunk");
    return found;
}

enum class changed { data, checksum, end_of_data_and_checksum_to_match };

// The file with one bit changed in a chunk of a type: the first one's data or checksum, or the
// last byte of the last one's data with its checksum made to match again.
std::string with_chunk_changed(std::string png, const char* type, changed part)
{
    const bool at_end = part == changed::end_of_data_and_checksum_to_match;
    const std::size_t at = chunk_at(png, type, at_end);
    const std::size_t length = test_png::big_endian_at(&png[at]);
    const std::size_t byte = at + 8
        + (part == changed::data ? length / 2
                : at_end         ? length - 1
                                 : length);
    png[byte] = char(png[byte] ^ 0x10);
    if (at_end)
        png.replace(at + 8 + length, 4,
            test_png::big_endian_text(test_png::chunk_crc(&png[at + 4], length + 4)));
    return png;
}

// The file with a chunk put before the first chunk of a type.
std::string with_chunk_before(std::string png, const char* before, const std::string& chunk)
{
    png.insert(chunk_at(png, before), chunk);
    return png;
}

// A stream over bytes in memory that counts what is read and sets a flag once a number of bytes
// has been read.
struct counted_stream {
    std::string bytes;
    std::size_t at = 0;
    std::size_t read = 0;
    std::size_t cancel_after = 0;
    std::atomic<bool>* cancelled = nullptr;

    static ssize_t on_read(void* self, char* buffer, std::size_t size)
    {
        auto& stream = *static_cast<counted_stream*>(self);
        const std::size_t n = std::min(size, stream.bytes.size() - stream.at);
        stream.bytes.copy(buffer, n, stream.at);
        stream.at += n;
        stream.read += n;
        if (stream.read >= stream.cancel_after)
            *stream.cancelled = true;
        return static_cast<ssize_t>(n);
    }
    static int on_seek(void* self, off64_t* offset, int whence)
    {
        auto& stream = *static_cast<counted_stream*>(self);
        const off64_t base = whence == SEEK_SET ? 0
            : whence == SEEK_CUR                ? off64_t(stream.at)
                                                : off64_t(stream.bytes.size());
        stream.at = std::size_t(std::min<off64_t>(base + *offset, off64_t(stream.bytes.size())));
        *offset = off64_t(stream.at);
        return 0;
    }
};

// Cancelling reaches the reading of chunks too: a file of a million comments before its
// picture stops being read soon after the flag is set, not at the first row.
TEST(png_reader, stops_within_a_long_run_of_skipped_chunks_when_cancelled)
{
    temporary_folder folder;
    const std::string plain = folder.file("plain.png");
    test_png::write(
        plain, 10, 10, { 0, 8 }, [](std::uint32_t, std::uint32_t, std::uint16_t* s) { s[0] = 1; });
    std::string comments;
    for (int i = 0; i < 1000000; ++i)
        comments += test_png::chunk_bytes("tEXt", "ab");
    std::atomic<bool> cancelled { false };
    counted_stream source { with_chunk_before(file_bytes(plain), "IDAT", comments) };
    source.cancel_after = 100000;
    source.cancelled = &cancelled;
    std::FILE* stream = fopencookie(
        &source, "rb", { counted_stream::on_read, nullptr, counted_stream::on_seek, nullptr });
    ASSERT_NE(stream, nullptr);
    EXPECT_THROW(thumbnail::read_png(stream, side, cancelled), thumbnail::read_cancelled);
    std::fclose(stream);
    EXPECT_LT(source.read, source.bytes.size() / 10);
}

// A chunk of no data, as an encoder may write between others, has a checksum like any other.
TEST(png_reader, reads_an_empty_data_chunk)
{
    temporary_folder folder;
    const std::string path = folder.file("empty_chunk.png");
    write_bytes(
        path, with_chunk_before(small_png(folder), "IDAT", test_png::chunk_bytes("IDAT", "")));
    EXPECT_EQ(pixel_at(read(path), 199, 0), (rgba { 190, 190, 190, 255 }));
}

// A picture whose rows would take more memory than a read may have is refused from its header,
// before any row is read; one just within it is read. Around the bound for the widest kind (16-bit
// colour with transparency, interlaced: 24 bytes a pixel) and for the picture of 100,000,000 by 2
// pixels that took a gigabyte before.
TEST(png_reader, refuses_a_picture_too_wide_to_read_from_its_header)
{
    struct wide_case {
        const char* name;
        std::uint32_t width, height;
        test_png::format form;
        bool refused;
    };
    const std::vector<wide_case> cases = {
        { "colour, 100,000,000 by 2", 100'000'000, 2, { 2, 8 }, true },
        { "16-bit colour and alpha, interlaced, one pixel too wide", 2'666'667, 1, { 6, 16, true },
            true },
        { "16-bit colour and alpha, interlaced, at the bound", 2'666'666, 1, { 6, 16, true },
            false },
    };
    temporary_folder folder;
    for (const wide_case& wide : cases) {
        SCOPED_TRACE(wide.name);
        const std::string path = folder.file("wide.png");
        if (wide.refused)
            // The header alone: a read that began would find no pixels, and say so instead.
            write_bytes(path,
                std::string("\x89PNG\r\n\x1a\n", 8)
                    + test_png::chunk_bytes("IHDR",
                        test_png::big_endian_text(wide.width)
                            + test_png::big_endian_text(wide.height)
                            + std::string { char(wide.form.bit_depth), char(wide.form.colour_type),
                                0, 0, char(wide.form.interlaced ? 1 : 0) }));
        else
            test_png::write(path, wide.width, wide.height, wide.form,
                [](std::uint32_t, std::uint32_t, std::uint16_t* s) {
                    s[0] = s[1] = s[2] = s[3] = 0;
                });
        try {
            read(path);
            EXPECT_FALSE(wide.refused) << "read a picture too wide to read";
        } catch (const thumbnail::read_error& error) {
            EXPECT_TRUE(wide.refused) << error.what();
            EXPECT_NE(std::string(error.what()).find("it is too wide: its rows would take"),
                std::string::npos)
                << error.what();
        }
    }
}

TEST(png_reader, refuses_broken_files_with_a_plain_reason)
{
    temporary_folder folder;
    const std::string png = small_png(folder);
    std::string damaged = png;
    damaged[png.size() / 2] = char(damaged[png.size() / 2] ^ 0x55);
    const std::string transparent = folder.file("transparent.png");
    test_png::write(transparent, 4, 4, { 3, 8, false, red_and_blue, { 64 } },
        [](std::uint32_t, std::uint32_t, std::uint16_t* s) { s[0] = 0; });
    const auto file_of = [](const std::string& bytes) {
        return [bytes](const std::string& p) { write_bytes(p, bytes); };
    };
    const char* const checksum_reason = "the file is damaged (a checksum does not match)";
    const std::vector<broken_file> cases = {
        { "missing", [](const std::string&) {}, "No such file or directory" },
        { "empty", [](const std::string& p) { write_bytes(p, ""); }, "the file is empty" },
        { "JPEG renamed", [](const std::string& p) { write_bytes(p, "\xFF\xD8\xFF\xE0 JFIF"); },
            "it is not a PNG picture" },
        { "GIF renamed",
            [](const std::string& p) { write_bytes(p, std::string("GIF89a\x01\x00\x01\x00", 10)); },
            "it is not a PNG picture" },
        { "truncated", [&](const std::string& p) { write_bytes(p, png.substr(0, png.size() / 2)); },
            "it is truncated" },
        // Skipped with a seek past the file's end, on 32-bit processors too.
        { "a comment claiming 2^31 - 1 bytes",
            file_of(with_chunk_before(png, "IDAT",
                test_png::big_endian_text(0x7FFFFFFF) + "tEXt" + std::string(16, 'x'))),
            "it is truncated" },
        { "damaged", [&](const std::string& p) { write_bytes(p, damaged); },
            "the file is damaged" },
        { "picture data changed", file_of(with_chunk_changed(png, "IDAT", changed::data)),
            checksum_reason },
        // The picture data's own checksum (Adler-32), at the end of the last data chunk.
        { "picture data changed, its chunk's checksum made to match",
            file_of(with_chunk_changed(png, "IDAT", changed::end_of_data_and_checksum_to_match)),
            "the file is damaged (its picture data cannot be unpacked)" },
        // The header must come first; taken from further on, it could claim anything.
        { "a comment before the header",
            file_of(with_chunk_before(png, "IHDR", test_png::chunk_bytes("tEXt", "x"))),
            "it is not a readable PNG picture" },
        { "header's checksum changed", file_of(with_chunk_changed(png, "IHDR", changed::checksum)),
            checksum_reason },
        { "empty data chunk's checksum wrong",
            file_of(with_chunk_changed(
                with_chunk_before(png, "IDAT", test_png::chunk_bytes("IDAT", "")), "IDAT",
                changed::checksum)),
            checksum_reason },
        // Shown without its transparency, the picture would be silently wrong.
        { "transparency's checksum changed",
            file_of(with_chunk_changed(file_bytes(transparent), "tRNS", changed::checksum)),
            checksum_reason },
        { "folder", [](const std::string& p) { std::filesystem::create_directory(p); },
            "it is a folder, not a file" },
        { "named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
            "it is a named pipe, not a file" },
        { "link to a named pipe",
            [](const std::string& p) {
                ASSERT_EQ(mkfifo((p + ".fifo").c_str(), 0600), 0);
                std::filesystem::create_symlink(p + ".fifo", p);
            },
            "it is a named pipe, not a file" },
        { "character device",
            [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
            "it is a character device, not a file" },
        { "socket",
            [](const std::string& p) {
                const int s = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                p.copy(address.sun_path, sizeof address.sun_path - 1);
                ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                close(s);
            },
            "it is a socket, not a file" },
        { "link loop",
            [](const std::string& p) {
                std::filesystem::create_symlink(p + ".b", p);
                std::filesystem::create_symlink(p, p + ".b");
            },
            "Too many levels of symbolic links" },
    };
    int n = 0;
    for (const broken_file& broken : cases) {
        SCOPED_TRACE(broken.name);
        const std::string path = folder.file("b" + std::to_string(n++));
        broken.make(path);
        try {
            read(path);
            ADD_FAILURE() << "read a broken file";
        } catch (const thumbnail::read_error& error) {
            EXPECT_NE(std::string(error.what()).find(broken.reason), std::string::npos)
                << error.what();
        }
    }
}

} // namespace

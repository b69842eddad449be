// SPDX-FileCopyrightText: 2026 Motor Control contributors
// SPDX-License-Identifier: MIT
// Nanoseconds per reading of the delay entry's text, for the entries people type.
#include "motor/whole_number.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void read_entry(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(motor::read_whole_number(text));
}

BENCHMARK_CAPTURE(read_entry, short_number, std::string("10"));
BENCHMARK_CAPTURE(read_entry, padded_zeros, std::string(" 007 "));
BENCHMARK_CAPTURE(read_entry, separated, std::string("1_000"));
BENCHMARK_CAPTURE(read_entry, arabic_indic, std::string("\xD9\xA1\xD9\xA2"));
BENCHMARK_CAPTURE(read_entry, int64_max, std::string("9223372036854775807"));
BENCHMARK_CAPTURE(read_entry, not_a_number, std::string("2.5"));
// The longest paste the entry is tested with: 999,999 zeros, then 7.
BENCHMARK_CAPTURE(read_entry, million_characters, std::string(999999, '0') + "7");

} // namespace

BENCHMARK_MAIN();

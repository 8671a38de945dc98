// SPDX-License-Identifier: MIT
// TextToCurrency and CurrencyToText per call, each beside the C library doing the nearest
// equivalent work on the same values: strtold to a count of ten-thousandths, and snprintf of the
// value with four decimals into a std::string.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/Currency.h"

namespace {

// Times text-to-count and count-to-text conversion, pairing each case with a C library loop on the
// same value. Values are counts of ten-thousandths, so 1234.56 is 12345600. The two macros
// register both halves of a pair under one case name.
const runtime::FormatSettings kFormat; // "."

void BM_TextToCurrency(benchmark::State &state, const char *text)
{
    const std::string input = text;
    for (auto _ : state) {
        // Makes the text's address escape, so the compiler cannot compute the conversion once and
        // reuse it.
        benchmark::DoNotOptimize(input.data());
        benchmark::DoNotOptimize(runtime::TextToCurrency(input, kFormat));
    }
}

void BM_strtold(benchmark::State &state, const char *text)
{
    const std::string input = text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input.data());
        char *end = nullptr;
        const long double value = std::strtold(input.c_str(), &end);
        // Not const: Google Benchmark 1.9 deprecates DoNotOptimize of a const value.
        long long count = std::llrintl(value * 10000);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(end);
    }
}

#define CONVERSION_CASE(name, text) \
    BENCHMARK_CAPTURE(BM_TextToCurrency, name, text); \
    BENCHMARK_CAPTURE(BM_strtold, name, text)

CONVERSION_CASE(digit, "7");
CONVERSION_CASE(amount, "1234.56");
CONVERSION_CASE(fraction, "-0.0001");
CONVERSION_CASE(exponent, "1.5e3");
// The largest 64-bit count, 9223372036854775807, read as ten-thousandths.
CONVERSION_CASE(largest, "922337203685477.5807");

void BM_CurrencyToText(benchmark::State &state, std::int64_t count)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(runtime::CurrencyToText(runtime::Currency {count}, kFormat));
    }
}

void BM_snprintf(benchmark::State &state, std::int64_t count)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(count);
        // Ample room: the longest 64-bit count prints as "-922337203685477.5808", 21 characters.
        char buffer[64];
        const int length =
            std::snprintf(buffer, sizeof buffer, "%.4Lf", static_cast<long double>(count) / 10000);
        benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
    }
}

#define FORMAT_CASE(name, count) \
    BENCHMARK_CAPTURE(BM_CurrencyToText, name, count); \
    BENCHMARK_CAPTURE(BM_snprintf, name, count)

FORMAT_CASE(digit, 70000);
FORMAT_CASE(amount, 12345600);
FORMAT_CASE(fraction, -1);
// Prints as 922337203685477.5807, the text of the largest case above.
FORMAT_CASE(largest, INT64_MAX);

} // namespace

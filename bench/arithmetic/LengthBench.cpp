// SPDX-License-Identifier: MIT
// How TextToCurrency's cost grows with the text's length, from 8 to 128 Ki characters: a text that
// converts (zeros, then "1") and one that fails on its last character (so the failure's message
// holds the whole text), beside strtold on the same texts. Both must fit O(N).
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/Currency.h"
#include "runtime/Failures.h"

namespace {

const runtime::FormatSettings kFormat; // "."

std::string Zeros(benchmark::State &state, char last)
{
    std::string text(static_cast<std::size_t>(state.range(0)), '0');
    text.back() = last;
    return text;
}

void BM_TextToCurrencyLength(benchmark::State &state, char last)
{
    const std::string text = Zeros(state, last);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(runtime::TextToCurrency(text, kFormat));
        } catch (const runtime::EConvertError &failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
    state.SetComplexityN(state.range(0));
}

void BM_strtoldLength(benchmark::State &state, char last)
{
    const std::string text = Zeros(state, last);
    for (auto _ : state) {
        char *end = nullptr;
        benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK_CAPTURE(BM_TextToCurrencyLength, converts, '1')
    ->RangeMultiplier(8)
    ->Range(8, 1 << 17)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_strtoldLength, converts, '1')
    ->RangeMultiplier(8)
    ->Range(8, 1 << 17)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_TextToCurrencyLength, fails, 'x')
    ->RangeMultiplier(8)
    ->Range(8, 1 << 17)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_strtoldLength, fails, 'x')
    ->RangeMultiplier(8)
    ->Range(8, 1 << 17)
    ->Complexity(benchmark::oN);

} // namespace

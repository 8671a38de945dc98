// SPDX-License-Identifier: MIT
// What "=" computes, per call: Evaluate on two operand texts (trim, convert both, combine) and
// Combine on two counts, beside the C library's nearest equivalent (strtold on both texts, the
// operation in long double, llrintl to a count). A failing operand is timed too: Evaluate throws
// EConvertError with its message, the baseline formats the same message with snprintf.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/Arithmetic.h"

namespace {

// Times a calculation at two levels: from operand texts, and from ready-made counts of
// ten-thousandths. Each level has a long double baseline that shares Apply for the operation and
// rounds with llrintl. The case macros feed the same operands to both sides, so their timings can
// be compared directly.
const runtime::FormatSettings kFormat; // "."

struct Operands
{
    const char *first;
    runtime::Operator op;
    const char *second;
};

// Takes and returns values scaled by 10000. Sums and differences keep that scale; products and
// quotients need correcting.
long double Apply(runtime::Operator op, long double a, long double b)
{
    switch (op) {
    case runtime::Operator::subtract:
        return a - b;
    case runtime::Operator::add:
        return a + b;
    case runtime::Operator::multiply:
        // Both factors carry the scale, so one is divided out: 12345600 * 75000 / 10000 =
        // 92592000, which is 9259.2.
        return a * b / 10000;
    case runtime::Operator::divide:
        // The scales cancel in the quotient, so one is put back: 100000 / 30000 * 10000 is about
        // 33333.33, which llrintl makes 33333, or 3.3333.
        return a / b * 10000;
    }
    return 0;
}

void BM_Evaluate(benchmark::State &state, Operands operands)
{
    const std::string first = operands.first;
    const std::string second = operands.second;
    for (auto _ : state) {
        benchmark::DoNotOptimize(first.data());
        // Inside the loop, so a failing operand pays for its throw and catch on every iteration
        // and the benchmark carries on.
        try {
            benchmark::DoNotOptimize(runtime::Evaluate(first, operands.op, second, kFormat));
        } catch (const runtime::Exception &failure) {
            benchmark::DoNotOptimize(failure.what());
        }
    }
}

void BM_strtold_op(benchmark::State &state, Operands operands)
{
    const std::string first = operands.first;
    const std::string second = operands.second;
    for (auto _ : state) {
        benchmark::DoNotOptimize(first.data());
        char *endA = nullptr;
        char *endB = nullptr;
        const long double a = std::strtold(first.c_str(), &endA) * 10000;
        const long double b = std::strtold(second.c_str(), &endB) * 10000;
        // strtold stops at the first character it cannot use: in the C locale "1,2" leaves endB at
        // the comma, so the second text is the one reported.
        if (*endA != '\0' || *endB != '\0') {
            char message[128];
            std::snprintf(message, sizeof message, "'%s' is not a valid floating point value",
                          *endA != '\0' ? first.c_str() : second.c_str());
            benchmark::DoNotOptimize(std::string(message));
            continue;
        }
        benchmark::DoNotOptimize(std::llrintl(Apply(operands.op, a, b)));
    }
}

// Variadic because the operands contain commas, which the preprocessor would otherwise take as
// separate macro arguments.
#define EVALUATION_CASE(name, ...) \
    BENCHMARK_CAPTURE(BM_Evaluate, name, Operands {__VA_ARGS__}); \
    BENCHMARK_CAPTURE(BM_strtold_op, name, Operands {__VA_ARGS__})

EVALUATION_CASE(add, "12", runtime::Operator::add, "3");
EVALUATION_CASE(multiply, "1234.56", runtime::Operator::multiply, "7.5");
EVALUATION_CASE(divide, "10", runtime::Operator::divide, "3");
EVALUATION_CASE(badOperand, "12", runtime::Operator::add, "1,2");

struct Counts
{
    std::int64_t a;
    runtime::Operator op;
    std::int64_t b;
};

void BM_Combine(benchmark::State &state, Counts counts)
{
    for (auto _ : state) {
        // Hides the values from the optimiser, which could otherwise fold the whole operation into
        // a constant.
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(runtime::Combine(counts.op, {counts.a}, {counts.b}));
    }
}

void BM_long_double_op(benchmark::State &state, Counts counts)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(std::llrintl(Apply(counts.op, static_cast<long double>(counts.a),
                                                    static_cast<long double>(counts.b))));
    }
}

#define COMBINE_CASE(name, ...) \
    BENCHMARK_CAPTURE(BM_Combine, name, Counts {__VA_ARGS__}); \
    BENCHMARK_CAPTURE(BM_long_double_op, name, Counts {__VA_ARGS__})

// 12 + 3 as counts, the same sum as the add case above.
COMBINE_CASE(add, 120000, runtime::Operator::add, 30000);
COMBINE_CASE(multiply, 12345600, runtime::Operator::multiply, 75000);
COMBINE_CASE(divide, 100000, runtime::Operator::divide, 30000);

} // namespace

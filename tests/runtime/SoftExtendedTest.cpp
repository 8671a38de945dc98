// SPDX-License-Identifier: MIT
// The software 64-bit-significand format against the x87 unit, operation by operation and bit
// for bit, on random operands across the whole exponent range and at its edges.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "SoftExtended.h"

namespace {

using runtime::detail::SoftExtended;

static_assert(LDBL_MANT_DIG == 64, "compares with the x87 extended format");

// The suite is named after the 128-bit integer the format computes in.
#if CALC_NATIVE_UINT128
#define SOFT_EXTENDED_SUITE SoftExtended
#else
#define SOFT_EXTENDED_SUITE SoftExtendedPortable
#endif

SoftExtended FromLongDouble(long double x)
{
    if (std::isnan(x))
        return SoftExtended(0) / SoftExtended(0);
    if (std::isinf(x))
        return x > 0 ? SoftExtended(1) / SoftExtended(0) : SoftExtended(-1) / SoftExtended(0);
    if (x == 0)
        return std::signbit(x) ? -SoftExtended(0) : SoftExtended(0);
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const SoftExtended magnitude = SoftExtended::fromParts(significand, exponent - 64);
    return x < 0 ? -magnitude : magnitude;
}

long double ToLongDouble(SoftExtended x)
{
    if (x.isNaN())
        return NAN;
    long double magnitude = 0;
    if (x.isInfinite())
        magnitude = INFINITY;
    else if (x.significand() != 0)
        magnitude = std::ldexp(static_cast<long double>(x.significand()), x.exponent());
    return x.isNegative() ? -magnitude : magnitude;
}

bool SameBits(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, 10) == 0; // the 80 bits, without the padding
}

// Below the smallest normal value the x87 unit goes subnormal, or to zero, while the software
// format keeps full precision, by design: such results are not compared.
bool BelowNormal(long double x87, SoftExtended software)
{
    const bool softwareTiny = !software.isInfinite() && !software.isNaN()
        && software.significand() != 0 && software.exponent() + 63 < LDBL_MIN_EXP - 1;
    return softwareTiny || (x87 != 0 && std::fabs(x87) < LDBL_MIN);
}

class Operands
{
public:
    long double next()
    {
        switch (engine_() % 16) {
        case 0:
            return 0;
        case 1:
            return INFINITY;
        case 2:
            return static_cast<long double>(static_cast<std::int64_t>(engine_()));
        case 3:
            return static_cast<long double>(static_cast<std::int64_t>(engine_() % 20000) - 10000);
        case 4: // near the top of the range
            return withExponent(16384 - static_cast<int>(engine_() % 4));
        case 5: // a significand of few bits, so that sums and products hit ties
            return sign()
                * std::ldexp(static_cast<long double>(engine_() % 64 + 1),
                             static_cast<int>(engine_() % 200) - 100);
        case 6:
            return sign() * std::ldexp(1.0L, static_cast<int>(engine_() % 140) - 70);
        default:
            return withExponent(static_cast<int>(engine_() % 32000) - 16000);
        }
    }
    // Often a value next to a, so that subtraction cancels.
    long double near(long double a)
    {
        if (engine_() % 4 != 0 || std::isinf(a) || a == 0)
            return next();
        long double b = a;
        for (auto steps = engine_() % 3; steps > 0; --steps)
            b = std::nextafter(b, engine_() % 2 != 0 ? INFINITY : -INFINITY);
        return engine_() % 2 != 0 ? b : std::ldexp(b, static_cast<int>(engine_() % 130) - 65);
    }

private:
    long double sign() { return engine_() % 2 != 0 ? -1.0L : 1.0L; }
    long double withExponent(int exponent)
    {
        const std::uint64_t significand = engine_() | (std::uint64_t {1} << 63);
        return sign() * std::ldexp(static_cast<long double>(significand), exponent - 64);
    }

    std::mt19937_64 engine_ {20260402};
};

// The ways in which the software format may go wrong: the four operations.
TEST(SOFT_EXTENDED_SUITE, OperationsAgreeWithTheX87UnitBitForBit)
{
    Operands operands;
    int mismatches = 0;
    int compared = 0;
    for (int i = 0; i < 2000000 && mismatches < 10; ++i) {
        const long double a = operands.next();
        const long double b = operands.near(a);
        const SoftExtended x = FromLongDouble(a);
        const SoftExtended y = FromLongDouble(b);
        const struct
        {
            char op;
            long double expected;
            SoftExtended actual;
        } results[] = {
            {'+', a + b, x + y}, {'-', a - b, x - y}, {'*', a * b, x * y}, {'/', a / b, x / y}};
        for (const auto &r : results) {
            if (BelowNormal(r.expected, r.actual))
                continue;
            ++compared;
            if (!SameBits(ToLongDouble(r.actual), r.expected)) {
                ++mismatches;
                ADD_FAILURE() << std::hexfloat << a << ' ' << r.op << ' ' << b << ": x87 "
                              << r.expected << ", software " << ToLongDouble(r.actual);
            }
        }
    }
    std::cout << "compared " << compared << " operations\n";
}

TEST(SOFT_EXTENDED_SUITE, RoundsToInt64AsTheX87UnitDoes)
{
    Operands operands;
    std::mt19937_64 engine(7);
    for (int i = 0; i < 1000000; ++i) {
        long double x = operands.next();
        if (i % 2 == 0 && std::isfinite(x) && x != 0) // near or inside the range of a count
            x = std::ldexp(x,
                           -static_cast<int>(std::ilogb(x)) + static_cast<int>(engine() % 66) - 2);
        if (std::isnan(x))
            continue;
        const long double rounded = std::rint(x);
        std::optional<std::int64_t> expected;
        if (rounded >= -0x1p63L && rounded < 0x1p63L)
            expected = static_cast<std::int64_t>(rounded);
        ASSERT_EQ(FromLongDouble(x).roundToInt64(), expected) << std::hexfloat << x;
    }
    // Halves round to the even neighbour; the range ends exactly at -2^63 and 2^63 - 1.
    EXPECT_EQ(SoftExtended::fromParts(std::uint64_t {1} << 63, -64).roundToInt64(), 0);
    EXPECT_EQ(SoftExtended::fromParts(std::uint64_t {3} << 62, -63).roundToInt64(), 2);
    EXPECT_EQ((-SoftExtended::fromParts(std::uint64_t {1} << 63, 0)).roundToInt64(), INT64_MIN);
    EXPECT_EQ(SoftExtended::fromParts(std::uint64_t {1} << 63, 0).roundToInt64(), std::nullopt);
    EXPECT_EQ(SoftExtended(INT64_MAX).roundToInt64(), INT64_MAX);
}

} // namespace

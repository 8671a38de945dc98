// SPDX-License-Identifier: MIT
// The portable 128-bit integer (two 64-bit words, built here whatever the compiler has): known
// answers at the carries and the edges, and, where the compiler has unsigned __int128, every
// operation against it on random operands.
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "Uint128.h"

// Compares the two-word integer first with answers worked out by hand, where a carry, borrow or
// shift crosses from one word to the other, and then with the compiler's own type on random
// operands. The build stops here if the header has chosen the native type, since the second part
// would then compare that type with itself. ExpectWords checks the halves separately, so a failure
// shows which word is wrong.
static_assert(!CALC_NATIVE_UINT128, "tests the portable words");

namespace {

using runtime::detail::BitLength;
using runtime::detail::DivideNarrow;
using runtime::detail::MultiplyFull;
using runtime::detail::Uint128;

constexpr std::uint64_t kMax = UINT64_MAX;
constexpr std::uint64_t kTop = std::uint64_t {1} << 63;

void ExpectWords(Uint128 x, std::uint64_t high, std::uint64_t low)
{
    EXPECT_EQ(x.high(), high);
    EXPECT_EQ(x.low(), low);
}

TEST(Uint128, AddsAndSubtractsWithCarries)
{
    ExpectWords(Uint128 {0, kMax} + 1, 1, 0);
    // Overflow wraps modulo 2^128, as it does for the built-in unsigned types.
    ExpectWords(Uint128 {kMax, kMax} + 1, 0, 0);
    ExpectWords(Uint128 {1, 0} - 1, 0, kMax);
    ExpectWords(Uint128 {0} - 1, kMax, kMax);
    // The low words give 3 - 7, which wraps to 2^64 - 4 and borrows one from the high word: 5 - 2
    // - 1 = 2.
    ExpectWords(Uint128 {5, 3} - Uint128 {2, 7}, 2, kMax - 3);
}

TEST(Uint128, ShiftsAcrossTheWords)
{
    const Uint128 x {0x0123456789ABCDEFU, 0xFEDCBA9876543210U};
    // A shift by 0 is an edge case for two words: the bits crossing over would be shifted by 64,
    // which C++ leaves undefined for a 64-bit word.
    ExpectWords(x << 0, x.high(), x.low());
    // The top four bits of the low word, F, become the lowest four of the high word.
    ExpectWords(x << 4, 0x123456789ABCDEFFU, 0xEDCBA98765432100U);
    ExpectWords(x << 64, 0xFEDCBA9876543210U, 0);
    // Only the lowest bit could survive this shift, and in x it is 0.
    ExpectWords(x << 127, 0, 0);
    ExpectWords(Uint128 {1} << 127, kTop, 0);
    ExpectWords(x >> 0, x.high(), x.low());
    ExpectWords(x >> 4, 0x00123456789ABCDEU, 0xFFEDCBA987654321U);
    ExpectWords(x >> 64, 0, 0x0123456789ABCDEFU);
    ExpectWords(Uint128 {kTop, 0} >> 127, 0, 1);
}

TEST(Uint128, ComparesTheHighWordFirst)
{
    // The low words alone would order this pair the other way round.
    EXPECT_LT(Uint128(0, kMax), Uint128(1, 0));
    EXPECT_GT(Uint128(1, 0), Uint128(0, kMax));
    EXPECT_LT(Uint128(1, 2), Uint128(1, 3));
    EXPECT_EQ(Uint128(1, 2), Uint128(1, 2));
    EXPECT_NE(Uint128(1, 2), Uint128(2, 1));
}

TEST(Uint128, CountsSignificantBits)
{
    EXPECT_EQ(BitLength(0), 0);
    EXPECT_EQ(BitLength(1), 1);
    EXPECT_EQ(BitLength(kMax), 64);
    // A nonzero high word adds 64 to its own length, here 64 + 1.
    EXPECT_EQ(BitLength(Uint128 {1, 0}), 65);
    EXPECT_EQ(BitLength(Uint128 {kMax, kMax}), 128);
}

TEST(Uint128, MultipliesTwoWordsExactly)
{
    ExpectWords(MultiplyFull(0, kMax), 0, 0);
    // (2^64 - 1)^2 is 2^128 - 2^65 + 1, so the high word is 2^64 - 2 and the low word is 1.
    ExpectWords(MultiplyFull(kMax, kMax), kMax - 1, 1);
    ExpectWords(MultiplyFull(0xFFFFFFFFU, 0xFFFFFFFFU), 0, 0xFFFFFFFE00000001U);
    ExpectWords(MultiplyFull(std::uint64_t {1} << 32, std::uint64_t {1} << 32), 1, 0);
    ExpectWords(MultiplyFull(kTop, 2), 1, 0);
}

TEST(Uint128, DividesToAOneWordQuotient)
{
    struct Case
    {
        Uint128 n;
        std::uint64_t d, quotient, remainder;
    };
    // In each case the high word of n is below d, which is what makes the quotient fit one word.
    // For the fifth, 2^64 = (2^32 + 1)(2^32 - 1) + 1 gives quotient 0xFFFFFFFF and remainder 1.
    const Case cases[] = {
        {{0, 10}, 3, 3, 1},
        {{0, kMax}, 1, kMax, 0},
        {{kTop - 1, kMax}, kTop, kMax, kTop - 1}, // 2^127 - 1
        {{kMax - 1, kMax}, kMax, kMax, kMax - 1}, // the largest quotient and remainder
        {{1, 0}, 0x100000001U, 0xFFFFFFFFU, 1},   // a divisor whose halves are both 1
        {{0x7FFFFFFFU, 0}, 0x80000000FFFFFFFFU, 0xFFFFFFFCU, 0x4FFFFFFFCU},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.n.high() << ':' << c.n.low() << " / " << c.d);
        const auto [quotient, remainder] = DivideNarrow(c.n, c.d);
        EXPECT_EQ(quotient, c.quotient);
        EXPECT_EQ(remainder, c.remainder);
    }
}

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 Native;

Native ToNative(Uint128 x)
{
    // The high word is widened before the shift, as shifting a 64-bit value by 64 is undefined.
    return (Native {x.high()} << 64) | x.low();
}

// Words of every length, so that carries, short divisors and the quotient estimate's corrections
// all come up.
class Words
{
public:
    std::uint64_t next()
    {
        const std::uint64_t word = engine_();
        switch (engine_() % 4) {
        case 0:
            // Shifts of 0 to 63 give words of any length; 64 would be undefined.
            return word >> (engine_() % 64);
        case 1:
            // Sets a run of 32 ones somewhere between the bottom and the top half, which makes
            // long carries likely.
            return word | (std::uint64_t {0xFFFFFFFF} << (engine_() % 33));
        default:
            return word;
        }
    }

private:
    // The fixed seed repeats the same operands in every run, so a failure can be reproduced.
    std::mt19937_64 engine_ {20261222};
};

TEST(Uint128, AgreesWithTheCompilersInt128)
{
    Words words;
    for (int i = 0; i < 200000; ++i) {
        // Braces evaluate the two calls from left to right, so the high word is always drawn
        // first.
        const Uint128 a {words.next(), words.next()};
        const Uint128 b {words.next(), words.next()};
        // The count stays below 128, since a shift by the full width is undefined for the native
        // type.
        const int count = static_cast<int>(words.next() % 128);
        SCOPED_TRACE(testing::Message() << std::hex << a.high() << ':' << a.low() << ' ' << b.high()
                                        << ':' << b.low() << " count " << count);
        ASSERT_EQ(ToNative(a + b), ToNative(a) + ToNative(b));
        ASSERT_EQ(ToNative(a - b), ToNative(a) - ToNative(b));
        ASSERT_EQ(ToNative(a << count), ToNative(a) << count);
        ASSERT_EQ(ToNative(a >> count), ToNative(a) >> count);
        ASSERT_EQ(ToNative(a & b), (ToNative(a) & ToNative(b)));
        ASSERT_EQ(ToNative(a | b), (ToNative(a) | ToNative(b)));
        ASSERT_EQ(a < b, ToNative(a) < ToNative(b));
        ASSERT_EQ(ToNative(MultiplyFull(a.low(), b.low())), Native {a.low()} * b.low());

        // Division by zero is undefined, so a zero divisor becomes 1.
        const std::uint64_t d = b.low() == 0 ? 1 : b.low();
        // Reducing the high word modulo d keeps it below d, so the quotient fits one word.
        const Uint128 n {a.high() % d, a.low()};
        const auto [quotient, remainder] = DivideNarrow(n, d);
        ASSERT_EQ(quotient, ToNative(n) / d);
        ASSERT_EQ(remainder, ToNative(n) % d);
    }
}

#endif

} // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>

#include "Extended.h"
#include "runtime/Arithmetic.h"

namespace {

// Runs the currency arithmetic under x87 control words that a caller might have left behind, and
// checks that the results and the word itself come out unchanged. Each fixture test loads an
// altered word, runs the shared expectations and reads the word back, and the fixture then
// restores the word saved at construction. The last two tests leave the control word alone and
// check the helpers for powers of ten and for rounding to a 64-bit count at the ends of their
// ranges.
std::uint16_t ControlWord()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

// The x87 unit's exception mask bits of the control word: invalid, divide by zero, overflow.
constexpr std::uint16_t kInvalidDivideOverflowMasks = 0x0001 | 0x0004 | 0x0008;

// Runs the arithmetic's edge cases, whose results depend on precision and rounding.
void ExpectArithmeticUnchanged()
{
    const runtime::FormatSettings comma {","};
    using runtime::Operator;
    // Counts are ten-thousandths. The quotient 3,33333... must give 33333, where rounding up would
    // give 33334.
    EXPECT_EQ(runtime::Evaluate("10", Operator::divide, "3", comma).count, 33333);
    EXPECT_EQ(runtime::Evaluate("2", Operator::divide, "3", comma).count, 6667);
    // The product 0,00015 is 1,5 counts, a tie that goes to the even 2.
    EXPECT_EQ(runtime::Evaluate("0,0003", Operator::multiply, "0,5", comma).count, 2);
    EXPECT_EQ(runtime::TextToCurrency("1,23445", comma).count, 12344);
    EXPECT_EQ(runtime::TextToCurrency("441019084218594,685850177548659716", comma).count,
              4410190842185946858);
    EXPECT_EQ(runtime::ParseCurrency(std::string(100000, '9'), comma).error,
              runtime::ConvertError::outOfRange);
}

class ExtendedMode : public testing::Test
{
protected:
    void TearDown() override
    {
        // The saved masks go back before the flags are cleared, so that a flag still raised cannot
        // trap on the way.
        SetControlWord(original_);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    // GoogleTest builds a new fixture for each test, so this reads the word before the test body
    // changes it.
    const std::uint16_t original_ = ControlWord();
};

TEST_F(ExtendedMode, DoesNotDependOnTheCallersRoundingOrPrecision)
{
    constexpr std::uint16_t kRoundUpDoublePrecision = 0x0A7F; // RC=10, PC=10, all masked
    SetControlWord(kRoundUpDoublePrecision);
    ExpectArithmeticUnchanged();
    EXPECT_EQ(ControlWord(), kRoundUpDoublePrecision);
}

TEST_F(ExtendedMode, NeverTrapsWhenTheCallerUnmaskedExceptions)
{
    // A cleared mask bit lets the exception trap, so a leak here would end the process with a
    // signal instead of failing one expectation.
    const auto unmasked = static_cast<std::uint16_t>(original_ & ~kInvalidDivideOverflowMasks);
    SetControlWord(unmasked);
    ExpectArithmeticUnchanged();
    EXPECT_THROW(runtime::Evaluate("1", runtime::Operator::divide, "0", {","}),
                 runtime::EZeroDivide);
    EXPECT_EQ(ControlWord(), unmasked);
}

TEST(PowerOfTen, IsExactAsFarAsTheFormatHoldsIt)
{
    long double exact = 1;
    // The running product stays exact up to here: 5^27 still fits the 64-bit significand, while
    // 5^28 does not.
    for (int n = 0; n <= 27; ++n, exact *= 10)
        EXPECT_EQ(*runtime::detail::PowerOfTen(n), exact) << n;
    EXPECT_TRUE(runtime::detail::PowerOfTen(runtime::detail::kMaxPowerOfTen).has_value());
    EXPECT_FALSE(runtime::detail::PowerOfTen(runtime::detail::kMaxPowerOfTen + 1).has_value());
    EXPECT_FALSE(runtime::detail::PowerOfTen(-1).has_value());
}

TEST(RoundToCount, ChecksTheRangeBeforeConverting)
{
    using runtime::detail::RoundToCount;
    EXPECT_EQ(RoundToCount(2.5L), 2);
    EXPECT_EQ(RoundToCount(-2.5L), -2);
    EXPECT_EQ(RoundToCount(3.5L), 4);
    // 2^63 - 1 needs 63 bits, so the literal is exact and is the largest count accepted.
    EXPECT_EQ(RoundToCount(0x1p63L - 1), INT64_MAX);
    EXPECT_EQ(RoundToCount(-0x1p63L), INT64_MIN);
    EXPECT_FALSE(RoundToCount(0x1p63L).has_value());
    EXPECT_FALSE(RoundToCount(0x1p63L - 0.5L).has_value()); // ties to the even 2^63
    EXPECT_FALSE(RoundToCount(-0x1p63L - 1).has_value());
    EXPECT_FALSE(RoundToCount(__builtin_infl()).has_value());
    EXPECT_FALSE(RoundToCount(__builtin_nanl("")).has_value());
}

} // namespace

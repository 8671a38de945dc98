// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "DecimalScan.h"

namespace {

using runtime::ConvertError;
using runtime::detail::ScanDecimal;

// Checks how ScanDecimal splits a number's text into sign, digit runs and exponent. The digits
// stay as written, with their leading and trailing zeros.
TEST(ScanDecimal, SplitsTheParts)
{
    const auto scanned = ScanDecimal("  -012,340e-17 ", ",");
    EXPECT_EQ(scanned.error, ConvertError::none);
    EXPECT_TRUE(scanned.negative);
    EXPECT_EQ(scanned.integerDigits, "012");
    EXPECT_EQ(scanned.fractionDigits, "340");
    EXPECT_EQ(scanned.exponent, -17);
}

TEST(ScanDecimal, EmptyRunsAreAllowedAroundTheSeparator)
{
    EXPECT_EQ(ScanDecimal(",", ",").error, ConvertError::none);
    EXPECT_EQ(ScanDecimal("5,", ",").fractionDigits, "");
    EXPECT_EQ(ScanDecimal(",5", ",").integerDigits, "");
    EXPECT_EQ(ScanDecimal("1e-", ",").exponent, 0);
}

TEST(ScanDecimal, ExponentStopsOnceItsMagnitudeReachesFiveHundred)
{
    // Leading zeros add nothing, and 499 is still below 500, so a fourth digit is taken.
    EXPECT_EQ(ScanDecimal("1e-0004999", ",").exponent, -4999);
    EXPECT_EQ(ScanDecimal("1e500", ",").exponent, 500);
    // The scan stops at 500, and the digit left over makes the text fail.
    EXPECT_EQ(ScanDecimal("1e5000", ",").error, ConvertError::exponentTooLong);
    EXPECT_EQ(ScanDecimal("1e4990 ", ",").error, ConvertError::none);
}

} // namespace

// SPDX-License-Identifier: MIT
// The runtime's table of powers of ten against two independent sources: the exact reference,
// and for the x87 format glibc's correctly rounded strtold.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Extended.h"

#include "ExactFormat.h"

namespace {

using runtime::detail::Extended;
using runtime::detail::kMaxPowerOfTen;
using runtime::detail::PowerOfTen;

#if CALC_SOFT_EXTENDED

reference::Binary ToBinary(Extended x)
{
    reference::Binary binary;
    binary.significand = x.significand();
    binary.exponent = x.exponent();
    return binary;
}

#else

reference::Binary ToBinary(long double x)
{
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent); // x = fraction * 2^exponent
    reference::Binary binary;
    binary.significand = static_cast<unsigned long long>(std::ldexp(fraction, 64));
    binary.exponent = exponent - 64;
    return binary;
}

TEST(PowerOfTenTable, EqualsStrtoldForEveryPower)
{
    for (int n = 0; n <= kMaxPowerOfTen; ++n) {
        const std::string text = "1e" + std::to_string(n);
        const auto power = PowerOfTen(n);
        ASSERT_TRUE(power.has_value()) << n;
        EXPECT_EQ(*power, std::strtold(text.c_str(), nullptr)) << text;
    }
    EXPECT_TRUE(std::isinf(std::strtold("1e4933", nullptr)));
}

#endif

// CALC_REFERENCE_VARIANT names the arithmetic under test: X87 or Soft.
TEST(CALC_REFERENCE_VARIANT, PowerOfTenTableEqualsTheExactReference)
{
    for (int n = 0; n <= kMaxPowerOfTen; ++n) {
        const reference::Binary expected = reference::PowerOfTen(n);
        ASSERT_FALSE(expected.infinite) << n;
        const std::optional<Extended> power = PowerOfTen(n);
        ASSERT_TRUE(power.has_value()) << n;
        EXPECT_TRUE(ToBinary(*power) == expected) << "10^" << n;
    }
    EXPECT_TRUE(reference::PowerOfTen(kMaxPowerOfTen + 1).infinite);
    EXPECT_FALSE(PowerOfTen(kMaxPowerOfTen + 1).has_value());
    EXPECT_FALSE(PowerOfTen(-1).has_value());
}

} // namespace

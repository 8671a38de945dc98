// SPDX-License-Identifier: MIT
// The runtime's table of powers of ten against two independent sources: glibc's correctly
// rounded strtold, and the exact reference.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Extended.h"

#include "ExactFormat.h"

namespace {

using runtime::detail::kMaxPowerOfTen;
using runtime::detail::PowerOfTen;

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
    EXPECT_FALSE(PowerOfTen(kMaxPowerOfTen + 1).has_value());
    EXPECT_FALSE(PowerOfTen(-1).has_value());
}

TEST(PowerOfTenTable, EqualsTheExactReferenceForEveryPower)
{
    for (int n = 0; n <= kMaxPowerOfTen; ++n) {
        const reference::Binary expected = reference::PowerOfTen(n);
        ASSERT_FALSE(expected.infinite) << n;
        EXPECT_TRUE(ToBinary(*PowerOfTen(n)) == expected) << "10^" << n;
    }
    EXPECT_TRUE(reference::PowerOfTen(kMaxPowerOfTen + 1).infinite);
}

} // namespace

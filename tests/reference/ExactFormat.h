// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include <boost/multiprecision/cpp_int.hpp>

// An exact model of the 64-bit-significand binary format, written from its definition and
// sharing nothing with the runtime: every operation forms the exact rational result in big
// integers and rounds it once, to nearest with ties to even.
namespace reference {

using BigInt = boost::multiprecision::cpp_int;

// significand * 2^exponent, or an infinity of the significand's sign. A finite non-zero value
// has 2^63 <= |significand| < 2^64. The exponent has no lower bound here: subnormal values are
// not modelled, because every value below 2^-16382 that the conversions meet is the last step
// before rounding to a count, and rounds to 0 whatever its last bits are.
struct Binary
{
    BigInt significand;
    std::int64_t exponent = 0;
    bool infinite = false;

    static Binary infinity(bool negative);
    bool isZero() const { return !infinite && significand == 0; }
    bool isNegative() const { return significand < 0; }
};

// The value numerator / denominator * 2^exponent (denominator > 0), rounded to the format.
// It is infinite when the rounded magnitude reaches 2^16384.
Binary Round(const BigInt &numerator, const BigInt &denominator, std::int64_t exponent);

Binary FromInteger(std::int64_t value);
Binary Negate(const Binary &x);
Binary Add(const Binary &a, const Binary &b);
Binary Subtract(const Binary &a, const Binary &b);
Binary Multiply(const Binary &a, const Binary &b);
// b must not be zero.
Binary Divide(const Binary &a, const Binary &b);

// 10^n for n >= 0, from the exact integer; infinite when it overflows the format.
Binary PowerOfTen(std::int64_t n);

// The nearest integer, ties to even, when it lies in the signed 64-bit range.
std::optional<std::int64_t> RoundToInt64(const Binary &x);

// Both values equal, bit for bit.
bool operator==(const Binary &a, const Binary &b);

} // namespace reference

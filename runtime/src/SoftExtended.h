// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "Uint128.h"

namespace runtime::detail {

// The 64-bit-significand binary format in software: a 64-bit significand and a binary exponent,
// each operation computed exactly in 128-bit integers and rounded once to nearest, ties to
// even. It overflows to infinity where the x87 extended format does, at 2^16384, and depends
// on no floating-point state.
//
// Below the x87 format's smallest normal value, 2^-16382, it keeps full precision instead of
// going subnormal. The arithmetic only gets there in TextToCurrency's last division by a power
// of ten, and such a value is far below half a ten-thousandth: its count is 0 either way.
class SoftExtended
{
public:
    constexpr SoftExtended() = default;
    // Exact: every 64-bit integer fits in the significand.
    constexpr SoftExtended(std::int64_t value) noexcept // NOLINT: converts like long double
        : SoftExtended(fromParts(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value),
                                 0))
    {
        negative_ = value < 0;
    }

    // significand * 2^exponent, exact.
    static constexpr SoftExtended fromParts(std::uint64_t significand, int exponent) noexcept
    {
        SoftExtended x;
        if (significand == 0)
            return x;
        while ((significand & kTopBit) == 0) {
            significand <<= 1;
            --exponent;
        }
        x.kind_ = Kind::finite;
        x.significand_ = significand;
        x.exponent_ = exponent;
        return x;
    }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept;
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept { return a + -b; }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept;
    friend SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept;
    friend constexpr SoftExtended operator-(SoftExtended a) noexcept
    {
        a.negative_ = !a.negative_;
        return a;
    }
    // As in IEEE arithmetic: +0 equals -0, and NaN equals nothing.
    friend bool operator==(SoftExtended a, SoftExtended b) noexcept;

    bool isInfinite() const noexcept { return kind_ == Kind::infinite; }
    bool isNaN() const noexcept { return kind_ == Kind::notANumber; }
    bool isNegative() const noexcept { return negative_; }
    std::uint64_t significand() const noexcept { return significand_; }
    int exponent() const noexcept { return exponent_; }

    // The nearest integer, ties to even, when it lies in the signed 64-bit range.
    std::optional<std::int64_t> roundToInt64() const noexcept;

private:
    enum class Kind : std::uint8_t { zero, finite, infinite, notANumber };
    static constexpr std::uint64_t kTopBit = std::uint64_t {1} << 63;

    static SoftExtended special(Kind kind, bool negative) noexcept;
    // (wide + a little when sticky) * 2^exponent, wide > 0, rounded to nearest, ties to even.
    // With sticky, wide must have at least 66 bits, so that the little is below the rounding.
    static SoftExtended rounded(bool negative, Uint128 wide, bool sticky, int exponent) noexcept;

    Kind kind_ = Kind::zero;
    bool negative_ = false;
    std::uint64_t significand_ = 0;
    int exponent_ = 0; // value = significand * 2^exponent
};

} // namespace runtime::detail

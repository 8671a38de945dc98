// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

// The unsigned 128-bit integer the software format computes in: the compiler's unsigned __int128
// where it has one, else two 64-bit words. CALC_PORTABLE_UINT128 asks for the words even where
// __int128 exists, so that one machine builds and tests both.
#if defined(__SIZEOF_INT128__) && !CALC_PORTABLE_UINT128
#define CALC_NATIVE_UINT128 1
#else
#define CALC_NATIVE_UINT128 0
#endif

namespace runtime::detail {

#if CALC_NATIVE_UINT128

__extension__ typedef unsigned __int128 Uint128;

constexpr Uint128 MakeUint128(std::uint64_t high, std::uint64_t low) noexcept
{
    return (Uint128 {high} << 64) | low;
}

constexpr std::uint64_t High(Uint128 x) noexcept
{
    return static_cast<std::uint64_t>(x >> 64);
}

constexpr std::uint64_t Low(Uint128 x) noexcept
{
    return static_cast<std::uint64_t>(x);
}

constexpr Uint128 MultiplyFull(std::uint64_t a, std::uint64_t b) noexcept
{
    return Uint128 {a} * b;
}

#else

// Shifts take counts from 0 to 127, as those of unsigned __int128 do; + and - wrap modulo 2^128.
class Uint128
{
public:
    constexpr Uint128() = default;
    constexpr Uint128(std::uint64_t low) noexcept : low_(low) { } // NOLINT: widens like __int128
    constexpr Uint128(std::uint64_t high, std::uint64_t low) noexcept : high_(high), low_(low) { }

    constexpr std::uint64_t high() const noexcept { return high_; }
    constexpr std::uint64_t low() const noexcept { return low_; }

    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) noexcept
    {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1U : 0U), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) noexcept
    {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1U : 0U), a.low_ - b.low_};
    }
    friend constexpr Uint128 operator<<(Uint128 x, int count) noexcept
    {
        if (count == 0)
            return x;
        if (count >= 64)
            return {x.low_ << (count - 64), 0};
        return {(x.high_ << count) | (x.low_ >> (64 - count)), x.low_ << count};
    }
    friend constexpr Uint128 operator>>(Uint128 x, int count) noexcept
    {
        if (count == 0)
            return x;
        if (count >= 64)
            return {0, x.high_ >> (count - 64)};
        return {x.high_ >> count, (x.low_ >> count) | (x.high_ << (64 - count))};
    }
    friend constexpr Uint128 operator&(Uint128 a, Uint128 b) noexcept
    {
        return {a.high_ & b.high_, a.low_ & b.low_};
    }
    friend constexpr Uint128 operator|(Uint128 a, Uint128 b) noexcept
    {
        return {a.high_ | b.high_, a.low_ | b.low_};
    }
    // The high word first, so that the memberwise order is the numeric one.
    friend constexpr bool operator==(const Uint128 &, const Uint128 &) = default;
    friend constexpr std::strong_ordering operator<=>(const Uint128 &, const Uint128 &) = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

constexpr Uint128 MakeUint128(std::uint64_t high, std::uint64_t low) noexcept
{
    return {high, low};
}

constexpr std::uint64_t High(Uint128 x) noexcept
{
    return x.high();
}

constexpr std::uint64_t Low(Uint128 x) noexcept
{
    return x.low();
}

// Schoolbook multiplication in 32-bit halves; no partial sum overflows 64 bits.
constexpr Uint128 MultiplyFull(std::uint64_t a, std::uint64_t b) noexcept
{
    constexpr std::uint64_t kHalf = 0xFFFFFFFFU;
    const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
    const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kHalf);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & kHalf)};
}

#endif

struct NarrowQuotient
{
    std::uint64_t quotient;
    std::uint64_t remainder;
};

#if CALC_NATIVE_UINT128

// n / d and n % d for a quotient that fits 64 bits, that is High(n) < d.
constexpr NarrowQuotient DivideNarrow(Uint128 n, std::uint64_t d) noexcept
{
    return {Low(n / d), Low(n % d)};
}

#else

// One step of long division in base 2^32: (top * 2^32 + digit) / d for a normalised d (top bit
// set) and top < d. The estimate from d's high half is at most two too large (Knuth's
// algorithm D); the remainder wraps modulo 2^64 but is exact, since it is below d.
constexpr NarrowQuotient DivideDigit(std::uint64_t top, std::uint64_t digit,
                                     std::uint64_t d) noexcept
{
    constexpr std::uint64_t kBase = std::uint64_t {1} << 32;
    const std::uint64_t dHigh = d >> 32;
    const std::uint64_t dLow = d & (kBase - 1);
    std::uint64_t quotient = top / dHigh;
    std::uint64_t rest = top % dHigh;
    while (quotient >= kBase || quotient * dLow > ((rest << 32) | digit)) {
        --quotient;
        rest += dHigh;
        if (rest >= kBase)
            break;
    }
    return {quotient, (top << 32) + digit - quotient * d};
}

// n / d and n % d for a quotient that fits 64 bits, that is High(n) < d.
constexpr NarrowQuotient DivideNarrow(Uint128 n, std::uint64_t d) noexcept
{
    const int shift = std::countl_zero(d);
    const Uint128 scaled = n << shift;
    d <<= shift;
    const NarrowQuotient upper = DivideDigit(High(scaled), Low(scaled) >> 32, d);
    const NarrowQuotient lower = DivideDigit(upper.remainder, Low(scaled) & 0xFFFFFFFFU, d);
    return {(upper.quotient << 32) | lower.quotient, lower.remainder >> shift};
}

#endif

// The number of significant bits of x: 0 for 0, 128 when the top bit is set.
constexpr int BitLength(Uint128 x) noexcept
{
    if (High(x) != 0)
        return 128 - std::countl_zero(High(x));
    return 64 - std::countl_zero(Low(x));
}

} // namespace runtime::detail

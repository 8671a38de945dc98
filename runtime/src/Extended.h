// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#if CALC_SOFT_EXTENDED
#include "SoftExtended.h"
#else
#include <cfloat>
#endif

namespace runtime::detail {

#if CALC_SOFT_EXTENDED

// The 64-bit-significand binary format that every step of the arithmetic is rounded to, here
// in software (for platforms whose long double is another format, or when asked for).
using Extended = SoftExtended;

// Software arithmetic has no mode to hold.
class ExtendedModeGuard
{
public:
    ExtendedModeGuard() noexcept { }
    ExtendedModeGuard(const ExtendedModeGuard &) = delete;
    ExtendedModeGuard &operator=(const ExtendedModeGuard &) = delete;
};

#else

// The 64-bit-significand binary format that every step of the arithmetic is rounded to.
using Extended = long double;
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the arithmetic needs long double to be the x87 extended format");

// Holds the x87 unit in the mode the arithmetic is defined in (64-bit precision, round to
// nearest, every exception masked) for the guard's lifetime, and restores the caller's mode.
// Another library may have changed the control word; masking matters because overflow must
// give infinity, not a trap. Reads the control word only, when it already is in that mode.
class ExtendedModeGuard
{
public:
    ExtendedModeGuard() noexcept;
    ~ExtendedModeGuard();
    ExtendedModeGuard(const ExtendedModeGuard &) = delete;
    ExtendedModeGuard &operator=(const ExtendedModeGuard &) = delete;

private:
    std::uint16_t saved_;
    bool changed_ = false;
};

#endif

// The largest n with 10^n finite in the format.
inline constexpr int kMaxPowerOfTen = 4932;

// 10^n rounded to the nearest value of the format (exact up to 10^27), for 0 <= n <=
// kMaxPowerOfTen; nothing beyond, where it overflows.
std::optional<Extended> PowerOfTen(std::int64_t n) noexcept;

// Rounds x to an integer, ties to even (under an ExtendedModeGuard), and returns it when it lies in
// the signed 64-bit range; nothing for a value outside it, infinity or NaN. The range is checked
// before any conversion.
std::optional<std::int64_t> RoundToCount(Extended x) noexcept;

// Whether x is an infinity, of either sign. Inline: it sits on every conversion's path.
inline bool IsInfinite(Extended x) noexcept
{
#if CALC_SOFT_EXTENDED
    return x.isInfinite();
#else
    return x > LDBL_MAX || x < -LDBL_MAX;
#endif
}

} // namespace runtime::detail

// SPDX-License-Identifier: MIT
// The interface of Extended.h over the software format.
#include "Extended.h"

namespace runtime::detail {

namespace {

struct PowerOfTenParts
{
    std::uint64_t significand;
    int exponent;
};

constexpr PowerOfTenParts kPowersOfTen[kMaxPowerOfTen + 1] = {
#include "Pow10Table.inc"
};

} // namespace

std::optional<Extended> PowerOfTen(std::int64_t n) noexcept
{
    if (n < 0 || n > kMaxPowerOfTen)
        return std::nullopt;
    const PowerOfTenParts &parts = kPowersOfTen[n];
    return SoftExtended::fromParts(parts.significand, parts.exponent);
}

std::optional<std::int64_t> RoundToCount(Extended x) noexcept
{
    return x.roundToInt64();
}

} // namespace runtime::detail

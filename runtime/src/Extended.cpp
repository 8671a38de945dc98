// SPDX-License-Identifier: MIT
#include "Extended.h"

namespace runtime::detail {

namespace {

constexpr std::uint16_t kAllExceptionsMasked = 0x003F;
constexpr std::uint16_t kPrecisionMask = 0x0300; // 0b11: 64-bit significand
constexpr std::uint16_t kRoundingMask = 0x0C00;  // 0b00: to nearest, ties to even

std::uint16_t ReadControlWord() noexcept
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void WriteControlWord(std::uint16_t word) noexcept
{
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

constexpr std::uint16_t ArithmeticMode(std::uint16_t word) noexcept
{
    return static_cast<std::uint16_t>((word | kAllExceptionsMasked | kPrecisionMask)
                                      & ~kRoundingMask);
}

const Extended kPowersOfTen[kMaxPowerOfTen + 1] = {
#include "Pow10Table.inc"
};

} // namespace

ExtendedModeGuard::ExtendedModeGuard() noexcept : saved_(ReadControlWord())
{
    const std::uint16_t wanted = ArithmeticMode(saved_);
    if (wanted != saved_) {
        WriteControlWord(wanted);
        changed_ = true;
    }
}

ExtendedModeGuard::~ExtendedModeGuard()
{
    if (!changed_)
        return;
    // Flags our steps raised must not trap once the caller's unmasked exceptions are back.
    if ((saved_ & kAllExceptionsMasked) != kAllExceptionsMasked)
        asm volatile("fnclex" : : : "memory");
    WriteControlWord(saved_);
}

std::optional<Extended> PowerOfTen(std::int64_t n) noexcept
{
    if (n < 0 || n > kMaxPowerOfTen)
        return std::nullopt;
    return kPowersOfTen[n];
}

std::optional<std::int64_t> RoundToCount(Extended x) noexcept
{
    // Rounded to nearest, x lands in the signed 64-bit range exactly when x lies in
    // [-2^63, 2^63 - 1/2): 2^63 - 1/2 is exact in the format and its tie goes to the even 2^63,
    // and the format has no value between -2^63 - 1 and -2^63. NaN fails the comparison. The
    // store rounds in the x87 mode, which the callers' ExtendedModeGuard holds at to nearest;
    // it is much cheaper than frndint, or a cast, which switches the mode to truncation and back.
    if (!(x >= -0x1p63L && x < 0x1p63L - 0.5L))
        return std::nullopt;
    std::int64_t count;
    asm("fistpll %0" : "=m"(count) : "t"(x) : "st");
    return count;
}

} // namespace runtime::detail

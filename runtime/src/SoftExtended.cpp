// SPDX-License-Identifier: MIT
#include "SoftExtended.h"

#include <limits>

namespace runtime::detail {

namespace {

// The smallest exponent of a significand with its top bit set whose value reaches 2^16384.
constexpr int kInfiniteExponent = 16384 - 63;
// Bits kept below an aligned significand when adding, for the guard, round and sticky bits.
constexpr int kGuardBits = 62;

// Keeps the lowest count bits: 3 gives the mask 7, and 0 gives an empty mask. A shift by 128 or
// more would be undefined, so x is then returned whole.
Uint128 LowBits(Uint128 x, int count) noexcept
{
    return count >= 128 ? x : x & ((Uint128 {1} << count) - 1);
}

} // namespace

SoftExtended SoftExtended::special(Kind kind, bool negative) noexcept
{
    // Significand and exponent stay 0 and mean nothing for these kinds, so the operators settle
    // the special kinds before they touch either field.
    SoftExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    return x;
}

// Brings wide to exactly 64 bits and adjusts the exponent by the bits dropped. With 66 bits, shift
// is 2 and half is 2: a rest of 3 rounds up, 1 rounds down, and 2 is a tie that goes to the even
// significand, unless sticky shows the value is really above half.
SoftExtended SoftExtended::rounded(bool negative, Uint128 wide, bool sticky, int exponent) noexcept
{
    const int shift = BitLength(wide) - 64;
    std::uint64_t significand;
    if (shift <= 0) { // exact: sticky is never set for so short a value
        significand = Low(wide) << -shift;
    } else {
        significand = Low(wide >> shift);
        const Uint128 rest = LowBits(wide, shift);
        const Uint128 half = Uint128 {1} << (shift - 1);
        const bool up = rest > half || (rest == half && (sticky || (significand & 1) != 0));
        // A significand of all ones wraps to 0 here. The true value is 2^64, stored as 2^63 with
        // the exponent one higher.
        if (up && ++significand == 0) {
            significand = kTopBit;
            ++exponent;
        }
    }
    exponent += shift;
    // Tested after the carry, so that a value which reaches 2^16384 only by rounding up becomes
    // infinite too.
    if (exponent >= kInfiniteExponent)
        return special(Kind::infinite, negative);
    SoftExtended x = fromParts(significand, exponent);
    x.negative_ = negative;
    return x;
}

SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept
{
    using Kind = SoftExtended::Kind;
    if (a.kind_ == Kind::notANumber || b.kind_ == Kind::notANumber)
        return a.kind_ == Kind::notANumber ? a : b;
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        // Infinities of opposite sign have no defined sum; with equal signs either one is the
        // answer.
        if (a.kind_ == Kind::infinite && b.kind_ == Kind::infinite && a.negative_ != b.negative_)
            return SoftExtended::special(Kind::notANumber, false);
        return a.kind_ == Kind::infinite ? a : b;
    }
    if (b.kind_ == Kind::zero) // -0 + -0 is -0, +0 + -0 is +0
        return a.kind_ == Kind::zero ? SoftExtended::special(Kind::zero, a.negative_ && b.negative_)
                                     : a;
    if (a.kind_ == Kind::zero)
        return b;

    // |a| >= |b| from here on.
    if (a.exponent_ < b.exponent_
        || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_))
        std::swap(a, b);
    // Finite significands have their top bit set, so a larger exponent means a larger magnitude.
    // After the swap, distance is not negative and the subtraction below cannot wrap.
    const int distance = a.exponent_ - b.exponent_;
    // 64 + 62 bits make 126, which leaves room for the carry of the sum in 128 bits.
    const Uint128 aligned = Uint128 {a.significand_} << kGuardBits;
    const Uint128 other = Uint128 {b.significand_} << kGuardBits;
    Uint128 shifted = 0;
    bool sticky = true; // b lies wholly below the guard bits
    if (distance < 128) {
        shifted = other >> distance;
        // Bits are lost only when distance exceeds 62, as the lowest 62 bits of other are 0. The
        // shifted operand is then so small that even the difference keeps well over the 66 bits
        // that rounded() needs with sticky.
        sticky = LowBits(other, distance) != 0;
    }
    Uint128 wide;
    if (a.negative_ == b.negative_) {
        wide = aligned + shifted;
    } else {
        // a - (shifted + d) with 0 < d < 1 is (a - shifted - 1) + (1 - d): still sticky.
        wide = aligned - shifted - (sticky ? 1 : 0);
        // Exact cancellation gives +0, whichever operand was negative.
        if (wide == 0 && !sticky)
            return SoftExtended::special(Kind::zero, false);
    }
    return SoftExtended::rounded(a.negative_, wide, sticky, a.exponent_ - kGuardBits);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::notANumber || b.kind_ == Kind::notANumber)
        return a.kind_ == Kind::notANumber ? a : b;
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::zero || b.kind_ == Kind::zero)
            return SoftExtended::special(Kind::notANumber, false);
        return SoftExtended::special(Kind::infinite, negative);
    }
    if (a.kind_ == Kind::zero || b.kind_ == Kind::zero)
        return SoftExtended::special(Kind::zero, negative);
    // The full product has 127 or 128 bits and is exact, so nothing is sticky and one rounding is
    // enough.
    const Uint128 product = MultiplyFull(a.significand_, b.significand_);
    return SoftExtended::rounded(negative, product, false, a.exponent_ + b.exponent_);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::notANumber || b.kind_ == Kind::notANumber)
        return a.kind_ == Kind::notANumber ? a : b;
    // Settled first, so that the two tests below meet at most one infinity or one zero on the side
    // that would conflict.
    if ((a.kind_ == Kind::infinite && b.kind_ == Kind::infinite)
        || (a.kind_ == Kind::zero && b.kind_ == Kind::zero))
        return SoftExtended::special(Kind::notANumber, false);
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::zero)
        return SoftExtended::special(Kind::infinite, negative);
    if (a.kind_ == Kind::zero || b.kind_ == Kind::infinite)
        return SoftExtended::special(Kind::zero, negative);

    // Two 64-bit steps of long division give a quotient of 126 or more bits and a remainder.
    // Both quotients fit 64 bits: b's significand has its top bit set.
    const Uint128 numerator = Uint128 {a.significand_} << 63;
    // DivideNarrow needs the high word below the divisor. Here it is a's significand halved, below
    // 2^63, and in the next step it is a remainder, below b's significand.
    const NarrowQuotient high = DivideNarrow(numerator, b.significand_);
    const NarrowQuotient low = DivideNarrow(MakeUint128(high.remainder, 0), b.significand_);
    const bool sticky = low.remainder != 0;
    // The quotient was scaled by 2^63 and then 2^64, which the exponent takes back. For 1 / 1 both
    // significands are 2^63, the wide quotient is 2^127 and the exponent is -127, giving 1.
    return SoftExtended::rounded(negative, MakeUint128(high.quotient, low.quotient), sticky,
                                 a.exponent_ - b.exponent_ - 63 - 64);
}

bool operator==(SoftExtended a, SoftExtended b) noexcept
{
    using Kind = SoftExtended::Kind;
    if (a.kind_ == Kind::notANumber || b.kind_ == Kind::notANumber || a.kind_ != b.kind_)
        return false;
    if (a.kind_ == Kind::zero)
        return true;
    if (a.negative_ != b.negative_)
        return false;
    // Finite values are kept normalised, so equal values have equal fields.
    return a.kind_ == Kind::infinite
        || (a.significand_ == b.significand_ && a.exponent_ == b.exponent_);
}

std::optional<std::int64_t> SoftExtended::roundToInt64() const noexcept
{
    if (kind_ == Kind::zero)
        return 0;
    if (kind_ != Kind::finite)
        return std::nullopt;
    // The magnitude is at least 2^63 from exponent 0 on: only -2^63 itself is in range.
    if (exponent_ >= 0) {
        if (negative_ && exponent_ == 0 && significand_ == kTopBit)
            return std::numeric_limits<std::int64_t>::min();
        return std::nullopt;
    }
    // At -64 the value lies in [1/2, 1) and still needs rounding: exactly 1/2 ties to 0, anything
    // above gives 1.
    if (exponent_ < -64) // below 1/2
        return 0;
    const int shift = -exponent_;
    // Shifting a 64-bit word by 64 is undefined, hence the separate case; the masks below are 128
    // bits wide and need none. For 2.5 the shift is 62, integer is 2 and rest equals half, so the
    // even 2 stays; 3.5 becomes 4.
    std::uint64_t integer = shift == 64 ? 0 : significand_ >> shift;
    const Uint128 rest = LowBits(significand_, shift);
    const Uint128 half = Uint128 {1} << (shift - 1);
    if (rest > half || (rest == half && (integer & 1) != 0))
        ++integer;
    // Checked after rounding, since 2^63 - 1/2 rounds up to 2^63, which fits only as a negative
    // number.
    const std::uint64_t limit = negative_ ? kTopBit : kTopBit - 1;
    if (integer > limit)
        return std::nullopt;
    // Negated while unsigned, so that a magnitude of 2^63 gives the smallest int64 without signed
    // overflow.
    return negative_ ? static_cast<std::int64_t>(0 - integer) : static_cast<std::int64_t>(integer);
}

} // namespace runtime::detail

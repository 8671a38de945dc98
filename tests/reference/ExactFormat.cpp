// SPDX-License-Identifier: MIT
#include "ExactFormat.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace reference {

namespace {

// Does arithmetic on 64-bit-significand binary numbers with big integers, as a yardstick for other
// implementations. Each finite operation forms its exact result as an integer or a fraction times
// a power of two, then passes it to Round, the one place where precision is lost. Round also
// normalises, so a finite non-zero value has a single representation, on which equality and the
// conversion back to integers rely. Infinities are handled before that step, and combinations the
// model does not support throw.
constexpr int kSignificandBits = 64;
// The smallest exponent of a significand in [2^63, 2^64) whose value is at least 2^16384.
constexpr std::int64_t kInfiniteExponent = 16384 - (kSignificandBits - 1);

// The magnitude must be positive, as msb has no answer for zero. For 8 the top bit is bit 3,
// giving 4.
int BitLength(const BigInt &magnitude)
{
    return static_cast<int>(boost::multiprecision::msb(magnitude)) + 1;
}

BigInt Shifted(const BigInt &value, std::int64_t left)
{
    return left >= 0 ? BigInt(value << static_cast<unsigned>(left))
                     : BigInt(value >> static_cast<unsigned>(-left));
}

// The exact value of x as numerator * 2^exponent.
struct Exact
{
    BigInt numerator;
    std::int64_t exponent;
};

// The exponent must not exceed x.exponent: then the shift goes left and loses nothing, while a
// right shift would drop bits.
Exact Aligned(const Binary &x, std::int64_t exponent)
{
    return {Shifted(x.significand, x.exponent - exponent), exponent};
}

void RejectNotANumber(bool isNotANumber)
{
    if (isNotANumber)
        throw std::logic_error("the reference met an operation without a numeric result");
}

} // namespace

Binary Binary::infinity(bool negative)
{
    Binary x;
    // Only the sign of the significand matters here; it must be non-zero for isNegative to work.
    x.significand = negative ? -1 : 1;
    x.infinite = true;
    return x;
}

bool operator==(const Binary &a, const Binary &b)
{
    if (a.infinite || b.infinite)
        return a.infinite == b.infinite && a.isNegative() == b.isNegative();
    // Zero may carry any exponent, so exponents are left out when either side is zero.
    if (a.significand == 0 || b.significand == 0)
        return a.significand == b.significand;
    return a.significand == b.significand && a.exponent == b.exponent;
}

Binary Round(const BigInt &numerator, const BigInt &denominator, std::int64_t exponent)
{
    // Must come before BitLength, which cannot take zero.
    if (numerator == 0)
        return {};
    const bool negative = numerator < 0;
    const BigInt magnitude = negative ? BigInt(-numerator) : numerator;

    // Scale by 2^shift so that the quotient has exactly 64 bits.
    std::int64_t shift = kSignificandBits - (BitLength(magnitude) - BitLength(denominator));
    BigInt quotient, remainder, divisor;
    // The first quotient has 64 or 65 bits, so at most one correction follows. For 1/3 the shift
    // is 64 - (1 - 2) = 65, and 2^65 / 3 has 64 bits at once. For 3/1 the shift 63 gives 65 bits,
    // and 62 then fits.
    for (;;) {
        const BigInt scaled = shift >= 0 ? Shifted(magnitude, shift) : magnitude;
        // For a negative shift the divisor grows instead of the magnitude shrinking, so the
        // discarded bits stay in the remainder and still decide the rounding.
        divisor = shift >= 0 ? denominator : Shifted(denominator, -shift);
        boost::multiprecision::divide_qr(scaled, divisor, quotient, remainder);
        const int bits = BitLength(quotient);
        if (bits == kSignificandBits)
            break;
        shift += kSignificandBits - bits;
    }

    const BigInt twiceRemainder = remainder * 2;
    if (twiceRemainder > divisor || (twiceRemainder == divisor && (quotient & 1) != 0)) {
        quotient += 1;
        // Rounding up 2^64 - 1 gives 2^64, one bit too long. Halving it is exact, and the smaller
        // shift raises the exponent to match.
        if (BitLength(quotient) > kSignificandBits) {
            quotient >>= 1;
            --shift;
        }
    }
    const std::int64_t resultExponent = exponent - shift;
    // Checked after rounding, so a value that rounds up to 2^16384 becomes infinite too.
    if (resultExponent >= kInfiniteExponent)
        return Binary::infinity(negative);
    Binary x;
    x.significand = negative ? BigInt(-quotient) : quotient;
    x.exponent = resultExponent;
    return x;
}

Binary FromInteger(std::int64_t value)
{
    // Exact for every input, since even the magnitude 2^63 fits in 64 bits.
    return Round(BigInt(value), 1, 0);
}

Binary Negate(const Binary &x)
{
    Binary negated = x;
    negated.significand = -x.significand;
    return negated;
}

Binary Add(const Binary &a, const Binary &b)
{
    if (a.infinite || b.infinite) {
        RejectNotANumber(a.infinite && b.infinite && a.isNegative() != b.isNegative());
        return a.infinite ? a : b;
    }
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    // Taking the smaller exponent makes both shifts go left, so the sum is exact before its single
    // rounding. 2^64 + 1 is then a tie and rounds to the even 2^64.
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    return Round(Aligned(a, exponent).numerator + Aligned(b, exponent).numerator, 1, exponent);
}

Binary Subtract(const Binary &a, const Binary &b)
{
    return Add(a, Negate(b));
}

Binary Multiply(const Binary &a, const Binary &b)
{
    if (a.infinite || b.infinite) {
        RejectNotANumber(a.isZero() || b.isZero());
        return Binary::infinity(a.isNegative() != b.isNegative());
    }
    return Round(a.significand * b.significand, 1, a.exponent + b.exponent);
}

Binary Divide(const Binary &a, const Binary &b)
{
    // An infinite divisor is refused as well as zero.
    RejectNotANumber(b.isZero() || b.infinite);
    if (a.infinite)
        return Binary::infinity(a.isNegative() != b.isNegative());
    // Round needs a positive denominator, so the sign of b moves to the numerator.
    const bool negative = b.isNegative();
    const BigInt numerator = negative ? BigInt(-a.significand) : a.significand;
    const BigInt denominator = negative ? BigInt(-b.significand) : b.significand;
    return Round(numerator, denominator, a.exponent - b.exponent);
}

Binary PowerOfTen(std::int64_t n)
{
    // 10^5000 is far past 2^16384, and so is every larger power.
    constexpr std::int64_t kBeyondRange = 5000;
    // Built once, on the first call. The running power stays an exact integer and each entry is
    // rounded from it separately, so errors do not build up along the table.
    static const std::vector<Binary> table = [] {
        std::vector<Binary> powers;
        BigInt power = 1;
        for (std::int64_t i = 0; i <= kBeyondRange; ++i) {
            powers.push_back(Round(power, 1, 0));
            power *= 10;
        }
        return powers;
    }();
    if (n < 0)
        throw std::logic_error("PowerOfTen of a negative exponent");
    return n <= kBeyondRange ? table[static_cast<std::size_t>(n)] : Binary::infinity(false);
}

std::optional<std::int64_t> RoundToInt64(const Binary &x)
{
    if (x.infinite)
        return std::nullopt;
    if (x.isZero())
        return 0;
    // |x| >= 2^63 * 2^exponent: from exponent 1 on it is outside the range.
    if (x.exponent >= 1)
        return std::nullopt;
    BigInt integer;
    if (x.exponent == 0) {
        // The magnitude is at least 2^63 here, so only -2^63 passes the range check below.
        integer = x.significand;
    } else if (x.exponent < -kSignificandBits - 1) {
        // Also avoids building a huge divisor for very small values.
        integer = 0; // |x| < 2^-2: rounds to 0
    } else {
        const BigInt divisor = BigInt(1) << static_cast<unsigned>(-x.exponent);
        BigInt remainder;
        boost::multiprecision::divide_qr(x.significand, divisor, integer, remainder);
        // divide_qr truncates towards zero; round the magnitude to nearest, ties to even.
        const BigInt twiceRemainder = abs(remainder) * 2;
        // 2.5 leaves 2 with a tie and stays at 2, as 2 is even; 3.5 goes to 4 and -3.5 to -4.
        if (twiceRemainder > divisor || (twiceRemainder == divisor && (integer & 1) != 0))
            integer += x.isNegative() ? -1 : 1;
    }
    // The range is tested after rounding: 2^63 - 0.5 is a tie above an odd integer, rounds up to
    // 2^63 and is refused.
    if (integer < std::numeric_limits<std::int64_t>::min()
        || integer > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(integer);
}

} // namespace reference

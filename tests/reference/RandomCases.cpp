// SPDX-License-Identifier: MIT
#include "RandomCases.h"

#include "Join.h"

#include <algorithm>
#include <limits>

#include <boost/multiprecision/cpp_int.hpp>

namespace reference {

namespace {

// Exact where a product of two counts needs it, on every target (no __int128 on 32-bit ones).
using Int128 = boost::multiprecision::int128_t;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Where 10^P leaves the format (10^4932 is finite, 10^4933 is not), and so where the gathered
// digits do: 2^16384 is about 1.19 * 10^4932.
constexpr std::int64_t kLastFinitePower = 4932;

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? kMin : kMax;
    return sum;
}

} // namespace

std::int64_t RandomCases::between(std::int64_t low, std::int64_t high)
{
    const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span == std::numeric_limits<std::uint64_t>::max())
        return static_cast<std::int64_t>(engine_());
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + below(span + 1));
}

std::int64_t RandomCases::count()
{
    const std::int64_t sign = chance(50) ? -1 : 1;
    switch (below(10)) {
    case 0:
        return between(-10, 10);
    case 1:
        return sign * between(1, 100000) * 10000; // whole numbers
    case 2:
        return chance(50) ? SaturatingAdd(kMax, -between(0, 5000))
                          : SaturatingAdd(kMin, between(0, 5000));
    case 3: // near a power of two, where the format's spacing changes
        return sign * SaturatingAdd(std::int64_t {1} << between(40, 62), between(-2048, 2048));
    case 4:
        return between(-1000000, 1000000);
    case 5:
        return sign * between(0, 1 << 30);
    default:
        return between(kMin, kMax);
    }
}

std::pair<std::int64_t, std::int64_t> RandomCases::operands(int op)
{
    const bool tie = chance(30);
    if (op == 2 && tie) {
        if (chance(50)) {
            // a * b = 5000 s t with s t odd: a * b / 10000 is halfway between two counts.
            const int twos = static_cast<int>(below(4));
            const int fives = static_cast<int>(below(5));
            const int sBits = static_cast<int>(between(1, 40));
            const std::int64_t s = between(0, (std::int64_t {1} << sBits) - 1) | 1;
            const std::int64_t tBits = between(1, std::min(50, 64 - sBits));
            const std::int64_t t = between(0, (std::int64_t {1} << tBits) - 1) | 1;
            std::int64_t a = s << twos;
            std::int64_t b = t << (3 - twos);
            for (int i = 0; i < 4; ++i)
                (i < fives ? a : b) *= 5;
            return {a + between(-1, 1), chance(50) ? b : -b};
        }
        // An odd product of 65 bits: a tie when rounded to 64.
        const std::int64_t a = between(std::int64_t {1} << 31, std::int64_t {1} << 33) | 1;
        // 2^64 / a, as (2^64 - 1) / a: a is odd, so it does not divide 2^64.
        const auto low = static_cast<std::int64_t>(UINT64_MAX / static_cast<std::uint64_t>(a));
        const std::int64_t b = between(low, 2 * low) | 1;
        return {chance(50) ? a : -a, b};
    }
    if (op == 3 && tie) {
        if (chance(50)) {
            // a / b * 10000 = k + 1/2 with b = 20000 u, a = (2k + 1) u.
            const std::int64_t u = between(1, 400000000000000);
            const std::int64_t k = between(0, kMax / 2 / u - 1);
            return {(2 * k + 1) * u + between(-1, 1), 20000 * u * (chance(50) ? 1 : -1)};
        }
        // Near the top of the range: a large count divided by about 10000.
        return {count(), between(9990, 10010) * (chance(50) ? 1 : -1)};
    }
    if (op == 2 && chance(20)) {
        // A product near the range limit.
        const std::int64_t a = between(3000000, kMax / 10000) * (chance(50) ? 1 : -1);
        const Int128 target = Int128 {kMax} * 10000 / a;
        return {a, target.convert_to<std::int64_t>() + between(-3, 3)};
    }
    if (op == 3 && chance(10))
        return {count(), 0};
    return {count(), count()};
}

std::string RandomCases::digits(std::size_t length)
{
    std::string run;
    run.reserve(length);
    const int style = static_cast<int>(below(10));
    for (std::size_t i = 0; i < length; ++i) {
        if (style == 0)
            run.push_back('9');
        else if (style == 1)
            run.push_back(chance(90) ? '0' : '5');
        else
            run.push_back(static_cast<char>('0' + below(10)));
    }
    return run;
}

std::string RandomCases::integerPart()
{
    std::string part = chance(10) ? std::string(length(30) + 1, '0') : std::string();
    const std::uint64_t r = below(10000);
    if (r < 600)
        return part;
    if (r < 6000)
        return Join(part, digits(length(19) + 1));
    if (r < 8500)
        return Join(part, digits(length(21) + 20)); // past 19 digits: gathering rounds
    if (r < 9800)
        return Join(part, digits(length(120) + 41));
    if (r < 9990)
        return Join(part, digits(length(400) + 161));
    // At the limit of the format: 2^16384 is 1189731495357231765...e4932.
    const std::string run =
        chance(50) ? std::string("11897314953572317650857") : digits(length(3) + 1);
    const auto lengthOfFinitePower = static_cast<std::size_t>(kLastFinitePower) + 1;
    const auto wanted = static_cast<std::size_t>(between(-2, 1)) + lengthOfFinitePower;
    return Join(part, run, digits(wanted > run.size() ? wanted - run.size() : 0));
}

std::string RandomCases::fractionPart(std::string_view separator)
{
    if (!chance(60))
        return {};
    std::string part(separator);
    const std::uint64_t r = below(100);
    if (r < 15) // a tie at the fifth place, or just beside it
        return Join(part, digits(4), chance(70) ? "5" : (chance(50) ? "49" : "51"),
                    std::string(length(20), '0'), chance(30) ? "1" : "");
    if (r < 70)
        return Join(part, digits(length(7)));
    if (r < 95)
        return Join(part, digits(length(24) + 7));
    return Join(part, digits(length(300) + 31));
}

std::string RandomCases::exponentPart(std::int64_t digitCount, std::int64_t fractionDigits)
{
    const bool longRun = digitCount > 4000;
    if (!chance(longRun ? 80 : 30))
        return {};
    std::string part = chance(50) ? "e" : "E";
    std::int64_t value;
    const std::uint64_t r = longRun ? 90 : below(100);
    if (r < 40) {
        value = between(-30, 30);
    } else if (r < 60) {
        value = between(495, 505) * (chance(50) ? 1 : -1); // where reading stops
    } else if (r < 80) {
        // The power P = exponent - fraction digits + 4 near where 10^|P| overflows.
        const std::int64_t power = (kLastFinitePower + between(-3, 3)) * (chance(50) ? 1 : -1);
        value = power + fractionDigits - 4;
    } else if (r < 85) {
        value = between(-5000, 5000);
    } else if (r < 95) {
        // Scales the digits back into the range of a count, so that the rounding of a long
        // gathered run shows in the count.
        value = between(-2, 18) - digitCount + fractionDigits - 4;
    } else {
        value = between(-25, 25); // written with a sign and no digits, or leading zeros below
    }
    const std::uint64_t signStyle = below(3);
    if (value < 0)
        part += '-';
    else if (signStyle == 1)
        part += '+';
    if (chance(10))
        part += std::string(length(20) + 1, '0');
    if (value == 0 && chance(50))
        return part; // an empty run of exponent digits reads as 0
    return Join(part, std::to_string(value < 0 ? -value : value));
}

std::string RandomCases::nearRangeLimit(std::string_view separator)
{
    std::string text = chance(50) ? "" : "-";
    text += "922337203685477";
    text.append(separator);
    text += std::to_string(between(5790, 5820));
    if (chance(50))
        text += digits(length(6) + 1);
    return text;
}

void RandomCases::corrupt(std::string &text, std::string_view separator)
{
    static const std::string_view pieces[] = {
        " ",  "+", "-", "e",    "E",    ".", ",",  "x",  std::string_view("\0", 1),
        "\t", "5", "٫", "\xD9", "\xAB", "١", "ee", "0x", "\x7F"};
    const std::size_t position = length(text.size() + 1);
    switch (below(4)) {
    case 0:
        text.insert(position, pieces[below(std::size(pieces))]);
        break;
    case 1:
        text.insert(position, separator);
        break;
    case 2:
        if (!text.empty())
            text.erase(position == text.size() ? position - 1 : position, 1);
        break;
    default:
        text.resize(position);
        break;
    }
}

std::string RandomCases::text(std::string_view separator)
{
    std::string text = chance(10) ? std::string(length(4) + 1, ' ') : std::string();
    if (chance(3)) {
        text += nearRangeLimit(separator);
    } else {
        const std::uint64_t sign = below(4);
        if (sign == 1)
            text += '+';
        else if (sign == 2)
            text += '-';
        const std::string integer = integerPart();
        const std::string fraction = fractionPart(separator);
        const auto fractionDigits =
            static_cast<std::int64_t>(fraction.empty() ? 0 : fraction.size() - separator.size());
        text += Join(integer, fraction,
                     exponentPart(static_cast<std::int64_t>(integer.size()) + fractionDigits,
                                  fractionDigits));
    }
    if (chance(10))
        text += std::string(length(4) + 1, ' ');
    if (chance(6))
        corrupt(text, separator);
    return text;
}

std::string RandomCases::operandText(std::string_view separator)
{
    std::string text;
    if (chance(30)) {
        // What a result written back to the display looks like.
        const std::int64_t value = count();
        const bool negative = value < 0;
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        text = Join(negative ? "-" : "", std::to_string(magnitude / 10000));
        if (magnitude % 10000 != 0)
            text += Join(separator, std::to_string(magnitude % 10000 + 10000).substr(1));
    } else {
        text = this->text(separator);
    }
    for (int end = 0; end < 2; ++end) {
        if (!chance(15))
            continue;
        std::string blanks;
        for (std::uint64_t i = below(3) + 1; i > 0; --i)
            blanks.push_back(static_cast<char>(below(33)));
        text = end == 0 ? Join(blanks, text) : Join(text, blanks);
    }
    return text;
}

} // namespace reference

// SPDX-License-Identifier: MIT
#include "runtime/Currency.h"

namespace runtime {

namespace {

constexpr std::uint64_t kCountsPerUnit = 10000;

// Digits of value, most significant first, with no leading zeros ("0" for zero).
void AppendDecimal(std::string &out, std::uint64_t value)
{
    char buffer[20];
    char *end = buffer + sizeof buffer;
    char *begin = end;
    do {
        *--begin = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(begin, end);
}

// The four fraction digits with trailing zeros removed; fraction is 1 .. 9999.
void AppendFraction(std::string &out, std::uint64_t fraction)
{
    char digits[4];
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.append(digits, static_cast<std::size_t>(length));
}

} // namespace

std::string CurrencyToText(Currency value, const FormatSettings &format)
{
    const bool negative = value.count < 0;
    // Unsigned negation also covers the most negative count, whose magnitude has no int64.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.count)
                                             : static_cast<std::uint64_t>(value.count);
    const std::uint64_t fraction = magnitude % kCountsPerUnit;

    std::string text;
    text.reserve(32);
    if (negative)
        text.push_back('-');
    AppendDecimal(text, magnitude / kCountsPerUnit);
    if (fraction != 0) {
        text.append(format.separator());
        AppendFraction(text, fraction);
    }
    return text;
}

} // namespace runtime

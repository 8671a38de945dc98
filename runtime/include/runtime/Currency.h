// SPDX-License-Identifier: MIT
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/FormatSettings.h"

namespace runtime {

// A fixed-point number with four decimal places, held as a count of ten-thousandths:
// 2.5 is {25000}, 0.0001 is {1}. Range -922337203685477.5808 to 922337203685477.5807.
struct Currency
{
    std::int64_t count = 0;

    friend constexpr auto operator<=>(Currency, Currency) = default;
};

// Why a text did not convert; one value per rule of the accepted form.
enum class ConvertError : std::uint8_t {
    none,
    malformed, // not [spaces][sign]digits[sep digits][e[sign]digits][spaces], or no digit nor sep
    exponentTooLong, // a digit is left over after the exponent's magnitude reached 500
    outOfRange,      // the digits overflow, or the rounded count is outside the signed 64-bit range
};

struct ConvertResult
{
    Currency value;
    ConvertError error = ConvertError::none;
};

// Reads a decimal text as a Currency, rounding to the nearest ten-thousandth, ties to even.
// Accepted: any spaces (code 32 only), an optional "+" or "-", a run of ASCII digits, optionally
// the separator and a run of digits, optionally "e"/"E", an optional sign and a run of exponent
// digits, any spaces. Every run may be empty, but a digit or the separator must stand before the
// exponent. The arithmetic is the 64-bit-significand one of Combine, digit by digit.
//   "12,5" -> 125000    "," -> 0    "1e" -> 10000    ",00005" -> 0    "+7" -> 70000
//   "" "+" "e5" "+ 7" "1 2" "1,2,3" "922337203685477,5808" -> error
// Does not throw, does not allocate, costs time linear in the text's length.
ConvertResult ParseCurrency(std::string_view text, const FormatSettings &format) noexcept;

// ParseCurrency, throwing EConvertError ("'<text>' is not a valid floating point value").
Currency TextToCurrency(std::string_view text, const FormatSettings &format);

// Writes "-" for a negative value, the integer digits without grouping or leading zeros, and,
// only when the fraction is not zero, the separator and up to four digits without trailing zeros:
//   0 -> "0"   25000 -> "2,5"   1 -> "0,0001"   -35000 -> "-3,5"
std::string CurrencyToText(Currency value, const FormatSettings &format);

// Removes the characters with codes 0 to 32 from both ends of text, and nothing else.
std::string_view TrimBlanks(std::string_view text) noexcept;

} // namespace runtime

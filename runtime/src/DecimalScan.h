// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/Currency.h"

namespace runtime::detail {

// The parts of a decimal text, as views into it: [spaces][sign]int[sep frac][e[sign]exp][spaces].
struct ScannedDecimal
{
    ConvertError error = ConvertError::none;
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0; // at most 4999 in magnitude
};

// Checks the form of text and splits it into its parts; does not look at the digits' value.
// separator must not be empty.
ScannedDecimal ScanDecimal(std::string_view text, std::string_view separator) noexcept;

} // namespace runtime::detail

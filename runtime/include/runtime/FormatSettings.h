// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// The locale's number format as the conversions use it. The caller reads it once from the
// user's locale and passes it in; nothing here looks at the process's locale.
struct FormatSettings
{
    // UTF-8, one or more bytes; "." when the locale gives none.
    std::string decimalSeparator = ".";

    // The separator the conversions read and write: "." when decimalSeparator was left empty.
    std::string_view separator() const noexcept
    {
        return decimalSeparator.empty() ? std::string_view(".")
                                        : std::string_view(decimalSeparator);
    }
};

enum class SeparatorFault : std::uint8_t {
    none,
    empty,         // no byte at all
    notUtf8,       // bytes that are not well-formed UTF-8
    usedByNumbers, // holds a digit, "e", "E", "+", "-" or a blank (codes 0 to 32)
};

// Whether text can be a decimal separator: one or more bytes of UTF-8 holding none of the
// characters that an operand is made of besides its separator, so that no text reads as another
// number with it than without it. "," and "\u066B" can; "e" would turn 1e5 into 1,5.
SeparatorFault CheckSeparator(std::string_view text) noexcept;

} // namespace runtime

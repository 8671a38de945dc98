// SPDX-License-Identifier: MIT
#include "runtime/FormatSettings.h"

#include "runtime/Utf8.h"

namespace runtime {

// Reports the first fault found: emptiness, then encoding, then a byte that numbers use.
SeparatorFault CheckSeparator(std::string_view text) noexcept
{
    if (text.empty())
        return SeparatorFault::empty;
    if (!IsUtf8(text))
        return SeparatorFault::notUtf8;
    for (const char c : text) {
        // Without the cast, a signed char would make bytes above 127, such as U+066B's D9 AB,
        // negative and so blank.
        const bool blank = static_cast<unsigned char>(c) <= 32;
        const bool digit = c >= '0' && c <= '9';
        if (blank || digit || c == 'e' || c == 'E' || c == '+' || c == '-')
            return SeparatorFault::usedByNumbers;
    }
    return SeparatorFault::none;
}

} // namespace runtime

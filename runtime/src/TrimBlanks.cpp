// SPDX-License-Identifier: MIT
#include "runtime/Currency.h"

namespace runtime {

// Narrows the view past bytes 0 to 32 at both ends, copying nothing; the unsigned comparison keeps
// UTF-8 bytes above 127. Blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) noexcept
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace runtime

// SPDX-License-Identifier: MIT
#pragma once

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

} // namespace runtime

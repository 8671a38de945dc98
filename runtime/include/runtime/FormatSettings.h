// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace runtime {

// The locale's number format as the conversions use it. The caller reads it once from the
// user's locale and passes it in; nothing here looks at the process's locale.
struct FormatSettings
{
    // UTF-8, one or more bytes; "." when the locale gives none.
    std::string decimalSeparator = ".";
};

} // namespace runtime

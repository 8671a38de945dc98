// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace calceval {

// Appends text to out in a form that a terminal shows and does not obey: every control
// character (bytes 0 to 31 and 127, and U+0080 to U+009F) and every byte that is not part of
// well-formed UTF-8 as \xHH with two upper-case hexadecimal digits, a backslash as \\, the rest
// as it is. "1\x1b[2J" -> "1\\x1B[2J"; the same bytes in every build.
void AppendSafeText(std::string_view text, std::string &out);

} // namespace calceval

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace runtime::detail {

// text (UTF-8) as a message quotes it: a text that holds no letter of a script written from right
// to left and no direction control (U+061C, U+200F, U+202A to U+202E, U+2066 to U+2069) as it is;
// any other text between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that
// neither its letters nor its controls change the direction of the words around it. Isolates that
// text itself closes without opening are met by more opening ones before it, and those it leaves
// open are closed after it.
std::string Isolated(std::string_view text);

} // namespace runtime::detail

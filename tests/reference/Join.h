// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace reference {

// Joins texts by appending. (GCC 12 at -O3 warns wrongly, -Wrestrict, on chains of
// std::string operator+ with a literal on the left.)
template<class... Parts> std::string Join(const Parts &...parts)
{
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

} // namespace reference

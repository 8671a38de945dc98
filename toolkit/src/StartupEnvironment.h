// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit::detail {

// What the start-up checks that run before Qt read of the environment and tell the user.

// Whether variable is set to something other than the empty string.
inline bool IsSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// One line on standard error, after the program's name.
inline void Warn(const std::string &line)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

} // namespace toolkit::detail

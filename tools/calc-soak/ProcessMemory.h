// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "Memory.h"

namespace calcsoak {

// This process's resident size and heap in use, read the platform's own way; nothing on a
// platform with no such reading here (then the soak reports its memory as not measured).
std::optional<MemoryUse> ReadProcessMemory();

} // namespace calcsoak

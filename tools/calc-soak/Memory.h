// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace calcsoak {

// The process's memory at one moment.
struct MemoryUse
{
    std::size_t residentBytes = 0;  // pages in memory
    std::size_t heapInUseBytes = 0; // bytes malloc has handed out and not had back
};

// Zeros where the memory is not measured (see ProcessMemory.h).
MemoryUse MeasureMemory();

// False where the platform gives no reading of the process's memory (ProcessMemory.h), and in a
// sanitizer build: its allocator keeps freed blocks in quarantine, so the resident size grows
// for a long while whatever the program does, and malloc's own count says nothing.
bool MemoryIsMeasurable();

// What is wrong when memory grew from warm (after the warm-up) to end by more than the
// program's bounded state can explain, or nothing. See the bounds in Memory.cpp.
std::optional<std::string> CheckMemoryBound(const MemoryUse &warm, const MemoryUse &end);

} // namespace calcsoak

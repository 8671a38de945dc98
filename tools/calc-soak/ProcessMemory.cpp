// SPDX-License-Identifier: MIT
#include "ProcessMemory.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <cstdio>

#include <malloc.h>
#include <unistd.h>
#endif

namespace calcsoak {

#if defined(__linux__) && defined(__GLIBC__)

// The resident pages from /proc/self/statm, and glibc's count of the heap in use.
std::optional<MemoryUse> ReadProcessMemory()
{
    MemoryUse use;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return std::nullopt;
    unsigned long size = 0;
    unsigned long resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    if (!read)
        return std::nullopt;
    use.residentBytes = resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 info = mallinfo2();
    use.heapInUseBytes = info.uordblks + info.hblkhd; // small blocks, and the mmapped large ones
    return use;
}

#else

std::optional<MemoryUse> ReadProcessMemory()
{
    return std::nullopt;
}

#endif

} // namespace calcsoak

// SPDX-License-Identifier: MIT
#include "Memory.h"

#include "ProcessMemory.h"

namespace calcsoak {

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

// Once warm, everything the calculator holds is bounded, whatever the number of actions: the
// display, the first operand and the clipboard (texts of at most 5 000 characters, a few
// copies each in UTF-16 and UTF-8), the text layouts Qt keeps for them, and the glyphs of a
// fixed set of characters. 512 KiB covers those with room; a leak of a single small block
// (32 bytes) per action outgrows it in 16 384 actions, well within even the short soak.
constexpr std::size_t heapGrowthBound = 512 * KiB;

// The resident size moves in whole pages and with malloc's free lists, which return memory to
// the system only from the top of the heap: the heap's bound plus 4 MiB of such slack.
constexpr std::size_t residentGrowthBound = heapGrowthBound + 4 * MiB;

std::size_t Growth(std::size_t from, std::size_t to)
{
    return to > from ? to - from : 0;
}

std::string InKiB(std::size_t bytes)
{
    return std::to_string(bytes / KiB) + " KiB";
}

} // namespace

MemoryUse MeasureMemory()
{
    return ReadProcessMemory().value_or(MemoryUse {});
}

bool MemoryIsMeasurable()
{
    if (!ReadProcessMemory())
        return false;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) \
    || __has_feature(memory_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

std::optional<std::string> CheckMemoryBound(const MemoryUse &warm, const MemoryUse &end)
{
    const std::size_t heap = Growth(warm.heapInUseBytes, end.heapInUseBytes);
    if (heap > heapGrowthBound)
        return "the heap in use grew by " + InKiB(heap) + " after the warm-up (bound "
            + InKiB(heapGrowthBound) + ")";
    const std::size_t resident = Growth(warm.residentBytes, end.residentBytes);
    if (resident > residentGrowthBound)
        return "the resident size grew by " + InKiB(resident) + " after the warm-up (bound "
            + InKiB(residentGrowthBound) + ")";
    return std::nullopt;
}

} // namespace calcsoak

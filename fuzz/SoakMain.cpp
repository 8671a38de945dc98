// SPDX-License-Identifier: MIT
// The soak: random action sequences from a fixed seed through the calculator_form target until
// a given number of actions (the first argument, default 1 000 000) has run, each checked as
// the fuzz target checks it. Resident memory is measured once the caches are warm and at the
// end; the soak fails when it grew by more than 8 MiB, about 8 bytes an action, unless the
// second argument is "memory-unchecked" (under AddressSanitizer, whose quarantine of freed
// blocks grows the resident memory by design).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "FormActionCounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// What the target frees after its last input, before the process ends.
extern "C" void FuzzTargetEnd();

namespace {

constexpr std::uint64_t kWarmUpActions = 20000;
constexpr long kAllowedGrowthKiB = 8 * 1024;

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char **argv)
{
    const std::uint64_t actions = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const bool checkMemory = !(argc > 2 && std::string_view(argv[2]) == "memory-unchecked");
    std::mt19937_64 engine(20260403);
    std::vector<std::uint8_t> input(160);
    long warmKiB = 0;
    while (g_counts.actions < actions) {
        for (auto &byte : input)
            byte = static_cast<std::uint8_t>(engine());
        LLVMFuzzerTestOneInput(input.data(), input.size());
        if (warmKiB == 0 && g_counts.actions >= kWarmUpActions)
            warmKiB = ResidentKiB();
    }
    const long endKiB = ResidentKiB();
    FuzzTargetEnd();
    std::printf("soak: %llu actions (%llu error boxes, %llu warnings); resident memory %ld KiB "
                "after %llu actions, %ld KiB at the end\n",
                static_cast<unsigned long long>(g_counts.actions),
                static_cast<unsigned long long>(g_counts.errors),
                static_cast<unsigned long long>(g_counts.warnings), warmKiB,
                static_cast<unsigned long long>(kWarmUpActions), endKiB);
    return checkMemory && endKiB - warmKiB > kAllowedGrowthKiB ? 1 : 0;
}

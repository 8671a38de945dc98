// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// What the calculator_form target has done so far in this process, for the soak's report.
struct FormActionCounts
{
    std::uint64_t actions = 0;
    std::uint64_t errors = 0;   // error boxes: failed evaluations
    std::uint64_t warnings = 0; // "=" in the cleared state
};

extern FormActionCounts g_counts;

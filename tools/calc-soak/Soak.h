// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Memory.h"

class TFrmCalc;

namespace calcscript {
class ScenarioDriver;
}

namespace calcsoak {

struct SoakOptions
{
    long actions = 1000000;
    long warmUpActions = 10000; // memory is compared from here to the end
    std::uint64_t seed = 1;
};

struct SoakReport
{
    long actions = 0;
    long failures = 0; // error boxes, each from a failed "="
    long warnings = 0; // warnings, each from "=" in the cleared state
    long violations = 0;
    std::vector<std::string> firstViolations; // the first few, described
    MemoryUse start;
    MemoryUse warm;
    MemoryUse end;
};

// Performs random actions on form, shown and ready, through driver, and checks each
// action (ActionCheck); measures memory before the first action, after the warm-up and
// after the last.
SoakReport RunSoak(TFrmCalc &form, calcscript::ScenarioDriver &driver, const SoakOptions &options);

} // namespace calcsoak

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace probe {

// One measured quantity over interleaved runs of a program (a) and its baseline (b).
struct Measure
{
    std::string name;
    std::string unit;
    std::vector<double> a;
    std::vector<double> b; // empty without a baseline; else the same length as a, pair by pair
};

double Median(std::vector<double> values);

// The median of a[i] / b[i]: pairing keeps the ratio meaningful when the machine's speed drifts.
double PairedRatio(const Measure &measure);

// Writes one tab-separated line a measure for bench/run-all.sh:
//   row GROUP MEASURE NAME_A NAME_B MEDIAN_A MEDIAN_B RATIO UNIT RUNS
// and a readable line on standard error.
void Report(const std::string &group, const std::string &nameA, const std::string &nameB,
            const Measure &measure);

} // namespace probe

// SPDX-License-Identifier: MIT
#include "Series.h"

#include <algorithm>
#include <cstdio>

namespace probe {

// Reduces timing samples to medians and prints them. Report takes the median of each side, while
// PairedRatio divides run by run and takes the median of the quotients. Median sorts its own copy,
// so the run order that the pairing depends on survives, and it yields 0 for no values.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double PairedRatio(const Measure &measure)
{
    std::vector<double> ratios;
    // Pairs with a zero baseline are skipped; if none remain the result is 0. With a = {2, 9} and
    // b = {1, 3} the ratios 2 and 3 give 2.5, whereas dividing the medians would give 2.75.
    for (std::size_t i = 0; i < measure.a.size() && i < measure.b.size(); ++i)
        if (measure.b[i] != 0)
            ratios.push_back(measure.a[i] / measure.b[i]);
    return Median(ratios);
}

void Report(const std::string &group, const std::string &nameA, const std::string &nameB,
            const Measure &measure)
{
    const double a = Median(measure.a);
    // Dashes fill the baseline columns, so a row has ten fields either way.
    if (measure.b.empty()) {
        std::printf("row\t%s\t%s\t%s\t-\t%.6g\t-\t-\t%s\t%zu\n", group.c_str(),
                    measure.name.c_str(), nameA.c_str(), a, measure.unit.c_str(), measure.a.size());
        std::fprintf(stderr, "%-28s %-18s %10.3f %s\n", group.c_str(), measure.name.c_str(), a,
                     measure.unit.c_str());
    } else {
        const double b = Median(measure.b);
        const double ratio = PairedRatio(measure);
        std::printf("row\t%s\t%s\t%s\t%s\t%.6g\t%.6g\t%.4f\t%s\t%zu\n", group.c_str(),
                    measure.name.c_str(), nameA.c_str(), nameB.c_str(), a, b, ratio,
                    measure.unit.c_str(), measure.a.size());
        std::fprintf(stderr, "%-28s %-18s %10.3f %s vs %10.3f %s  ratio %.3f\n", group.c_str(),
                     measure.name.c_str(), a, measure.unit.c_str(), b, measure.unit.c_str(), ratio);
    }
    std::fflush(stdout);
}

} // namespace probe

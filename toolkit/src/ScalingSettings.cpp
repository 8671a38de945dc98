// SPDX-License-Identifier: MIT
#include "ScalingSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace toolkit::detail {

namespace {

// The whole of text as a number, or nothing.
std::optional<double> Number(const char *text)
{
    // The end pointer shows how far the parse got: it stays at the start for text with no number,
    // and stops before the rest for "1.5x", so both are refused.
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0')
        return std::nullopt;
    return value;
}

std::string Written(double value)
{
    char text[32];
    // With %g the bounds read as "0.25", "24" or "768", without trailing zeros.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct ScalingVariable
{
    const char *name;
    double atScaleOne; // the value that asks for the design size
};

} // namespace

std::vector<std::string> RefuseOutlandishScaling()
{
    static constexpr ScalingVariable variables[] = {{"QT_SCALE_FACTOR", 1}, {"QT_FONT_DPI", 96}};
    std::vector<std::string> refused;
    for (const ScalingVariable &variable : variables) {
        const char *text = std::getenv(variable.name);
        if (!text || !*text)
            continue;
        const std::optional<double> value = Number(text);
        // Puts both variables on one scale: QT_FONT_DPI=144 gives 144 / 96 = 1.5 and is kept,
        // while 960 gives 10 and is refused.
        const double scale = value ? *value / variable.atScaleOne : NAN;
        // Written so that nan fails it too.
        if (scale >= minimumScale && scale <= maximumScale)
            continue;
        refused.push_back(std::string("ignoring ") + variable.name + "=" + text
                          + ": it is no number from " + Written(minimumScale * variable.atScaleOne)
                          + " to " + Written(maximumScale * variable.atScaleOne));
        // Only after the line is built, since text points into the environment entry that is
        // removed here.
        unsetenv(variable.name);
    }
    return refused;
}

} // namespace toolkit::detail

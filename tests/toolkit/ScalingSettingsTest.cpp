// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ScalingSettings.h"

namespace {

using toolkit::detail::RefuseOutlandishScaling;

// Checks that RefuseOutlandishScaling keeps sensible Qt scaling variables and removes others from
// the environment, returning one line of text for each it removes. Each row sets a variable, calls
// the function, and looks at both the lines and what is left in the environment.
struct Setting
{
    const char *variable;
    const char *value;
    bool kept;
};

TEST(ScalingSettings, ScalesFromAQuarterToEightTimesAreKeptAndAnythingElseRemovedWithALine)
{
    // Both ends of each range are accepted, 0.25 to 8 and 24 to 768, with a value just outside
    // each end refused. Text after the number, as in "2x", refuses the whole value.
    const Setting settings[] = {
        // variable          value    kept
        {"QT_SCALE_FACTOR", "1", true},     {"QT_SCALE_FACTOR", "1.5", true},
        {"QT_SCALE_FACTOR", "0.25", true},  {"QT_SCALE_FACTOR", "8", true},
        {"QT_SCALE_FACTOR", "0.24", false}, {"QT_SCALE_FACTOR", "8.01", false},
        {"QT_SCALE_FACTOR", "0", false},    {"QT_SCALE_FACTOR", "-1", false},
        {"QT_SCALE_FACTOR", "nan", false},  {"QT_SCALE_FACTOR", "inf", false},
        {"QT_SCALE_FACTOR", "1e9", false},  {"QT_SCALE_FACTOR", "2x", false},
        {"QT_SCALE_FACTOR", " ", false},    {"QT_FONT_DPI", "96", true},
        {"QT_FONT_DPI", "24", true},        {"QT_FONT_DPI", "768", true},
        {"QT_FONT_DPI", "23", false},       {"QT_FONT_DPI", "769", false},
        {"QT_FONT_DPI", "-96", false},      {"QT_FONT_DPI", "100000", false},
    };
    for (const Setting &setting : settings) {
        SCOPED_TRACE(std::string(setting.variable) + "=" + setting.value);
        setenv(setting.variable, setting.value, 1);
        const auto lines = RefuseOutlandishScaling();
        const char *left = std::getenv(setting.variable);
        if (setting.kept) {
            EXPECT_TRUE(lines.empty());
            EXPECT_STREQ(left, setting.value);
        } else {
            // Must hold before front() is used.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines.front().find(setting.variable), std::string::npos) << lines.front();
            EXPECT_EQ(left, nullptr);
        }
        // The environment belongs to the whole process: a kept value would otherwise still be set
        // for the next row.
        unsetenv(setting.variable);
    }
}

TEST(ScalingSettings, UnsetAndEmptyVariablesAreLeftAlone)
{
    unsetenv("QT_SCALE_FACTOR");
    setenv("QT_FONT_DPI", "", 1);
    EXPECT_TRUE(RefuseOutlandishScaling().empty());
    // An empty string, not null, shows that the variable was left set.
    EXPECT_STREQ(std::getenv("QT_FONT_DPI"), "");
}

} // namespace
